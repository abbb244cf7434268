#pragma once
// Searches over page bytes that screen sixteen positions at a time, so that
// finding an absent word in a page of many megabytes runs at the speed of
// the memory rather than byte by byte. Letters fold as ASCII A-Z to a-z only.

#include <string_view>

// The first position p in [from, last] where `pattern` stands in `text`
// (case-blind unless `matchCase`), or -1. `last` is clamped so the pattern
// fits in the text.
int FindPatternIn(std::string_view text, std::string_view pattern, int from, int last, bool matchCase);

// The first position in [from, limit) whose byte is `a`, `b` or `c`; when
// there is none, `limit` (or `from` if that is past it).
int FindAnyOfThreeBytes(std::string_view text, int from, int limit, unsigned char a, unsigned char b,
                        unsigned char c);

// The last position in [from, limit) whose byte is `a` or `b`, or -1.
int FindLastOfTwoBytes(std::string_view text, int from, int limit, unsigned char a, unsigned char b);

// The first position p in [from, limit) whose byte is `a` or `b` and, unless
// `next` is empty, whose following byte is one of `next` (at most four bytes;
// a position at the text's last byte then fails); `limit` when none (or
// `from` if that is past it).
int FindBytePairIn(std::string_view text, int from, int limit, unsigned char a, unsigned char b,
                   std::string_view next);
