/*
 * Turns RTF bytes into HTML in a single forward pass. Run feeds the source to ReadByte, a state
 * machine that sorts text, control words, hex escapes and group braces; text passes through
 * TextByte or TextCharacter into the colour table, the font table or the page. Emit and InsertAt
 * keep count_ the same with or without a buffer, so a counting run gives the size for the writing
 * run. styleStack_ and groupStack_ let a closing brace undo the styles its group opened.
 */
#include "page/engine/rtf_import.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "page/engine/color_text.h"
#include "page/engine/entities.h"
#include "platform/os/cp1252.h"

namespace {

constexpr std::string_view kDocumentStart = "<html><head><title></title></head><body>";
constexpr std::string_view kDocumentEnd = "</body></html>";
constexpr size_t kMaxWord = 39;
constexpr size_t kMaxParam = 23;
constexpr int kMaxFontNumber = 4095;  // larger numbers would only size the table
// Real documents stay far below this growth; input built to explode (a long
// font name repeated by every font switch) is cut there.
constexpr long long kOutputPerInputByte = 64;
constexpr long long kMaxOutput = std::numeric_limits<int>::max() / 2;


bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsRtfSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
int HexDigit(unsigned char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A font name goes into a quoted attribute value: keep it from ending the value or the tag.
std::string AttributeText(const std::string& name) {
  // '&' passes unchanged, so a character reference that TextCharacter put into a font name stays
  // whole.
  std::string out;
  for (char c : name) {
    if (c == '"') out += "&quot;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

int RtfHeadingIndex(std::string_view param) {
  static constexpr std::string_view kCodes[] = {"255", "254", "253", "252", "251", "250"};
  for (int i = 0; i < 6; ++i)
    if (param == kCodes[i]) return i + 1;
  return 0;
}

int RtfToHtml(RtfConverter& converter, const char* source, char* out, int length) {
  return converter.Run(source, out, length);
}

void RtfConverter::Reset(char* out) {
  *this = RtfConverter();
  out_ = out;
  face_ = "Times New Roman";
}

int RtfConverter::Run(const char* source, char* out, int length) {
  Reset(out);
  // 1000 input bytes allow 64 * 1000 + 65536 = 129536 output bytes; a negative length counts as 0.
  budget_ = static_cast<int>(std::min<long long>(kOutputPerInputByte * std::max(length, 0) + 65536, kMaxOutput));
  Emit(kDocumentStart);
  for (int i = 0; i < length; ++i) ReadByte(static_cast<unsigned char>(source[i]));
  // Truncated input still gets its end tags and the document end.
  skip_ = false;
  while (!styleStack_.empty()) {
    const int code = styleStack_.back();
    styleStack_.pop_back();
    if (open_[code]) Emit(EndTag(code));
    open_[code] = false;
  }
  Emit(kDocumentEnd);
  if (out_) out_[count_] = '\0';
  return count_;
}

// States: 0 is text, 1 the letters of a control word, 2 its number, 3 the byte after a backslash,
// 4 the hex digits of an escape.
void RtfConverter::ReadByte(unsigned char c) {
  switch (state_) {
    case 0:
      if (c == '\\') state_ = 3;
      else if (c == '{') {
        fallbackLeft_ = 0;  // stand-ins never reach past a brace
        groupStack_.push_back({styleStack_.size(), fallbackCount_});
        ++groupLevel_;
      } else if (c == '}') {
        fallbackLeft_ = 0;
        inColorTable_ = false;
        // Tested before PopGroup lowers groupLevel_: groups nested inside the font table close at
        // a higher level and leave it on.
        if (groupLevel_ == fontTableLevel_) inFontTable_ = false;
        PopGroup();
      } else if (c == '\r' || c == '\n' || !SkipFallback()) TextByte(c);
      break;
    case 1:
      if (IsLetter(c)) {
        if (word_.size() < kMaxWord) word_ += static_cast<char>(c);
      } else if (IsDigit(c) || c == '-') {
        param_.assign(1, static_cast<char>(c));
        state_ = 2;
      } else EndWord(c);
      break;
    case 2:
      if (IsDigit(c)) {
        if (param_.size() < kMaxParam) param_ += static_cast<char>(c);
      } else EndWord(c);
      break;
    case 3:
      state_ = 0;
      if (c == '*') SkipDestination();
      else if (c == '\\' || c == '{' || c == '}') {
        if (!SkipFallback()) TextByte(c);
      } else if (IsLetter(c)) {
        word_.assign(1, static_cast<char>(c));
        param_.clear();
        state_ = 1;
      } else if (c == '\'') {
        state_ = 4;
        hexDigits_ = hexValue_ = 0;
      }
      // Any other control symbol is dropped and the text goes on.
      else SkipFallback();
      break;
    case 4: {
      const int d = HexDigit(c);
      if (d < 0) {  // a broken escape: drop it, read the byte as text
        state_ = 0;
        ReadByte(c);
        break;
      }
      // For \'e9 this gives 14, then 14 * 16 + 9 = 233, which TextByte maps through the code page.
      hexValue_ = hexValue_ * 16 + d;
      if (++hexDigits_ == 2) {
        state_ = 0;
        // A byte of the document's code page; control bytes are dropped.
        if (!SkipFallback() && (hexValue_ >= 0x80 || (hexValue_ >= 32 && hexValue_ < 127)))
          TextByte(static_cast<unsigned char>(hexValue_));
      }
      break;
    }
  }
}

void RtfConverter::EndWord(unsigned char c) {
  if (!SkipFallback()) HandleControlWord();
  state_ = 0;
  if (!IsRtfSpace(c)) ReadByte(c);
}

bool RtfConverter::SkipFallback() {
  if (fallbackLeft_ <= 0) return false;
  --fallbackLeft_;
  return true;
}

void RtfConverter::UnicodeCharacter(int n) {
  if (param_.empty() || param_ == "-") return;
  // A signed 16-bit number: the characters from 32768 up are written negative.
  if (n < 0) n += 0x10000;
  fallbackLeft_ = fallbackCount_;
  if (n < 0 || n > 0xFFFF) return;
  const char32_t unit = static_cast<char32_t>(n);
  // A character beyond 16 bits comes as two halves, each a \uN of its own.
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    highSurrogate_ = unit;
    return;
  }
  const char32_t high = highSurrogate_;
  highSurrogate_ = 0;
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    if (high) TextCharacter(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
    return;
  }
  TextCharacter(unit);
}

void RtfConverter::TextCharacter(char32_t codePoint) {
  // A first half waits only for the \uN right after it (its stand-ins
  // aside): any other character between them leaves it without a pair.
  highSurrogate_ = 0;
  if (codePoint < 0x80) {
    if (codePoint >= 32 && codePoint < 127) TextByte(static_cast<unsigned char>(codePoint));
    return;
  }
  std::string text;
  AppendImportedCharacter(text, codePoint);
  if (text.empty() || inColorTable_) return;
  if (inFontTable_) {
    fontName_ += text;
    return;
  }
  if (inTable_ && !inCell_) OpenCell();
  Emit(text);
}

void RtfConverter::TextByte(unsigned char c) {
  // Bytes above ASCII are characters of the document's code page.
  if (c >= 0x80) return TextCharacter(plat::Cp1252ToUnicode(c));
  highSurrogate_ = 0;
  if (inColorTable_) {
    if (c == ';') {
      // Red sits in the low byte, the order StartTag unpacks: red 255, green 128, blue 0 is 255 +
      // 32768 = 33023. A bare ';' stores 0 and so keeps later indexes in place.
      colorTable_.push_back(static_cast<unsigned>(red_) + static_cast<unsigned>(green_) * 256u +
                            static_cast<unsigned>(blue_) * 65536u);
      red_ = green_ = blue_ = 0;
    }
    return;
  }
  if (inFontTable_) {
    if (c == ';') {
      // Checked before the number sizes and indexes the vector. Font 5 in an empty table makes six
      // entries, the first five unnamed.
      if (fontNumber_ >= 0 && fontNumber_ <= kMaxFontNumber) {
        if (static_cast<int>(fontTable_.size()) <= fontNumber_) fontTable_.resize(fontNumber_ + 1);
        fontTable_[fontNumber_] = fontName_;
      }
      fontName_.clear();
    } else fontName_ += static_cast<char>(c);
    return;
  }
  if (inTable_ && !inCell_ && c >= '!' && c <= 127) OpenCell();
  EmitChar(c);
}

void RtfConverter::SkipDestination() {
  skip_ = true;
  // The level outside this group, where PopGroup ends the skipping: at level 2 it is 1. A nested
  // request keeps the outer level, or the skip would end too early.
  if (skipLevel_ == -1) skipLevel_ = groupLevel_ - 1;
}

void RtfConverter::PopGroup() {
  size_t depth = 0;
  if (!groupStack_.empty()) {
    depth = groupStack_.back().styles;
    fallbackCount_ = groupStack_.back().fallbackCount;
    groupStack_.pop_back();
  }
  while (styleStack_.size() > depth) {
    const int code = styleStack_.back();
    styleStack_.pop_back();
    // Between cells the style is dropped without an end tag; OpenCell writes start tags just for
    // styles still open.
    if (open_[code] && !(inTable_ && !inCell_)) Emit(EndTag(code));
    open_[code] = false;
  }
  if (groupLevel_ > 0) --groupLevel_;
  // Comes after the styles are popped: one opened while skipping had its start tag held back, so
  // its end tag must be too.
  if (groupLevel_ == skipLevel_) {
    skipLevel_ = -1;
    skip_ = false;
  }
}

bool RtfConverter::Fits(size_t n) {
  // Emit and InsertAt add only sizes admitted here, so the difference stays at 0 or above; cast to
  // size_t, a negative one would let anything through.
  if (!full_ && n <= static_cast<size_t>(budget_ - count_)) return true;
  full_ = true;
  return false;
}

void RtfConverter::Emit(std::string_view s) {
  if (skip_ || !Fits(s.size())) return;
  if (out_ && !s.empty()) std::memcpy(out_ + count_, s.data(), s.size());
  count_ += static_cast<int>(s.size());
}

void RtfConverter::EmitChar(unsigned char c) {
  if (c == '&') Emit("&amp;");
  else if (c == '<') Emit("&lt;");
  else if (c == '>') Emit("&gt;");
  else {
    const char ch = static_cast<char>(c);
    Emit(std::string_view(&ch, 1));
  }
}

// Inserting 4 bytes at 10 moves a mark at 10 to 14; an unset mark of -1 stays, as pos is at least
// 0.
void RtfConverter::InsertAt(int pos, std::string_view s, bool force) {
  if ((skip_ && !force) || pos < 0 || pos > count_ || !Fits(s.size())) return;
  const int n = static_cast<int>(s.size());
  if (out_) {
    std::memmove(out_ + pos + n, out_ + pos, static_cast<size_t>(count_ - pos));
    std::memcpy(out_ + pos, s.data(), s.size());
  }
  count_ += n;
  // Recorded positions move with the text in front of which the insertion went.
  if (paragraphMark_ >= pos) paragraphMark_ += n;
  if (listTagPos_ >= pos) listTagPos_ += n;
}

// Size, face and colour are read from the members at the call, so set them before OpenStyle; a
// reopened style takes the current values.
std::string RtfConverter::StartTag(int code) const {
  switch (code) {
    case kBold: return "<b>";
    case kItalic: return "<i>";
    case kUnderline: return "<u>";
    case 4: return "<p>";
    case kSub: return "<sub>";
    case kSup: return "<sup>";
    case kStrike: return "<strike>";
    case kFontSize: return "<font size=" + std::to_string(sizeIndex_) + ">";
    case kFontFace: return "<font face=\"" + AttributeText(face_) + "\">";
    case kFontColor: {
      std::string t = "<font color=";
      FormatColorText(t, color_ & 0xFF, (color_ >> 8) & 0xFF, (color_ >> 16) & 0xFF);
      return t + ">";
    }
    default:
      if (code >= 6 && code <= 11) return "<h" + std::to_string(code - 5) + ">";
      return {};
  }
}

std::string_view RtfConverter::EndTag(int code) {
  static constexpr std::string_view kHeadings[] = {"</h1>", "</h2>", "</h3>", "</h4>", "</h5>", "</h6>"};
  switch (code) {
    case kBold: return "</b>";
    case kItalic: return "</i>";
    case kUnderline: return "</u>";
    case kSub: return "</sub>";
    case kSup: return "</sup>";
    case kStrike: return "</strike>";
    case kFontSize: case kFontFace: case kFontColor: return "</font>";
    default: return (code >= 6 && code <= 11) ? kHeadings[code - 6] : std::string_view();
  }
}

// The flag and the stack change even while Emit is skipping, so PopGroup still finds the style.
// open_ has 18 entries: code must be 0 to 17.
void RtfConverter::OpenStyle(int code) {
  Emit(StartTag(code));
  open_[code] = true;
  styleStack_.push_back(code);
}

// The code stays on styleStack_; PopGroup later finds open_ false and writes no second end tag.
void RtfConverter::CloseStyle(int code) {
  if (!open_[code]) return;
  Emit(EndTag(code));
  open_[code] = false;
}

void RtfConverter::CloseStackedStyles() {
  for (auto it = styleStack_.rbegin(); it != styleStack_.rend(); ++it)
    if (open_[*it]) Emit(EndTag(*it));
}

void RtfConverter::ReopenStackedStyles() {
  for (int code : styleStack_)
    if (open_[code]) Emit(StartTag(code));
}

// The styles reopen after the cell's start tag, so that they nest inside it.
void RtfConverter::OpenCell() {
  Emit("<td>");
  inCell_ = true;
  ReopenStackedStyles();
}

// inRow_ and inCell_ are left as they stand, so an open cell or row has to be closed separately.
void RtfConverter::CloseTable() {
  Emit("</table>");
  inTable_ = false;
}
