/*
 * Renders a text object's string into colour and alpha rows, and applies typed characters and
 * caret keys to it. A full render measures the box, replaces the rows, fills the background, draws
 * the characters line by line, then turns and flips the result. Bit 0 of an alpha byte is the
 * caret mark and 0x80 is transparency, so drawn ink uses only the bits of 0x7E. A change to the
 * string renders again, while a caret move on an upright object only changes marks. Those marks
 * fall in the right place only if measuring and drawing agree on the advance of a character.
 */
#include "imageeditor/text_render.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "imageeditor/image_view.h"
#include "platform/framework/input.h"
#include "platform/gdi/dc.h"

namespace {

// A glyph's mask as the runs of set cells of each of its rows, in row
// order, each [start, end) in the mask's columns: the painter writes those
// cells and passes over the blank rest of the cell (most of it) unread.
struct GlyphRuns {
  struct Run {
    int row, start, end;
  };
  plat::GlyphMask mask;
  std::vector<Run> runs;
  // The loop reads the member, as the parameter has been moved from. A row 0 0 1 1 0 1 gives the
  // runs [2,4) and [5,6); a blank row gives none.
  explicit GlyphRuns(plat::GlyphMask m) : mask(std::move(m)) {
    for (int row = 0; row < mask.height; ++row) {
      const uint8_t* bits = &mask.bits[static_cast<size_t>(row) * static_cast<size_t>(mask.width)];
      for (int i = 0; i < mask.width;) {
        if (!bits[i]) {
          ++i;
          continue;
        }
        const int start = i;
        while (i < mask.width && bits[i]) ++i;
        runs.push_back({row, start, i});
      }
    }
  }
};

// A text context: a memory context with the object's font selected.
// Extents and glyph masks are kept per character for the one rendering.
struct TextContext {
  std::unique_ptr<plat::Dc> dc = plat::MakeMemoryDc();
  plat::TextMetrics tm;
  // Filled on first use by the const methods below; -1 means not yet measured. Indexes go through
  // unsigned char, as a plain char may be negative.
  mutable std::array<int, 256> extents;
  mutable std::array<std::unique_ptr<GlyphRuns>, 256> glyphs;
  explicit TextContext(const CTextLayer& text) {
    dc->SelectFont(plat::Font(TextFontOf(text)));
    tm = dc->GetTextMetrics();
    extents.fill(-1);
  }
  int Extent(char c) const {
    int& e = extents[static_cast<unsigned char>(c)];
    if (e < 0) e = dc->GetTextExtent(std::string_view(&c, 1)).cx;
    return e;
  }
  const GlyphRuns& Glyph(char c) const {
    auto& g = glyphs[static_cast<unsigned char>(c)];
    if (!g) {
      plat::GlyphMask mask;
      dc->GetGlyphMask(static_cast<unsigned char>(c), mask);
      g = std::make_unique<GlyphRuns>(std::move(mask));
    }
    return *g;
  }
};

// What a style adds to a character's advance; m is the box margin. It must equal what
// DrawCharacter returns beyond the extent, or the box and the caret marks no longer fit the drawn
// text.
int ExtraWidth(const CTextLayer& t, int style, int m) {
  switch (style) {
    case 1:
    case 2: return 4;
    case 3:
    case 4:
    case 5: return std::abs(t.m_ShadowX);
    case 6: return m;
    default: return 0;
  }
}

int ExtraHeight(const CTextLayer& t, int style) {
  if (style == 1 || style == 2) return 4;
  if (style >= 3 && style <= 5) return std::abs(t.m_ShadowY);
  return 0;
}

// Width of the widest line, or of the line starting at `from` only.
int LineWidth(const TextContext& c, const CTextLayer& t, const std::string& s, int style, int m, size_t from,
              bool firstOnly) {
  int widest = 0, width = 0;
  for (size_t i = from; i < s.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(s[i]);
    if (ch == 13) {
      if (firstOnly) return width;
      widest = std::max(widest, width);
      width = 0;
    } else if (ch >= 32) {
      // Control characters other than the carriage return take no width, just as the drawing loop
      // passes over them.
      width += c.Extent(s[i]) + ExtraWidth(t, style, m);
    }
  }
  // The last line has no carriage return after it, so it is compared here.
  return std::max(widest, width);
}

// An empty string still counts as one line, so the box has room for a caret. For "AB\rC" in style
// 1 with a text height of 48 and a margin of 2, a line advances 52 and the box is 4 + 2 * 52 = 108
// high.
TextBox Measure(const TextContext& c, const CTextLayer& t, const std::string& s, int style) {
  TextBox box;
  box.margin = std::max(1, c.tm.tmAveCharWidth / 8);
  box.ascentHeight = c.tm.tmHeight;
  box.lineAdvance = c.tm.tmHeight + ExtraHeight(t, style);
  const int lines = 1 + static_cast<int>(std::count(s.begin(), s.end(), '\r'));
  box.width = LineWidth(c, t, s, style, box.margin, 0, false) + 2 * box.margin;
  box.height = 2 * box.margin + lines * box.lineAdvance;
  return box;
}

struct Ink {
  uint8_t b, g, r, a;
};

// Colour values keep their low byte only. The mask takes the caret and transparency bits out of
// the alpha, so 0xFF becomes 0x7E and inked cells lose the background's transparency.
Ink InkOf(const TextColorSet& c) {
  Ink k{static_cast<uint8_t>(c.blue), static_cast<uint8_t>(c.green), static_cast<uint8_t>(c.red),
        static_cast<uint8_t>(c.alpha & 0x7E)};
  if (!k.b && !k.g && !k.r) k.b = k.g = k.r = 1;  // black is written as (1, 1, 1)
  return k;
}

// A pattern object's cell as ink: black is written as (1, 1, 1) and the
// alpha keeps clear of the caret and transparency bits.
Ink PatternInk(const CLayer& p, int row, int col) {
  // Stretching can reach one past the end: column cx of a glyph cell maps to the pattern's full
  // width, which is clamped to its last column.
  row = std::clamp(row, 0, p.m_height - 1), col = std::clamp(col, 0, p.m_width - 1);
  const uint8_t* c = p.m_rows[row] + col * 3;
  Ink k{c[0], c[1], c[2], static_cast<uint8_t>(p.m_alpha ? p.m_alpha[row][col] & 0x7E : 0)};
  if (!k.b && !k.g && !k.r) k.b = k.g = k.r = 1;
  return k;
}

// The size test matters to the callers, which take remainders by the pattern's width and height.
bool UsablePattern(const CLayer* p) { return p && p->m_rows && p->m_width > 0 && p->m_height > 0; }

// The pattern a pass draws with: present and switched on by its flag.
const CLayer* PatternFor(const CTextLayer& t, const std::unique_ptr<CLayer>& pattern, int flag) {
  return (t.m_flags & flag) && UsablePattern(pattern.get()) ? pattern.get() : nullptr;
}

// Draws a glyph's ink at (x, y) of the object in one colour, or from a
// pattern object by its method.
class GlyphPainter {
 public:
  GlyphPainter(CTextLayer* t, const GlyphRuns& g, int cx, int rows) : t_(t), g_(g), cx_(cx), rows_(rows) {}
  void Face(int x, int y, Ink ink, const CLayer* pattern = nullptr) const {
    // Only the part of the cell that is inside both the glyph mask and the object.
    const plat::GlyphMask& m = g_.mask;
    // k and i count from the cell's corner, and the mask's origin converts mask positions to them.
    // The limits also clip to the object: at x = 95 in an object 100 wide, only columns 0 to 4 are
    // written, and at x = -2 writing starts at column 2. One column beyond the advance is let
    // through.
    const int k0 = std::max({0, -y, -m.origin.y}), k1 = std::min({rows_, t_->m_height - y, m.height - m.origin.y});
    const int i0 = std::max({0, -x, -m.origin.x}), i1 = std::min({cx_ + 1, t_->m_width - x, m.width - m.origin.x});
    for (const GlyphRuns::Run& run : g_.runs) {
      const int k = run.row - m.origin.y;
      if (k < k0 || k >= k1) continue;
      const int from = std::max(i0, run.start - m.origin.x), to = std::min(i1, run.end - m.origin.x);
      uint8_t* colour = t_->m_rows[y + k] + x * 3;
      uint8_t* alpha = t_->m_alpha[y + k] + x;
      for (int i = from; i < to; ++i) {
        if (pattern) ink = PatternCellAt(*pattern, x, y, i, k);
        colour[i * 3] = ink.b, colour[i * 3 + 1] = ink.g, colour[i * 3 + 2] = ink.r;
        alpha[i] = ink.a;
      }
    }
  }

