// What the RTF reader does with each control word it knows.
#include <string>

#include "page/engine/rtf_import.h"

namespace {
constexpr int kBold = 1, kItalic = 2, kUnderline = 3, kParagraph = 5, kSub = 12, kSup = 13, kStrike = 14,
              kFontSize = 15, kFontFace = 16, kFontColor = 17;

int ParamValue(const std::string& param) {
  if (param.empty()) return 1;
  long v = 0;
  size_t i = param[0] == '-' ? 1 : 0;
  for (; i < param.size(); ++i)
    if (v < 100000000) v = v * 10 + (param[i] - '0');
  return static_cast<int>(param[0] == '-' ? -v : v);
}

int SizeIndexForHalfPoints(int n) {
  static constexpr int kLimits[] = {16, 18, 20, 22, 24, 28};
  for (int i = 0; i < 6; ++i)
    if (n <= kLimits[i]) return i + 1;
  return 7;
}
}  // namespace

void RtfConverter::HandleControlWord() {
  const std::string& w = word_;
  const int n = ParamValue(param_);
  const bool styled = !paragraphStyle_;  // character formatting is ignored inside a paragraph style

  auto toggle = [&](int code) {
    if (!styled) return;
    if (n != 0) {
      if (!open_[code]) OpenStyle(code);
    } else {
      CloseStyle(code);
    }
  };
  auto subSuper = [&](int code) {
    if (!styled) return;
    if (n != 0) {
      if (open_[code]) return;
      const int saved = sizeIndex_;
      sizeIndex_ = sizeIndex_ + 4 > 7 ? 7 : sizeIndex_ + 4;
      OpenStyle(kFontSize);
      sizeIndex_ = saved;
      OpenStyle(code);
    } else {
      CloseStyle(code);
    }
  };
  auto listType = [&](const std::string& attribute) {
    if (inList_ && itemCount_ == 0 && listTagPos_ >= 0) InsertAt(listTagPos_ + 2, attribute, true);
  };

  if (w == "fonttbl") {
    inFontTable_ = true;
    fontTableLevel_ = groupLevel_;
  } else if (w == "colortbl") {
    inColorTable_ = true;
  } else if (w == "stylesheet" || w == "info" || w == "field") {
    SkipDestination();
  } else if (w == "s") {
    headingCode_ = kParagraph + RtfHeadingIndex(param_);
    Emit(StartTag(headingCode_));
    paragraphStyle_ = true;
  } else if (w == "b") {
    toggle(kBold);
  } else if (w == "i") {
    toggle(kItalic);
  } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw") {
    toggle(kUnderline);
  } else if (w == "ulnone") {
    if (styled) CloseStyle(kUnderline);
  } else if (w == "strike") {
    toggle(kStrike);
  } else if (w == "sub" || w == "dn") {
    subSuper(kSub);
  } else if (w == "super" || w == "up") {
    subSuper(kSup);
  } else if (w == "nosupersub") {
    if (styled) {
      CloseStyle(kSub);
      CloseStyle(kSup);
    }
  } else if (w == "plain") {
    while (!styleStack_.empty()) {
      const int code = styleStack_.back();
      styleStack_.pop_back();
      CloseStyle(code);
    }
    for (bool& o : open_) o = false;
  } else if (w == "fs") {
    if (!styled) return;
    const int index = SizeIndexForHalfPoints(n);
    if (index != sizeIndex_) {
      sizeIndex_ = index;
      OpenStyle(kFontSize);
    }
  } else if (w == "red") {
    red_ = n;
  } else if (w == "green") {
    green_ = n;
  } else if (w == "blue") {
    blue_ = n;
  } else if (w == "cf") {
    if (!styled) return;
    unsigned colour = 0;
    if (!colorTable_.empty())
      colour = (n >= 0 && n < static_cast<int>(colorTable_.size())) ? colorTable_[n] : colorTable_[0];
    if (colour != color_) {
      color_ = colour;
      OpenStyle(kFontColor);
    }
  } else if (w == "f") {
    if (inFontTable_) {
      fontNumber_ = n;
      return;
    }
    if (!styled || fontTable_.empty()) return;
    std::string name = (n >= 0 && n < static_cast<int>(fontTable_.size())) ? fontTable_[n] : fontTable_[0];
    if (name.empty()) {
      static constexpr const char* kFamilyFaces[] = {"Times New Roman", "Times New Roman", "Arial", "Courier New"};
      if (fontFamily_ >= 0 && fontFamily_ <= 3) name = kFamilyFaces[fontFamily_];
    }
    if (name != face_) {
      face_ = name;
      OpenStyle(kFontFace);
    }
  } else if (w == "fnil" || w == "froman" || w == "fswiss" || w == "fmodern") {
    fontFamily_ = w == "fnil" ? 0 : w == "froman" ? 1 : w == "fswiss" ? 2 : 3;
  } else if (w == "ql" || w == "qc" || w == "qr") {
    // One attribute per paragraph: the first alignment word wins (a browser
    // takes the first of repeated attributes), and repeated words can no
    // longer grow the text in front of everything written since.
    if (paragraphMark_ >= 0) {
      InsertAt(paragraphMark_, w == "ql" ? " align=left" : w == "qc" ? " align=center" : " align=right");
      paragraphMark_ = -1;
    }
  } else if (w == "par") {
    if (headingCode_ != 0) {
      Emit(EndTag(headingCode_));
      headingCode_ = 0;
      paragraphMark_ = -1;  // an alignment word must not reach the heading's end tag
    } else if (inList_) {
      itemJustOpened_ = false;
    } else if (inTable_) {
      if (!inRow_) CloseTable();
    } else if (!skip_) {
      Emit("<p>");
      paragraphMark_ = count_ - 1;
    }
    paragraphStyle_ = false;
  } else if (w == "pard") {
    if (inList_) {
      if (!itemJustOpened_) {
        Emit(bulleted_ ? "</ul>" : "</ol>");
        inList_ = bulleted_ = false;
        listTagPos_ = -1;
      }
    } else if (inTable_) {
      if (!inRow_) CloseTable();
      else if (!inCell_) OpenCell();
    }
  } else if (w == "trowd") {
    if (inTable_) {
      if (!inRow_) {
        Emit("<tr>");
        inRow_ = true;
      }
    } else {
      CloseStackedStyles();
      Emit("<table><tr><td>");
      inTable_ = inRow_ = inCell_ = true;
      ReopenStackedStyles();
    }
  } else if (w == "row") {
    if (inTable_) {
      if (inCell_) {
        CloseStackedStyles();
        Emit("</td>");
        inCell_ = false;
      }
      Emit("</tr>");
      inRow_ = false;
    }
  } else if (w == "cell") {
    if (inTable_ && inCell_) {
      CloseStackedStyles();
      Emit("</td>");
      inCell_ = false;
    }
  } else if (w == "line") {
    Emit("<br>");
  } else if (w == "pntext") {
    if (inList_) {
      Emit("<li>");
      ++itemCount_;
    } else {
      // The list tag is recorded only when it is really written.
      listTagPos_ = skip_ ? -1 : count_ + 1;
      inList_ = true;
      bulleted_ = false;
      Emit("<ol>");
      Emit("<li>");
      itemCount_ = 0;
    }
    itemJustOpened_ = true;
    SkipDestination();  // the RTF's own number or bullet text
  } else if (w == "pnlvlblt") {
    if (inList_ && listTagPos_ >= 0) {
      if (out_ && listTagPos_ < count_ && out_[listTagPos_] == 'o') out_[listTagPos_] = 'u';
      bulleted_ = true;
    }
  } else if (w == "pndec") {
    listType(" type=1");
  } else if (w == "pnucrm") {
    listType(" type=I");
  } else if (w == "pnlcrm") {
    listType(" type=i");
  } else if (w == "pnucltr") {
    listType(" type=A");
  } else if (w == "pnlcltr") {
    listType(" type=a");
  } else if (w == "pnstart") {
    if (n != 1) listType(" start=" + std::to_string(n));
  } else if (w == "lquote" || w == "rquote") {
    EmitChar('\'');
  } else if (w == "ldblquote" || w == "rdblquote") {
    EmitChar('"');
  }
  // tab, li and every other control word: nothing.
}
