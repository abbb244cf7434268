#include "marked_text.h"

namespace edittest {

Marked ParseMarked(const std::string& marked) {
  Marked m;
  for (char c : marked) {
    if (c == '|' || c == '[') m.caret = static_cast<int>(m.text.size());
    else if (c == ']') m.selEnd = static_cast<int>(m.text.size());
    else m.text += c;
  }
  return m;
}

std::string FormatMarked(const std::string& text, int caret, int selEnd) {
  std::string out;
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
