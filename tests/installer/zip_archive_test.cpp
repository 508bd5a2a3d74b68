/*
 * Checks three parts of the installer's unpacking: the CRC-32 routine, the rule for which entry
 * names may be written, and UnzipFile and Unzip on input that holds no entries or is no archive.
 * Unzip outcomes are checked both by return code and by the exact lines sent to a
 * RecordingProgress, whose All() joins every line with a trailing bar.
 */
#include "crc32.h"
#include "entry_name.h"
#include "zip_archive.h"

#include "installer/scratch_tree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(Crc32, MatchesTheCheckValueWholeOrInPieces)
{
    // 0xCBF43926 is the standard CRC-32 check value for "123456789"; feeding a partial result back
    // as the seed must give the same value, and zero bytes leave a seed of 0 unchanged.
    EXPECT_EQ(0xCBF43926u, Crc32Update(0, "123456789", 9));
    EXPECT_EQ(0xCBF43926u, Crc32Update(Crc32Update(0, "1234", 4), "56789", 5));
    EXPECT_EQ(0u, Crc32Update(0, "", 0));
}

TEST(EntryName, OnlyAPlainFileNameMayBeWritten)
{
    for (const char *name : {"zxfxplg1.dll", "default.wav", "a", "..a", "a..b", "name with spaces.txt",
                             "COM10.txt", "CONSOLE.txt", "LPT.txt", "zxfxplg1-01.gif"})
        EXPECT_TRUE(IsPlainFileName(name)) << name;
    for (const char *name : {"", ".", "..", "../x", "..\\x", "a/b", "a\\b", "\\x", "/x", "C:x",
                             "C:\\x", "x:", "a\tb", "x.", "x ", "CON", "con.txt", "Nul",
                             "aux .dat", "LPT1.txt", "com9", "CONOUT$"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    // A name of exactly kEntryNameLimit characters is accepted, and one of a single character more
    // is refused.
    EXPECT_TRUE(IsPlainFileName(std::string(kEntryNameLimit, 'n').c_str()));
    EXPECT_FALSE(IsPlainFileName(std::string(kEntryNameLimit + 1, 'n').c_str()));
}

// An end record alone: an archive without entries.
std::string EmptyArchive()
{
    // The end-record signature followed by 18 zero bytes: a record with zero entries, a zero
    // directory size and a zero directory offset.
    return std::string("PK\x05\x06", 4) + std::string(18, '\0');
}

TEST(Unzip, ArchivesThatCannotBeUnpackedGiveTheirCodesAndLines)
{
    ScratchTree tree;
    const std::string out = tree.Folder("out");
    WriteBytes(tree.path() + "empty.zip", EmptyArchive());
    WriteBytes(tree.path() + "text.zip", std::string(5000, 'x'));
    // The signature alone, without the rest of the record, must count as a bad archive.
    WriteBytes(tree.path() + "tiny.zip", "PK\x05\x06");
    const struct
    {
        std::string path;
        int code;
        std::string line;
    } cases[] = {
        // Found with ".zip" added; an archive without entries is only a warning.
        {tree.path() + "empty", kUnzipWarning, ""},
        {tree.path() + "text.zip", kUnzipBadArchive, "Bad ZIP file"},
        {tree.path() + "tiny.zip", kUnzipBadArchive, "Bad ZIP file"},
        {tree.path() + "none.zip", kUnzipNotFound, "Can't find ZIP file " + tree.path() + "none.zip"},
        // A folder is not an archive, and "out.zip" does not exist.
        {tree.path() + "out", kUnzipNotFound, "Can't find ZIP file " + tree.path() + "out"},
    };
    for (const auto &c : cases) {
        RecordingProgress progress;
        EXPECT_EQ(c.code, UnzipFile(c.path.c_str(), out.c_str(), progress)) << c.path;
        // All() ends each line with "|", so a single expected line becomes line + "|", and an
        // empty expected line means no output at all.
        EXPECT_EQ(c.line.empty() ? "" : c.line + "|", progress.All()) << c.path;
    }
    // No case may leave anything in the output folder.
    EXPECT_TRUE(Names(out).empty());
}

TEST(Unzip, AnEmptyArchiveInMemoryOrBehindOtherBytes)
{
    ScratchTree tree;
    RecordingProgress progress;
    const std::string empty = EmptyArchive();
    EXPECT_EQ(kUnzipWarning, Unzip(ArchiveInput::InMemory(empty.data(), empty.size()), tree.path().c_str(), progress));
    // 3000 bytes ahead of the end record must still let it be found, with the same warning as the
    // bare empty archive.
    const std::string prefixed = std::string(3000, 'P') + empty;
    EXPECT_EQ(kUnzipWarning,
              Unzip(ArchiveInput::InMemory(prefixed.data(), prefixed.size()), tree.path().c_str(), progress));
    // Neither run may report a line.
    EXPECT_TRUE(progress.lines().empty());
}

} // namespace
