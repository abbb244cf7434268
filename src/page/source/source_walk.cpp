/*
 * Splits page text into drawing tokens and runs the shared walk with an empty sink, for layout or
 * for a hit test.
 */
#include "page/source/source_walk.h"

int SourceTokenLength(std::string_view text, int offset) {
  const int len = static_cast<int>(text.size());
  if (offset < 0 || offset >= len) return 1;
  const char* t = text.data();
  int e = offset + 1;
  if (t[offset] == '<') {
    // A byte without a cell ends the tag token too, so no token holds one.
    while (e < len) {
      const unsigned char ch = static_cast<unsigned char>(t[e]);
      // "<a href=" gives "<a", " ", "href" and "=", lengths 2, 1, 4 and 1.
      if (ch == ' ' || ch == '=' || !IsSourceDrawable(ch)) break;
      ++e;
      if (ch == '>') break;
    }
    return e - offset;
  }
  if (!IsSourceWordChar(static_cast<unsigned char>(t[offset]))) return 1;
  while (e < len && IsSourceWordChar(static_cast<unsigned char>(t[e]))) ++e;
  return e - offset;
}

int LayOutSource(SourceWalk& w) {
  SourceSink none;
  // A flag left set would make the walk return an offset instead of the height.
  w.hitTest = false;
  return WalkSource(w, none);
}

// Takes the walk by value, so the caller's positions stay as they were.
int HitTestSource(SourceWalk w, int x, int y) {
  SourceSink none;
  w.hitTest = true;
  w.hitX = x, w.hitY = y;
  return WalkSource(w, none);
}
