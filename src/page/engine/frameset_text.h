#pragma once
// Framesets as they stand in the page text: the kind of a frameset tag, its
// size list (the cols or rows value read entry by entry), the text of a
// frameset start tag with a new list, the children of a frameset, and the
// frameset that encloses a frame tag. Every frame command reads through these.

#include <string>
#include <string_view>
#include <vector>


// 1 columns (the tag has cols; a tag with both counts as columns), 2 rows, 0 neither.
constexpr int kFramesetNone = 0, kFramesetColumns = 1, kFramesetRows = 2;
int FramesetKind(std::string_view attrs);

// A size list: entries such as "100", "50%", "*" or "2*", and whether every
// entry was closed by '%'. Digits collect into an entry, '%' and '*' close it
// (a lone "*" included), ',' closes a pending entry, anything else is skipped.
struct FramesetSizeList {
  std::vector<std::string> entries;
  bool allPercent = true;
  int count() const { return static_cast<int>(entries.size()); }
};
FramesetSizeList ParseFramesetSizeList(std::string_view value);
// The list of the kind's attribute (cols for 1, rows for 2; empty for 0).
FramesetSizeList FramesetSizeListOf(std::string_view attrs, int kind);
std::string JoinFramesetSizeList(const std::vector<std::string>& entries);
// An entry's number (0 without digits); large numbers saturate.
int SizeEntryAmount(std::string_view entry);

// A size entry as the frame dialogs show it: the number as text and the unit
// (0 pixels, 1 percent, 2 fractions of the remainder), and back.
void SizeEntryToDialog(std::string_view entry, std::string& size, int& unit);
std::string SizeEntryFromDialog(const std::string& size, int unit);

// Halves an entry in place and puts the second half behind it: 100 gives 50
// and 50, 33% gives 16% and 17%, 3* gives 1* and 2*, * gives * and *.
void HalveSizeEntry(std::vector<std::string>& entries, int index);

// "<frameset cols=" (kind 1) or "<frameset rows=" (else) with the list in
// double quotes, then every other attribute of the old tag but the written
// one, each as name="value", and ">".
std::string BuildFramesetStartTag(int kind, std::string_view list, std::string_view oldAttrs);

// The number of direct children (frames and nested framesets) of the
// frameset whose start tag is at `position`; `position` moves to the '<' of
// its end tag when there is one. 0 (position kept) at or past the end.
int CountFramesetChildren(const char* text, int length, int& position);

// The offset of the ">" that closes the end tag of the frameset starting at
// `pos` (nested framesets counted); -1 when it has none.
int FramesetEndGt(std::string_view text, int pos);

// The frameset that encloses `position`: its offset in `position` (-1 none),
// and in `count` the number of its children that lie complete before it.
void FindEnclosingFrameset(std::string_view text, int& position, int& count);

// The frameset that directly encloses the frame or frameset tag at `pos`,
// and the tag's index among that frameset's children; both -1 when the tag
// is in no frameset.
void FindFrameCursor(std::string_view text, int pos, int& framesetPos, int& index);

// True when a frame start tag ("<frame " or "<frame>") stands at `pos`.
bool IsFrameTagAt(std::string_view text, int pos);
bool IsFramesetTagAt(std::string_view text, int pos);
bool IsFramesetEndTagAt(std::string_view text, int pos);
