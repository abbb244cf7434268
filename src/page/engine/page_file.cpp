/*
 * Turns the bytes of an opened file into page text, supplies the starting text of new pages and
 * frame pages, and builds the bytes that a save writes. Opening either decodes a page's bytes or
 * runs a text, RTF or template converter over them. Saving first looks for the credit link and,
 * where it is wanted but absent, inserts the credit paragraph into a copy of the text. The credit
 * address and the strings built from it are shared by the whole program, so changing the address
 * also empties those strings.
 */
#include "page/engine/page_file.h"

#include <cstring>

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/rtf_import.h"
#include "page/engine/text_import.h"

namespace {

std::string& CreditAddress() {
  static std::string address = "http://www.orlenby.example/";
  return address;
}

struct CreditStrings {
  std::string anchor, paragraph;
};

// Builds both strings on the first call and again whenever the anchor is empty, which is how
// SetCreditLinkAddress makes a new address take effect.
CreditStrings& Credits() {
  static CreditStrings strings;
  if (strings.anchor.empty()) {
    strings.anchor = "<a href=\"" + CreditAddress() + "\">";
    strings.paragraph = "<p><font face=\"Verdana,Arial\" size=2>This Web page created in " + strings.anchor +
                        "Parvelle</a>.</font>";
  }
  return strings;
}

// Reads what.size() bytes from `text` without checking, so callers must stop their scans that far
// before the end.
bool MatchesNoCase(const char* text, std::string_view what) {
  return EqualsNoCase(std::string_view(text, what.size()), what);
}

const char* const kNewPageLines[] = {
    "<html>", "<head>", "<meta name=\"GENERATOR\" content=\"Parvelle Penwrell (TM) Version 3.0\">",
    "<title></title>", "</head>", "<body>", "</body>", "</html>"};

// Ends the last line with CR LF too; FrameLayoutText counts on this when it cuts two characters.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s.append(l).append("\r\n");
  return s;
}

// The frameset lines of each design: [0] two-frame page, [1] three-frame page.
std::string FramesetLines(int page, int choice) {
  if (page == 0) {
    switch (choice) {
      case 0: return Lines({"<frameset rows=\"80%,20%\">", "</frameset>"});
      case 1: return Lines({"<frameset rows=\"20%,80%\">", "</frameset>"});
      case 2: return Lines({"<frameset cols=\"20%,80%\">", "</frameset>"});
      case 3: return Lines({"<frameset cols=\"80%,20%\">", "</frameset>"});
      case 4: return Lines({"<frameset cols=\"50%,50%\">", "</frameset>"});
      case 5: return Lines({"<frameset rows=\"50%,50%\">", "</frameset>"});
    }
  } else {
    switch (choice) {
      case 0: return Lines({"<frameset rows=\"80%,20%\">", "<frameset cols=\"66%,33%\">", "</frameset>", "</frameset>"});
      // The plain frame tag fills the first row, so the nested frameset lands in the second, 80%
      // row.
      case 1: return Lines({"<frameset rows=\"20%,80%\">", "<frame>", "<frameset cols=\"66%,33%\">", "</frameset>", "</frameset>"});
      case 2: return Lines({"<frameset rows=\"80%,20%\">", "<frameset cols=\"33%,66%\">", "</frameset>", "</frameset>"});
      case 3: return Lines({"<frameset rows=\"20%,80%\">", "<frame>", "<frameset cols=\"33%,66%\">", "</frameset>", "</frameset>"});
      case 4: return Lines({"<frameset cols=\"20%,60%,20%\">", "</frameset>"});
      case 5: return Lines({"<frameset rows=\"20%,60%,20%\">", "</frameset>"});
    }
  }
  // Reached for a choice outside 0 to 5, such as the -1 FrameLayoutText passes when neither choice
  // is valid.
  return Lines({"<frameset cols=\"50%,50%\">", "</frameset>"});
}

bool BreaksPageByteRule(char ch) {
  // Where char is signed, bytes from 128 up are negative; the cast lets them fail the upper bound
  // instead. A tab breaks the rule as well, while 127 passes.
  const unsigned char c = static_cast<unsigned char>(ch);
  return c != '\r' && c != '\n' && (c < 32 || c > 127);
}

}  // namespace

std::pair<int, int> ApplyPageByteRule(char* text, int length) {
  const auto range = PageByteRuleRange(text, length);
  for (int i = range.first; i < range.second; ++i)
    if (BreaksPageByteRule(text[i])) text[i] = ' ';
  return range;
}

// An `end` of 0 means nothing found yet, since a find sets it to at least 1. For "a", tab, "b",
// byte 1, "c" the result is {1, 4}: the range spans the "b", which itself obeys the rule.
std::pair<int, int> PageByteRuleRange(const char* text, int length) {
  int first = 0, end = 0;
  for (int i = 0; i < length; ++i)
    if (BreaksPageByteRule(text[i])) {
      if (end == 0) first = i;
      end = i + 1;
    }
  return {first, end};
}

std::string FileBytesToPageText(std::string_view bytes) {
  std::string characters = FileBytesToUtf8(bytes);
  // Before the conversion, which would drop a NUL instead of keeping its place.
  for (char& c : characters)
    if (c != '\r' && c != '\n' && static_cast<unsigned char>(c) < 32) c = ' ';
  return UserTextToPageText(characters);
}

