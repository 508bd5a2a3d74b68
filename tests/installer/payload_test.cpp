/*
 * Tests InstallPayload on an archive carried in this test program's own resource. SetUp locks the
 * resource and computes a seal, its length and CRC32, that matches it. The first test overwrites
 * the resource's bytes from a callback run after the check and expects the unpacked files to still
 * match the untouched archive, with TMP pointed at a folder of its own to see that no archive is
 * written there. The second test spoils the seal, the resource number or the destination, and
 * expects exactly one message that is both told and logged last.
 */
#include "crc32.h"
#include "payload.h"

#include "installer/scratch_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// This program carries a small archive zipped by the build, in the installer's resource.
class Payload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LockPayload(GetModuleHandleA(nullptr), kPayloadResource, &bytes_, &length_));
        // The CRC starts from 0 over the whole resource, so changing either field of this seal
        // must fail the check.
        seal_ = {length_, Crc32Update(0, bytes_, length_)};
    }

    const uint8_t *bytes_ = nullptr;
    uint32_t length_ = 0;
    PayloadSeal seal_ = {};
};

// Kept in sorted order because Names sorts what it finds.
const std::vector<std::string> kStandIns = {"default.jpg",   "default.txt",     "default.wav",
                                            "license.htm",   "zxfxplg1-00.gif", "zxfxplg1.dll",
                                            "zxfxplg1.html", "zxfxplg1.txt"};

// What is unpacked is what was checked: the archive is never on disk for another program to
// swap between the check and the unpacking, and a change to the program's own bytes after
// the check does not reach the files.
TEST_F(Payload, WhatChangesAfterTheCheckIsNeverUnpacked)
{
    const std::string original(reinterpret_cast<const char *>(bytes_), length_);
    // The resource's pages are made writable so that the callback can overwrite the archive in
    // place.
    uint8_t *image = const_cast<uint8_t *>(bytes_);
    DWORD protection;
    ASSERT_TRUE(VirtualProtect(image, length_, PAGE_READWRITE, &protection));
    // The temporary folder is one of this test's own while it runs.
    ScratchTree tree, temporary;
    char temporaryBefore[MAX_PATH];
    GetEnvironmentVariableA("TMP", temporaryBefore, sizeof temporaryBefore);
    // Any archive written to the temporary folder during the install would show up in this
    // folder's listing at the check.
    SetEnvironmentVariableA("TMP", temporary.path().c_str());
    std::vector<std::string> temporaryAtCheck = {"<not checked>"};
    RecordingProgress progress;
    const bool installed =
        InstallPayload(nullptr, kPayloadResource, seal_, tree.path().c_str(), progress, [&] {
            temporaryAtCheck = Names(temporary.path());
            std::fill(image, image + length_, 'X');
        });
    // The bytes, the page protection and TMP are put back before any expectation, so a failure
    // does not leave the image or the environment changed for later tests.
    std::copy(original.begin(), original.end(), image);
    VirtualProtect(image, length_, protection, &protection);
    SetEnvironmentVariableA("TMP", temporaryBefore);
    EXPECT_TRUE(installed) << progress.All();
    // Nothing was told to the user on success.
    EXPECT_TRUE(progress.told.empty());
    EXPECT_TRUE(temporaryAtCheck.empty()) << "an archive on disk";
    EXPECT_EQ(kStandIns, Names(tree.path()));
    EXPECT_EQ("The plug-in of the installer tests.\n", ReadBytes(tree.path() + "zxfxplg1.dll"));
}

TEST_F(Payload, EveryFailureIsToldAndLogged)
{
    ScratchTree tree;
    const std::string tampered =
        "There has been an internal error: this archive in installer has been damaged or "
        "tampered with. Please download a new copy of the installer from "
        "https://www.quintrel.example/ .";
    const std::string noMemory =
        "There has been an internal error: the installer could not allocate sufficient memory. "
        "Please terminate all other applications running on this system and run this "
        "installation again.";
    const std::string notInstalled =
        "There has been an internal error: one or more files could not be installed.\n\nThis is "
        "usually caused by an earlier version of the software you're trying to install which is "
        "already running, security applications running on your system preventing the "
        "installation or insufficient space on your destination drive.\n\nPlease check these "
        "issues and run this installer again.";
    const struct
    {
        const char *label;
        int resource;
        PayloadSeal seal;
        std::string destination;
        std::string told;
    } cases[] = {
        {"one byte longer", kPayloadResource, {seal_.length + 1, seal_.crc32}, tree.path(),
         tampered},
        {"another CRC", kPayloadResource, {seal_.length, seal_.crc32 ^ 1}, tree.path(), tampered},
        {"no such resource", kPayloadResource + 1, seal_, tree.path(), noMemory},
        {"no such folder", kPayloadResource, seal_, tree.path() + "missing\\", notInstalled},
    };
    for (const auto &c : cases) {
        RecordingProgress progress;
        EXPECT_FALSE(InstallPayload(nullptr, c.resource, c.seal, c.destination.c_str(), progress))
            << c.label;
        // Tell both records the text and adds it as a log line, so each failure is expected once
        // in told and as the last log line.
        EXPECT_EQ(std::vector<std::string>{c.told}, progress.told) << c.label;
        EXPECT_EQ(c.told, progress.lines().back()) << c.label;
    }
    // No case, whether refused before or during unpacking, leaves anything behind in the
    // destination.
    EXPECT_TRUE(Names(tree.path()).empty());
}

} // namespace
