/*
 * Implements RecordingHost's service callback. The static __cdecl Service is the function placed
 * in the host record; it forwards each call to the instance most recently constructed. That
 * instance's Handle logs the call, counts it per operation, refuses it when asked, and keeps
 * copies of tasks, frames and comments. Only one host is reachable at a time, and once it is
 * destroyed every call returns 0.
 */
#include "support/recording_host.h"

#include "foundation/global_block.h"
#include "imaging/packed_image.h"

#include <cstdint>

namespace
{

// Service gets no object pointer, so this carries the live instance between construction and
// destruction.
RecordingHost *g_current = nullptr;

// Names as they appear in calls; any unlisted operation is logged as "other".
const char *OperationName(int operation)
{
    switch (operation) {
    case HOST_NEW_TASK:
        return "new-task";
    case HOST_NEW_TEST_TASK:
        return "new-test-task";
    case HOST_ADD_IMAGE:
        return "add-image";
    case HOST_ADD_COMMENT:
        return "comment";
    case HOST_END_TASK:
        return "end-task";
    case HOST_SET_STATUS:
        return "status";
    case HOST_SHOW_HELP:
        return "help";
    default:
        return "other";
    }
}

// Copies pixels and palette while the block is locked, so the frame outlives an image the caller
// then frees. An image that cannot be locked gives a frame with the record alone and zero size.
ReceivedFrame CopyFrame(const ImageRecord &record)
{
    ReceivedFrame frame;
    frame.record = record;
    GlobalLockGuard<PackedImage> image(record.image);
    if (!image)
        return frame;
    frame.width = image->biWidth;
    frame.height = image->biHeight;
    frame.bits = image->biBitCount;
    // Goes row by row from y = 0, width * height entries, so a 4 by 3 image gives 12.
    for (int y = 0; y < frame.height; y++)
        for (int x = 0; x < frame.width; x++)
            frame.pixels.push_back(GetImagePixel(image.get(), x, y));
    frame.palette.resize(kPaletteBytes);
    GetImagePalette(image.get(), frame.palette.data());
    return frame;
}

} // namespace

RecordingHost::RecordingHost(uint8_t flags)
{
    record.size = sizeof record;
    record.version = kRecordVersion;
    record.service = Service;
    record.flags = flags;
    g_current = this;
}

RecordingHost::~RecordingHost()
{
    g_current = nullptr;
}

int __cdecl RecordingHost::Service(void *task, int operation, int value, void *data)
{
    return g_current ? g_current->Handle(task, operation, value, data) : 0;
}

int RecordingHost::Handle(void *, int operation, int value, void *data)
{
    // Progress skips the log and the refusal counts and always succeeds; the total arrives as an
    // integer carried in the data pointer.
    if (operation == HOST_PROGRESS) {
        progressCalls++;
        progress.emplace_back(value, static_cast<int>(reinterpret_cast<intptr_t>(data)));
        return 1;
    }
    std::string call = OperationName(operation);
    if (operation == HOST_SET_STATUS || operation == HOST_SHOW_HELP)
        call += ":" + std::string(static_cast<const char *>(data));
    if (operation == HOST_END_TASK)
        call += ":" + std::to_string(value);
    calls.push_back(call);

    // The low four bits of the operation index the counters, and n is this call's zero-based
    // number for its operation. A refused call is still logged, but it returns 0 before anything
    // of it is kept.
    const int n = seen_[operation & 15]++;
    if (operation == refuseOp_ && n == refuseAt_)
        return 0;
    switch (operation) {
    case HOST_NEW_TASK:
    case HOST_NEW_TEST_TASK:
        taskCreated = true;
        task = *static_cast<const TaskRecord *>(data);
        break;
    case HOST_ADD_IMAGE:
        frames.push_back(CopyFrame(*static_cast<const ImageRecord *>(data)));
        break;
    case HOST_ADD_COMMENT:
        comment = static_cast<const char *>(data);
        break;
    default:
        break;
    }
    return 1;
}