bool LooksLikeBinaryFile(std::string_view bytes) {
  constexpr size_t kSniffLength = 8192;
  return bytes.substr(0, kSniffLength).find('\0') != std::string_view::npos;
}

void SetCreditLinkAddress(std::string address) {
  CreditAddress() = std::move(address);
  // Assigns into the same static object, so references handed out earlier stay valid but read as
  // empty until one of the getters rebuilds the strings.
  Credits() = CreditStrings();
}

const std::string& CreditLinkAddress() { return CreditAddress(); }
const std::string& CreditAnchor() { return Credits().anchor; }
const std::string& CreditParagraph() { return Credits().paragraph; }

bool HasCreditLink(const char* text, int length, bool addMadeBy) {
  if (!addMadeBy) return true;
  // The anchor includes the current address, so a credit link to a different address does not
  // count as present.
  const std::string& anchor = CreditAnchor();
  const int n = static_cast<int>(anchor.size());
  for (int i = 0; i + n <= length; ++i)
    if (MatchesNoCase(text + i, anchor)) return true;
  return false;
}

void InsertCreditParagraph(char* buffer, int& length) {
  const std::string& para = CreditParagraph();
  const int n = static_cast<int>(para.size());
  int at = length;
  // "</body" has 6 characters, so length - 6 is the last place it fits; a shorter text skips the
  // loop and gets the paragraph at its end.
  for (int i = length - 6; i >= 0; --i) {
    if (MatchesNoCase(buffer + i, "</body")) {
      at = i;
      break;
    }
  }
  // The tail must move before the paragraph is copied over its old place, and the two ranges may
  // overlap. In "<body></body>" `at` is 6, so the 7 bytes of the end tag move up by n.
  std::memmove(buffer + at + n, buffer + at, static_cast<size_t>(length - at));
  std::memcpy(buffer + at, para.data(), para.size());
  length += n;
}

std::string PageFileBytes(const char* text, int length, bool addMadeBy) {
  if (HasCreditLink(text, length, addMadeBy)) return std::string(text, static_cast<size_t>(length));
  std::string copy(text, static_cast<size_t>(length));
  // InsertCreditParagraph writes in place and cannot grow the buffer, so the room is added first.
  copy.resize(copy.size() + CreditParagraph().size());
  int n = length;
  InsertCreditParagraph(copy.data(), n);
  copy.resize(static_cast<size_t>(n));
  return copy;
}

std::string ConvertImportedFile(PageImport kind, const std::string& raw, TemplatePrompter* prompter) {
  const int length = static_cast<int>(raw.size());
  std::string out;
  switch (kind) {
    case PageImport::kNone:
      return raw;
    case PageImport::kText: {
      // The run with a null output only measures. The second writes into a buffer one byte larger
      // than that, and the outer resize, applied after the run returns, cuts the text to the
      // length it reports.
      out.resize(static_cast<size_t>(TextToHtml(raw.data(), nullptr, length)) + 1);
      out.resize(static_cast<size_t>(TextToHtml(raw.data(), out.data(), length)));
      return out;
    }
    case PageImport::kRtf: {
      RtfConverter converter;
      out.resize(static_cast<size_t>(RtfToHtml(converter, raw.data(), nullptr, length)) + 1);
      out.resize(static_cast<size_t>(RtfToHtml(converter, raw.data(), out.data(), length)));
      return out;
    }
    case PageImport::kTemplate: {
      // A file no longer than its header is an empty template.
      const int bodyLength = length > kTemplateHeaderSize ? length - kTemplateHeaderSize : 0;
      // With no body this points at the end of `raw`, so it stays within the buffer even for a
      // file shorter than the header.
      const char* body = raw.data() + (length - bodyLength);
      std::vector<std::string> answers;
      out.resize(static_cast<size_t>(FillTemplateFile(body, nullptr, bodyLength, answers, prompter)) + 1);
      out.resize(static_cast<size_t>(FillTemplateFile(body, out.data(), bodyLength, answers, prompter)));
      return out;
    }
  }
  // Only a value outside the enumerators gets here; it is treated like kNone.
  return raw;
}

const std::string& NewPageText() {
  static const std::string text = [] {
    std::string s;
    for (const char* l : kNewPageLines) s.append(l).append("\r\n");
    return s;
  }();
  return text;
}

// For example, (-1, 4) gives the 20%, 60%, 20% columns, and (7, 9) gives two equal columns.
std::string FrameLayoutText(int twoFrameChoice, int threeFrameChoice) {
  std::string frameset;
  if (twoFrameChoice >= 0 && twoFrameChoice <= 5) frameset = FramesetLines(0, twoFrameChoice);
  else if (threeFrameChoice >= 0 && threeFrameChoice <= 5) frameset = FramesetLines(1, threeFrameChoice);
  else frameset = FramesetLines(0, -1);
  frameset.resize(frameset.size() - 2);  // the last line's break
  return frameset;
}

std::string FramePageSkeleton(int twoFrameChoice, int threeFrameChoice) {
  const std::string frameset = FrameLayoutText(twoFrameChoice, threeFrameChoice) + "\r\n";
  // A copy, because NewPageText returns the one shared text.
  std::string text = NewPageText();
  // Must match the adjacent body lines of kNewPageLines exactly, line breaks included; otherwise
  // find returns npos and replace throws.
  const std::string body = "<body>\r\n</body>\r\n";
  text.replace(text.find(body), body.size(), frameset + Lines({"<noframes>", "<body>", "</body>", "</noframes>"}));
  return text;
}
