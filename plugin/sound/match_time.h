// "Match Time": the frame delay that spreads an animation over its sound's playing time.
#pragma once

#include <cstdint>

// duration / frames / unit, truncated, at least 1; a count or unit below 1 counts as 1.
int MatchTimeDelay(int duration, int frames, int unit);
