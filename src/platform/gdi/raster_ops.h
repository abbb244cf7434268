// Binary (ROP2) and ternary (ROP3) raster operations on 24-bit pixel values.
#pragma once

#include <cstdint>

namespace plat {

// Result of a ROP2 mode for pen P over destination D.
inline uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
  switch (mode) {
    case 13: return p;           // R2_COPYPEN
    case 6: return ~d;           // R2_NOT
    case 7: return p ^ d;        // R2_XORPEN
    case 11: return d;           // R2_NOP
    default: break;
  }
  // The low four bits of mode - 1 are the truth table indexed by (P << 1) | D.
  unsigned table = static_cast<unsigned>(mode - 1) & 0xF;
  uint32_t r = 0;
  for (unsigned i = 0; i < 4; ++i)
    if (table & (1u << i)) r |= ((i & 2) ? p : ~p) & ((i & 1) ? d : ~d);
  return r;
}

// Result of a ternary raster operation: bits 16..23 of rop are the truth
// table indexed by (P << 2) | (S << 1) | D.
inline uint32_t Rop3(uint32_t rop, uint32_t p, uint32_t s, uint32_t d) {
  unsigned table = (rop >> 16) & 0xFF;
  switch (table) {
    case 0xCC: return s;           // SRCCOPY
    case 0x88: return s & d;       // SRCAND
    case 0xEE: return s | d;       // SRCPAINT
    case 0x66: return s ^ d;       // SRCINVERT
    case 0x55: return ~d;          // DSTINVERT
    case 0xF0: return p;           // PATCOPY
    case 0x00: return 0;           // BLACKNESS
    case 0xFF: return 0xFFFFFFFF;  // WHITENESS
    case 0xBA: return d | (p & ~s);
    default: break;
  }
  uint32_t r = 0;
  for (unsigned i = 0; i < 8; ++i)
    if (table & (1u << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
  return r;
}

// Whether the operation reads the source / the pattern.
inline bool Rop3UsesSource(uint32_t rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 2) & 0x33) != (t & 0x33);
}
inline bool Rop3UsesPattern(uint32_t rop) {
  unsigned t = (rop >> 16) & 0xFF;
  return ((t >> 4) & 0x0F) != (t & 0x0F);
}

}  // namespace plat
