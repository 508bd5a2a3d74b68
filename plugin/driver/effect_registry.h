// The fixed table of the plug-in's 20 effects, in the order of the effect list. Every row's
// handlers keep the contract written beside EffectDescriptor.
#pragma once

#include "foundation/effect_descriptor.h"

extern const EffectDescriptor kEffects[kEffectCount];
