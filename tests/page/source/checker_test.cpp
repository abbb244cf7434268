// The HTML checker against the program's real tag maps: what it reports, in
// which order, where, and that it always walks on to the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/source/checker_html.h"
#include "page/view/tag_map_tables.h"

namespace {

// Runs CHtmlValidator over small pages and compares the complete list of reports, order included.
// Page wraps a body in a shell that gives no reports of its own, AllReports calls Validate once
// and then NextError until it returns false, and At works out expected positions from the text.
// The variables state, code, start and end carry the walk from one call to the next, so the same
// ones are passed on untouched. The fixture fills the tag maps before each test.
std::string Page(const std::string& body) {
  return "<html><head><title>t</title></head><body>" + body + "</body></html>";
}

// Every report of a run, as "message@start-end" (end -1: caret only).
std::vector<std::string> AllReports(const std::string& text) {
  CHtmlValidator checker;
  checker.m_Text = text;
  std::vector<std::string> out;
  int state = 0, code = 0, start = 0, end = -1;
  bool found = checker.Validate(state, code, start, end);
  // A run that never ends is the fault this bound catches.
  for (int guard = 0; found && guard < 1000; ++guard) {
    // Passing false picks the wording "Unneeded end tag found"; true would give "Unnecessary end
    // tag found", which the dialog shows. An end of -1 makes a double dash, as in "47--1".
    out.push_back(ValidationMessage(state, code, checker.m_strMissingEndTag, false) + "@" + std::to_string(start) +
                  "-" + std::to_string(end));
    found = checker.NextError(state, code, start, end);
  }
  EXPECT_FALSE(found) << "the checker did not come to an end";
  return out;
}

// Here nth counts from 0, the end is exclusive, and what must occur at least nth + 1 times. In
// Page("<ul><li>a</li></ul>") the body starts at 41, so </li> gives "50-55".
std::string At(const std::string& text, const std::string& what, int nth = 0) {
  size_t p = text.find(what);
  while (nth-- > 0) p = text.find(what, p + 1);
  return std::to_string(p) + "-" + std::to_string(p + what.size());
}

class Checker : public ::testing::Test {
 protected:
  void SetUp() override { FillTagMaps(); }
};

struct CheckerCase {
  const char* name;
  std::string text;
  std::vector<std::string> reports;
};

TEST_F(Checker, ReportsEachProblemWhereItIs) {
  const std::string li = Page("<ul><li>a</li></ul>");
  const std::string frame = Page("<frame src=a.htm>");
  // The pair is properly matched, yet both halves are reported: an unknown name counts for start
  // and end tags alike.
  const std::string tbody = Page("<table><tbody><tr><td>a</td></tr></tbody></table>");
  const std::string body = Page("<body>a");
  // The missing </td> is placed at the </tr> that closes its row, not at the end of the text.
  const std::string cell = Page("<table><tr><td>a</tr></table>");
  // Reports are grouped by tag name: <x> at 41 and 49 come before <y> at 45.
  const std::string xyx = Page("<x>1<y>2<x>3");
  const std::string img = Page("<img src=a.gif></img>");
  // The text ends with <html>, at 47: the search for an HTML tag misses it, yet its missing end
  // tag is still reported at 47.
  const std::string late = "<header><body><title>t</title></body></x><html>";
  const std::string endB = "</b>" + Page("a");
  const CheckerCase cases[] = {
      {"a clean page", Page("<p>a</p><b>b</b><table><tr><td>c</td></tr></table>"), {}},
      {"end tag of li", li, {"Unneeded end tag found@" + At(li, "</li>")}},
      {"lone frame", frame, {"Neccessary </frame> end tag not found@" + std::to_string(frame.size()) + "--1"}},
      {"tbody is unknown", tbody,
       {"Unknown tag found@" + At(tbody, "<tbody>"), "Unknown tag found@" + At(tbody, "</tbody>")}},
      {"second body", body, {"Only one of this tag allowed@" + At(body, "<body>", 1)}},
      {"cell left open in a row", cell,
       {"Neccessary </td> end tag not found@" + std::to_string(cell.find("</tr>")) + "--1"}},
      {"every x before the first y", xyx,
       {"Unknown tag found@" + At(xyx, "<x>"), "Unknown tag found@" + At(xyx, "<x>", 1),
        "Unknown tag found@" + At(xyx, "<y>")}},
      {"end tag of img", img, {"Unneeded end tag found@" + At(img, "</img>")}},
      {"a page starting with an unmatched end tag", endB, {"Unmatched end tag found@0-4"}},
      {"row end without a table", Page("a</tr>"), {"Unmatched end tag found@" + At(Page("a</tr>"), "</tr>")}},
      {"nothing but text", "plain words",
       {"No HTML tag found@0--1", "No HEAD tag found@0--1", "No BODY tag found@0--1", "No TITLE tag found@0--1"}},
      {"header counts as head, html in the last characters does not", late,
       {"No HTML tag found@0--1", "Unknown tag found@0-8", "Unknown tag found@" + At(late, "</x>"),
        "Neccessary </html> end tag not found@" + std::to_string(late.size()) + "--1"}},
      {"an unclosed '<' ends the scan", Page("<b>a") + "<i", {"Neccessary </b> end tag not found@" +
                                                                 std::to_string(Page("<b>a").size() + 2) + "--1"}},
      {"an empty tag is unknown", Page("<>"), {"Unknown tag found@" + At(Page("<>"), "<>")}},
  };
  for (const CheckerCase& c : cases) EXPECT_EQ(AllReports(c.text), c.reports) << c.name;
}

TEST_F(Checker, ValidateStartsOverAndNextSurvivesAShorterText) {
  std::string text = Page("<q1>a<q2>");
  CHtmlValidator checker;
  checker.m_Text = text;
  int state = 0, code = 0, start = 0, end = -1;
  ASSERT_TRUE(checker.Validate(state, code, start, end));
  // Kept because the second Validate overwrites start. That call must give <q1> at 41 again and
  // not go on to <q2> at 46.
  const int first = start;
  ASSERT_TRUE(checker.Validate(state, code, start, end));
  EXPECT_EQ(start, first);
  // The page lost its end while the dialog stayed open: Next stays inside it.
  text = "<html>";
  // The walk still holds values from the longer text: start is 41 while the new text has 6
  // characters.
  checker.m_Text = text;
  while (checker.NextError(state, code, start, end)) {
    // A start equal to the size is allowed, as missing end tags are reported there; the end of -1
    // in a caret-only report passes too.
    EXPECT_LE(start, static_cast<int>(text.size()));
    EXPECT_LE(end, static_cast<int>(text.size()));
  }
}

TEST_F(Checker, MessagesNameTheirProblem) {
  EXPECT_EQ(ValidationMessage(3, kValidateEndNotAllowed, "", true), "Unnecessary end tag found");
  EXPECT_EQ(ValidationMessage(3, kValidateEndNotAllowed, "", false), "Unneeded end tag found");
  // The tag name is handed over bare, and the message puts the </ and > around it.
  EXPECT_EQ(ValidationMessage(5, kValidateMissingEndTag, "td", false), "Neccessary </td> end tag not found");
}

}  // namespace
