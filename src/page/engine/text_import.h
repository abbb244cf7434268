#pragma once
// Plain text files and page templates into page text. Both converters run
// twice: without an output buffer they only count; with a buffer of at least
// the counted size they write the same bytes and a NUL behind them.

#include <string>
#include <vector>

// Size of the header of a page template file: a 120 x 120 thumbnail and four
// 80-byte description lines.
constexpr int kTemplateHeaderSize = 14720;

int TextToHtml(const char* source, char* out, int length);

// Answers the placeholders of a template while it is opened: a text question
// with its prompt, or a file to pick with a filter ("desc|pattern|...||").
// Each returns false when the user cancels.
class TemplatePrompter {
 public:
  virtual ~TemplatePrompter() = default;
  virtual bool AskText(const std::string& prompt, std::string& answer) = 0;
  virtual bool AskFile(const std::string& filter, std::string& path) = 0;
};

// Counting run (out null): asks `prompter` for every placeholder and appends
// the answers (empty for a cancelled one). Writing run: takes the answers in
// order. A null prompter answers every placeholder with an empty text.
int FillTemplateFile(const char* source, char* out, int length, std::vector<std::string>& answers,
                     TemplatePrompter* prompter);
