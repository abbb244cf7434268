#pragma once
// What the frame routines share: the frame dialog of the browser mode over
// the URL history, the frame tag it gives, and writing one entry of a
// frameset's size list.

#include <string>
#include <string_view>

#include "page/commands/command_context.h"

struct FrameLinkValues {
  std::string url, description, size, name, marginWidth, marginHeight;
  int unit = 0;  // 0 pixels, 1 percent, 2 fractions of the remainder
  int noBorder = 0, allowScroll = 0;
};

// Runs "Frame Linked to Web Page" (the Internet Explorer variant in mode 2)
// with the URL history. OK and Parent keep the dialog's list edits and add
// its URL to the history; Done keeps the list edits only. Returns the result.
int RunFrameLinkDialog(const CommandContext& ctx, FrameLinkValues& values, bool disableParent);

// "<frame" with the dialog's values, then the old tag's attributes the
// values do not stand for, in their old order, and ">".
std::string BuildFrameTag(const FrameLinkValues& values, bool explorer, std::string_view oldAttrs);

// The size entry at `index` of the frameset at `framesetPos` becomes the
// dialog's size and unit; with `balance`, a percentage in an all-percent
// list makes the other entries share the rest of 100. The frameset tag is
// written again; the caret keeps its place in the text. False when the
// frameset or the entry is not there.
bool WriteFramesetEntry(const CommandContext& ctx, int framesetPos, int index, const std::string& size, int unit,
                        bool balance);

// The frameset tag at `pos` (name and attributes); false when none stands there.
bool ScanFramesetTag(const CommandContext& ctx, int pos, std::string& attrs);
