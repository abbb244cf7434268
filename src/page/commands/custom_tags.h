#pragma once
// The user's custom tags, kept in the settings: tag texts, descriptions and
// end-tag flags as three lists, each with its own count.

#include <cstdint>
#include <string>
#include <vector>

void LoadCustomTags(std::vector<std::string>& tags, std::vector<std::string>& descriptions,
                    std::vector<uint16_t>& endTagFlags);
void SaveCustomTags(const std::vector<std::string>& tags, const std::vector<std::string>& descriptions,
                    const std::vector<uint16_t>& endTagFlags);
