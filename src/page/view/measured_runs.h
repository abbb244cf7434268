#pragma once
// The widths of the text runs the walks of the view's page measured. An
// outermost table's measuring run and its solved run walk the same runs with
// the same fonts, and a layout at another width, or of contents marked
// dirty, walks the same bytes as the last: a later walk takes a run's width
// from here, and leaves the per-byte widths the earlier walk wrote, instead
// of measuring the run's bytes again.
//
// A width serves only the same token over the same bytes with the same
// glyph widths and line height, while the text is the one it was measured
// in, and only while no other run has written those bytes since. Every run
// read as a whole printable stretch ends where that stretch ends, so each
// measure is numbered and the number of the last one of a stretch is kept at
// the stretch's last byte; a run measured any other way (it need not end
// where a stretch ends) takes the numbers off the stretches it touches; a
// walk that took another walk's results over, and a walk over another text,
// let every width go.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "page/engine/tag_scanner.h"
#include "platform/os/memory_advice.h"

// Room for a list of one entry per byte of a text `length` bytes long: a
// quarter more, so that the keys typed into the text do not have each such
// list copy itself whole (a few megabytes for a long page) as it grows.
inline size_t PerByteRoom(int length) {
  const auto bytes = static_cast<size_t>(length);
  return bytes + bytes / 4;
}

class MeasuredRuns {
 public:
  // A whole layout of `text`, `length` bytes, starts: the measures serve
  // when the text is the one they were taken in. False when it is not (or
  // no longer known).
  bool BeginLayout(const char* text, int length) {
    const auto size = static_cast<size_t>(length);
    if (text_.size() == size && std::memcmp(text_.data(), text, size) == 0) return true;
    ForgetText(length);
    text_.assign(text, size);
    return false;
  }
  // Nothing measured before serves (the per-byte lists moved under the walk).
  void Forget() {
    if (last_ > kRenumberAt) {  // before the numbers wrap, every measure goes
      std::fill(lastOfByte_.begin(), lastOfByte_.end(), 0u);
      runs_.assign(runs_.size(), {});
      last_ = 0;
    }
    firstValid_ = ++last_;
  }
  // ... nor the text they were taken in: a walk over a text `length` bytes
  // long not known goes on (from a kept point behind an edit).
  void ForgetText(int length) {
    Forget();
    text_.clear();
    if (lastOfByte_.size() < static_cast<size_t>(length)) {
      if (lastOfByte_.capacity() < static_cast<size_t>(length))
        plat::ReserveWithLargePages(lastOfByte_, PerByteRoom(length));
      lastOfByte_.resize(static_cast<size_t>(length));  // zeros: no measure
    }
  }

  // The width of text token `token`, a whole stretch from `start` to `end`
  // measured with `glyphs` and `height`, when the per-byte
  // widths and heights of its bytes are still the ones that measure wrote.
  bool Find(int token, int start, int end, const int* glyphs, int height, int& width) {
    const auto t = static_cast<size_t>(token);
    if (t >= runs_.size()) return false;
    const Run& r = runs_[t];
    // The measure numbered at the run's last byte is this one: same end, and
    // no later measure of the stretch.
    if (r.number < firstValid_ || lastOfByte_[static_cast<size_t>(end - 1)] != r.number) return false;
    if (r.start != start || r.glyphs != glyphs || r.height != height) return false;
    width = r.width;
    ++reused_;
    return true;
  }

  // Text token `token`, a whole stretch from `start` to `end`, was measured
  // `width` wide with `glyphs` and `height`.
  void Note(int token, int start, int end, const int* glyphs, int height, int width) {
    const auto t = static_cast<size_t>(token);
    if (t >= runs_.size()) GrowRuns(t);
    runs_[t] = {glyphs, start, height, width, ++last_};
    lastOfByte_[static_cast<size_t>(end - 1)] = last_;
  }
  // The bytes from `start` to `end` of `text` (`length` bytes) were measured
  // as a run that need not be a whole stretch: no measure of a stretch they
  // touch serves any more.
  void Unnumber(const char* text, int start, int end, int length) {
    for (int i = start; i < end; ++i) lastOfByte_[static_cast<size_t>(i)] = 0;
    // A stretch going on behind them ends further on.
    if (end > start && end < length && IsStretchByte(text[end - 1]) && IsStretchByte(text[end]))
      lastOfByte_[static_cast<size_t>(TextRunEnd(text, end, length) - 1)] = 0;
  }

  // Room for the runs of `tokens` tokens, before a view's first walk.
  void Reserve(size_t tokens) {
    plat::ReserveWithLargePages(runs_, tokens + tokens / 2 + 1024);
  }

  // Widths taken from here since the view last took a new page.
  int Reused() const { return reused_; }

 private:
  struct Run {
    const int* glyphs = nullptr;
    int start = 0, height = 0, width = 0;
    uint32_t number = 0;  // of the measure, counted over the view's life (0: none)
  };
  // Room for the run of token `t`; past the room reserved, by half again.
  void GrowRuns(size_t t) { runs_.resize(plat::SizeWithinReservedRoom(t + 1, runs_.capacity(), t + t / 2 + 1024)); }
  static bool IsStretchByte(char c) { return IsPrintableByte(static_cast<unsigned char>(c)) && c != '<'; }
  static constexpr uint32_t kRenumberAt = 0xF0000000u;
  std::vector<Run> runs_;  // by token
  // By byte, at the last byte of each stretch measured: its last measure's number.
  plat::ZeroedList<uint32_t> lastOfByte_;
  uint32_t last_ = 0;        // the number of the last measure
  uint32_t firstValid_ = 1;  // measures numbered before it serve no more
  std::string text_;         // the text the measures were taken in
  int reused_ = 0;
};
