// An effect's handlers called on a page the way the dialog and the build driver call them.
#pragma once

#include "foundation/effect_descriptor.h"
#include "foundation/frame_list.h"
#include "foundation/global_block.h"
#include "support/recording_host.h"

#include <gtest/gtest.h>

// The preview's image; the handler must answer that it made one.
inline GlobalBlock HandlerPreview(EffectHandler preview, HWND dialog)
{
    EffectContext context = {};
    context.dialog = dialog;
    EXPECT_EQ(1, preview(&context));
    return GlobalBlock(context.resultImage);
}

// One build, whose frames stay until it ends. A recording host takes the service calls from
// its construction on: read a build's progress before the next build is made.
struct HandlerBuild {
    RecordingHost host;
    FrameList list = {};
    int result = 0;

    HandlerBuild(EffectHandler build, HWND dialog)
    {
        EffectContext context = {};
        context.dialog = dialog;
        context.frames = &list;
        context.host = &host.record;
        result = build(&context);
    }
    ~HandlerBuild() { FreeFrameList(&list); }
    HandlerBuild(const HandlerBuild &) = delete;
    HandlerBuild &operator=(const HandlerBuild &) = delete;

    FrameRecord Frame(int i) const
    {
        FrameRecord record = {};
        GetFrame(&record, &list, i);
        return record;
    }
};

inline SIZE ImageSize(HGLOBAL image)
{
    int width = 0, height = 0;
    GetImageInfo(image, &width, &height, nullptr, nullptr);
    return {width, height};
}
