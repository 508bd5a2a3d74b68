/*
 * Drives HostServiceCallback the way a plug-in calls it, through a HostSession registered with
 * ServeSession. Each call is checked twice: by the JSON line logged for it and by the Document the
 * session keeps. The fixture sets up a 4 × 2, 2-bit task record and builds hand-packed 4-bit
 * frames. AddFrame frees each image as soon as the call returns, so any frame still readable
 * afterwards must be the session's own copy. Tests change options_ after the session exists and
 * expect the change to be seen, as with --fail entries and chooser answers.
 */
#include "host/host_services.h"

#include "host/hand_packed_image.h"
#include "protocol/packed_image_format.h"
#include "diagnostics/process_census.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace
{

// One host session logging into a temporary file, served by the callback.
class ServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char folder[MAX_PATH], path[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        // With 0 as the unique number, GetTempFileNameA creates an empty file under a fresh name,
        // which the log then opens.
        GetTempFileNameA(folder, "zxl", 0, path);
        logPath_ = path;
        ASSERT_TRUE(log_.Open(logPath_));
        session_.reset(new HostSession(options_, log_));
        // The callback serves this session from here on, and TearDown withdraws it before the log
        // file is deleted.
        ServeSession(session_.get());
        // The first test expects this record to be logged as size 1069 and version 513; frameCount
        // 2 makes a third frame "more frames than the task announced".
        task_.size = sizeof(task_);
        task_.version = kRecordVersion;
        task_.width = 4;
        task_.height = 2;
        task_.bits = 2;
        task_.frameCount = 2;
        // The palette holds red, green, blue triples, so byte 3 is entry 1's red.
        task_.palette[3] = 255; // entry 1 is red
    }
    void TearDown() override
    {
        ServeSession(nullptr);
        DeleteFileA(logPath_.c_str());
    }

    int Call(void *task, int operation, int value, void *data)
    {
        return HostServiceCallback(task, operation, value, data);
    }

    // A 4-bit image two rows high whose table is the task's palette, rows of zeros.
    HGLOBAL FrameImage(int width)
    {
        // Table entries are blue, green, red, reserved, so each RGB triple is written reversed;
        // entry 1 becomes {0, 0, 255, 0}.
        std::vector<uint8_t> after;
        for (int i = 0; i < 16; i++)
            after.insert(after.end(), {task_.palette[3 * i + 2], task_.palette[3 * i + 1],
                                       task_.palette[3 * i], 0});
        // At 4 bits, 8 pixels fill 32 bits, so a width of 4 or 5 still needs one 4-byte row; an
        // image 5 wide is whole, and only the document refuses it.
        after.resize(after.size() + 2 * 4); // rows of up to 8 pixels take 4 bytes
        return HandBlock(HandHeader(width, 2, 4, 16), after);
    }

    // Adds frame `number` with an image the test frees at once, as the plug-in does.
    int AddFrame(int number, int delay = 10, int width = 4, HGLOBAL image = nullptr)
    {
        ImageRecord record{};
        record.size = sizeof(record);
        record.version = kRecordVersion;
        record.image = image ? image : FrameImage(width);
        record.delay = delay;
        record.frameNumber = number;
        record.transparentIndex = -1;
        const int result = Call(&task_, HOST_ADD_IMAGE, 0, &record);
        // Freed whatever the result, as a plug-in would, so a kept frame cannot point at this
        // block.
        GlobalFree(record.image);
        return result;
    }

    std::vector<std::string> LogLines()
    {
        std::ifstream in(logPath_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    HostOptions options_;
    ServiceLog log_;
    std::string logPath_;
    std::unique_ptr<HostSession> session_;
    TaskRecord task_{};
};

TEST_F(ServiceTest, LogsEveryCallOfABuildAndKeepsItsOwnCopies)
{
    char status[] = "Remapping";
    char comment[] = "say \"hi\"\\\n";
    // Progress and status are accepted and logged before any document is open.
    Call(nullptr, HOST_PROGRESS, 0, nullptr);
    Call(nullptr, HOST_SET_STATUS, 0, status);
    EXPECT_EQ(1, Call(nullptr, HOST_NEW_TASK, 0, &task_));
    EXPECT_EQ(1, AddFrame(0, 8));
    EXPECT_EQ(1, AddFrame(1, 9));
    Call(&task_, HOST_ADD_COMMENT, 0, comment);
    Call(&task_, HOST_END_TASK, 1, nullptr);

    const std::vector<std::string> expected = {
        R"({"op":"HOST_PROGRESS","position":0,"total":0,"result":1})",
        R"({"op":"HOST_SET_STATUS","text":"Remapping","result":1})",
        R"({"op":"HOST_NEW_TASK","size":1069,"version":513,"width":4,"height":2,"bits":2,)"
        R"("frames":2,"transparent":0,"result":1})",
        R"({"op":"HOST_ADD_IMAGE","frame":0,"delay":8,"transparent_flag":0,)"
        R"("transparent_index":-1,"image":{"width":4,"height":2,"bits":4},"result":1})",
        R"({"op":"HOST_ADD_IMAGE","frame":1,"delay":9,"transparent_flag":0,)"
        R"("transparent_index":-1,"image":{"width":4,"height":2,"bits":4},"result":1})",
        R"({"op":"HOST_ADD_COMMENT","text":"say \"hi\"\\\u000a","result":1})",
        R"({"op":"HOST_END_TASK","commit":1,"frames_received":2,"result":1})",
    };
    EXPECT_EQ(expected, LogLines());

    const Document &document = session_->document;
    EXPECT_EQ(DocumentState::Committed, document.state);
    ASSERT_EQ(2u, document.frames.size());
    // The original block is already freed, so a valid reader here shows the session kept a copy
    // with the 16-entry table, entry 1 still red.
    const protocol::PackedImageReader kept(document.frames[1].image.get());
    ASSERT_TRUE(kept.Valid()) << kept.Error();
    EXPECT_EQ(4, kept.Bits());
    uint8_t palette[protocol::kPaletteBytes];
    EXPECT_EQ(16, kept.Palette(palette));
    EXPECT_EQ(255, palette[3]);
}

