/*
 * Unpacks archives made by the zip tool, found in the folder named by ZX_ZIP_ARCHIVES, and
 * compares the results with the original files kept beside them; every test skips when that
 * variable is unset. Cases cover storage methods, leading bytes, a name that just fits the path
 * limit, names that would leave the target folder, a VMS entry and a missing target. Further cases
 * use in-memory copies damaged at chosen header offsets. ExpectOriginals checks each file's bytes
 * and write time, and that nothing extra was left.
 */
#include "zip_archive.h"

#include "installer/scratch_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

namespace
{

// The folder of archives zip_archives.sh made, ending with a backslash.
std::string Archives()
{
    // An unset variable gives an empty string, which NEED_ARCHIVES takes as the reason to skip.
    const char *folder = std::getenv("ZX_ZIP_ARCHIVES");
    return folder ? folder : "";
}

// A macro, not a function, because GTEST_SKIP has to return from the test body that uses it.
#define NEED_ARCHIVES()                                                                        \
    if (Archives().empty())                                                                    \
    GTEST_SKIP() << "needs the archives zip_archives.sh makes"

// The files every zip-made archive holds, in the order zip added them.
const std::set<std::string> kFiles = {"text.txt",  "random.bin", "block.bin",
                                      "tiny.txt", "empty.txt",  "empty.dat"};

uint64_t WriteTime(const std::string &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    // Joins FILETIME's two halves into one count of 100-nanosecond ticks; data starts zeroed, so
    // an unreadable path leaves 0.
    return static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 |
           data.ftLastWriteTime.dwLowDateTime;
}

// The folder holds the originals, but for those missing, byte for byte and with their times
// (to the two seconds of the archive's clock), and nothing else.
void ExpectOriginals(const std::string &folder, const std::set<std::string> &missing = {})
{
    std::vector<std::string> expected;
    for (const std::string &name : kFiles) {
        if (missing.count(name))
            continue;
        expected.push_back(name);
        const std::string original = Archives() + "files\\" + name;
        EXPECT_EQ(ReadBytes(original), ReadBytes(folder + name)) << name;
        // 2e7 ticks of 100 ns make two seconds, the resolution of the times a zip archive stores.
        EXPECT_NEAR(static_cast<double>(WriteTime(original)),
                    static_cast<double>(WriteTime(folder + name)), 2e7)
            << name;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, Names(folder));
}

TEST(ZipMadeArchives, UnpackByteForByte)
{
    NEED_ARCHIVES();
    const struct
    {
        const char *archive;
        int code;
        const char *line;
    } cases[] = {
        // Found with ".zip" added.
        {"stored", kUnzipOk, "Extracting random.bin"},
        {"deflated.zip", kUnzipOk, "Inflating: text.txt "},
        {"streamed.zip", kUnzipOk, "Inflating: text.txt "},
        // Bytes in front of the archive are a warning; the files are whole all the same.
        {"prefixed.zip", kUnzipWarning, "Inflating: text.txt "},
        {"adjusted.zip", kUnzipOk, "Inflating: text.txt "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.archive);
        ScratchTree tree;
        RecordingProgress progress;
        EXPECT_EQ(c.code, UnzipFile((Archives() + c.archive).c_str(), tree.path().c_str(), progress))
            << progress.All();
        // Each archive must report both the line for its method and the extraction of the empty
        // file.
        EXPECT_TRUE(progress.Has(c.line)) << progress.All();
        EXPECT_TRUE(progress.Has("Extracting empty.txt")) << progress.All();
        ExpectOriginals(tree.path());
    }
}

TEST(ZipMadeArchives, ANameFillingThePathIsUnpackedAndOneCharacterMoreRefused)
{
    NEED_ARCHIVES();
    // 196 letters plus ".txt" make a 200-character name.
    const std::string name = std::string(196, 'L') + ".txt";
    const std::string original = ReadBytes(Archives() + "long\\" + name);
    ScratchTree tree;
    for (const bool fits : {true, false}) {
        // The folder, its backslash and the name fill MAX_PATH - 1 characters, or one more.
        const size_t folderLength = MAX_PATH - 1 - name.size() + (fits ? 0 : 1);
        const std::string folder =
            tree.Folder(std::string(folderLength - tree.path().size() - 1, fits ? 'f' : 'g'));
        ASSERT_EQ(folderLength, folder.size());
        RecordingProgress progress;
        const int code = UnzipFile((Archives() + "long.zip").c_str(), folder.c_str(), progress);
        if (fits) {
            EXPECT_EQ(kUnzipOk, code) << progress.All();
            EXPECT_EQ(original, ReadBytes(folder + name));
        } else {
            EXPECT_EQ(kUnzipWriteFailed, code);
            EXPECT_EQ("File name too long: " + name + "|", progress.All());
            // The refused run must leave its folder empty.
            EXPECT_TRUE(Names(folder).empty());
        }
    }
}

TEST(ZipMadeArchives, NamesThatWouldLeaveTheFolderAreRefused)
{
    NEED_ARCHIVES();
    ScratchTree tree;
    const std::string out = tree.Folder("out");
    RecordingProgress progress;
    EXPECT_EQ(kUnzipWriteFailed, UnzipFile((Archives() + "crafted.zip").c_str(), out.c_str(), progress));
    // Only good.txt is written, nothing appears beside out, and each refused name is reported in
    // archive order; the 259-character name is refused for its length rather than its form.
    EXPECT_EQ(std::vector<std::string>{"good.txt"}, Names(out));
    EXPECT_EQ(std::vector<std::string>{"out"}, Names(tree.path()));
    EXPECT_EQ("Extracting good.txt|"
              "Refused file name: ../escape1.txt|"
              "Refused file name: ..\\escape2.txt|"
              "Refused file name: sub/inner.txt|"
              "Refused file name: C:escape3.txt|"
              "Refused file name: /escape4.txt|"
              "Refused file name: ..|"
              "Refused file name: CON.txt|"
              "File name too long: " +
                  std::string(259, 'x') + "|",
              progress.All());
}

TEST(ZipMadeArchives, AnEntryMadeForVmsIsSkippedAndTheRunGoesOn)
{
    NEED_ARCHIVES();
    ScratchTree tree;
    RecordingProgress progress;
    EXPECT_EQ(kUnzipOk, UnzipFile((Archives() + "vms.zip").c_str(), tree.path().c_str(), progress));
    EXPECT_EQ((std::vector<std::string>{"good.txt", "later.txt"}), Names(tree.path()));
    // The VMS entry gets one line, and the run continues and still returns kUnzipOk.
    EXPECT_EQ("Extracting good.txt|Skipped vms.txt: an entry made for VMS|Extracting later.txt|",
              progress.All());
}

TEST(ZipMadeArchives, AFolderThatIsNotThereTakesNothingAndSaysWhichFiles)
{
    NEED_ARCHIVES();
    ScratchTree tree;
    const std::string missing = tree.path() + "missing\\";
    RecordingProgress progress;
    // The target folder is not created: every file reports that it can't be created, and the
    // scratch tree stays empty.
    EXPECT_EQ(kUnzipWriteFailed,
              UnzipFile((Archives() + "stored.zip").c_str(), missing.c_str(), progress));
    for (const std::string &name : kFiles)
        EXPECT_TRUE(progress.Has("Can't create " + name)) << progress.All();
    EXPECT_TRUE(Names(tree.path()).empty());
}

std::string ArchiveBytes(const char *name)
{
    return ReadBytes(Archives() + name);
}

// Reads size bytes starting at at as a little-endian number, the byte order of zip headers: bytes
// 01 02 with size 2 give 0x0201.
uint32_t Get(const std::string &bytes, size_t at, int size)
{
    uint32_t value = 0;
    for (int i = size; i-- > 0;)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The inverse of Get: it writes value's low size bytes, least significant first.
void Put(std::string &bytes, size_t at, int size, uint32_t value)
{
    for (int i = 0; i < size; i++, value >>= 8)
        bytes[at + i] = static_cast<char>(value & 0xFF);
}

// Where the first entry's data and the end record start.
size_t FirstData(const std::string &b)
{
    // The local header is 30 bytes, followed by the name and the extra field, whose lengths sit at
    // offsets 26 and 28.
    return 30 + Get(b, 26, 2) + Get(b, 28, 2);
}

size_t EndRecord(const std::string &b)
{
    // Searches from the back, so the last end signature in the file is found.
    return b.rfind(std::string("PK\x05\x06", 4));
}

TEST(ZipMadeArchives, DamageGivesItsCodeAndLeavesNoPartFile)
{
    NEED_ARCHIVES();
    // A missing set names the files that must not appear: first expects only text.txt absent, none
    // expects every file whole, and kFiles expects nothing written.
    const std::set<std::string> first = {"text.txt"}, none = {};
    const struct
    {
        const char *label;
        const char *archive;
        std::function<void(std::string &)> damage;
        int code;
        const char *line; // a line the run must add (nullptr: any)
        const std::set<std::string> &missing;
    } cases[] = {
        {"a flipped byte in stored data", "stored.zip",
         [](std::string &b) { b[FirstData(b) + 100] ^= 1; }, kUnzipWarning, "CRC error: text.txt",
         first},
        {"a flipped byte in deflated data", "deflated.zip",
         [](std::string &b) { b[FirstData(b) + 100] ^= 1; }, kUnzipWarning, nullptr, first},
        {"an entry larger than it says", "stored.zip",
         [](std::string &b) { Put(b, 22, 4, Get(b, 22, 4) - 1); }, kUnzipWarning,
         "Wrong size: text.txt", first},
        {"an entry running past the archive's end", "stored.zip",
         [](std::string &b) {
             // Offsets 18 and 22 of the local header hold the compressed and uncompressed sizes;
             // both are set far beyond the file so reading runs out.
             Put(b, 18, 4, 0x7FFFFFF0);
             Put(b, 22, 4, 0x7FFFFFF0);
         },
         kUnzipEndsEarly,
         "Unexpected end of ZIP file: text.txt", first},
        {"a local header without its signature", "stored.zip", [](std::string &b) { b[0] = 'Q'; },
         kUnzipDamaged, "The ZIP file is damaged", first},
        {"one entry more than the directory holds", "deflated.zip",
         [](std::string &b) {
             // Offsets 8 and 10 of the end record hold the entry counts on this disk and in total;
             // both are set to 7, one more than the six files.
             Put(b, EndRecord(b) + 8, 2, 7);
             Put(b, EndRecord(b) + 10, 2, 7);
         },
         kUnzipDamaged, "The ZIP file is damaged", none},
        {"disk 1 of 1", "deflated.zip",
         [](std::string &b) {
             // Offsets 4 and 6 hold this disk's number and the directory's disk; setting both to 1
             // gives only a warning, while setting just the first means a second disk.
             Put(b, EndRecord(b) + 4, 2, 1);
             Put(b, EndRecord(b) + 6, 2, 1);
         },
         kUnzipWarning, "Inflating: text.txt ", none},
        {"a second disk", "deflated.zip", [](std::string &b) { Put(b, EndRecord(b) + 4, 2, 1); },
         kUnzipMultiDisk, "Multi-disk archives are not supported", kFiles},
        {"a directory offset past its place", "deflated.zip",
         [](std::string &b) { Put(b, EndRecord(b) + 16, 4, Get(b, EndRecord(b) + 16, 4) + 1); },
         kUnzipDamaged, "The ZIP file is damaged", kFiles},
        {"the end record cut short", "stored.zip", [](std::string &b) { b.resize(b.size() - 10); },
         kUnzipBadArchive, "Bad ZIP file", kFiles},
        {"the second half missing", "stored.zip", [](std::string &b) { b.resize(b.size() / 2); },
         kUnzipBadArchive, "Bad ZIP file", kFiles},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        std::string bytes = ArchiveBytes(c.archive);
        // Each archive must be over 100000 bytes, so FirstData + 100 lies inside stored data and
        // halving the size cuts real content.
        ASSERT_GT(bytes.size(), 100000u);
        c.damage(bytes);
        ScratchTree tree;
        RecordingProgress progress;
        // The damage is made to an in-memory copy, so the archive files on disk stay intact for
        // later cases.
        EXPECT_EQ(c.code, Unzip(ArchiveInput::InMemory(bytes.data(), bytes.size()), tree.path().c_str(), progress))
            << progress.All();
        // A null line accepts whatever lines the run reports.
        if (c.line) {
            EXPECT_TRUE(progress.Has(c.line)) << progress.All();
        }
        // A damaged text.txt must leave no partial file, and the other files must still match
        // their originals.
        ExpectOriginals(tree.path(), c.missing);
    }
}

} // namespace
