#include "crc32.h"
#include "payload.h"

#include "installer/scratch_tree.h"

#include <gtest/gtest.h>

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
        seal_ = {length_, Crc32Update(0, bytes_, length_)};
    }

    // The installer's archive copies in the temporary folder.
    static std::vector<std::string> TemporaryArchives()
    {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        std::vector<std::string> found;
        for (const std::string &name : Names(temp))
            if (name.compare(0, 4, "QUIN") == 0)
                found.push_back(name);
        return found;
    }

    const uint8_t *bytes_ = nullptr;
    uint32_t length_ = 0;
    PayloadSeal seal_ = {};
};

TEST_F(Payload, UnpacksIntoTheFolderAndLeavesNoCopyBehind)
{
    ScratchTree tree;
    const std::vector<std::string> before = TemporaryArchives();
    RecordingProgress progress;
    ASSERT_TRUE(InstallPayload(nullptr, kPayloadResource, seal_, tree.path().c_str(), progress))
        << progress.All();
    EXPECT_EQ((std::vector<std::string>{"payload.rc.in", "zip_archives.sh"}), Names(tree.path()));
    EXPECT_TRUE(progress.told.empty());
    EXPECT_EQ(before, TemporaryArchives());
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
        EXPECT_EQ(std::vector<std::string>{c.told}, progress.told) << c.label;
        EXPECT_EQ(c.told, progress.lines().back()) << c.label;
    }
    EXPECT_TRUE(Names(tree.path()).empty());
}

} // namespace
