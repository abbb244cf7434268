// What the RTF reader does with each control word it knows: one row per
// word, naming the step it takes and that step's argument.
#include <string>
#include <unordered_map>

#include "page/engine/rtf_import.h"

namespace {
using Code = RtfConverter::StyleCode;

// Expects an optional '-' and then digits only. A missing parameter counts as 1, which is how a
// bare \b switches bold on while \b0 switches it off. Digits are ignored once the value reaches
// 100000000, so it ends at 999999999 at most and fits an int.
int ParamValue(const std::string& param) {
  if (param.empty()) return 1;
  long v = 0;
  size_t i = param[0] == '-' ? 1 : 0;
  for (; i < param.size(); ++i)
    if (v < 100000000) v = v * 10 + (param[i] - '0');
  return static_cast<int>(param[0] == '-' ? -v : v);
}

// The first limit not below n decides, giving an index from 1 to 7: 24 half-points (12 pt) gives
// 5, 25 to 28 give 6, and anything larger gives 7.
int SizeIndexForHalfPoints(int n) {
  static constexpr int kLimits[] = {16, 18, 20, 22, 24, 28};
  for (int i = 0; i < 6; ++i)
    if (n <= kLimits[i]) return i + 1;
  return 7;
}
}  // namespace

// The steps, each given the converter, the word's numeric parameter and its row's argument.
struct RtfControlWords {
  using Step = void (*)(RtfConverter&, int n, int arg);
  // The argument lets several words share one step: \ql, \qc and \qr all run Align, with 0, 1 and
  // 2.
  struct Row {
    Step step;
    int arg;
  };

  // Character formatting is ignored inside a paragraph style.
  static bool Styled(const RtfConverter& c) { return !c.paragraphStyle_; }

