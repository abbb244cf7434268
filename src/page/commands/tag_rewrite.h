#pragma once
// The commands' tag writing lives with the scanner, where the mouse editing
// of image maps uses it too.
#include "page/engine/tag_text.h"
