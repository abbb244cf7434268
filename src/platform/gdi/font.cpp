// Font realisation: GDI's parameters to a Qt font, with integer metrics and
// advances measured once per font and shared by every handle.
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QTextLayout>

#include <cmath>
#include <map>
#include <mutex>
#include <set>

#include "platform/os/cp1252.h"
#include "platform/gdi/gdi_internal.h"

namespace plat {
namespace {

// The face must be in lower case, since it is compared with a name that Lower has folded.
struct Alias {
  const char* face;
  const char* family;
};
// The Windows faces pages and dialogs ask for, mapped onto metric-compatible
// installed families.
constexpr Alias kAliases[] = {
    {"times new roman", "Liberation Serif"}, {"arial", "Liberation Sans"},
    {"courier new", "Liberation Mono"},      {"verdana", "DejaVu Sans"},
    {"system", "Liberation Sans"},
};

QString Lower(const std::string& s) { return QString::fromUtf8(s).trimmed().toLower(); }

QStringList Families() { return QFontDatabase::families(); }

// Compares without regard to case but returns the family as the database spells it, or an empty
// string when it is not installed.
QString InstalledFamily(const QString& lowerName) {
  for (const QString& f : Families())
    if (f.toLower() == lowerName) return f;
  return {};
}

// Tries the alias table first, then the installed families, then the pitch and family bits, and
// ends at Liberation Sans. An alias therefore wins over an installed family of the same name, and
// the result is not checked to be installed. An unknown face with FF_ROMAN gives Liberation Serif.
QString ResolveFamily(const LogFont& lf) {
  QString name = Lower(lf.faceName);
  for (const Alias& a : kAliases)
    if (name == QLatin1String(a.face)) return QString::fromLatin1(a.family);
  if (!name.isEmpty()) {
    QString installed = InstalledFamily(name);
    if (!installed.isEmpty()) return installed;
  }
  int pitch = lf.pitchAndFamily & 0x3, family = lf.pitchAndFamily & 0xF0;
  if (pitch == FIXED_PITCH || family == FF_MODERN) return QStringLiteral("Liberation Mono");
  if (family == FF_ROMAN) return QStringLiteral("Liberation Serif");
  return QStringLiteral("Liberation Sans");
}

bool IsSystemFace(const LogFont& lf) { return Lower(lf.faceName) == QLatin1String("system"); }

// Outline ascent and descent per pixel of em (they scale linearly).
struct LinearMetrics {
  // These stand in when a font reports no metrics; their sum must not be zero, because EmForHeight
  // divides by it.
  double ascent = 0.9, descent = 0.2;
};

// The font is taken by value, so setting the measuring size here leaves the caller's font alone.
LinearMetrics MetricsPerPixel(QFont f) {
  f.setPixelSize(1000);
  QRawFont raw = QRawFont::fromFont(f);
  if (raw.ascent() + raw.descent() <= 0) return {};
  return {raw.ascent() / 1000.0, raw.descent() / 1000.0};
}

// A positive height is the cell height (ascent + descent), so the em is a
// fraction of it; a negative height is the em itself.
double EmForHeight(const LogFont& lf, const QFont& f, int* cell) {
  *cell = 0;
  // A height of -11 is an em of 11. The cell stays 0, which tells Realise to take the descent from
  // the font.
  if (lf.height < 0) return -lf.height;
  *cell = lf.height == 0 ? 16 : lf.height;
  // With an ascent of 0.9 and a descent of 0.2 per pixel, a cell of 16 gives an em of 16 / 1.1,
  // about 14.5.
  LinearMetrics m = MetricsPerPixel(f);
  return *cell / (m.ascent + m.descent);
}

// The font's own average width (OS/2 xAvgCharWidth), as Windows reports it.
int AverageCharWidth(const QRawFont& raw, double em, const QFont& f) {
  QByteArray os2 = raw.fontTable("OS/2");
  if (os2.size() >= 4 && raw.unitsPerEm() > 0) {
    // The table is big-endian and the value is a signed 16-bit number in font units, hence the
    // scaling by em / unitsPerEm. Zero or negative values fall through to Qt's own average.
    int units = int16_t((uint8_t(os2[2]) << 8) | uint8_t(os2[3]));
    if (units > 0) return std::max(1, int(std::lround(units * em / raw.unitsPerEm())));
  }
  return std::max(1, QFontMetrics(f).averageCharWidth());
}

// Builds everything a font handle shares: a QFont for Qt's drawing, a QRawFont for measuring, the
// glyph and advance tables for the 256 byte codes, and the metrics. The family, weight and slant
// must be set before EmForHeight, which measures the font it is given.
std::shared_ptr<FontData> Realise(const LogFont& lf) {
  auto d = std::make_shared<FontData>();
  d->logFont = lf;
  QFont f;
  f.setFamilies({ResolveFamily(lf)});
  f.setStyleStrategy(QFont::PreferOutline);
  f.setHintingPreference(QFont::PreferNoHinting);
  // Text width is the sum of single advances, so kerning, which would shift letters by pairs, has
  // to be off for drawing to agree with it.
  f.setKerning(false);
  // Zero or less asks for the normal weight; anything else is held to 1..1000, the range Qt
  // accepts.
  int weight = lf.weight <= 0 ? FW_NORMAL : std::clamp(lf.weight, 1, 1000);
  if (IsSystemFace(lf)) weight = std::max(weight, FW_BOLD);
  f.setWeight(QFont::Weight(weight));
  f.setItalic(lf.italic);
  int cell = 0;
  double em = EmForHeight(lf, f, &cell);
  f.setPixelSize(std::max(1, int(std::lround(em))));
  d->qfont = f;
  d->rawFont = QRawFont::fromFont(f);
  // The QFont above takes whole pixels only, while the raw font keeps the exact em: for 14.5454
  // the first gets 15 and this one 14.5454. The widths and metrics below come from the exact size.
  d->rawFont.setPixelSize(em);

  QString all;
  // Each code adds exactly one QChar, so position c in the string, and in the glyph list made from
  // it, belongs to code c.
  for (int c = 0; c < 256; ++c) all += QChar(Cp1252ToUnicode(uint8_t(c)));
  QList<quint32> glyphs = d->rawFont.glyphIndexesForString(all);
  QList<QPointF> advances = d->rawFont.advancesForGlyphIndexes(glyphs);
  for (int c = 0; c < 256 && c < glyphs.size(); ++c) {
    d->glyphs[c] = glyphs[c];
    // Each advance is rounded on its own, so that summed widths are whole pixels and do not depend
    // on where a string is split.
    d->widths[c] = int(std::lround(advances[c].x()));
  }

  TextMetrics& tm = d->metrics;
  tm.tmAscent = int(std::lround(d->rawFont.ascent()));
  // For a cell height the descent is whatever the ascent leaves, so tmHeight comes out exactly as
  // requested: a cell of 16 with an ascent of 13 gets 3. Rounding both separately could miss by a
  // pixel.
  tm.tmDescent = cell > 0 ? cell - tm.tmAscent : int(std::lround(d->rawFont.descent()));
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - int(std::lround(em)));
  tm.tmExternalLeading = std::max(0, int(std::lround(d->rawFont.leading())));
  tm.tmAveCharWidth = AverageCharWidth(d->rawFont, em, f);
  int maxWidth = 0;
  // Codes below 32 are left out, so the glyphs standing in for control codes cannot set the
  // maximum.
  for (int c = 32; c < 256; ++c) maxWidth = std::max(maxWidth, d->widths[c]);
  tm.tmMaxCharWidth = maxWidth;
  tm.tmWeight = weight;
  tm.tmItalic = lf.italic;
  tm.tmUnderlined = lf.underline;
  tm.tmStruckOut = lf.strikeOut;
  bool fixed = QFontInfo(f).fixedPitch();
  // As on Windows, the pitch bit is set for variable-pitch fonts.
  tm.tmPitchAndFamily = (fixed ? 0 : 1) | (lf.pitchAndFamily & 0xF0);
  tm.tmCharSet = lf.charSet;
  // Thickness and offsets are at least 1, since on a small font they could round to 0.
  d->lineWidth = std::max(1, int(std::lround(d->rawFont.lineThickness())));
  d->underlinePos = std::max(1, int(std::lround(d->rawFont.underlinePosition())));
  // Half the x-height puts the line through the middle of the lower-case letters.
  d->strikeOutPos = std::max(1, int(std::lround(d->rawFont.xHeight() / 2)));
  return d;
}

// Fonts are made from a handful of combinations over and over: one
// realisation per distinct set of parameters, kept for the program's life.
// Every parameter is in the key, so a font reports back the ones it was made with.
std::string CacheKey(const LogFont& lf) {
  // The slashes keep neighbouring numbers apart, so 1 and 12 differ from 11 and 2; the flags are
  // one digit each and need none. The face name comes last, so no text in it can be taken for
  // another field.
  return std::to_string(lf.height) + '/' + std::to_string(lf.width) + '/' + std::to_string(lf.escapement) + '/' +
         std::to_string(lf.orientation) + '/' + std::to_string(lf.weight) + '/' + std::to_string(lf.italic) +
         std::to_string(lf.underline) + std::to_string(lf.strikeOut) + '/' + std::to_string(lf.charSet) + '/' +
         std::to_string(lf.pitchAndFamily) + '/' + lf.faceName;
}

std::mutex g_cacheMutex;
std::map<std::string, std::shared_ptr<FontData>>& Cache() {
  // Created on first use, so a Font built while other static objects are being set up still finds
  // it.
  static std::map<std::string, std::shared_ptr<FontData>> cache;
  return cache;
}

std::shared_ptr<const FontData> Lookup(const LogFont& lf) {
  std::string key = CacheKey(lf);
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  auto& slot = Cache()[key];
  // The lock is held while the font is made, so two threads asking for the same parameters share
  // one realisation. Nothing under Realise may create a Font or call Lookup, as the mutex is not
  // recursive and would deadlock.
  if (!slot) slot = Realise(lf);
  return slot;
}

LogFont SystemLogFont() {
  LogFont lf;
  lf.height = 16;
  lf.weight = FW_BOLD;
  lf.faceName = "System";
  return lf;
}

// The font Qt's own text layout draws `text` with: the font itself when it
// has the glyph, else its fallback for the character; at our em size.
QRawFont DrawingFont(const FontData& d, const QString& text, char32_t codePoint) {
  if (d.rawFont.supportsCharacter(uint(codePoint))) return d.rawFont;
  // Laying out the one character makes Qt choose a fallback, and the font of the first glyph run
  // is that choice. Without a run or a valid font, the font itself is returned.
  QTextLayout layout(text, d.qfont);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  if (runs.isEmpty()) return d.rawFont;
  QRawFont fallback = runs.first().rawFont();
  if (!fallback.isValid()) return d.rawFont;
  // The layout used the QFont's whole-pixel size; this restores the exact em, so the fallback
  // matches the font's other glyphs.
  fallback.setPixelSize(d.rawFont.pixelSize());
  return fallback;
}

WideGlyph FindWideGlyph(const FontData& d, char32_t codePoint) {
  // Code points above 0xFFFF become two QChars here, which is why the glyph is looked up from the
  // string and not from a single QChar.
  const QString text = QString::fromUcs4(&codePoint, 1);
  WideGlyph g;
  g.rawFont = DrawingFont(d, text, codePoint);
  // No font has it: glyph 0 of the font, its missing-glyph box.
  g.glyph = g.rawFont.glyphIndexesForString(text).value(0);
  const QList<QPointF> advances = g.rawFont.advancesForGlyphIndexes({g.glyph});
  g.width = advances.isEmpty() ? 0 : std::max(0, int(std::lround(advances.first().x())));
  return g;
}

}  // namespace

