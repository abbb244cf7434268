#pragma once
// The imaging limits of the picture fuzz targets: small enough that no input
// can make an allocation the sanitizer refuses, or spend long decoding and
// copying a picture far larger than any seed (a few kilobytes of run-length
// data can claim a million pixels), large enough for every seed.
#include <cstdint>

#include "platform/imaging/imaging.h"

// The largest picture the targets decode, in pixels.
constexpr int64_t kFuzzMaxPixels = int64_t{1} << 16;

inline void UseFuzzImagingLimits() {
  static const bool done = [] {
    plat::ImagingLimits limits;
    limits.maxWidth = limits.maxHeight = 2048;
    limits.maxPixels = kFuzzMaxPixels;
    limits.maxMemoryBytes = int64_t{16} << 20;
    plat::SetImagingLimits(limits);
    return true;
  }();
  (void)done;
}
