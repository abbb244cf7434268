/*
 * Converts line ends between LF and CR LF and reads an integer typed into a field; each function
 * works on its arguments alone and keeps no state.
 */
#include "platform/ui/ui_text.h"

#include <climits>

namespace plat {

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A '\n' that already follows '\r' gets no second one, so converting text twice gives the same
    // as once.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

std::string FromCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a '\r' directly before '\n' is dropped; a lone one, or one ending the text, stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

bool ParseDialogInt(std::string_view text, bool isSigned, int& value) {
  auto space = [](char c) { return c == ' ' || c == '\t'; };
  size_t i = 0, end = text.size();
  while (i < end && space(text[i])) ++i;
  while (end > i && space(text[end - 1])) --end;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    if (negative && !isSigned) return false;
    ++i;
  }
  if (i == end) return false;
  long long v = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Checked at each digit, so v cannot overflow however long the text is. 4294967296 still
    // passes here and is refused by the range checks below.
    if (v > static_cast<long long>(UINT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (isSigned) {
    if (v < INT_MIN || v > INT_MAX) return false;
    value = static_cast<int>(v);
  } else {
    if (v > UINT_MAX) return false;
    // The unsigned value travels in an int: 4294967295 is stored as -1, and the caller casts it
    // back.
    value = static_cast<int>(static_cast<unsigned>(v));
  }
  return true;
}

}  // namespace plat