 private:
  // Tiling and the per-character stretch use cell coordinates, so the pattern starts anew at each
  // character. The full stretch uses object coordinates: in an object 200 wide, column 100 takes
  // column 5 of a pattern 10 wide. The divisors are at least 1 because a character may have no
  // width.
  Ink PatternCellAt(const CLayer& p, int x, int y, int i, int k) const {
    const int ph = p.m_height, pw = p.m_width;
    switch (PatternMethodOf(&p)) {
      case kPatternTile: return PatternInk(p, k % ph, i % pw);
      case kPatternStretchFull:
        return PatternInk(p, (y + k) * ph / std::max(1, t_->m_height), (x + i) * pw / std::max(1, t_->m_width));
      case kPatternTexture: return PatternInk(p, std::rand() % ph, std::rand() % pw);
      default: return PatternInk(p, k * ph / std::max(1, rows_), i * pw / std::max(1, cx_));
    }
  }
  CTextLayer* t_;
  const GlyphRuns& g_;
  int cx_, rows_;
};

// The passes of one character at (x, y); returns the advance.
int DrawCharacter(CTextLayer* t, const TextContext& c, char ch, int x, int y, int m) {
  const GlyphRuns& glyph = c.Glyph(ch);
  const int cx = c.Extent(ch);
  const GlyphPainter paint(t, glyph, cx, c.tm.tmHeight);
  const Ink face = InkOf(t->m_ForeColor), middle = InkOf(t->m_MiddleColor);
  const int r = t->m_ShadowX, s = t->m_ShadowY;
  // The offset's sign decides which of the two moves, so neither lies left of or above (x, y).
  // With m_ShadowX = 4 the face is at x and the shadow at x + 4; with -4 they change places.
  const int faceX = x + std::max(0, -r), faceY = y + std::max(0, -s);
  const int shadowX = x + std::max(0, r), shadowY = y + std::max(0, s);
  const CLayer* facePattern = PatternFor(*t, t->m_FacePattern, OBJ_TEXT_FACE_PATTERN);
  auto keyline = [&](int cxp, int cyp, Ink ink) {
    // The offsets reach 2 pixels each way. Around (x + 2, y + 2) they span 0 to 4, which is the
    // extra 4 that styles 1 and 2 are given in width and height.
    static const int ring[8][2] = {{2, 0}, {-2, 0}, {0, -2}, {0, 2}, {1, -1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& d : ring) paint.Face(cxp + d[0], cyp + d[1], ink);
  };
  switch (t->m_Style) {
    case 1:
      keyline(x + 2, y + 2, face);
      return cx + 4;
    case 2:
      keyline(x + 2, y + 2, middle);
      // The face goes last, over the ring copies that overlap it.
      paint.Face(x + 2, y + 2, face, facePattern);
      return cx + 4;
    case 3:
    case 4: {
      // The extrusion walks from the shadow point to the face point.
      const int dx = faceX - shadowX, dy = faceY - shadowY;
      // One step per pixel of the longer axis leaves no gaps. For offsets 4 and 2, major is 4 and
      // the steps move (-1, 0), (-2, -1), (-3, -1), (-4, -2). With both offsets zero the loop does
      // not run, so nothing divides by zero.
      const int major = std::max(std::abs(dx), std::abs(dy));
      paint.Face(shadowX, shadowY, middle);
      for (int step = 1; step <= major; ++step) {
        Ink ink = middle;
        if (t->m_Style == 4) {
          // From middle 0 to face 200 in four steps gives 50, 100, 150, 200. The alpha stays that
          // of the middle colour.
          auto grade = [&](int a, int b) { return static_cast<uint8_t>(a + (b - a) * step / major); };
          ink.b = grade(middle.b, face.b), ink.g = grade(middle.g, face.g), ink.r = grade(middle.r, face.r);
        }
        paint.Face(shadowX + dx * step / major, shadowY + dy * step / major, ink);
      }
      paint.Face(faceX, faceY, face, facePattern);
      return cx + std::abs(r);
    }
    case 5:
      paint.Face(shadowX, shadowY, middle, PatternFor(*t, t->m_MiddlePattern, OBJ_TEXT_MIDDLE_PATTERN));
      paint.Face(faceX, faceY, face, facePattern);
      return cx + std::abs(r);
    case 6:
      // A margin of 2 draws three copies, at x, x + 1 and x + 2, which thickens the strokes by the
      // 2 pixels added to the advance.
      for (int i = 0; i <= m; ++i) paint.Face(x + i, y, face);
      return cx + m;
    default:
      paint.Face(x, y, face, facePattern);
      return cx;
  }
}

// Changes only bit 0, so clearing a mark brings back the alpha as drawn. Cells outside the object
// are skipped.
void MarkCaret(CTextLayer* t, int x, int y, int width, int height, bool show) {
  for (int k = 0; k < height; ++k)
    for (int i = 0; i < width; ++i) {
      const int ox = x + i, oy = y + k;
      if (ox < 0 || oy < 0 || ox >= t->m_width || oy >= t->m_height || !t->m_alpha) continue;
      uint8_t& a = t->m_alpha[oy][ox];
      a = show ? static_cast<uint8_t>(a | 1) : static_cast<uint8_t>(a & 0xFE);
    }
}

void ReplaceRows(CTextLayer* t, int w, int h) {
  // The current rows may be the original rows themselves; the test keeps a shared buffer from
  // being freed twice. Freeing needs the old sizes, so the new ones are stored last.
  if (t->m_rows != t->m_origRows) FreeRowBuffer(t->m_rows, t->m_width, t->m_height);
  if (t->m_alpha != t->m_origAlpha) FreeRowBuffer(t->m_alpha, t->m_width, t->m_height);
  FreeRowBuffer(t->m_origRows, t->m_origWidth, t->m_origHeight);
  FreeRowBuffer(t->m_origAlpha, t->m_origWidth, t->m_origHeight);
  t->m_rows = t->m_origRows = AllocRowBuffer(w, h, 3);
  t->m_alpha = t->m_origAlpha = AllocRowBuffer(w, h, 1);
  t->m_width = t->m_origWidth = w;
  t->m_height = t->m_origHeight = h;
}

// The background in its colour, or from the background pattern: tiled,
// random cells, or (both stretch methods) scaled over the whole box.
void FillTextBackground(CTextLayer& t, int w, int h, Ink back) {
  const CLayer* p = PatternFor(t, t.m_BackPattern, OBJ_TEXT_BACK_PATTERN);
  if (!p) {
    // One colour: the first row is made once and copied into the others.
    if (w <= 0 || h <= 0) return;
    uint8_t* first = t.m_rows[0];
    for (int x = 0; x < w; ++x) first[x * 3] = back.b, first[x * 3 + 1] = back.g, first[x * 3 + 2] = back.r;
    const auto colourBytes = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y) {
      if (y > 0) std::memcpy(t.m_rows[y], first, colourBytes);
      std::memset(t.m_alpha[y], back.a, static_cast<size_t>(w));
    }
    return;
  }
  const uint8_t transparent = back.a & 0x80;
  for (int y = 0; y < h; ++y) {
    uint8_t* c = t.m_rows[y];
    uint8_t* a = t.m_alpha[y];
    for (int x = 0; x < w; ++x, c += 3, ++a) {
      const int method = PatternMethodOf(p);
      Ink k = method == kPatternTile      ? PatternInk(*p, y % p->m_height, x % p->m_width)
              : method == kPatternTexture ? PatternInk(*p, std::rand() % p->m_height, std::rand() % p->m_width)
                                          : PatternInk(*p, y * p->m_height / h, x * p->m_width / w);
      // PatternInk masks the transparency bit out, so it is put back here for each cell.
      k.a |= transparent;
      c[0] = k.b, c[1] = k.g, c[2] = k.r;
      *a = k.a;
    }
  }
}

bool Turned(const CTextLayer& t) { return t.m_angle < -0.01 || t.m_angle > 0.01; }

}  // namespace

