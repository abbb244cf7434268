#pragma once
// The element chain: the elements that enclose the caret, outermost first,
// as the tag handlers push them during the layout pass, and the texts of the
// Item and Parent Properties menu entries derived from it.

#include <string>

struct PageRecord;

enum ElementKind {
  kElementDocument = 0, kElementImage = 1, kElementRule = 2, kElementInput = 3, kElementFrame = 4,
  kElementOrderedItem = 5, kElementBulletItem = 6, kElementOrderedList = 7, kElementBulletList = 8,
  kElementLink = 9, kElementCell = 10, kElementTable = 11, kElementTextarea = 12, kElementSelect = 13,
  kElementForm = 14, kElementHeading = 15, kElementMarquee = 16, kElementFrameset = 17
};

// Kind and start-tag offset as two fields, so offsets are not limited to 24 bits.
struct ElementChainEntry {
  int kind = 0;
  int offset = 0;
};

// Menu texts 0..17 by kind, dialog titles 18..35 by kind + 18.
extern const char* const g_ElementKindTexts[36];

// The page record keeps the chain in its int array, two slots per entry.
void PushElementChain(PageRecord& page, ElementChainEntry entry);
ElementChainEntry ElementChainAt(const PageRecord& page, int index);
// Empties the chain (each pass starts with none).
void ClearElementChain(PageRecord& page);
