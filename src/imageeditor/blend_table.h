// The blending table the editor mixes object pixels with: level k of 0..127
// mixes a over b as Blend(k, a) + Blend(127 - k, b); rows 127 and 0 give a
// and b themselves. It is the filters' table.
#pragma once

#include <cstdint>

#include "imagefilters/filter_blend.h"

inline constexpr const filters::AlphaBlendTable& kBlendTable = filters::kAlphaTable;

// Weight `k` (0..127) of `below`; the object contributes 127 - k.
inline uint8_t BlendBelow(int k, uint8_t below, uint8_t object) { return filters::BlendLevel(k, below, object); }