plat::LogFont TextFontOf(const CTextLayer& t) {
  plat::LogFont lf;
  // Height 0 stands for 48. The sign is kept, because a negative font height means character
  // height rather than cell height: -3000 becomes -2000.
  const int h = t.m_LogFont.height == 0 ? 48 : std::abs(t.m_LogFont.height);
  lf.height = (t.m_LogFont.height < 0 ? -1 : 1) * std::clamp(h, 1, kMaxTextHeight);
  lf.width = std::clamp(t.m_LogFont.width, 0, kMaxTextHeight);
  lf.weight = t.m_LogFont.weight;
  lf.italic = t.m_LogFont.italic != 0;
  lf.underline = t.m_LogFont.underline != 0;
  lf.strikeOut = t.m_LogFont.strikeOut != 0;
  lf.charSet = t.m_LogFont.charSet;
  lf.pitchAndFamily = t.m_LogFont.pitchAndFamily;
  // A name that fills all 32 bytes has no terminator, so the length is bounded by the array.
  lf.faceName.assign(t.m_LogFont.faceName.data(), strnlen(t.m_LogFont.faceName.data(), t.m_LogFont.faceName.size()));
  return lf;
}

// Takes the font and shadow offsets from the object but the string and style from the caller, so a
// change can be measured before it is made.
TextBox MeasureTextBox(const CTextLayer& text, const std::string& string, int style) {
  const TextContext c(text);
  return Measure(c, text, string, style);
}