// The reference outlives the temporary pointer because the cache keeps its own and no code here
// removes entries.
const FontData& RealiseFont(const LogFont& lf) { return *Lookup(lf); }

// Finds each wide character once per font and keeps the answer. The reference is used after the
// lock is released, so entries must never be moved or erased.
const WideGlyph& WideGlyphOf(const FontData& font, char32_t codePoint) {
  std::lock_guard<std::mutex> lock(font.wideMutex);
  auto it = font.wide.find(codePoint);
  if (it == font.wide.end()) it = font.wide.emplace(codePoint, FindWideGlyph(font, codePoint)).first;
  return it->second;
}

QString Cp1252ToQString(std::string_view bytes) {
  QString s;
  s.reserve(int(bytes.size()));
  // The cast matters where char is signed: without it, bytes from 0x80 up would be negative.
  for (char b : bytes) s += QChar(Cp1252ToUnicode(uint8_t(b)));
  return s;
}

// A font made without parameters is the system font, so a handle built by any of the parameter
// constructors has data behind it.
Font::Font() : Font(SystemLogFont()) {}
Font::Font(const LogFont& lf) : d_(Lookup(lf)) {}
Font::Font(std::shared_ptr<const FontData> d) : d_(std::move(d)) {}

// The three unnamed numbers are accepted to fit the call's shape and then dropped; they reach
// neither the LogFont nor the cache key.
Font Font::Create(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
                  bool strikeOut, int charSet, int, int, int, int pitchAndFamily, const std::string& faceName) {
  LogFont lf;
  lf.height = height;
  lf.width = width;
  lf.escapement = escapement;
  lf.orientation = orientation;
  lf.weight = weight;
  lf.italic = italic;
  lf.underline = underline;
  lf.strikeOut = strikeOut;
  lf.charSet = charSet;
  lf.pitchAndFamily = pitchAndFamily;
  lf.faceName = faceName;
  return Font(lf);
}

