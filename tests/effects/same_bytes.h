// Whether two global blocks hold the same bytes: how the fast renderers are held to the
// plain ones, and the frames of a build to frames made alone.
#pragma once

#include "foundation/global_block.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

inline bool SameBytes(HGLOBAL a, HGLOBAL b)
{
    GlobalLockGuard<uint8_t> pa(a), pb(b);
    return pa && pb && GlobalSize(a) == GlobalSize(b) &&
           std::memcmp(pa.get(), pb.get(), GlobalSize(a)) == 0;
}

// Effects that draw their fixed face once keep it on one surface for the whole build and
// restore it before every frame. Renders the inputs in turn on one renderer made by `make`,
// and each again on a fresh one: a frame must hold nothing of the frames before it.
template <typename Make, typename Render, typename Input>
void ExpectFramesAsIfAlone(Make make, Render render, const std::vector<Input> &inputs)
{
    const auto kept = make();
    for (size_t i = 0; i < inputs.size(); i++) {
        const GlobalBlock inBuild(render(*kept, inputs[i]));
        const auto fresh = make();
        const GlobalBlock alone(render(*fresh, inputs[i]));
        ASSERT_TRUE(inBuild && alone) << "frame " << i;
        EXPECT_TRUE(SameBytes(inBuild.get(), alone.get())) << "frame " << i;
    }
}
