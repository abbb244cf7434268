#pragma once
// Typing writes page source: printable characters go in at the caret with
// the HTML special characters and the Latin-1 letters as entities, and Enter
// writes the tag the context at the caret calls for. The layout that follows
// an edit may wait while the user types ahead of the display.

#include <functional>
#include <string>
#include <string_view>

#include "page/editing/primitives.h"

// How many typing layouts were deferred in a row (shared by all page views).
extern int g_TypingDeferCount;
constexpr int kMaxDeferredTypingLayouts = 4;
constexpr unsigned kLaggingInputMs = 2000;

// A keystroke arrived while a typing layout waits, `ageMs` after it was made:
// counts it and tells whether the layout may keep waiting (fewer than four
// deferred in a row, or input lagging more than two seconds behind).
bool KeepTypingLayoutDeferred(unsigned ageMs);
// A typing layout ran.
inline void TypingLayoutDone() { g_TypingDeferCount = 0; }

// The page text a typed character inserts (empty: none). Codes are
// Unicode code points: 32..126 as they are but for the HTML specials,
// 192..255 as the Latin-1 letters' entities, and the other characters
// (IsTypedOtherChar) as the entity that names them, else &#N;.
std::string TypedCharText(unsigned code);
// A typed character beyond ASCII and the Latin-1 letters: the rest of
// Latin-1 from the no-break space, and every character above 255 (the euro
// sign, curly quotes, what an input method composes).
bool IsTypedOtherChar(unsigned code);

// Context tests at a text position (exact lower-case bytes).
bool IsAtHeadingEnd(std::string_view text, int p);
// Where the end tag of the heading or marquee whose text ends at p begins,
// across blanks (spaces, CR, LF) and the end tags of inline styles only, or
// -1. Header Type writes "</hN>" on a line of its own, so the caret at the
// end of a heading's text stands before a line break, not before the tag; a
// heading whose words are bold or coloured ends in "</b>" or "</font>"
// first; a marquee inside a heading gives the heading's end.
int BlockEndAfterBlanks(std::string_view text, int p);
bool IsAfterParagraphTag(std::string_view text, int p);
bool IsAfterBreakTag(std::string_view text, int p);
bool IsInEmptyDefinitionItem(std::string_view text, int p);
bool IsInEmptyListItem(std::string_view text, int p);
// Walking the element chain outward: a list before a table (or neither).
bool IsListNearerThanTable(const PageRecord& page);

// What the view does around a typed character.
struct TypingHooks {
  std::function<void()> saveUndo;        // snapshot before the edit
  std::function<void()> relayoutNow;     // update all views now (lays the page out)
};

// What a typed character left to do.
struct TypedOutcome {
  bool pending = false;       // an edit waits for its layout
  bool caretMoved = false;    // only the caret moved: the other views follow it
};

// A page the user has not clicked yet has no caret (-1). An edit on it (or a
// click that meets no line) starts one at the start of the text: the layout
// that must follow keeps every caret out of the head, so it lands just behind
// the body start tag. True when the caret was missing (the caller lays the
// page out).
bool StartMissingCaret(PageRecord& page);
// Where StartMissingCaret puts the caret of a page laid out before.
int CaretStartPlace(const PageRecord& page);

// A typed character (after the browse-mode and frameset checks).
TypedOutcome TypeChar(const PageEdit& e, unsigned code, const TypingHooks& hooks);
// The characters TypeChar types as text, and all it acts on: those, Enter,
// Ctrl+Enter and Esc (a Backspace's character, say, it leaves alone).
bool IsTypedText(unsigned code);
bool TypeCharActsOn(unsigned code);
