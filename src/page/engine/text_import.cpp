/*
 * Turns plain text into a page and fills the placeholders of a template, both through a Writer
 * whose count is also the write offset. The two runs must get the same source and length, since
 * the first sizes the buffer for the second. For a template they also share `answers`, which the
 * counting run fills and the writing run takes from.
 */
#include "page/engine/text_import.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "page/engine/entities.h"

namespace {

// Counts always; copies only when there is an output buffer.
struct Writer {
  char* out;
  int count = 0;
  void Put(std::string_view s) {
    if (out) std::memcpy(out + count, s.data(), s.size());
    count += static_cast<int>(s.size());
  }
  void Put(char c) {
    if (out) out[count] = c;
    ++count;
  }
  int Finish() {
    // The NUL is not counted, so the buffer needs one byte more than the returned size.
    if (out) out[count] = '\0';
    return count;
  }
};

}  // namespace

int TextToHtml(const char* source, char* out, int length) {
  Writer w{out};
  w.Put("<html><body>");
  // The file's characters, whichever of the two encodings it is in.
  const std::string text = FileBytesToUtf8(std::string_view(source, static_cast<size_t>(std::max(length, 0))));
  std::string entity;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      // Other control bytes, CR and tab among them, match no branch and are dropped, so CR LF
      // gives one line break.
      if (c == '\n') w.Put("<br>");
      // Plain text must stay text: the three markup characters become entities.
      else if (c == '<') w.Put("&lt;");
      else if (c == '>') w.Put("&gt;");
      else if (c == '&') w.Put("&amp;");
      else if (c >= 32 && c <= 126) w.Put(static_cast<char>(c));
      continue;
    }
    bool legacy = false;
    // For bytes of 128 and above, only this call moves `i` on.
    const char32_t cp = NextUserCodePoint(text, i, legacy);
    entity.clear();
    AppendImportedCharacter(entity, cp);
    w.Put(entity);
  }
  w.Put("</body></html>");
  return w.Finish();
}

int FillTemplateFile(const char* source, char* out, int length, std::vector<std::string>& answers,
                     TemplatePrompter* prompter) {
  enum { kNormal, kAfterLt, kInText, kInFile } state = kNormal;
  Writer w{out};
  size_t nextAnswer = 0;
  std::string placeholder;
  for (int i = 0; i < length; ++i) {
    const char c = source[i];
    switch (state) {
      case kNormal:
        if (c == '<') state = kAfterLt;
        else w.Put(c);
        break;
      case kAfterLt:
        placeholder.clear();
        if (c == '$') state = kInText;
        else if (c == ':') state = kInFile;
        else {
          w.Put('<');
          w.Put(c);
          state = kNormal;
        }
        break;
      case kInText:
      case kInFile:
        // Everything up to the '>' belongs to the prompt or filter, even another '<'.
        if (c != '>') {
          placeholder.push_back(c);
          break;
        }
        if (!out) {
          std::string answer;
          bool ok = false;
          if (prompter) ok = state == kInText ? prompter->AskText(placeholder, answer) : prompter->AskFile(placeholder, answer);
          // The answer is user text: it enters the page through the one converter.
          answers.push_back(ok ? UserTextToPageText(answer) : std::string());
          w.count += static_cast<int>(answers.back().size());
        } else {
          // Taken from index 0 on, so `answers` must hold just what the counting run appended.
          if (nextAnswer < answers.size()) w.Put(answers[nextAnswer]);
          ++nextAnswer;
        }
        state = kNormal;
        break;
    }
  }
  return w.Finish();
}
