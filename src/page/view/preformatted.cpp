#include "page/view/preformatted.h"

#include <cctype>
#include <string>

namespace {

// The tag that ends just before `gt + 1` is the start tag of a preformatted block.
bool AfterPreformattedStartTag(const char* text, int gt) {
  constexpr int kLongestTag = 1024;  // the attribute room of a scanned tag
  int lt = gt;
  while (lt > 0 && gt - lt < kLongestTag && text[lt] != '<') --lt;
  if (text[lt] != '<') return false;
  std::string name;
  for (int i = lt + 1; i < gt && std::isalpha(static_cast<unsigned char>(text[i])); ++i)
    name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  return name == "pre" || name == "listing" || name == "xmp" || name == "plaintext" || name == "textarea";
}

}  // namespace

bool PreformattedLineEnd(const char* text, int length, int at) {
  if (at < 0 || at >= length) return false;
  const char c = text[at];
  if (c != '\n' && !(c == '\r' && (at + 1 >= length || text[at + 1] != '\n'))) return false;
  int before = at - 1;
  if (c == '\n' && before >= 0 && text[before] == '\r') --before;
  return !(before >= 0 && text[before] == '>' && AfterPreformattedStartTag(text, before));
}
