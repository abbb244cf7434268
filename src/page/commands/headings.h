#pragma once
// Headings: Text > Header Type 1 to 6 and Normal Text on the paragraph
// around the caret or on the selection, and Header Properties of an
// existing heading.

#include <string>

#include "page/commands/command_context.h"

// Makes the paragraph at the caret (or the selection) a heading of `level`
// (1 to 6). False when the text could not be changed (nothing is left changed).
bool SetHeadingLevel(const CommandContext& ctx, int level);
// Takes the heading, address or preformatted format away. False when there
// was nothing to do.
bool SetNormalText(const CommandContext& ctx);
// The property routine of a heading whose start tag is at the caret.
void EditHeadingProperties(const CommandContext& ctx, const std::string& name, const std::string& attrs);

// What the caret is in, from the last layout: heading level 1..6 (0 none),
// address and preformatted text.
struct BlockFormatAtCaret {
  int headingLevel = 0;
  bool address = false, pre = false;
  std::string OpenTag() const;   // "<address>", "<pre>", "<hN>" or empty
  std::string CloseTag() const;  // "</address>", "</pre>", "</hN>" or empty
};
BlockFormatAtCaret FormatAtCaret(const PageRecord& page);
// The paragraph style at the caret as the style box numbers it: the heading
// level, 7 address, 8 preformatted, else 0.
int ParagraphStyleIndexAtCaret(const PageRecord& page);

// A paragraph kind made by the paragraph commands (a heading, pre, address):
// its tags, and whether a p tag it replaces hands on its attributes.
struct BlockKindTags {
  std::string open, close;
  bool keepParagraphAttributes = false;
};
// The paragraph at the caret becomes a block of `kind`, closing the kind
// that was there and reopening it after (an empty paragraph gets an empty
// block with the caret inside). The caret comes back to its place, with no
// selection. False when a step was refused (the caller's transaction fails).
bool SetBlockKindOnParagraph(const CommandContext& ctx, const BlockKindTags& kind);
