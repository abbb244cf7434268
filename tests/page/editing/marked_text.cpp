/*
 * Turns marked strings into text plus caret and selection offsets and back again, and builds the
 * two fixtures on that. EditFixture only fills a document and a page record; LaidOut also runs a
 * real layout and paint, then puts the offsets back.
 */
#include "marked_text.h"

namespace edittest {

Marked ParseMarked(const std::string& marked) {
  Marked m;
  for (char c : marked) {
    // Offsets count only the text kept so far: in "a[bc]d" the '[' gives 1 and the ']' gives 3.
    if (c == '|' || c == '[') m.caret = static_cast<int>(m.text.size());
    else if (c == ']') m.selEnd = static_cast<int>(m.text.size());
    else m.text += c;
  }
  return m;
}

std::string FormatMarked(const std::string& text, int caret, int selEnd) {
  std::string out;
  // Runs one step past the last character so that a caret or selection end behind the text is
  // still printed.
  for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
    if (i == caret) out += selEnd == -1 ? "|" : "[";
    if (i == selEnd && selEnd != -1) out += "]";
    if (i < static_cast<int>(text.size())) out += text[static_cast<size_t>(i)];
  }
  return out;
}

EditFixture::EditFixture(const std::string& marked, int capacity) {
  SetPageDefaults(page);
  const edittest::Marked m = ParseMarked(marked);
  doc.SetText(m.text, capacity);
  page.m_nCaret = m.caret;
  page.m_nSelEnd = m.selEnd;
  page.m_nBodyEnd = -1;
}

}  // namespace edittest

#include "page/view/tag_maps.h"

namespace edittest {

namespace {
std::string Unmarked(const std::string& marked) { return ParseMarked(marked).text; }
}  // namespace

LaidOut::LaidOut(const std::string& marked, int width) : p(Unmarked(marked), width, 300) {
  pvtest::InstallAllTagMaps();
  const edittest::Marked m = ParseMarked(marked);
  page().m_nCaret = m.caret;
  page().m_nSelEnd = m.selEnd;
  Relayout();
}

void LaidOut::Relayout() {
  // Saved here so that neither the layout nor the paint can change what the test marked.
  const int caret = page().m_nCaret, selEnd = page().m_nSelEnd;
  p.Relayout();
  pvtest::RecordPaint(p, 400, 300);
  page().m_nCaret = caret, page().m_nSelEnd = selEnd;
}

CaretContext LaidOut::Caret() {
  const char* text = p.doc.m_pText;
  const int length = p.doc.m_nLength;
  return CaretContext{std::string_view(text, static_cast<size_t>(length)), page(),
                      [this](int pos) { return p.view.GetTagFlagsAt(p.doc.m_pText, p.doc.m_nLength, pos); }};
}

}  // namespace edittest
