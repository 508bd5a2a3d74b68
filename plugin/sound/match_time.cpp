/*
 * Turns a sound's length into a per-frame delay.
 */
#include "sound/match_time.h"

#include <algorithm>

int MatchTimeDelay(int duration, int frames, int unit)
{
    // A duration of 3000 over 30 frames in unit 10 gives 10.
    return std::max(1, duration / std::max(1, frames) / std::max(1, unit));
}
