/*
 * Serves the plug-in's calls into the host: HostServiceCallback looks each operation code up in
 * kServices and runs its handler against the session named by ServeSession. A handler first adds
 * the request's fields to a JsonLine, may refuse on a --fail rule, then acts; the callback adds
 * the result and writes the line to the session log. The document handlers keep an order: a new
 * task opens the document, adds and comments must pass the same task record pointer, and the end
 * task commits or abandons it. File, colour and help requests are answered by the monkey's
 * answers, the user, or command-line values, in that order.
 */
#include "host/host_services.h"

#include "host/console_display.h"
#include "host/dialog_driver.h"
#include "host/image_loader.h"
#include "host/user_prompts.h"
#include "protocol/packed_image_format.h"

#include <cstring>

namespace
{

// Set by ServeSession; null outside a dialog run, when every call returns 0 unlogged.
HostSession *g_session = nullptr;
// Incremented atomically on every call, including unknown operations and calls with no session.
volatile LONG g_serviceCalls = 0;

// Texts from the plug-in are NUL-terminated; a path buffer holds at most MAX_PATH bytes.
constexpr size_t kTextLimit = 65536;

// Null gives an empty string, and at most limit bytes are read, so an unterminated buffer stops at
// limit.
std::string ReadText(const void *data, size_t limit = kTextLimit)
{
    const char *text = static_cast<const char *>(data);
    return text ? std::string(text, strnlen(text, limit)) : std::string();
}

// Records the reason on the log line and returns 0, which the callback passes back as the result.
int Refuse(JsonLine &line, const char *reason)
{
    line.Add("error", reason);
    return 0;
}

// What an image's header claims, or null when the block holds no whole header.
void AddImageFields(JsonLine &line, const protocol::PackedImageReader &image)
{
    if (!image.HasHeader()) {
        line.AddNull("image");
        return;
    }
    line.AddObject("image", JsonLine()
                                .Add("width", image.Width())
                                .Add("height", image.Height())
                                .Add("bits", image.Bits()));
}

bool ValidTask(const TaskRecord &task)
{
    // Positive width and height, a frame count of zero or more, and 1 to 8, 24 or 32 bits: 16 bits
    // is refused.
    const bool paletteBits = task.bits >= 1 && task.bits <= 8;
    return task.width > 0 && task.height > 0 && task.frameCount >= 0 &&
           (paletteBits || task.bits == 24 || task.bits == 32);
}

// Checks that an add, comment or end belongs to the document the plug-in opened.
const char *OpenDocumentError(const HostSession &session, const void *task)
{
    if (session.document.state != DocumentState::Open)
        return "no open document";
    // Compared by address: the plug-in must pass the very record it opened the document with.
    if (task != session.openTask)
        return "not the open document's task record";
    return nullptr;
}

// The sound the build reads: the "Sound:" file of the page the plug-in's dialog shows, named
// as the plug-in opens it (relative to the current folder).
std::string SoundFileRead(HWND dialog)
{
    // Only while the dialog is still a window; the name is made absolute, and when that fails or
    // exceeds MAX_PATH it is kept as given.
    const std::string sound = IsWindow(dialog) ? PageSoundFile(dialog) : std::string();
    char full[MAX_PATH];
    const DWORD length = sound.empty() ? 0 : GetFullPathNameA(sound.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(full, length) : sound;
}

int NewTask(HostSession &session, int operation, void *, int, void *data, JsonLine &line)
{
    const TaskRecord *task = static_cast<const TaskRecord *>(data);
    if (!task)
        return Refuse(line, "no task record");
    line.Add("size", task->size)
        .Add("version", task->version)
        .Add("width", task->width)
        .Add("height", task->height)
        .Add("bits", task->bits)
        .Add("frames", task->frameCount)
        .Add("transparent", task->transparentIndex);
    // Set before the checks and cleared only on success, so every refusal leaves it true for
    // Outcome.
    session.refusedTask = true;
    if (session.ShouldFail(FailOperation::NewTask))
        return Refuse(line, "refused by --fail");
    // A committed or abandoned document may be replaced; only an open one refuses a new task.
    if (session.document.state == DocumentState::Open)
        return Refuse(line, "a document is already open");
    if (!ValidTask(*task))
        return Refuse(line, "the task record describes no document");
    session.refusedTask = false;
    session.document = Document();
    session.document.state = DocumentState::Open;
    // Both new-task operations share this handler; the operation code alone marks a test.
    session.document.test = operation == HOST_NEW_TEST_TASK;
    session.document.task = *task;
    session.document.sound = SoundFileRead(task->owner);
    // Later adds, comments and the end must pass this same pointer.
    session.openTask = task;
    return 1;
}

// The host copies the frame: the plug-in keeps its image and frees it itself.
int AddImage(HostSession &session, int, void *task, int, void *data, JsonLine &line)
{
    const ImageRecord *record = static_cast<const ImageRecord *>(data);
    if (!record)
        return Refuse(line, "no image record");
    // Logged before any check, so a refused call still shows what was sent.
    line.Add("frame", record->frameNumber)
        .Add("delay", record->delay)
        .Add("transparent_flag", record->transparent)
        .Add("transparent_index", record->transparentIndex);
    const protocol::PackedImageReader image(record->image);
    AddImageFields(line, image);
    if (session.ShouldFail(FailOperation::AddImage))
        return Refuse(line, "refused by --fail");
    if (const char *error = OpenDocumentError(session, task))
        return Refuse(line, error);
    Document &document = session.document;
    // Frames arrive from 0 in order: frame n is taken only when n are held, so a repeated or
    // skipped number is refused.
    if (record->frameNumber != static_cast<int>(document.frames.size()))
        return Refuse(line, "frame out of order");
    // A task announcing 0 frames accepts none.
    if (record->frameNumber >= document.task.frameCount)
        return Refuse(line, "more frames than the task announced");
    // A malformed block is refused before anything beyond its header is read.
    if (!image.Valid())
        return Refuse(line, image.Error().c_str());
    // An image may be smaller than the document but not larger in either dimension.
    if (image.Width() > document.task.width || image.Height() > document.task.height)
        return Refuse(line, "the image does not fit the document");
    OwnedImage copy(image.Copy());
    if (!copy)
        return Refuse(line, "out of memory");
    document.frames.push_back(DocumentFrame{std::move(copy), record->delay,
                                            record->transparent != 0, record->transparentIndex});
    return 1;
}

int AddComment(HostSession &session, int, void *task, int, void *data, JsonLine &line)
{
    const std::string text = ReadText(data);
    line.Add("text", text);
    if (const char *error = OpenDocumentError(session, task))
        return Refuse(line, error);
    session.document.comments.push_back(text);
    return 1;
}

int EndTask(HostSession &session, int, void *task, int value, void *, JsonLine &line)
{
    line.Add("commit", value);
    if (const char *error = OpenDocumentError(session, task))
        return Refuse(line, error);
    Document &document = session.document;
    line.Add("frames_received", document.frames.size());
    // Nonzero commits; zero abandons and drops the frames already copied.
    document.state = value ? DocumentState::Committed : DocumentState::Abandoned;
    if (!value)
        document.frames.clear();
    // The state is no longer Open, so later adds and comments are refused.
    session.openTask = nullptr;
    return 1;
}

int ChooseFile(HostSession &session, int, void *, int value, void *data, JsonLine &line)
{
    char *buffer = static_cast<char *>(data);
    if (!buffer)
        return Refuse(line, "no file name buffer");
    line.Add("current", ReadText(buffer, MAX_PATH));
    if (session.ShouldFail(FailOperation::ChooseFile))
        return Refuse(line, "refused by --fail");
    bool chosen = false;
    // The monkey's answers come first, then the user's dialog, then --file; with none of them
    // nothing is chosen and 0 is returned.
    if (session.answers) {
        chosen = session.answers->ChooseFile(buffer);
    } else if (session.interactive) {
        // value carries the window that owns the file dialog.
        chosen = AskForFile(reinterpret_cast<HWND>(value), buffer);
    } else if (session.options.hasFile) {
        // lstrcpynA keeps at most MAX_PATH - 1 characters and always ends with a NUL.
        lstrcpynA(buffer, session.options.file.c_str(), MAX_PATH);
        chosen = true;
    }
    if (chosen)
        line.Add("chosen", ReadText(buffer, MAX_PATH));
    return chosen;
}

// The plug-in owns the block it receives and frees it.
int LoadPicture(HostSession &session, int, void *, int, void *data, JsonLine &line)
{
    const std::string path = ReadText(data, MAX_PATH);
    line.Add("path", path);
    if (session.ShouldFail(FailOperation::LoadImage))
        return Refuse(line, "refused by --fail");
    std::string error;
    HGLOBAL image = LoadImageFile(path, error);
    if (!image)
        return Refuse(line, error.c_str());
    AddImageFields(line, protocol::PackedImageReader(image));
    // The image handle itself is the result.
    return reinterpret_cast<int>(image);
}

int ShowHelp(HostSession &session, int, void *, int, void *data, JsonLine &line)
{
    const std::string topic = ReadText(data);
    line.Add("topic", topic);
    if (session.ShouldFail(FailOperation::ShowHelp))
        return Refuse(line, "refused by --fail");
    // With no user present help counts as shown, but the monkey may still refuse it first.
    if (session.answers && !session.answers->ShowHelp())
        return Refuse(line, "refused by the monkey");
    if (!session.interactive)
        return 1;
    std::string error;
    if (!ShowHelpDocument(session.pluginFolder, topic, error))
        return Refuse(line, error.c_str());
    return 1;
}

int SetStatus(HostSession &, int, void *, int, void *data, JsonLine &line)
{
    const std::string text = ReadText(data);
    line.Add("text", text);
    ShowStatus(text);
    return 1;
}

int ChooseColour(HostSession &session, int, void *, int, void *data, JsonLine &line)
{
    ColourRequest *request = static_cast<ColourRequest *>(data);
    if (!request)
        return Refuse(line, "no colour request");
    line.Add("size", request->size)
        .Add("version", request->version)
        .Add("constant", request->constant24)
        .Add("colour", request->colour);
    if (session.ShouldFail(FailOperation::ChooseColour))
        return Refuse(line, "refused by --fail");
    bool chosen = false;
    if (session.answers) {
        chosen = session.answers->ChooseColour(request->colour);
    } else if (session.interactive) {
        chosen = AskForColour(session.window, *request);
    } else if (session.options.hasColour) {
        // --colour is written into the request, as an interactive choice would be.
        request->colour = session.options.colour;
        chosen = true;
    }
    if (chosen)
        line.Add("chosen", request->colour);
    return chosen;
}

int Progress(HostSession &, int, void *, int value, void *data, JsonLine &line)
{
    // data carries the total as a number, not a pointer; value is the position.
    const int total = reinterpret_cast<int>(data);
    line.Add("position", value).Add("total", total);
    ShowProgress(value, total);
    return 1;
}

struct ServiceRow {
    int operation;
    const char *name;
    int (*serve)(HostSession &, int operation, void *task, int value, void *data, JsonLine &);
};

// Searched linearly by operation code, so order does not matter; both new-task codes map to
// NewTask.
const ServiceRow kServices[] = {
    {HOST_NEW_TASK, "HOST_NEW_TASK", NewTask},
    {HOST_ADD_IMAGE, "HOST_ADD_IMAGE", AddImage},
    {HOST_ADD_COMMENT, "HOST_ADD_COMMENT", AddComment},
    {HOST_END_TASK, "HOST_END_TASK", EndTask},
    {HOST_NEW_TEST_TASK, "HOST_NEW_TEST_TASK", NewTask},
    {HOST_CHOOSE_FILE, "HOST_CHOOSE_FILE", ChooseFile},
    {HOST_LOAD_IMAGE, "HOST_LOAD_IMAGE", LoadPicture},
    {HOST_SHOW_HELP, "HOST_SHOW_HELP", ShowHelp},
    {HOST_SET_STATUS, "HOST_SET_STATUS", SetStatus},
    {HOST_CHOOSE_COLOUR, "HOST_CHOOSE_COLOUR", ChooseColour},
    {HOST_PROGRESS, "HOST_PROGRESS", Progress},
};

} // namespace

bool HostSession::ShouldFail(FailOperation operation)
{
    // Calls to each operation are counted from 0, whether or not any rule matches; a rule with
    // call -1 fails every call, and one with call 1 fails only the second.
    const int call = calls[static_cast<int>(operation)]++;
    for (const FailRule &rule : options.failures)
        if (rule.operation == operation && (rule.call == -1 || rule.call == call))
            return true;
    return false;
}

void ServeSession(HostSession *session)
{
    g_session = session;
}

long ServiceCalls()
{
    return g_serviceCalls;
}

int __cdecl HostServiceCallback(void *task, int operation, int value, void *data)
{
    InterlockedIncrement(&g_serviceCalls);
    if (!g_session)
        return 0;
    for (const ServiceRow &row : kServices) {
        if (row.operation == operation) {
            JsonLine line;
            line.Add("op", row.name);
            // Each known operation writes exactly one log line, with its result as true or false.
            const int result = row.serve(*g_session, operation, task, value, data, line);
            line.Add("result", result != 0);
            g_session->log.Write(line);
            return result;
        }
    }
    // An unknown operation is logged with its code and value and refused with 0.
    g_session->log.Write(JsonLine()
                             .Add("op", "unknown")
                             .Add("code", operation)
                             .Add("value", value)
                             .Add("result", false));
    return 0;
}
