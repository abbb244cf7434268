// The blending table the editor mixes object pixels with: level k of 0..127
// mixes a over b as Blend(k, a) + Blend(127 - k, b); rows 127 and 0 give a
// and b themselves.
#pragma once

#include <array>
#include <cstdint>

struct BlendTable {
  std::array<std::array<uint8_t, 256>, 128> rows;
  constexpr BlendTable() : rows{} {
    for (int k = 0; k < 128; ++k)
      for (int v = 0; v < 256; ++v) rows[k][v] = static_cast<uint8_t>(v * k / 127);
  }
};

inline constexpr BlendTable kBlendTable{};

// Weight `k` (0..127) of `below`; the object contributes 127 - k.
inline uint8_t BlendBelow(int k, uint8_t below, uint8_t object) {
  return static_cast<uint8_t>(kBlendTable.rows[k][below] + kBlendTable.rows[127 - k][object]);
}
