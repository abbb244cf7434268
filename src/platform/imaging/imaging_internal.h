// Platform-internal parts of the imaging adapter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::imaging_detail {

// The allowed coder named by the data's signature (or a Targa extension);
// empty when none.
std::string FormatFromBytes(const std::vector<uint8_t>& head, const std::string& path);
std::string DetectFormat(const std::string& path);
bool IsPostScript(std::string_view format);

}  // namespace plat::imaging_detail
