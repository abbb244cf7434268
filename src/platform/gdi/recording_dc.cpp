// Measure-only and recording contexts. The recording writes one stable,
// readable line per call, for golden tests of layout and painting.
#include <cstdio>
#include <string>

#include "platform/gdi/dc.h"

namespace plat {
namespace {

// Overrides nothing but the surface size; every other call gets the behaviour of the Dc base
// class.
class MeasureDc : public Dc {
 public:
  Size GetSurfaceSize() const override { return {}; }
};

std::string Hex(ColorRef c) {
  char buf[16];
  // Red comes first whatever the byte order inside ColorRef, so RGB(255, 128, 0) reads #ff8000.
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", GetRValue(c), GetGValue(c), GetBValue(c));
  return buf;
}

std::string Pt(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
// Writes the four edges, unlike Box below, which writes a corner and a size: the same area is
// 10,20,40,60 here and 10,20 30x40 there.
std::string R(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// One byte as it stands between quotes: quote and backslash escaped,
// bytes outside printable ASCII as \xhh.
void AppendQuotedByte(std::string& out, uint8_t c) {
  // Escaping the backslash itself keeps text that happens to contain \x41 distinct from an escape
  // written below: it is recorded as \\x41.
  if (c == '"' || c == '\\') {
    out += '\\';
    out += static_cast<char>(c);
  } else if (c < 32 || c > 126) {
    char buf[8];
    // Always two digits, so a hex digit that follows in the text cannot be taken for part of the
    // escape. A line feed becomes \x0a, which keeps the record on one line.
    std::snprintf(buf, sizeof buf, "\\x%02x", c);
    out += buf;
  } else {
    out += static_cast<char>(c);
  }
}

std::string Quote(std::string_view text) {
  std::string out = "\"";
  // The cast matters where char is signed: byte 0xE9 would otherwise be negative, and it must
  // reach the range test as 233 to be written \xe9.
  for (char ch : text) AppendQuotedByte(out, uint8_t(ch));
  return out + "\"";
}

// Character codes: those of Windows-1252 as Quote writes them, a code point
// beyond it as \u{hex}.
std::string QuoteCodes(std::u32string_view codes) {
  std::string out;
  for (char32_t c : codes) {
    if (c <= 255) {
      AppendQuotedByte(out, static_cast<uint8_t>(c));
      continue;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "\\u{%x}", static_cast<unsigned>(c));
    out += buf;
  }
  return "\"" + out + "\"";
}

std::string RopName(uint32_t rop) {
  switch (rop) {
    case SRCCOPY: return "SRCCOPY";
    case SRCAND: return "SRCAND";
    case SRCPAINT: return "SRCPAINT";
    case SRCINVERT: return "SRCINVERT";
    case DSTINVERT: return "DSTINVERT";
    case WHITENESS: return "WHITENESS";
    case BLACKNESS: return "BLACKNESS";
    case PATCOPY: return "PATCOPY";
    default: {
      char buf[16];
      // An operation without a name here is padded to at least six hex digits, so 0x5A0049 is
      // written out in full.
      std::snprintf(buf, sizeof buf, "0x%06X", rop);
      return buf;
    }
  }
}

std::string Rop2Name(int mode) {
  switch (mode) {
    case R2_COPYPEN: return "R2_COPYPEN";
    case R2_NOT: return "R2_NOT";
    case R2_XORPEN: return "R2_XORPEN";
    // Other modes keep their number, so mode 11 is recorded as R2_11.
    default: return "R2_" + std::to_string(mode);
  }
}

std::string FontText(const Font& f) {
  const LogFont& lf = f.GetLogFont();
  // Height keeps its sign, and styles are added only when set: a plain font reads "Arial" -13
  // w400, an italic one adds the word italic at the end.
  std::string s = "\"" + lf.faceName + "\" " + std::to_string(lf.height) + " w" + std::to_string(lf.weight);
  if (lf.italic) s += " italic";
  if (lf.underline) s += " underline";
  if (lf.strikeOut) s += " strikeout";
  if (lf.escapement) s += " esc" + std::to_string(lf.escapement);
  return s;
}

// Calls that change state are logged and then passed to Dc, which keeps the state and supplies the
// return value. Most drawing calls are only logged, as there is no surface to paint. The output
// string is borrowed and must outlive the context.
class RecordingDc : public Dc {
 public:
  RecordingDc(std::string* out, Size size) : out_(out), size_(size) {}

  Size GetSurfaceSize() const override { return size_; }
  std::string Describe() const override { return "recording"; }

  // The comma operator logs first and then returns what the base returns; the one-line overrides
  // below use the same form.
  Font SelectFont(const Font& f) override { return Log("SelectFont " + FontText(f)), Dc::SelectFont(f); }
  Pen SelectPen(const Pen& p) override {
    // A null pen is recorded without width or colour, so changing either on such a pen does not
    // alter the recording.
    Log("SelectPen " + (p.style == PS_NULL ? std::string("null") : std::to_string(p.width) + " " + Hex(p.color)));
    return Dc::SelectPen(p);
  }
  Brush SelectBrush(const Brush& b) override {
    Log("SelectBrush " + (b.hollow ? std::string("hollow") : Hex(b.color)));
    return Dc::SelectBrush(b);
  }
  ColorRef SetTextColor(ColorRef c) override { return Log("SetTextColor " + Hex(c)), Dc::SetTextColor(c); }
  ColorRef SetBkColor(ColorRef c) override { return Log("SetBkColor " + Hex(c)), Dc::SetBkColor(c); }
  int SetBkMode(int m) override {
    // Any mode other than TRANSPARENT is written as OPAQUE.
    return Log(std::string("SetBkMode ") + (m == TRANSPARENT ? "TRANSPARENT" : "OPAQUE")), Dc::SetBkMode(m);
  }
  int SetROP2(int m) override { return Log("SetROP2 " + Rop2Name(m)), Dc::SetROP2(m); }
  Bitmap SelectBitmap(const Bitmap& b) override {
    Size s = b.GetSize();
    Log("SelectBitmap " + std::to_string(s.cx) + "x" + std::to_string(s.cy));
    return Dc::SelectBitmap(b);
  }
  Point SetViewportOrg(Point o) override { return Log("SetViewportOrg " + Pt(o)), Dc::SetViewportOrg(o); }
  int IntersectClipRect(const Rect& r) override { return Log("IntersectClipRect " + R(r)), Dc::IntersectClipRect(r); }
  int SelectClipRect(const Rect* r) override {
    // A null rectangle is a valid argument, recorded as "none", and must be tested before R
    // dereferences it.
    Log("SelectClipRect " + (r ? R(*r) : std::string("none")));
    return Dc::SelectClipRect(r);
  }
  int SaveDC() override { return Log("SaveDC"), Dc::SaveDC(); }
  bool RestoreDC(int n) override { return Log("RestoreDC " + std::to_string(n)), Dc::RestoreDC(n); }
  Point MoveTo(Point p) override { return Log("MoveTo " + Pt(p)), Dc::MoveTo(p); }
  // Unlike the shapes below, this also calls the base after logging, as MoveTo does.
  void LineTo(Point p) override { Log("LineTo " + Pt(p)), Dc::LineTo(p); }
  void Rectangle(const Rect& r) override { Log("Rectangle " + R(r)); }
  void Ellipse(const Rect& r) override { Log("Ellipse " + R(r)); }
  void Polyline(const std::vector<Point>& pts) override { Log("Polyline" + Points(pts)); }
  void Polygon(const std::vector<Point>& pts) override { Log("Polygon" + Points(pts)); }
  void FillRect(const Rect& r, const Brush& b) override {
    Log("FillRect " + R(r) + " " + (b.hollow ? std::string("hollow") : Hex(b.color)));
  }
  void FrameRect(const Rect& r, const Brush& b) override {
    Log("FrameRect " + R(r) + " " + (b.hollow ? std::string("hollow") : Hex(b.color)));
  }
  void InvertRect(const Rect& r) override { Log("InvertRect " + R(r)); }
  void DrawFocusRect(const Rect& r) override { Log("DrawFocusRect " + R(r)); }
  // With no pixels to consult, the requested colour is returned as the one set.
  ColorRef SetPixel(Point p, ColorRef c) override { return Log("SetPixel " + Pt(p) + " " + Hex(c)), c; }
  bool PatBlt(int x, int y, int w, int h, uint32_t rop) override {
    return Log("PatBlt " + Box(x, y, w, h) + " " + RopName(rop)), true;
  }
  bool BitBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, uint32_t rop) override {
    // The source appears only through its Describe text, so a copy from another recording reads
    // "from recording" and its contents are not part of the line.
    Log("BitBlt " + Box(x, y, w, h) + " from " + src.Describe() + " " + Pt({sx, sy}) + " " + RopName(rop));
    return true;
  }
  bool StretchBlt(int x, int y, int w, int h, Dc& src, int sx, int sy, int sw, int sh, uint32_t rop) override {
    Log("StretchBlt " + Box(x, y, w, h) + " from " + src.Describe() + " " + Box(sx, sy, sw, sh) + " " + RopName(rop));
    return true;
  }
  int StretchDIBits(int x, int y, int w, int h, int sx, int sy, int sw, int sh, const DibRows& rows,
                    uint32_t rop) override {
    // Only the format and dimensions of the rows are logged, not their pixels; two pictures of
    // equal size and depth give identical lines.
    Log("StretchDIBits " + Box(x, y, w, h) + " from " + std::to_string(rows.bitsPerPixel) + "-bit " +
        std::to_string(rows.width) + "x" + std::to_string(rows.height) + " " + Box(sx, sy, sw, sh) + " " +
        RopName(rop));
    // Reports every requested source row as copied, so callers that check the count see success.
    return sh;
  }
  void TextOut(int x, int y, std::string_view text) override { Log("TextOut " + Pt({x, y}) + " " + Quote(text)); }
  void TextOutCodes(int x, int y, std::u32string_view codes) override {
    // Logged under the same name as the byte version, so switching a caller between the two leaves
    // the recording unchanged for codes up to 255.
    Log("TextOut " + Pt({x, y}) + " " + QuoteCodes(codes));
  }
  void ExtTextOutOpaque(int x, int y, const Rect& r, std::string_view text) override {
    Log("ExtTextOut " + Pt({x, y}) + " opaque " + R(r) + " " + Quote(text));
  }
  int DrawText(std::string_view text, Rect& r, unsigned format) override {
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%X", format);
    // Logged before the base runs, because the rectangle is passed by reference and the line must
    // show what the caller passed in.
    Log("DrawText " + Quote(text) + " " + R(r) + " " + flags);
    // The base does the real layout and returns the height. Whatever it calls on this context
    // meanwhile is kept out of the log, so one DrawText stays one line.
    ++muted_;
    int h = Dc::DrawText(text, r, format);
    --muted_;
    return h;
  }

 private:
  void Log(const std::string& line) {
    // Muting suppresses only the text; the overrides still forward to the base, so state stays
    // correct during a muted call.
    if (muted_ == 0) *out_ += line + "\n";
  }
  static std::string Box(int x, int y, int w, int h) { return Pt({x, y}) + " " + std::to_string(w) + "x" + std::to_string(h); }
  static std::string Points(const std::vector<Point>& pts) {
    std::string s;
    // Each point brings its own leading space, so an empty list leaves just the call's name with
    // nothing trailing.
    for (Point p : pts) s += " " + Pt(p);
    return s;
  }

  std::string* out_;
  Size size_;
  // A counter rather than a flag, so a nested DrawText does not switch logging back on before the
  // outer one returns.
  int muted_ = 0;
};

}  // namespace

std::unique_ptr<Dc> MakeMeasureDc() { return std::make_unique<MeasureDc>(); }
// Lines are appended to whatever the string already holds; it is not cleared here.
std::unique_ptr<Dc> MakeRecordingDc(std::string* out, Size size) { return std::make_unique<RecordingDc>(out, size); }

}  // namespace plat
