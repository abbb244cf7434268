#pragma once
// RTF files into page text: one pass over the RTF syntax writing HTML as it
// goes. Run twice like every converter: first counting (no buffer), then into
// a buffer of the counted size; each run starts from the same empty state.

#include <string>
#include <string_view>
#include <vector>

class RtfConverter {
 public:
  // The styles the converter opens and closes, by their code (headings are
  // kParagraph + level).
  enum StyleCode {
    kBold = 1, kItalic = 2, kUnderline = 3, kParagraph = 5, kSub = 12, kSup = 13, kStrike = 14, kFontSize = 15,
    kFontFace = 16, kFontColor = 17
  };

  // Converts `length` bytes; returns the bytes written or counted (without
  // the NUL written behind them when `out` is given).
  int Run(const char* source, char* out, int length);

 private:
  friend struct RtfControlWords;  // the steps of the control words (rtf_control_words.cpp)
  void Reset(char* out);
  void ReadByte(unsigned char c);
  void TextByte(unsigned char c);
  // A character of the text by its code point (from \uN, or a byte of the
  // document's code page): above ASCII it is written as its reference.
  void TextCharacter(char32_t codePoint);
  // \uN: the character, then its ANSI stand-ins (\ucN of them) are skipped.
  void UnicodeCharacter(int n);
  // Whether the character just read is one of those stand-ins (it is dropped).
  bool SkipFallback();
  void EndWord(unsigned char c);
  void HandleControlWord();
  void PopGroup();
  void SkipDestination();

  // Output: nothing is written or counted while skipping, except `force`d insertions.
  void Emit(std::string_view s);
  void EmitChar(unsigned char c);
  void InsertAt(int pos, std::string_view s, bool force = false);
  // Whether `n` more bytes fit the output budget; once one does not, nothing
  // more is written, so both runs stop at the same byte.
  bool Fits(size_t n);

  std::string StartTag(int code) const;
  static std::string_view EndTag(int code);
  void OpenStyle(int code);
  void CloseStyle(int code);
  void CloseStackedStyles();   // end tags of the open stacked styles, innermost first (they stay open)
  void ReopenStackedStyles();  // their start tags again, outermost first
  void OpenCell();
  void CloseTable();

  char* out_ = nullptr;
  int count_ = 0;
  // A few input bytes can ask for much output (a long font name repeated by
  // every font switch): the output is held to a multiple of the input.
  int budget_ = 0;
  bool full_ = false;
  int state_ = 0;
  std::string word_, param_;
  int hexDigits_ = 0, hexValue_ = 0;
  int groupLevel_ = 0;
  // \ucN: how many stand-in characters follow each \uN (1 unless a group
  // says otherwise; a group's setting ends with it), and how many of them
  // are still to be skipped.
  int fallbackCount_ = 1;
  // What a group's end restores: the styles open at its start and the
  // stand-in count.
  struct Group {
    size_t styles;
    int fallbackCount;
  };
  std::vector<Group> groupStack_;
  int fallbackLeft_ = 0;
  char32_t highSurrogate_ = 0;  // the first half of a character beyond 16 bits
  int skipLevel_ = -1;
  bool skip_ = false;
  std::vector<int> styleStack_;
  bool open_[18] = {};
  bool paragraphStyle_ = false;
  int headingCode_ = 0;
  int paragraphMark_ = -1;
  bool inColorTable_ = false, inFontTable_ = false;
  int fontTableLevel_ = -1;
  int red_ = 0, green_ = 0, blue_ = 0;
  std::vector<unsigned> colorTable_;
  int fontNumber_ = 0, fontFamily_ = 0;
  std::string fontName_;
  std::vector<std::string> fontTable_;
  int sizeIndex_ = 3;
  unsigned color_ = 0;
  std::string face_;
  bool inList_ = false, bulleted_ = false;
  int listTagPos_ = -1;
  bool itemJustOpened_ = false;
  int itemCount_ = 0;
  bool inTable_ = false, inRow_ = false, inCell_ = false;
};

int RtfToHtml(RtfConverter& converter, const char* source, char* out, int length);

// Heading level of a paragraph style parameter: "255" is 1 ... "250" is 6; else 0.
int RtfHeadingIndex(std::string_view param);