// Mode 0 renders without a caret and 1 with it. Mode -1 only sets the caret mark, and other
// values, such as the -2 of TextEditKey, only clear it. The view may be null; then nothing is
// invalidated.
void RenderTextObject(CImageView* view, CTextLayer* t, int mode) {
  const TextContext c(*t);
  const TextBox box = Measure(c, *t, t->m_Text, t->m_Style);
  const int m = box.margin;
  const bool render = mode == 0 || mode == 1;
  // A turned object carries no caret marks of its own geometry: it is
  // rendered upright again and turned.
  if (!render && Turned(*t)) return RenderTextObject(view, t, mode == -1 ? 1 : 0);
  // The old rectangle too: the text may have become smaller.
  if (view) view->InvalidateTextObject(t);
  if (render) {
    ReplaceRows(t, box.width, box.height);
    t->m_targetWidth = box.width, t->m_targetHeight = box.height;
    // Not made by InkOf, which would drop the 0x80 bit and turn black into (1, 1, 1).
    const Ink back{static_cast<uint8_t>(t->m_BackColor.blue), static_cast<uint8_t>(t->m_BackColor.green),
                   static_cast<uint8_t>(t->m_BackColor.red),
                   static_cast<uint8_t>((t->m_BackColor.alpha & 0x7E) |
                                        ((t->m_flags & OBJ_TEXT_TRANSPARENT) || (t->m_BackColor.alpha & 0x80) ? 0x80 : 0))};
    FillTextBackground(*t, box.width, box.height, back);
  }
  auto lineStart = [&](size_t from) {
    // The widest line leaves exactly two margins, so centred it also starts at m. In a box of 100,
    // a line of 60 starts at 20.
    return t->m_Center ? (box.width - LineWidth(c, *t, t->m_Text, t->m_Style, m, from, true)) / 2 : m;
  };
  int x = lineStart(0), y = m;
  const bool caretShown = mode == 1 || mode == -1;
  const std::string& s = t->m_Text;
  // Runs one past the last character, since the caret may stand at the end of the text.
  for (size_t i = 0; i <= s.size(); ++i) {
    const bool atCaret = static_cast<int32_t>(i) == t->m_CaretIndex && mode != 0;
    if (i == s.size()) {
      if (atCaret) MarkCaret(t, x, y, 2, box.ascentHeight, caretShown);
      break;
    }
    const unsigned char ch = static_cast<unsigned char>(s[i]);
    int advance = 0;
    if (ch == 13) {
      if (atCaret) MarkCaret(t, x, y, 2, box.ascentHeight, caretShown);
      y += box.lineAdvance;
      x = lineStart(i + 1);
      continue;
    }
    if (ch >= 32) {
      // Without drawing, x must still move by what DrawCharacter would return, or the mark would
      // miss the caret's character.
      advance = render ? DrawCharacter(t, c, s[i], x, y, m) : c.Extent(s[i]) + ExtraWidth(*t, t->m_Style, m);
      // Marked after drawing, because the painter writes whole alpha bytes and would wipe bit 0.
      // The mark covers the character's advance; at a line end it is a bar 2 wide.
      if (atCaret) MarkCaret(t, x, y, std::max(advance, 2), box.ascentHeight, caretShown);
    }
    x += advance;
  }
  if (render && (Turned(*t) || t->m_origWidth != t->m_targetWidth || t->m_origHeight != t->m_targetHeight)) {
    // The flags are put back whole, so OBJ_VISIBLE is off only during the call.
    const int flags = t->m_flags;
    t->m_flags &= ~OBJ_VISIBLE;
    t->Rotate(t->m_targetWidth, t->m_targetHeight);
    t->m_flags = flags;
  }
  if (render && (t->m_flags & OBJ_FLIPPED_V)) t->FlipVertical();
  if (render && (t->m_flags & OBJ_FLIPPED_H)) t->FlipHorizontal();
  if (view) view->InvalidateTextObject(t);
}

