// Measures the installer's archive and writes what the installer checks it against: its
// length and CRC-32, as a header the installer is compiled with.
#include "crc32.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Reads the whole archive named by the first argument into memory, takes its CRC-32 seeded with 0,
// and writes a header that defines kPayloadSeal from the byte count and that CRC. The exit code is
// 2 for a wrong argument count and 1 when a file cannot be opened or the header fails to close.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: payload_seal ARCHIVE HEADER\n");
        return 2;
    }
    FILE *archive = std::fopen(argv[1], "rb");
    if (!archive) {
        std::fprintf(stderr, "payload_seal: cannot read %s\n", argv[1]);
        return 1;
    }
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, archive)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(archive);
    const uint32_t crc = Crc32Update(0, bytes.data(), bytes.size());

    FILE *header = std::fopen(argv[2], "w");
    if (!header) {
        std::fprintf(stderr, "payload_seal: cannot write %s\n", argv[2]);
        return 1;
    }
    // Both values become unsigned literals, with the CRC padded to eight hex digits, e.g. a CRC of
    // 0xABCD prints as 0x0000ABCDu.
    std::fprintf(header,
                 "// Written by the build from the archive it embeds; the installer refuses an "
                 "archive that differs.\n#pragma once\n\n#include \"payload.h\"\n\n"
                 "constexpr PayloadSeal kPayloadSeal = {%luu, 0x%08lXu};\n",
                 static_cast<unsigned long>(bytes.size()), static_cast<unsigned long>(crc));
    // fclose flushes the buffered text, so a failed write still shows up here as exit code 1.
    return std::fclose(header) == 0 ? 0 : 1;
}