  static void FontTable(RtfConverter& c, int, int) {
    c.inFontTable_ = true;
    c.fontTableLevel_ = c.groupLevel_;
  }
  static void ColorTable(RtfConverter& c, int, int) { c.inColorTable_ = true; }
  static void Skip(RtfConverter& c, int, int) { c.SkipDestination(); }
  static void ParagraphStyle(RtfConverter& c, int, int) {
    // Reads the raw param_ rather than n. The code is kept until the next \par, where Paragraph
    // writes the matching end tag and resets it to 0; until then paragraphStyle_ makes Styled()
    // false.
    c.headingCode_ = RtfConverter::kParagraph + RtfHeadingIndex(c.param_);
    c.Emit(c.StartTag(c.headingCode_));
    c.paragraphStyle_ = true;
  }
  // A word repeated while its style is open does nothing, so the start tag is not written twice.
  static void Toggle(RtfConverter& c, int n, int code) {
    if (!Styled(c)) return;
    if (n == 0) c.CloseStyle(code);
    else if (!c.open_[code]) c.OpenStyle(code);
  }
  // Subscript and superscript also make the text four sizes smaller.
  static void SubSuper(RtfConverter& c, int n, int code) {
    if (!Styled(c)) return;
    if (n == 0) {
      c.CloseStyle(code);
      return;
    }
    if (c.open_[code]) return;
    const int saved = c.sizeIndex_;
    c.sizeIndex_ = c.sizeIndex_ + 4 > 7 ? 7 : c.sizeIndex_ + 4;
    c.OpenStyle(Code::kFontSize);
    // The changed index serves only the opening above. With the old value back, a later \fs is
    // still compared with the size of the surrounding text.
    c.sizeIndex_ = saved;
    c.OpenStyle(code);
  }
  static void EndUnderline(RtfConverter& c, int, int) {
    if (Styled(c)) c.CloseStyle(Code::kUnderline);
  }
  static void EndSubSuper(RtfConverter& c, int, int) {
    if (!Styled(c)) return;
    // \nosupersub does not tell which of the two is open, so both are closed.
    c.CloseStyle(Code::kSub);
    c.CloseStyle(Code::kSup);
  }
  static void Plain(RtfConverter& c, int, int) {
    // Works from the top of the stack down, so the style opened last is closed first and the tags
    // nest properly. Unlike the single style words, \plain also acts inside a paragraph style.
    while (!c.styleStack_.empty()) {
      const int code = c.styleStack_.back();
      c.styleStack_.pop_back();
      c.CloseStyle(code);
    }
    for (bool& o : c.open_) o = false;
  }
  static void FontSize(RtfConverter& c, int n, int) {
    if (!Styled(c)) return;
    const int index = SizeIndexForHalfPoints(n);
    // Different sizes can share an index: \fs23 and \fs24 both give 5, so the second opens
    // nothing.
    if (index == c.sizeIndex_) return;
    c.sizeIndex_ = index;
    c.OpenStyle(Code::kFontSize);
  }
  // A colour table entry's red, green or blue part.
  static void ColorPart(RtfConverter& c, int n, int part) { (part == 0 ? c.red_ : part == 1 ? c.green_ : c.blue_) = n; }
  static void Color(RtfConverter& c, int n, int) {
    if (!Styled(c)) return;
    unsigned colour = 0;
    // A number outside the table takes entry 0, and an empty table gives colour 0.
    if (!c.colorTable_.empty())
      colour = (n >= 0 && n < static_cast<int>(c.colorTable_.size())) ? c.colorTable_[n] : c.colorTable_[0];
    if (colour == c.color_) return;
    c.color_ = colour;
    c.OpenStyle(Code::kFontColor);
  }
  static void Font(RtfConverter& c, int n, int) {
    // The same word has two meanings: inside the font table \f numbers the entry being defined,
    // elsewhere it chooses a font.
    if (c.inFontTable_) {
      c.fontNumber_ = n;
      return;
    }
    if (!Styled(c) || c.fontTable_.empty()) return;
    std::string name = (n >= 0 && n < static_cast<int>(c.fontTable_.size())) ? c.fontTable_[n] : c.fontTable_[0];
    // An entry without a name falls back on a face for the family word read last; a family outside
    // 0 to 3 leaves the name empty.
    if (name.empty()) {
      static constexpr const char* kFamilyFaces[] = {"Times New Roman", "Times New Roman", "Arial", "Courier New"};
      if (c.fontFamily_ >= 0 && c.fontFamily_ <= 3) name = kFamilyFaces[c.fontFamily_];
    }
    if (name == c.face_) return;
    c.face_ = name;
    c.OpenStyle(Code::kFontFace);
  }
  static void FontFamily(RtfConverter& c, int, int family) { c.fontFamily_ = family; }
  // One attribute per paragraph: the first alignment word wins (a browser
  // takes the first of repeated attributes), and repeated words can no
  // longer grow the text in front of everything written since.
  static void Align(RtfConverter& c, int, int alignment) {
    static constexpr const char* kAttributes[] = {" align=left", " align=center", " align=right"};
    // A negative mark means that no "<p>" is waiting for an alignment, as inside a heading or
    // after an earlier alignment word.
    if (c.paragraphMark_ < 0) return;
    c.InsertAt(c.paragraphMark_, kAttributes[alignment]);
    c.paragraphMark_ = -1;
  }
  // The first case that holds wins: an open heading is ended before lists and tables are looked
  // at, and "<p>" is written only outside all three and outside skipped text.
  static void Paragraph(RtfConverter& c, int, int) {
    if (c.headingCode_ != 0) {
      c.Emit(c.EndTag(c.headingCode_));
      c.headingCode_ = 0;
      c.paragraphMark_ = -1;  // an alignment word must not reach the heading's end tag
    } else if (c.inList_) {
      // From here on the item's own paragraph is over, so the next \pard ends the list unless a
      // new \pntext comes first.
      c.itemJustOpened_ = false;
    } else if (c.inTable_) {
      if (!c.inRow_) c.CloseTable();
    } else if (!c.skip_) {
      c.Emit("<p>");
      // The position of the '>' just written, where Align inserts its attribute. With "<p>" at 100
      // to 102, count_ is 103 and the mark 102, and \qc turns the tag into "<p align=center>".
      c.paragraphMark_ = c.count_ - 1;
    }
    c.paragraphStyle_ = false;
  }
  static void ParagraphDefaults(RtfConverter& c, int, int) {
    if (c.inList_) {
      // A \pard straight after \pntext belongs to the new item and must not end the list.
      if (c.itemJustOpened_) return;
      c.Emit(c.bulleted_ ? "</ul>" : "</ol>");
      c.inList_ = c.bulleted_ = false;
      c.listTagPos_ = -1;
    } else if (c.inTable_) {
      // Between rows \pard means that the table is over; within a row it starts the next cell,
      // since \cell only ends one.
      if (!c.inRow_) c.CloseTable();
      else if (!c.inCell_) c.OpenCell();
    }
  }
  static void RowDefaults(RtfConverter& c, int, int) {
    if (c.inTable_) {
      // A repeated \trowd within one row must not start a second row.
      if (c.inRow_) return;
      c.Emit("<tr>");
      c.inRow_ = true;
      return;
    }
    // Open styles are closed before the table and opened again inside its first cell, so that no
    // inline element spans the table tags. Later rows get only "<tr>" here, and their cells come
    // from \pard.
    c.CloseStackedStyles();
    c.Emit("<table><tr><td>");
    c.inTable_ = c.inRow_ = c.inCell_ = true;
    c.ReopenStackedStyles();
  }
  // Shared by \cell and \row. When \cell has already ended the last cell, \row finds inCell_ false
  // and writes no second "</td>".
  static void EndCellIfOpen(RtfConverter& c) {
    if (!c.inCell_) return;
    c.CloseStackedStyles();
    c.Emit("</td>");
    c.inCell_ = false;
  }
  static void RowEnd(RtfConverter& c, int, int) {
    if (!c.inTable_) return;
    EndCellIfOpen(c);
    c.Emit("</tr>");
    // The table itself stays open: another \trowd adds a row, while a \par or \pard before it
    // closes the table.
    c.inRow_ = false;
  }
  static void CellEnd(RtfConverter& c, int, int) {
    if (c.inTable_) EndCellIfOpen(c);
  }
  static void LineBreak(RtfConverter& c, int, int) { c.Emit("<br>"); }
  static void ListItem(RtfConverter& c, int, int) {
    if (c.inList_) {
      c.Emit("<li>");
      ++c.itemCount_;
    } else {
      // The list tag is recorded only when it is really written.
      c.listTagPos_ = c.skip_ ? -1 : c.count_ + 1;
      c.inList_ = true;
      c.bulleted_ = false;
      c.Emit("<ol>");
      c.Emit("<li>");
      // Counts the items after the first, so 0 means that the first item is still current, the
      // only time SetListAttribute accepts an attribute.
      c.itemCount_ = 0;
    }
    c.itemJustOpened_ = true;
    c.SkipDestination();  // the RTF's own number or bullet text
  }
  static void Bulleted(RtfConverter& c, int, int) {
    if (!c.inList_ || c.listTagPos_ < 0) return;
    // listTagPos_ is the place of the 'o' in "<ol>", so changing that one letter makes it "<ul>"
    // without moving any text. The bulleted_ flag then makes ParagraphDefaults write "</ul>" to
    // match.
    if (c.out_ && c.listTagPos_ < c.count_ && c.out_[c.listTagPos_] == 'o') c.out_[c.listTagPos_] = 'u';
    c.bulleted_ = true;
  }
  static void SetListAttribute(RtfConverter& c, const std::string& attribute) {
    // Two places after the 'o' is the '>' of the tag. Each attribute goes in front of it or of
    // those inserted before: \pndec and then \pnstart3 give "<ol start=3 type=1>".
    if (c.inList_ && c.itemCount_ == 0 && c.listTagPos_ >= 0) c.InsertAt(c.listTagPos_ + 2, attribute, true);
  }
  static void ListType(RtfConverter& c, int, int type) { SetListAttribute(c, std::string(" type=") + char(type)); }
  static void ListStart(RtfConverter& c, int n, int) {
    // HTML numbers a list from 1 by default, so that start needs no attribute.
    if (n != 1) SetListAttribute(c, " start=" + std::to_string(n));
  }
  // The curly quotes of the RTF come out as the plain ASCII ' and ".
  static void Quote(RtfConverter& c, int, int quote) { c.EmitChar(static_cast<unsigned char>(quote)); }
  static void Unicode(RtfConverter& c, int n, int) { c.UnicodeCharacter(n); }
  // \ucN: N stand-ins follow each \uN from here to the end of the group.
  static void FallbackCount(RtfConverter& c, int n, int) { c.fallbackCount_ = n < 0 ? 0 : n > 255 ? 255 : n; }

