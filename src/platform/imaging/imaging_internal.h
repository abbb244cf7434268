// Platform-internal parts of the imaging adapter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/imaging/imaging.h"

namespace plat::imaging_detail {

// The allowed coder named by the data's signature (or a Targa extension);
// empty when none.
std::string FormatFromBytes(const std::vector<uint8_t>& head, const std::string& path);
std::string DetectFormat(const std::string& path);
bool IsPostScript(std::string_view format);

// A PostScript file (`format` "EPS" or "EPT") drawn by Ghostscript as a
// portable pixmap (P6), or why not.
struct PostScriptRender {
  std::vector<uint8_t> pixmap;
  PostScriptStop stop = PostScriptStop::None;
  std::string error;
};
PostScriptRender RenderPostScript(std::string_view format, const std::vector<uint8_t>& bytes, int seconds,
                                  int64_t maxOutputBytes);

}  // namespace plat::imaging_detail
