#pragma once
// The page file format and the text a page starts from: the page byte rule,
// the credit paragraph added on save, converting imported files, and the
// skeletons of new pages and frame pages.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TemplatePrompter;

// Every byte other than CR, LF and 32..127 becomes a space. Returns where
// the bytes it changed start and end (the same offset: none).
std::pair<int, int> ApplyPageByteRule(char* text, int length);
// Where the bytes ApplyPageByteRule would change start and end, changing none.
std::pair<int, int> PageByteRuleRange(const char* text, int length);

// The bytes of an opened page as page text: read as UTF-8 when they are
// valid UTF-8, else as Windows-1252; every character of 128 or more becomes
// its entity, control bytes other than CR and LF become spaces. The result
// follows the byte rule, and plain ASCII pages pass unchanged.
std::string FileBytesToPageText(std::string_view bytes);

// A file with a NUL byte in its first 8 KB holds no text: opened as a page
// it would be garbage, and saving it would destroy it.
bool LooksLikeBinaryFile(std::string_view bytes);

// The credit link's address; a setting with a neutral default.
void SetCreditLinkAddress(std::string address);
const std::string& CreditLinkAddress();
// "<a href="address">" and the paragraph written in front of the body end tag.
const std::string& CreditAnchor();
const std::string& CreditParagraph();

// True when no credit is to be added: `addMadeBy` is off or the text already
// holds the credit link (any case).
bool HasCreditLink(const char* text, int length, bool addMadeBy);

// Inserts the credit paragraph in front of the last "</body" (any case) or
// at the end; `buffer` must hold `length` + the paragraph's length bytes.
void InsertCreditParagraph(char* buffer, int& length);

// The bytes a save writes for the page text (the text itself must already
// follow the page byte rule).
std::string PageFileBytes(const char* text, int length, bool addMadeBy);

// How an opened file becomes page text.
enum class PageImport { kNone, kText, kRtf, kTemplate };

// Converts the raw bytes of an opened file with the converter's two runs;
// the result is page text (not yet under the byte rule).
std::string ConvertImportedFile(PageImport kind, const std::string& raw, TemplatePrompter* prompter);

// The text of a new page.
const std::string& NewPageText();
// The skeleton of a new frame page: the two-frame choice (0..5) wins, else the
// three-frame choice (0..5), else two equal columns.
std::string FramePageSkeleton(int twoFrameChoice, int threeFrameChoice);
// The frameset of a frames wizard layout, without a line break after it:
// the two-frame choice when it is 0 to 5, else the three-frame choice, else
// two equal columns.
std::string FrameLayoutText(int twoFrameChoice, int threeFrameChoice);

// Capacity of a text buffer holding `length` bytes: whole 1024-byte steps
// with room for the NUL behind the text.
inline int PageCapacityFor(int length) { return (length / 1024 + 1) * 1024; }
