#pragma once
// The size list of a frameset's cols or rows attribute, entry by entry:
// "50%,*,2*" gives 50%, * and 2*; "100,200" gives 100 and 200.

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitFramesetSizes(std::string_view value);
