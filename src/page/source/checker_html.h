#pragma once
// The HTML checker: finds one structural problem of a page text per call, in
// a fixed order: the html, head, body and title tags; tags the program does
// not know; end tags that are not allowed, unmatched or missing; tags that may
// be open only once. Its state lives between calls so that Next walks on;
// Validate starts over. Positions refer to the text given with each call and
// are kept inside it, so edits between calls cannot make it read past the end.

#include <map>
#include <string>
#include <string_view>
#include <vector>

class CQuorinDoc;

// Problem codes of a report.
enum ValidationCode : int {
  kValidateMissingStructure = 0,  // no html / head / body / title tag (state 0..3)
  kValidateMissingEndTag = 1,     // a required end tag is missing
  kValidateUnknownTag = 2,
  kValidateEndNotAllowed = 3,
  kValidateUnmatchedEnd = 4,
  kValidateOnlyOne = 5,
};

// The next tag at or after `position`: `position` is left on its '<', `tagEnd`
// just past its '>', `name` lower-cased without a leading '/'. False when no
// complete tag is left.
bool FindNextTag(std::string_view text, int& position, int& tagEnd, std::string& name, bool& closing);
// First case-insensitive occurrence of `what` at or after `start` that ends at
// least two characters before the end of the text; -1 when none.
int FindTextNoCase(std::string_view text, int start, std::string_view what);

class CHtmlValidator {
 public:
  virtual ~CHtmlValidator() = default;

  // The document whose text the next call examines (set before every call).
  CQuorinDoc* m_pDocument = nullptr;
  // Text examined when no document is set (the loader checks a buffer).
  std::string_view m_Text;

  // Starts over and reports the first problem; false when there is none.
  bool Validate(int& state, int& code, int& start, int& end);
  // The next problem after the previous call; false when none is left.
  bool NextError(int& state, int& code, int& start, int& end);

  std::string m_strMissingEndTag;

 private:
  std::string_view CurrentText() const;
  bool UnknownTagPass(std::string_view text, int& code, int& start, int& end);
  bool NestingPass(std::string_view text, int& code, int& start, int& end);
  bool ReportUnclosedCount(std::string_view text, int& code, int& start, int& end);

  int m_nState = 0;
  int m_nPosition = 0;
  int m_nTagEnd = 0;
  std::vector<std::string> m_OpenStack;
  // Ordered by name, so the end-of-text report is the same on every run.
  std::map<std::string, int, std::less<>> m_OpenCounts;
  std::string m_strPendingUnknown;
  int m_nRestartPosition = 0;
  std::vector<std::string> m_ReportedUnknown;
};

// The message line of a report; `fromNext` words code 3 as the dialog's Next does.
std::string ValidationMessage(int state, int code, const std::string& missingEndTag, bool fromNext);
