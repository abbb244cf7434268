/*
 * Checks the conversion of plain text to an HTML page and the filling of placeholders in a
 * template. Both converters run twice, first with a null output to learn the length, then into a
 * buffer of that length plus one byte, and both runs must return the same number. For templates
 * the first run gathers the answers and the second reuses them, while a scripted prompter replies
 * in place of a user and logs each question.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/engine/text_import.h"

namespace {

// Runs a converter twice, as the loader does, and checks the runs agree.
std::string TextRuns(const std::string& in) {
  const int n = TextToHtml(in.data(), nullptr, static_cast<int>(in.size()));
  // The returned length leaves out the terminator, hence the extra byte. Filling with '?' means
  // the '\0' check below passes only if the converter wrote it.
  std::string out(static_cast<size_t>(n) + 1, '?');
  EXPECT_EQ(TextToHtml(in.data(), out.data(), static_cast<int>(in.size())), n);
  EXPECT_EQ(out[n], '\0');
  out.resize(static_cast<size_t>(n));
  return out;
}

TEST(TextToHtml, Table) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "<html><body></body></html>"},
      {"a\r\nb\r\nc", "<html><body>a<br>b<br>c</body></html>"},
      {"\t\r\x7f\x81\x9d", "<html><body></body></html>"},  // controls, and codes Windows-1252 leaves out
      {"\x80 \xa9 \x93q\x94", "<html><body>&#8364; &copy; &#8220;q&#8221;</body></html>"},
      {"caf\xc3\xa9 \xc3\x97 \xe2\x80\x93 \xe4\xb8\xad", "<html><body>caf&eacute; x &#8211; &#20013;</body></html>"},
      {"\xef\xbb\xbfhi", "<html><body>hi</body></html>"},
      {"caf\xe9 2\xd7" "3", "<html><body>caf&eacute; 2x3</body></html>"},
      {"1\xf7" "2 \xc6\xff", "<html><body>1-2 &AElig;&yuml;</body></html>"},
      {"a<b> & c", "<html><body>a&lt;b&gt; &amp; c</body></html>"},  // plain text never becomes markup
      {std::string("x\0y", 3), "<html><body>xy</body></html>"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(TextRuns(in), want) << in;
  // The bare wrapper: 6 + 6 bytes of opening tags and 7 + 7 of closing ones.
  EXPECT_EQ(TextRuns("").size(), 26u);
}

// Answers placeholders from a script and records what was asked.
class ScriptedPrompter : public TemplatePrompter {
 public:
  struct Answer {
    bool ok;
    std::string text;
  };
  explicit ScriptedPrompter(std::vector<Answer> answers) : answers_(std::move(answers)) {}
  bool AskText(const std::string& prompt, std::string& answer) override { return Next("text:" + prompt, answer); }
  bool AskFile(const std::string& filter, std::string& path) override { return Next("file:" + filter, path); }
  std::vector<std::string> asked;

 private:
  // Logs the question before looking for an answer, so even an unscripted one shows up in `asked`.
  // Running out of answers fails the test without stopping it.
  bool Next(std::string question, std::string& answer) {
    asked.push_back(std::move(question));
    if (next_ >= answers_.size()) {
      ADD_FAILURE() << "unscripted question " << asked.back();
      return false;
    }
    const Answer& a = answers_[next_++];
    // On a refusal `answer` keeps what the caller had in it.
    if (a.ok) answer = a.text;
    return a.ok;
  }
  std::vector<Answer> answers_;
  size_t next_ = 0;
};

std::string Fill(const std::string& in, ScriptedPrompter& prompter) {
  // Shared by both runs: the measuring run fills it, the writing run reads it back.
  std::vector<std::string> answers;
  const int n = FillTemplateFile(in.data(), nullptr, static_cast<int>(in.size()), answers, &prompter);
  std::string out(static_cast<size_t>(n) + 1, '?');
  const size_t asked = prompter.asked.size();
  EXPECT_EQ(FillTemplateFile(in.data(), out.data(), static_cast<int>(in.size()), answers, &prompter), n);
  EXPECT_EQ(prompter.asked.size(), asked) << "the writing run asks nothing";
  EXPECT_EQ(out[n], '\0');
  out.resize(static_cast<size_t>(n));
  return out;
}

TEST(FillTemplateFile, Table) {
  struct Case {
    std::string in;
    std::vector<ScriptedPrompter::Answer> answers;
    std::string want;
    std::vector<std::string> asked;
  };
  // In "<$a<b>" the placeholder runs to the first '>', so the inner '<' belongs to the prompt. A
  // '<' that is never closed drops the rest, as "open<$never" gives "open".
  const std::vector<Case> cases = {
      {"x<$Name>y", {{true, "Joe"}}, "xJoey", {"text:Name"}},
      {"<b><<i>", {}, "<b><<i>", {}},
      {"end<", {}, "end", {}},
      {"open<$never", {}, "open", {}},
      {"<$A>,<$B>", {{false, ""}, {true, "two"}}, ",two", {"text:A", "text:B"}},
      {"<img src=\"<:Images (*.gif)|*.gif||>\">", {{true, "/pics/a.gif"}}, "<img src=\"/pics/a.gif\">",
       {"file:Images (*.gif)|*.gif||"}},
      {"<$Who>", {{true, "Zo\xc3\xab"}}, "Zo&euml;", {"text:Who"}},  // answers enter as page text
      {"<$a<b>", {{true, "X"}}, "X", {"text:a<b"}},
  };
  for (const auto& c : cases) {
    ScriptedPrompter prompter(c.answers);
    EXPECT_EQ(Fill(c.in, prompter), c.want) << c.in;
    EXPECT_EQ(prompter.asked, c.asked) << c.in;
  }
}

TEST(FillTemplateFile, NoPrompterAnswersEmpty) {
  std::vector<std::string> answers;
  const std::string in = "a<$q>b";
  // Only "a" and "b" are left, so 2, yet the empty answer is still stored for a writing run to
  // find.
  EXPECT_EQ(FillTemplateFile(in.data(), nullptr, static_cast<int>(in.size()), answers, nullptr), 2);
  EXPECT_EQ(answers, std::vector<std::string>{""});
}

}  // namespace
