#pragma once
// Edits of framesets in the page text, through the edit primitives: a
// frameset start tag written again with a new size list, and the repair of
// the framesets around a child that was removed.

#include <string_view>

#include "page/editing/primitives.h"
#include "page/engine/frameset_text.h"

// Replaces the frameset start tag at `pos` by BuildFramesetStartTag's text,
// first ensuring a line break before it when asked. The caret ends just
// after the new tag. False (nothing done) when no frameset tag stands there.
bool RewriteFramesetStartTag(const PageEdit& e, int pos, int kind, std::string_view list, std::string_view oldAttrs,
                             bool lineBreakBefore);

// After a child of the frameset at `framesetPos` went from the text: its
// entry (at `index`; -1 the last) leaves the frameset's size list, the other
// percentages sharing its amount. A frameset left with no entry goes too and
// the walk goes on with its own parent. The caret keeps its place in the
// text around the rewrites.
struct FramesetRepair {
  bool removeEmptyTopLevel;  // an emptied frameset in no other goes as well
  bool lineBreakBefore;      // the rewritten tag starts a line
};
void RemoveChildFromFramesets(const PageEdit& e, int& framesetPos, int& index, FramesetRepair how);

