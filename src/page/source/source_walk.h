#pragma once
// The source view's one walk over the page text. The same walk lays the text
// out (caret and selection pixel positions, total height), answers a hit test
// (the text offset under a point), paints and prints: each use only differs
// in the sink that receives the tokens. A walk starts at offset 0 or at the
// first token of a line the view's line index recorded (source_lines.h).
//
// The text is drawn in fixed cells. LF breaks lines; a drawable byte (32 to
// 126) takes one cell; every other byte (CR, tab, controls, 127, 128 and
// above) has no cell and is neither drawn nor measured.

#include <string_view>

// Character classes of the source view's moves and double click.
inline bool IsSourceWordChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
inline bool IsSourcePunct(unsigned char c) { return c >= 33 && c <= 126 && !IsSourceWordChar(c); }
inline bool IsSourceSpacing(unsigned char c) { return c == ' ' || c == '\n' || c == '\r'; }
inline bool IsSourceDrawable(unsigned char c) { return c >= 32 && c <= 126; }

// Length of the drawing token at `offset` (at least 1): from a '<' up to but
// not including the first space, '=', CR or LF, or up to and including the
// first '>'; elsewhere a run of letters and digits, or one other character.
int SourceTokenLength(std::string_view text, int offset);

// The hit test's x that asks for the offset just past a token (line end).
constexpr int kSourceLineEndX = 9999;

// What one walk needs and what it leaves.
struct SourceWalk {
  // In.
  std::string_view text;
  int lineHeight = 0, cellWidth = 0;
  int width = 0;      // the width lines wrap at
  int caret = 0;      // start of the selection
  int selEnd = -1;    // one past the selection; -1 none
  // Where the walk starts: offset 0, or the first token of a line (x 0) at y.
  int startOffset = 0, startY = 0;
  bool hitTest = false;
  int hitX = 0, hitY = 0;
  // Out (positions in document pixels).
  int caretX = 0, caretY = 0;
  int selX = 0, selY = 0;
  bool caretPlaced = false;  // the caret is drawn (no selection) and was placed
  int hit = 0;               // the hit test's result
  int height = 0;            // total height of the text
};

// What a walk tells its sink. The layout and the hit test use the empty sink.
struct SourceSink {
  // The walk stops before a line whose top lies below this.
  int StopBelow() const { return 0x7FFFFFFF; }
  // The walk stops before the next token once this is true.
  bool Stopped() const { return false; }
  // The rest of a line from x, at a wrap (before moving down) and at a LF.
  void LineRest(int, int) {}
  // A token of n bytes at p drawn at (x, y); cells selFrom..selTo (pixels,
  // selFrom == selTo: none) are selected.
  void Token(int, int, int, int, int, int) {}
  // The caret bar, when there is no selection.
  void Caret(int, int) {}
  // The last line ends at x (x > 0).
  void TextEnd(int, int) {}
};

// How the source view colours the text: tags red, comments blue, the rest
// black. The colour of a token depends on the tokens before it.
struct SourceColouring {
  enum Kind : unsigned char { kText, kTag, kComment };
  Kind kind = kText;
  bool inComment = false;
  // The kind to draw the token of n bytes at p in; moves on past it.
  Kind Step(std::string_view text, int p, int n) {
    const char* s = text.data() + p;
    const int len = static_cast<int>(text.size());
    if (!inComment && s[0] == '<') {
      inComment = p + 3 < len && s[1] == '!' && s[2] == '-' && s[3] == '-';
      kind = inComment ? kComment : kTag;
    }
    const Kind drawn = kind;
    const bool endsTag = s[n - 1] == '>';
    if (inComment) {
      const bool closeAlone = n == 1 && endsTag && p >= 2 && text[p - 1] == '-' && text[p - 2] == '-';
      const bool closeInToken = n >= 3 && s[n - 3] == '-' && s[n - 2] == '-' && endsTag;
      if (closeAlone || closeInToken) inComment = false, kind = kText;
    } else if (endsTag) {
      kind = kText;
    }
    return drawn;
  }
  bool operator==(const SourceColouring&) const = default;
};

// Runs the walk for `sink`; returns the height (or, hit testing, the hit).
template <class Sink>
int WalkSource(SourceWalk& w, Sink& sink);

// The plain walks.
int LayOutSource(SourceWalk& w);                       // positions and height
int HitTestSource(SourceWalk w, int x, int y);          // the offset at (x, y)

#include "page/source/source_walk.inc"
