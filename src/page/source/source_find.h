#pragma once
// Finding in the source view: the raw page text searched as a plain
// substring, tags included, letters 'A' to 'Z' folded unless case matters.
// Pure functions over the text, so the view's commands stay thin.

#include <string_view>
#include <vector>

// The first hit of `pattern` at `start` or after; when the pattern would run
// past the end the search goes on once from 0 and stops, not found (-1), on
// coming back to `start`. A negative start counts as 0; an empty pattern hits
// at `start` at once.
int FindSourceText(std::string_view text, std::string_view pattern, int start, bool matchCase);

// The hits one Replace All takes, in the order it replaces them: from `start`
// to the end, then from 0 up to `start`, none overlapping another. Only what
// the text holds now: what the replacements put in is never searched.
std::vector<int> ReplaceAllHits(std::string_view text, std::string_view pattern, int start);