// A block that is not a whole image is refused with the reason, its header's claims logged,
// and nothing is kept; a block too small for a header logs no image.
TEST_F(ServiceTest, RefusesMalformedImages)
{
    ASSERT_EQ(1, Call(nullptr, HOST_NEW_TASK, 0, &task_));
    const BITMAPINFOHEADER header = HandHeader(4, 2, 4, 16);
    // The table plus 7 row bytes, one short of the 16 × 4 + 8 the image needs.
    EXPECT_EQ(0, AddFrame(0, 10, 4, HandBlock(header, std::vector<uint8_t>(16 * 4 + 7))));
    // Cut to 39 bytes, one short of a 40-byte header, so the log has "image":null.
    EXPECT_EQ(0, AddFrame(0, 10, 4, HandBlock(header, {}, 39)));
    BITMAPINFOHEADER deep = header;
    deep.biBitCount = 16;
    EXPECT_EQ(0, AddFrame(0, 10, 4, HandBlock(deep, std::vector<uint8_t>(64))));
    EXPECT_TRUE(session_->document.frames.empty());

    const std::vector<std::string> lines = LogLines();
    // The HOST_NEW_TASK line, then one line for each refused frame.
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ(R"({"op":"HOST_ADD_IMAGE","frame":0,"delay":10,"transparent_flag":0,)"
              R"("transparent_index":-1,"image":{"width":4,"height":2,"bits":4},)"
              R"("error":"the image is larger than its block","result":0})",
              lines[1]);
    EXPECT_EQ(R"({"op":"HOST_ADD_IMAGE","frame":0,"delay":10,"transparent_flag":0,)"
              R"("transparent_index":-1,"image":null,)"
              R"("error":"the image block is smaller than a bitmap header","result":0})",
              lines[2]);
    EXPECT_NE(std::string::npos, lines[3].find(R"("error":"the image has an unknown depth")"));
}

