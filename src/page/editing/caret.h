#pragma once
// The caret is a text offset into the page's HTML text. Moving it steps over
// the tokens of the last layout: over one character, over an entity as one
// character, over runs of tags, stopping where the layout breaks lines or
// where objects stand. None of the moves changes the text.

#include <functional>
#include <string_view>

#include "page/editing/tokens.h"
#include "page/engine/page_record.h"

// The flag word of the tag at a text offset (the tag-flag map's).
using TagFlagsAt = std::function<unsigned(int position)>;

// What a move reads: the text shown, the page and the tag flags.
struct CaretContext {
  std::string_view text;
  PageRecord& page;
  TagFlagsAt flags;
};

enum class CaretMove {
  kUnchanged,  // nothing happened (no beep)
  kMoved,
  kRefused,    // beep
};

CaretMove CaretLeft(const CaretContext& c);
CaretMove CaretRight(const CaretContext& c);
CaretMove CaretUp(const CaretContext& c);
CaretMove CaretDown(const CaretContext& c);
CaretMove CaretToLineStart(const CaretContext& c);
CaretMove CaretToLineEnd(const CaretContext& c);
CaretMove CaretToDocumentStart(const CaretContext& c);
CaretMove CaretToDocumentEnd(const CaretContext& c);
CaretMove CaretWordLeft(const CaretContext& c);
CaretMove CaretWordRight(const CaretContext& c);

// The plain moves a Shift move is built on.
enum class CaretStep { kLeft, kRight, kUp, kDown, kLineStart, kLineEnd, kPageUp, kPageDown, kDocStart, kDocEnd,
                       kWordLeft, kWordRight };
bool IsBackwardStep(CaretStep step);
// A Shift move: extends the selection with the plain move `move` (which the
// caller gives, so that the page moves can scroll).
CaretMove ExtendSelection(const CaretContext& c, CaretStep step, const std::function<CaretMove()>& move);
// The plain move of a step (all but the page moves).
CaretMove RunCaretStep(const CaretContext& c, CaretStep step);
// A walk takes a caret in front of the body behind the body's start tag,
// and one behind the body's end tag to that tag: a caret key that moved it
// there (to the text's start, along the tags of the head, past the body's
// end) leaves it where the walk would, so that the caret a key places is
// the one the next layout and paint show, whichever runs first.
void KeepCaretInBody(PageRecord& page);
// `offset`, or where a walk takes a caret there when it stands in front of
// the body (behind the body's start tag) or behind it (at its end tag).
int OffsetInBody(const PageRecord& page, int offset);

// The x of a text offset on its line, from the token widths of the last
// layout (the token's x when the offset starts a token); -1 when no token holds it.
int CaretXAt(const CaretContext& c, int pos);
// The y of the token holding `pos` (0 when none).
int CaretTokenY(const CaretContext& c, int pos);

// PgUp and PgDn over the line records: where to scroll and at which page y
// to place the caret (a hit test at the goal x). `visibleTop` and
// `visibleHeight` are the visible part in page pixels, `onePage` the view's
// page step, `totalHeight` the page's height. False when nothing moves.
// `lines`, made for the page's layout, spares the walk over the lines above.
struct PageStep {
  int scrollY = 0;
  int caretY = 0;
  bool placeBeforeScroll = false;  // PgDn within the page: the caret first, then the scroll
};
bool PageUpStep(const PageRecord& page, int visibleTop, int visibleHeight, int onePage, int offset, PageStep& out,
                const LinesUpTo* lines = nullptr);
bool PageDownStep(const PageRecord& page, int visibleTop, int visibleHeight, int onePage, int totalHeight, int offset,
                  PageStep& out, const LinesUpTo* lines = nullptr);

// Vertical moves put the caret where `goalX` falls in token k.
int OffsetAtX(const PageRecord& page, std::string_view text, int k, int goalX);