Font Font::Default() {
  LogFont lf;
  // Negative, so 11 is the em; SystemLogFont's 16 is a cell height instead.
  lf.height = -11;
  lf.faceName = "Arial";
  return Font(lf);
}

Font Font::SystemFont() { return Font(SystemLogFont()); }

const LogFont& Font::GetLogFont() const { return d_->logFont; }
std::string Font::RealisedFamily() const { return d_->qfont.families().value(0).toStdString(); }
TextMetrics Font::GetTextMetrics() const { return d_->metrics; }

int Font::CharWidth(int code) const {
  // Codes above 255 are code points and may come from a fallback font; the rest use the table by
  // byte.
  if (code > 255) return WideGlyphOf(*d_, static_cast<char32_t>(code)).width;
  return d_->widths[uint8_t(code)];
}

void Font::GetCharWidths(int first, int last, int* widths) const {
  // Both ends are included, so the array needs last - first + 1 places: 95 for 32 to 126. Unlike
  // CharWidth, this reduces each code to a byte and has no wide characters.
  for (int c = first; c <= last; ++c) *widths++ = d_->widths[uint8_t(c)];
}

// Goes by length alone, so the text needs no terminator and parts of a longer string can be
// measured in place.
int Font::TextWidth(const char* text, int length) const {
  int w = 0;
  for (int i = 0; i < length; ++i) w += d_->widths[uint8_t(text[i])];
  return w;
}