  // tab, li and every other control word: no row, nothing done.
  static const std::unordered_map<std::string, Row>& Rows() {
    // Built on the first call and then shared by all converters; the rows hold no converter state,
    // since each step gets its converter as a parameter.
    static const std::unordered_map<std::string, Row> rows = {
        {"fonttbl", {FontTable, 0}},      {"colortbl", {ColorTable, 0}},    {"stylesheet", {Skip, 0}},
        {"info", {Skip, 0}},              {"field", {Skip, 0}},             {"s", {ParagraphStyle, 0}},
        {"b", {Toggle, Code::kBold}},     {"i", {Toggle, Code::kItalic}},   {"ul", {Toggle, Code::kUnderline}},
        {"uld", {Toggle, Code::kUnderline}}, {"uldb", {Toggle, Code::kUnderline}},
        {"ulw", {Toggle, Code::kUnderline}}, {"ulnone", {EndUnderline, 0}},  {"strike", {Toggle, Code::kStrike}},
        {"sub", {SubSuper, Code::kSub}},  {"dn", {SubSuper, Code::kSub}},   {"super", {SubSuper, Code::kSup}},
        {"up", {SubSuper, Code::kSup}},   {"nosupersub", {EndSubSuper, 0}}, {"plain", {Plain, 0}},
        {"fs", {FontSize, 0}},            {"red", {ColorPart, 0}},          {"green", {ColorPart, 1}},
        {"blue", {ColorPart, 2}},         {"cf", {Color, 0}},               {"f", {Font, 0}},
        {"fnil", {FontFamily, 0}},        {"froman", {FontFamily, 1}},      {"fswiss", {FontFamily, 2}},
        {"fmodern", {FontFamily, 3}},     {"ql", {Align, 0}},               {"qc", {Align, 1}},
        {"qr", {Align, 2}},               {"par", {Paragraph, 0}},          {"pard", {ParagraphDefaults, 0}},
        {"trowd", {RowDefaults, 0}},      {"row", {RowEnd, 0}},             {"cell", {CellEnd, 0}},
        {"line", {LineBreak, 0}},         {"pntext", {ListItem, 0}},        {"pnlvlblt", {Bulleted, 0}},
        {"pndec", {ListType, '1'}},       {"pnucrm", {ListType, 'I'}},      {"pnlcrm", {ListType, 'i'}},
        {"pnucltr", {ListType, 'A'}},     {"pnlcltr", {ListType, 'a'}},     {"pnstart", {ListStart, 0}},
        {"lquote", {Quote, '\''}},        {"rquote", {Quote, '\''}},        {"ldblquote", {Quote, '"'}},
        {"rdblquote", {Quote, '"'}},      {"u", {Unicode, 0}},              {"uc", {FallbackCount, 0}},
    };
    return rows;
  }
};

// Needs word_ and param_ to hold the word just read, without its backslash. The numeric value and
// the row's argument go to the step, which changes this converter directly; a word without a row
// changes nothing beyond the waiting surrogate.
void RtfConverter::HandleControlWord() {
  const auto& rows = RtfControlWords::Rows();
  // A first half of a character waits for its second \uN alone: any other
  // control word (a paragraph end, a style) puts content between them.
  if (word_ != "u" && word_ != "uc") highSurrogate_ = 0;
  const auto row = rows.find(word_);
  if (row != rows.end()) row->second.step(*this, ParamValue(param_), row->second.arg);
}
