#pragma once
// The inline style engine: character formatting splices start and end tags
// of inline elements into the flat page text around the selection. This is
// the one place that decides which tags go in, which existing ones are
// deleted, split or merged, and where the caret and the selection end go.
// Every step that reads the page model (style flags, the stack of elements
// open at the caret) reads it after a fresh layout (ctx.UpdateAllViews()).

#include <string>
#include <string_view>

#include "page/commands/command_context.h"
#include "page/editing/style_steps.h"
#include "page/view/font_cache.h"  // the style bits of a text run

// Inline element codes used by the commands.
namespace style_code {
constexpr int kI = 0, kU = 1, kStrike = 2, kSub = 4, kSup = 5, kB = 6, kBlink = 7, kBig = 8, kMarquee = 13,
              kSmall = 14, kTt = 18, kFont = 19;
}

// Edits that leave the caret and the selection end where they are (the
// engine moves them itself, step by step): an insertion at `pos` and the
// deletion of the tag whose '<' is at `pos`. Each returns the length.
int InsertAt(const CommandContext& ctx, int pos, std::string_view s);
int DeleteTagAt(const CommandContext& ctx, int pos);

// ---- Scanning (no side effects). Tag names are matched by prefix, without
// regard to case; white space is CR, LF and space.
// Backwards from `pos` over white space and a run of inline start tags: the
// '<' of the nearest one with `code`, or -1.
int FindOpenStyleTagBefore(std::string_view text, int pos, int code);
// Forwards from `pos` over white space and a run of inline end tags.
int FindCloseStyleTagAfter(std::string_view text, int pos, int code);
// Where the piece of [start, end) that may take one new element ends: a tag
// of `code`, else the first end tag leaving the piece, else the last start
// tag met at depth zero, else `end`. A negative code matches no tag.
int FindStyleBoundary(std::string_view text, int start, int end, int code);
// Whether the selection's inline start and end tags pair up, with no table
// or cell tag inside. True with no selection.
bool IsSelectionStyleBalanced(std::string_view text, const PageRecord& page);

// ---- The toggle and its four strategies.
void ToggleInlineStyle(const CommandContext& ctx, int bit, int code, std::string_view open, std::string_view close);
bool UnwrapExactStylePair(const CommandContext& ctx, int code, std::string_view open, std::string_view close);
bool WrapBalancedSelection(const CommandContext& ctx, std::string_view open, std::string_view close);
// `code` < 0: nothing merges (the font size pieces).
void ApplyInlineStyle(const CommandContext& ctx, int bit, int code, std::string_view open, std::string_view close);
void RemoveInlineStyle(const CommandContext& ctx, int bit, int code, std::string_view open, std::string_view close);

// One style applied or removed at both ends of the selection through the
// editing layer's style steps.
void StyleSelectionSteps(const CommandContext& ctx, std::string_view open, std::string_view close);
void UnstyleSelectionSteps(const CommandContext& ctx, std::string_view open, std::string_view close);

// ---- The font element: size index 0..6, colour text, face text.
void ApplyFontSize(const CommandContext& ctx, int sizeIndex);
void ApplyFontColor(const CommandContext& ctx, const std::string& color);
void ApplyFontFace(const CommandContext& ctx, const std::string& face);

// The style flags common to the selection (those at the caret without one).
int CommonStyleFlags(const PageRecord& page);

// Holds the view's suppress-undo flag for a command that took its one
// snapshot, so that nothing it calls takes another.
class SuppressUndo {
 public:
  explicit SuppressUndo(const CommandContext& ctx) : flag_(ctx.suppressUndo) {
    if (flag_) old_ = *flag_, *flag_ = 1;
  }
  ~SuppressUndo() {
    if (flag_) *flag_ = old_;
  }
  SuppressUndo(const SuppressUndo&) = delete;
  SuppressUndo& operator=(const SuppressUndo&) = delete;

 private:
  int* flag_;
  int old_ = 0;
};