// Calls a plug-in could make in the wrong order, or that the run was told to refuse.
TEST_F(ServiceTest, RefusesCallsOutOfOrderAndOnRequest)
{
    // Call numbers count add-image calls from 0, refused ones included: call 2 is the third add,
    // at the line marked by --fail below.
    options_.failures.push_back({FailOperation::AddImage, 2});
    // Same contents at another address; the comment call on it is refused as another task record.
    TaskRecord other = task_;
    EXPECT_EQ(0, AddFrame(0));                             // no document yet
    EXPECT_EQ(0, Call(&task_, HOST_END_TASK, 1, nullptr)); // nothing to end
    // Opens the document as a test task, which the last checks read back.
    EXPECT_EQ(1, Call(nullptr, HOST_NEW_TEST_TASK, 0, &task_));
    EXPECT_EQ(0, Call(nullptr, HOST_NEW_TASK, 0, &task_)); // one document at a time
    EXPECT_EQ(0, AddFrame(1));                             // frame 0 comes first
    EXPECT_EQ(0, AddFrame(0));                             // the third add: refused by --fail
    EXPECT_EQ(0, AddFrame(0, 10, 5));                      // wider than the document
    EXPECT_EQ(1, AddFrame(0));
    EXPECT_EQ(0, Call(&other, HOST_ADD_COMMENT, 0, nullptr)); // another task record
    EXPECT_EQ(1, AddFrame(1));
    EXPECT_EQ(0, AddFrame(2)); // more than announced
    EXPECT_EQ(0, Call(nullptr, 99, 0, nullptr));

    std::vector<std::string> errors;
    for (const std::string &line : LogLines()) {
        const size_t at = line.find("\"error\":\"");
        errors.push_back(
            at == std::string::npos ? "" : line.substr(at + 9, line.find('"', at + 9) - at - 9));
    }
    const std::vector<std::string> expected = {
        "no open document",
        "no open document",
        "",
        "a document is already open",
        "frame out of order",
        "refused by --fail",
        "the image does not fit the document",
        "",
        "not the open document's task record",
        "",
        "more frames than the task announced",
        "",
    };
    EXPECT_EQ(expected, errors);
    EXPECT_EQ(R"({"op":"unknown","code":99,"value":0,"result":0})", LogLines().back());
    EXPECT_TRUE(session_->document.test);
    EXPECT_EQ(2u, session_->document.frames.size());
}

TEST_F(ServiceTest, ChoosersAnswerFromTheCommandLineOrLeaveTheValue)
{
    char buffer[MAX_PATH] = "C:\\old.wav";
    // Logged as size 28, version 513, constant 24 and colour 1193046, which is 0x123456 in
    // decimal.
    ColourRequest request{sizeof(request), kRecordVersion, nullptr, 24, 0, 0x123456, nullptr};
    EXPECT_EQ(0, Call(nullptr, HOST_CHOOSE_FILE, 0, buffer));
    EXPECT_EQ(0, Call(nullptr, HOST_CHOOSE_COLOUR, 0, &request));
    EXPECT_STREQ("C:\\old.wav", buffer);
    EXPECT_EQ(0x123456u, request.colour);

    // Set after the session is made; the next two calls answer from them and return 1.
    options_.hasFile = true;
    options_.file = "Z:\\tmp\\new.wav";
    options_.hasColour = true;
    options_.colour = 255;
    EXPECT_EQ(1, Call(nullptr, HOST_CHOOSE_FILE, 0, buffer));
    EXPECT_EQ(1, Call(nullptr, HOST_CHOOSE_COLOUR, 0, &request));
    EXPECT_STREQ("Z:\\tmp\\new.wav", buffer);
    EXPECT_EQ(255u, request.colour);
    EXPECT_EQ(R"({"op":"HOST_CHOOSE_COLOUR","size":28,"version":513,"constant":24,)"
              R"("colour":1193046,"chosen":255,"result":1})",
              LogLines().back());

    // A --fail entry with no call number (-1) refuses this call even though a colour is given.
    options_.failures.push_back({FailOperation::ChooseColour, -1});
    EXPECT_EQ(0, Call(nullptr, HOST_CHOOSE_COLOUR, 0, &request));
}

TEST_F(ServiceTest, AbandonedDocumentKeepsNoFrames)
{
    // Taken before the task opens; Leaked must be 0 once the abandoned document has let go of its
    // frame.
    const HeapCensus census;
    ASSERT_EQ(1, Call(nullptr, HOST_NEW_TASK, 0, &task_));
    ASSERT_EQ(1, AddFrame(0));
    // Value 0 abandons the task, where 1 in the first test commits it.
    Call(&task_, HOST_END_TASK, 0, nullptr);
    EXPECT_EQ(DocumentState::Abandoned, session_->document.state);
    EXPECT_TRUE(session_->document.frames.empty());
    EXPECT_EQ(0, census.Leaked());
}

} // namespace
