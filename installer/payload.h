// The archive the installer carries as a resource of its own program: checked against the
// length and CRC-32 fixed when the installer was built, then unpacked into a folder.
#pragma once

#include "progress_list.h"

#include <windows.h>

#include <cstdint>
#include <functional>

// The maker's web address, which the installer's messages send the user to.
extern const char kMakerAddress[];
// Told when the archive could not be unpacked whole.
extern const char kNotInstalledMessage[];

// The resource that holds the archive (type RCDATA).
constexpr int kPayloadResource = 5001;

// What the installer's build measured of the archive it embedded.
struct PayloadSeal
{
    uint32_t length;
    uint32_t crc32;
};

// Finds and locks an RCDATA resource of the module. False when it is missing.
bool LockPayload(HMODULE module, int resource, const uint8_t **bytes, uint32_t *length);

// Copies the module's archive into memory of its own, checks that copy against the seal and
// unpacks exactly those bytes into the destination folder: nothing on disk, and no change to
// the program file after the check, can alter what is unpacked. afterCheck, when given, runs
// between the check and the unpacking (tests change the program's bytes there). Every
// failure is told to the user (and added as a progress line); true only when every file was
// unpacked and verified.
bool InstallPayload(HMODULE module, int resource, const PayloadSeal &seal, const char *destination,
                    ProgressSink &progress, const std::function<void()> &afterCheck = {});
