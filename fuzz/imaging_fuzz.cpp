// Feeds arbitrary bytes to the imaging adapter as a file: detection, ping
// and decoding must end in a clean success or failure within the limits,
// and what decodes must have the size its ping gave.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_imaging_limits.h"
#include "fuzz_temp.h"
#include "platform/imaging/imaging.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UseFuzzImagingLimits();
  // The first byte picks the name: Targa files are known by extension only.
  const std::string path = WriteFuzzFile(size > 0 && (data[0] & 1) ? "input.tga" : "input.bin", data, size);
  plat::ImagePing ping;
  const bool pinged = plat::PingImage(path, ping);
  plat::DecodedImage image;
  if (plat::ReadImage(path, image)) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * (image.indexed ? 1 : 3))
      std::abort();
    if (pinged && (image.width != ping.width || image.height != ping.height)) std::abort();
    // Palette pictures are the ones whose ping says 8 bits or fewer.
    if (pinged && image.indexed && ping.bitsPerPixel > 8) std::abort();
  }
  return 0;
}