// Code 27 empties the text, 8 deletes before the caret, and 13 or 32 to 127 is inserted: "AB" with
// the caret at 1 and code 67 gives "ACB" and caret 2. Other codes return without rendering. The
// rest render in full, as the box may change size.
void TextEditChar(CImageView* view, CTextLayer* t, unsigned code) {
  std::string& s = t->m_Text;
  const size_t caret = static_cast<size_t>(std::clamp<int32_t>(t->m_CaretIndex, 0, static_cast<int32_t>(s.size())));
  if (code == 27) {
    s.clear();
    t->m_CaretIndex = 0;
  } else if (code == 8) {
    if (caret == 0) return;
    s.erase(caret - 1, 1);
    t->m_CaretIndex = static_cast<int32_t>(caret - 1);
  } else if (code == 13 || (code >= 32 && code <= 127)) {
    s.insert(caret, 1, static_cast<char>(code));
    t->m_CaretIndex = static_cast<int32_t>(caret + 1);
  } else {
    return;
  }
  RenderTextObject(view, t, 1);
}

void TextEditKey(CImageView* view, CTextLayer* t, unsigned key) {
  const std::string& s = t->m_Text;
  const int len = static_cast<int>(s.size());
  int caret = std::clamp<int32_t>(t->m_CaretIndex, 0, len);
  auto lineStartOf = [&](int at) {
    while (at > 0 && s[static_cast<size_t>(at - 1)] != '\r') --at;
    return at;
  };
  // Goes at most n characters on and stops at the line's end, so a shorter line puts the caret at
  // its end.
  auto forward = [&](int from, int n) {
    while (n-- > 0 && from < len && s[static_cast<size_t>(from)] != '\r') ++from;
    return from;
  };
  int next = caret;
  switch (key) {
    case plat::VK_LEFT: next = caret > 0 ? caret - 1 : caret; break;
    case plat::VK_RIGHT: next = caret < len ? caret + 1 : caret; break;
    case plat::VK_UP:
      if (caret > 0) {
        const int start = lineStartOf(caret);
        // start - 1 is the carriage return that ends the line above. In "ABC\rDE" from caret 6,
        // start is 4 and the column 2, so the caret goes to 2. On the first line it goes to 0.
        next = start == 0 ? 0 : forward(lineStartOf(start - 1), caret - start);
      }
      break;
    case plat::VK_DOWN:
      if (caret < len) {
        const int n = caret - lineStartOf(caret);
        // The search starts at the caret itself, so a caret on a carriage return finds that one.
        // On the last line the caret goes to the end of the text.
        const size_t cr = s.find('\r', static_cast<size_t>(caret));
        next = cr == std::string::npos ? len : forward(static_cast<int>(cr) + 1, n);
      }
      break;
    case plat::VK_DELETE:
      if (caret < len) {
        // The caret index stays and now points at the character that followed.
        t->m_Text.erase(static_cast<size_t>(caret), 1);
        RenderTextObject(view, t, 1);
      }
      return;
    default: return;
  }
  if (next == caret) return;
  // The old mark is cleared while m_CaretIndex still points to it; with the index changed first,
  // it would stay in the alpha. For a turned object both calls become full renders.
  RenderTextObject(view, t, -2);
  t->m_CaretIndex = next;
  RenderTextObject(view, t, -1);
}
