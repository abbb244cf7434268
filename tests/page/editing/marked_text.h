#pragma once
// A readable notation for caret and selection in test tables:
//   "a|bc"    caret at 1, no selection
//   "a[bc]d"  caret (the selection start) at 1, selection end at 3
// The markers are not part of the text.

#include <string>

#include "page/engine/page_document.h"
#include "page/engine/page_record.h"

namespace edittest {

struct Marked {
  std::string text;
  int caret = 0;
  int selEnd = -1;
};

Marked ParseMarked(const std::string& marked);
std::string FormatMarked(const std::string& text, int caret, int selEnd);

// A document holding the text, its page record with the caret and selection.
struct EditFixture {
  PageDocumentState doc;
  PageRecord page;
  explicit EditFixture(const std::string& marked, int capacity = 0);
  std::string Text() const { return std::string(doc.m_pText, static_cast<size_t>(doc.m_nLength)); }
  std::string Marked() const { return FormatMarked(Text(), page.m_nCaret, page.m_nSelEnd); }
};

}  // namespace edittest

#include "page/editing/caret.h"
#include "page/editing/primitives.h"
#include "page/view_support/page_view_fixture.h"

namespace edittest {

// A page laid out (and painted once) by a real page view, with the caret
// and selection of the marked text set afterwards.
struct LaidOut {
  pvtest::ViewedPage p;
  explicit LaidOut(const std::string& marked, int width = 400);
  std::string Text() const { return std::string(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength)); }
  PageRecord& page() { return p.view.m_Page; }
  std::string Marked() { return FormatMarked(Text(), page().m_nCaret, page().m_nSelEnd); }
  CaretContext Caret();
  PageEdit Edit() { return PageEdit{p.doc, page(), {}}; }
  // Lays the page out again, keeping caret and selection.
  void Relayout();
};

}  // namespace edittest