std::vector<InstalledFace> InstalledFaces() {
  std::vector<InstalledFace> faces;
  for (const std::string& name : InstalledFaceNames()) {
    LogFont lf;
    lf.faceName = name;
    faces.push_back({name, !QFontDatabase::isScalable(ResolveFamily(lf))});
  }
  return faces;
}

// Lists a scalable face once per style, and a bitmap face once per style and size with its height
// and width filled in.
std::vector<FaceMember> FaceMembers(const std::string& face) {
  LogFont lf;
  lf.faceName = face;
  const QString family = ResolveFamily(lf);
  if (InstalledFamily(family.toLower()).isEmpty()) return {};
  const bool raster = !QFontDatabase::isScalable(family);
  std::vector<FaceMember> members;
  for (const QString& style : QFontDatabase::styles(family)) {
    FaceMember m;
    m.raster = raster;
    m.weight = QFontDatabase::weight(family, style);
    m.slanted = QFontDatabase::font(family, style, 12).style() != QFont::StyleNormal;
    if (!raster) {
      members.push_back(m);
      continue;
    }
    // The same m serves each size: weight and slant carry over, while height and width are set
    // anew before each copy.
    for (int points : QFontDatabase::pointSizes(family, style)) {
      const QFont sized = QFontDatabase::font(family, style, points);
      const QFontMetrics metrics(sized);
      m.height = metrics.height();
      m.width = metrics.averageCharWidth();
      members.push_back(m);
    }
  }
  return members;
}

std::vector<std::string> InstalledFaceNames() {
  // The set sorts the names and removes doubles, as when a face is both installed and offered
  // through its alias.
  std::set<std::string> names;
  for (const QString& f : Families()) names.insert(f.toStdString());
  // The Windows faces pages name are offered when their stand-in is installed.
  for (const Alias& a : kAliases) {
    // The system face resolves when asked for by name but is not offered in the list.
    if (QLatin1String(a.face) == QLatin1String("system")) continue;
    if (!InstalledFamily(QString::fromLatin1(a.family).toLower()).isEmpty()) {
      QString face = QString::fromLatin1(a.face);
      QStringList words = face.split(' ');
      // Turns "times new roman" into "Times New Roman". Each word must have a letter, so alias
      // faces need single spaces between words.
      for (QString& w : words) w[0] = w[0].toUpper();
      names.insert(words.join(' ').toStdString());
    }
  }
  return {names.begin(), names.end()};
}

// Answers from the name alone, with default pitch and family bits, so an unknown face may resolve
// differently here than in a font created with those bits set.
std::string ResolveFaceName(const std::string& requested) {
  LogFont lf;
  lf.faceName = requested;
  return ResolveFamily(lf).toStdString();
}

}  // namespace plat
