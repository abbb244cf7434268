/*
 * Scans a page text for tags and reports one problem per call. Validate clears the state and
 * enters NextError, which m_nState steers: 0 to 3 look for the four structure tags, 4 runs the
 * unknown-tag pass, 5 the nesting pass, and 6 means the run is over. Both passes draw tags from
 * FindNextTag and keep their place in m_nPosition, so each must move it on, or change other state,
 * before reporting. ValidationMessage turns a report into words.
 */
#include "page/source/checker_html.h"

#include <algorithm>

#include "page/view/quorin_doc.h"
#include "page/view/tag_maps.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

int Clamp(int position, std::string_view text) {
  return std::clamp(position, 0, static_cast<int>(text.size()));
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Writes position, tagEnd and name only on success, so a failed search leaves the caller's place
// as it was.
bool FindNextTag(std::string_view text, int& position, int& tagEnd, std::string& name, bool& closing) {
  const int length = static_cast<int>(text.size());
  int p = std::max(position, 0);
  for (;;) {
    while (p < length && text[p] != '<') ++p;
    if (p >= length) return false;
    int q = p + 1;
    closing = q < length && text[q] == '/';
    const int nameStart = closing ? q + 1 : q;
    q = nameStart;
    while (q < length && text[q] != '>' && text[q] != '<') ++q;
    // No later '<' exists either, since the scan would have stopped at it, so the search is over.
    if (q >= length) return false;
    if (text[q] == '<') {  // an unclosed '<': the later one starts the next try
      p = q;
      continue;
    }
    int nameEnd = nameStart;
    while (nameEnd < q && text[nameEnd] != ' ' && text[nameEnd] != '\r' && text[nameEnd] != '\n') ++nameEnd;
    name.assign(text.substr(nameStart, nameEnd - nameStart));
    for (char& c : name) c = Lower(c);
    position = p;
    tagEnd = q + 1;
    return true;
  }
}

int FindTextNoCase(std::string_view text, int start, std::string_view what) {
  const int length = static_cast<int>(text.size()), n = static_cast<int>(what.size());
  // The bound keeps two characters free after the match: a five-character needle at index 0 needs
  // a text of at least 7.
  for (int i = std::max(start, 0); i + n <= length - 2; ++i) {
    int k = 0;
    while (k < n && Lower(text[i + k]) == Lower(what[k])) ++k;
    if (k == n) return i;
  }
  return -1;
}

std::string_view CHtmlValidator::CurrentText() const {
  if (m_pDocument) {
    // A document that is set wins over m_Text even when it has no text.
    if (!m_pDocument->m_pText || m_pDocument->m_nLength <= 0) return {};
    return {m_pDocument->m_pText, static_cast<size_t>(m_pDocument->m_nLength)};
  }
  return m_Text;
}

bool CHtmlValidator::Validate(int& state, int& code, int& start, int& end) {
  m_strPendingUnknown.clear();
  m_OpenCounts.clear();
  m_ReportedUnknown.clear();
  m_OpenStack.clear();
  m_nState = 0;
  m_nPosition = 0;
  return NextError(state, code, start, end);
}

bool CHtmlValidator::NextError(int& state, int& code, int& start, int& end) {
  const std::string_view text = CurrentText();
  // The text may have changed since the last call.
  m_nPosition = Clamp(m_nPosition, text);
  m_nRestartPosition = Clamp(m_nRestartPosition, text);
  end = -1;
  static constexpr std::string_view kStructure[] = {"<html", "<head", "<body", "<title"};
  while (m_nState < 4) {
    // Counted up before the search, so each missing tag is reported once: without a head tag this
    // call returns state 1 and the next starts at 2.
    const int checked = m_nState++;
    if (m_nState == 4) {
      m_strPendingUnknown.clear();
      m_nPosition = 0;
    }
    if (FindTextNoCase(text, 0, kStructure[checked]) < 0) {
      state = checked;
      code = kValidateMissingStructure;
      start = 0;
      return true;
    }
  }
  state = m_nState;
  // When the unknown-tag pass runs dry it sets m_nState to 5, so the same call goes on to nesting.
  if (m_nState == 4 && UnknownTagPass(text, code, start, end)) return true;
  if (m_nState == 5 && NestingPass(text, code, start, end)) return true;
  state = m_nState;
  return false;
}

// Reports the unknown tags grouped by name. For foo, bar, foo the calls give the first foo, the
// second foo, then bar: the pending name filters the scan until the text ends, then goes on the
// reported list and the scan restarts after its first occurrence.
bool CHtmlValidator::UnknownTagPass(std::string_view text, int& code, int& start, int& end) {
  std::string name;
  bool closing = false;
  for (;;) {
    if (!FindNextTag(text, m_nPosition, m_nTagEnd, name, closing)) {
      if (m_strPendingUnknown.empty()) break;
      // Every occurrence of this name is reported: look for the next name
      // from just after its first occurrence.
      m_ReportedUnknown.push_back(m_strPendingUnknown);
      m_strPendingUnknown.clear();
      m_nPosition = m_nRestartPosition;
      continue;
    }
    const bool passOver = (!m_strPendingUnknown.empty() && name != m_strPendingUnknown) ||
                          g_TagFlagMap.find(name) != g_TagFlagMap.end() || Contains(m_ReportedUnknown, name);
    if (passOver) {
      m_nPosition = m_nTagEnd;
      continue;
    }
    if (m_strPendingUnknown.empty()) {
      m_strPendingUnknown = name;
      m_nRestartPosition = m_nTagEnd;
    }
    code = kValidateUnknownTag;
    start = m_nPosition;
    end = m_nTagEnd;
    // The next call resumes after this tag, never on it.
    m_nPosition = m_nTagEnd;
    return true;
  }
  m_nPosition = 0;
  m_nState = 5;
  return false;
}

// Keeps two records of open elements: a stack for kTagTableGroup tags, where order counts, and a
// number per name for kTagCounted tags, where it does not.
bool CHtmlValidator::NestingPass(std::string_view text, int& code, int& start, int& end) {
  std::string name;
  bool closing = false;
  auto report = [&](int c) {
    code = c;
    start = m_nPosition;
    end = m_nTagEnd;
    m_nPosition = m_nTagEnd;
    return true;
  };
  while (FindNextTag(text, m_nPosition, m_nTagEnd, name, closing)) {
    if (g_TagHandlerMap.find(name) == g_TagHandlerMap.end()) {
      m_nPosition = m_nTagEnd;
      continue;
    }
    const unsigned flags = GetTagFlags(name);
    if (closing && !(flags & kTagHasEnd)) return report(kValidateEndNotAllowed);
    if (flags & kTagTableGroup) {
      if (!closing) {
        m_OpenStack.push_back(name);
      } else if (m_OpenStack.empty()) {
        return report(kValidateUnmatchedEnd);
      } else if (m_OpenStack.back() == name) {
        m_OpenStack.pop_back();
      } else {
        // The inner element was left open: report it here and look at this
        // end tag again on the next call, against the element outside.
        m_strMissingEndTag = m_OpenStack.back();
        // With A then B open, the end tag of A pops and reports B; m_nPosition stays, so the next
        // call meets the same end tag with A on top and pops it.
        m_OpenStack.pop_back();
        code = kValidateMissingEndTag;
        start = m_nPosition;
        end = -1;
        return true;
      }
    } else if (flags & kTagCounted) {
      int& count = m_OpenCounts[name];
      if (!closing) {
        // A refused second opening leaves the count at 1, so a single end tag still brings it back
        // to 0.
        if (count + 1 > 1 && (flags & kTagNotReopened)) return report(kValidateOnlyOne);
        ++count;
      } else if (count > 0) {
        --count;
      } else {
        return report(kValidateUnmatchedEnd);
      }
    }
    m_nPosition = m_nTagEnd;
  }
  m_nState = 6;
  return ReportUnclosedCount(text, code, start, end);
}

bool CHtmlValidator::ReportUnclosedCount(std::string_view text, int& code, int& start, int& end) {
  for (const auto& [name, count] : m_OpenCounts) {
    // Names closed again stay in the map at 0.
    if (count == 0) continue;
    m_strMissingEndTag = name;
    code = kValidateMissingEndTag;
    // The end tag belongs at the end of the text: the caret goes there.
    start = static_cast<int>(text.size());
    end = -1;
    return true;
  }
  m_nPosition = 0;
  return false;
}

std::string ValidationMessage(int state, int code, const std::string& missingEndTag, bool fromNext) {
  switch (code) {
    case kValidateMissingStructure: {
      static const char* const kMissing[] = {"No HTML tag found", "No HEAD tag found", "No BODY tag found",
                                             "No TITLE tag found"};
      // The state selects the text only for this code; outside 0 to 3 the message is empty.
      return state >= 0 && state < 4 ? kMissing[state] : "";
    }
    case kValidateMissingEndTag: return "Neccessary </" + missingEndTag + "> end tag not found";
    case kValidateUnknownTag: return "Unknown tag found";
    case kValidateEndNotAllowed: return fromNext ? "Unnecessary end tag found" : "Unneeded end tag found";
    case kValidateUnmatchedEnd: return "Unmatched end tag found";
    case kValidateOnlyOne: return "Only one of this tag allowed";
    default: return "";
  }
}
