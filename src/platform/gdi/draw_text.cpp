// DrawText: lines, word breaks, alignment and DT_CALCRECT over the cached
// advances of the selected font.
#include <string>
#include <vector>

#include "platform/gdi/dc.h"

namespace plat {
namespace {

// One laid-out line with its width in pixels, kept so that alignment need not measure it again.
struct Line {
  std::string text;
  int width = 0;
};

// '&' marks a mnemonic and "&&" is a literal '&'; the marks take no room.
std::string StripPrefixes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the mark and copies what follows: "&File" gives "File" and "a&&b" gives "a&b". An '&'
    // at the very end has nothing to mark and stays.
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

std::string ExpandTabs(const std::string& text, const Font& font) {
  if (text.find('\t') == std::string::npos) return text;
  int stop = 8 * font.GetTextMetrics().tmAveCharWidth;
  // At least 1, since a space of no width would keep the filling loop below from ever ending.
  int space = std::max(1, font.CharWidth(' '));
  std::string out;
  int x = 0;
  for (char c : text) {
    if (c == '\t') {
      // The next stop strictly after x, so a tab exactly on a stop moves a full one. With stops
      // every 48 and spaces 4 wide, a tab at x = 10 adds ten spaces and ends at 50, just past the
      // stop.
      int next = stop > 0 ? (x / stop + 1) * stop : x;
      while (x < next) out += ' ', x += space;
    } else {
      out += c;
      x = (c == '\n' || c == '\r') ? 0 : x + font.CharWidth(static_cast<uint8_t>(c));
    }
  }
  return out;
}

int Width(const Font& font, std::string_view s) { return font.TextWidth(s.data(), static_cast<int>(s.size())); }

// Breaks one paragraph at spaces so that each line fits maxWidth; a word
// wider than maxWidth stays whole on its own line.
void BreakWords(const std::string& para, const Font& font, int maxWidth, std::vector<Line>& lines) {
  size_t start = 0;
  while (true) {
    size_t lineEnd = start, pos = start;
    while (pos <= para.size()) {
      size_t wordEnd = para.find(' ', pos);
      if (wordEnd == std::string::npos) wordEnd = para.size();
      // The test is skipped while the line is still empty, so its first word is taken at any width
      // and each round moves forward.
      if (lineEnd > start && Width(font, std::string_view(para).substr(start, wordEnd - start)) > maxWidth) break;
      lineEnd = wordEnd;
      pos = wordEnd + 1;
      if (wordEnd == para.size()) break;
    }
    std::string text = para.substr(start, lineEnd - start);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    lines.push_back({text, Width(font, text)});
    if (lineEnd >= para.size()) return;
    // Spaces at the break belong to neither line, and a rest made only of spaces adds no line.
    start = lineEnd;
    while (start < para.size() && para[start] == ' ') ++start;
    if (start >= para.size()) return;
  }
}

std::vector<Line> LayOut(std::string_view raw, const Rect& r, unsigned format, const Font& font) {
  // Marks go before anything is measured, so widths and tab stops count only what is drawn.
  std::string text = (format & DT_NOPREFIX) ? std::string(raw) : StripPrefixes(raw);
  if (format & DT_EXPANDTABS) text = ExpandTabs(text, font);
  std::vector<Line> lines;
  if (format & DT_SINGLELINE) {
    lines.push_back({text, Width(font, text)});
    return lines;
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    // An empty paragraph still becomes a line, so "a\n\nb" gives three lines and the blank one
    // keeps its height.
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (format & DT_WORDBREAK)
      BreakWords(para, font, r.Width(), lines);
    else
      lines.push_back({para, Width(font, para)});
    if (end == std::string::npos) break;
    // "\r\n" counts as one line end, a lone '\r' or '\n' as one each.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    if (start >= text.size()) break;  // a final line end adds no empty line
  }
  return lines;
}

}  // namespace

int Dc::DrawText(std::string_view text, Rect& r, unsigned format) {
  if (text.empty()) {
    if (format & DT_CALCRECT) r.right = r.left, r.bottom = r.top;
    return 0;
  }
  std::vector<Line> lines = LayOut(text, r, format, state_.font);
  int lineHeight = state_.font.GetTextMetrics().tmHeight;
  int height = lineHeight * static_cast<int>(lines.size());
  // The width passed in has already served as the limit for word breaks; now r shrinks or grows to
  // the widest line, and nothing is drawn.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    r.right = r.left + widest;
    r.bottom = r.top + height;
    return height;
  }
  int top = r.top;
  // Vertical alignment applies to single-line text only; other text starts at the top whatever the
  // format says.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top = r.top + (r.Height() - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      top = r.bottom - lineHeight;
  }
  bool clip = !(format & DT_NOCLIP);
  if (clip) {
    // Saved so that the narrower clip ends with this call; the RestoreDC(-1) below must stay
    // paired with it.
    SaveDC();
    IntersectClipRect(r);
  }
  int y = top;
  for (const Line& l : lines) {
    int x = r.left;
    if (format & DT_CENTER)
      x = r.left + (r.Width() - l.width) / 2;
    else if (format & DT_RIGHT)
      x = r.right - l.width;
    if (!l.text.empty()) TextOut(x, y, l.text);
    y += lineHeight;
  }
  if (clip) RestoreDC(-1);
  // For centred or bottom-aligned single lines the result reaches from r.top to the text's lower
  // edge: a 16-pixel line centred in a height of 40 starts at 12 and returns 28.
  return (format & (DT_VCENTER | DT_BOTTOM)) && (format & DT_SINGLELINE) ? y - r.top : height;
}

}  // namespace plat
