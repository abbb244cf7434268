#include "page/commands/alignment.h"

#include <optional>

#include "page/commands/paragraph_engine.h"
#include "page/commands/tag_rewrite.h"
#include "page/dialogs/paragraph_dialogs.h"
#include "page/editing/tokens.h"
#include "page/engine/page_record.h"

namespace {

// What the backward scan found around the caret.
enum class Container { kNone, kDiv, kHeading, kCenter, kParagraph };

struct Recorded {
  Container kind = Container::kNone;
  int align = kAlignNone;  // of a div or paragraph (a div without one counts as left)
};

bool IsHeading(const std::string& n) { return n.size() == 2 && n[0] == 'h' && n[1] >= '1' && n[1] <= '6'; }
bool IsHeadingEnd(const std::string& n) { return n.size() == 3 && n[0] == '/' && IsHeading(n.substr(1)); }
bool OneOf(const std::string& n, std::initializer_list<const char*> names) {
  for (const char* x : names)
    if (n == x) return true;
  return false;
}

int AlignValue(const std::string& attrs, int other) {
  const std::string a = AttributeValue(attrs, "align");
  if (EqualsNoCase(a, "center")) return kAlignCenter;
  if (EqualsNoCase(a, "right")) return kAlignRight;
  if (EqualsNoCase(a, "left")) return kAlignLeft;
  return other;
}

const char* AlignWord(int alignment) {
  return alignment == kAlignCenter ? "center" : alignment == kAlignRight ? "right" : "left";
}

// One token as the scans see it: its tag (names as written: a tag in upper
// case is known only as a block tag), whether it is text, white space or the
// body's start or end.
struct TokenView {
  ScannedTag tag;
  bool isTag = false, blank = false, block = false, bodyStart = false, bodyEnd = false;
  const std::string& name() const { return tag.written; }
};

TokenView ViewToken(const PageRecord& page, std::string_view text, int k) {
  TokenView t;
  const int s = page.m_TokenStart[k];
  t.bodyStart = page.m_nBodyStart != -1 && s == page.m_nBodyStart;
  t.bodyEnd = page.m_nBodyEnd != -1 && s >= page.m_nBodyEnd;
  t.isTag = ScanTagAtPos(text, s, t.tag);
  t.blank = !t.isTag && IsBlankToken(page, text, k);
  t.block = t.isTag && IsBlockTagAt(text, s);
  return t;
}

// The mark rule shared by the scans: a block tag sets the mark; after it,
// text or a tag of no block ends the block. White space decides nothing.
// True when the token ends the scan.
bool MarkRule(const TokenView& t, bool& mark) {
  if (t.blank) return false;
  if (t.block) {
    mark = true;
    return false;
  }
  return mark;
}

// ---- Phase 1: what encloses the caret, scanning back from it. None when
// no boundary comes before it.
std::optional<Recorded> FindEnclosingBlock(const PageRecord& page, std::string_view text, int k0) {
  bool mark = false;
  for (int k = k0 - 1; k >= 0; --k) {
    const TokenView t = ViewToken(page, text, k);
    const std::string& n = t.name();
    if (t.bodyStart || OneOf(n, {"/div", "/center", "/p", "/table", "/ol", "/ul", "td", "th"}) || IsHeadingEnd(n))
      return Recorded{};
    if (n == "div") return Recorded{Container::kDiv, AlignValue(t.tag.attrs, kAlignLeft)};
    if (IsHeading(n)) return Recorded{Container::kHeading, kAlignNone};
    if (n == "center") return Recorded{Container::kCenter, kAlignCenter};
    if (n == "p") return Recorded{Container::kParagraph, AlignValue(t.tag.attrs, kAlignNone)};
    if (MarkRule(t, mark)) return Recorded{};
  }
  return std::nullopt;
}

// ---- Phase 2: what ends the block, scanning on from the caret.
struct BlockEnd {
  bool headingEnd = false;      // the heading's end tag
  bool paragraphAfter = false;  // a paragraph tag (start or end)
};

std::optional<BlockEnd> FindBlockEnd(const PageRecord& page, std::string_view text, int k0) {
  bool mark = false;
  const int count = TokenCountOf(page);
  for (int k = k0; k < count; ++k) {
    const TokenView t = ViewToken(page, text, k);
    const std::string& n = t.name();
    if (t.bodyEnd || OneOf(n, {"div", "/div", "center", "/center", "table", "ol", "ul", "/td", "/th"}) ||
        IsHeading(n))
      return BlockEnd{};
    if (IsHeadingEnd(n)) return BlockEnd{true, false};
    if (n == "/p" || n == "p") return BlockEnd{false, true};
    if (MarkRule(t, mark)) return BlockEnd{};
  }
  return std::nullopt;
}

// A token of the text as the end side meets it while the text changes
// under it: read from the bytes, not from the token arrays.
struct RawToken {
  ScannedTag tag;
  bool isTag = false, blank = false, block = false, bodyEnd = false;
  int end = 0;  // just past the token
  const std::string& name() const { return tag.written; }
};

RawToken ReadRawToken(const PageRecord& page, std::string_view text, int pos) {
  RawToken t;
  t.bodyEnd = page.m_nBodyEnd != -1 && pos >= page.m_nBodyEnd;
  t.isTag = ScanTagAtPos(text, pos, t.tag);
  const int size = static_cast<int>(text.size());
  t.end = pos + 1;
  if (t.isTag) {
    const size_t gt = text.find('>', static_cast<size_t>(pos));
    t.end = gt == std::string_view::npos ? size : static_cast<int>(gt) + 1;
  } else {
    while (t.end < size && text[t.end] != '<' && static_cast<unsigned char>(text[t.end]) > ' ' &&
           static_cast<unsigned char>(text[pos]) > ' ')
      ++t.end;
  }
  t.blank = !t.isTag && static_cast<unsigned char>(text[pos]) <= ' ';
  t.block = t.isTag && IsBlockTagAt(text, pos);
  return t;
}

// ---- Phases 3 and 4 splice the tags in: first at the block's start, then
// at its end, where the old alignment of what follows is opened again.
class AlignmentSplice {
 public:
  AlignmentSplice(const CommandContext& ctx, TextSplicer& sp, int alignment, Recorded rec, BlockEnd end)
      : ctx_(ctx),
        page_(ctx.page()),
        sp_(sp),
        alignment_(alignment),
        rec_(rec),
        end_(end),
        open_(BuildAlignmentOpenTag(alignment, GetPageCommandServices().useCenterTag != 0)),
        close_(BuildAlignmentCloseTag(alignment, GetPageCommandServices().useCenterTag != 0)) {}

  // Phase 3: scanning back from the caret's token `k0`. False when the
  // start was not found or an edit failed.
  bool StartSide(int k0) {
    std::string_view text = ctx_.text();
    bool mark = false;
    for (int k = k0 - 1; k >= 0; --k)
      if (StartSideAt(ViewToken(page_, text, k), k, mark)) return sp_.ok();
    return false;
  }

  // Phase 4: scanning on from `pos` (the caret's token) over the text as
  // the start side left it; the caret ends before the inserted end tag.
  bool EndSide(int pos) {
    std::string_view now = ctx_.text();
    bool mark = false, decided = false;
    while (!decided && pos < static_cast<int>(now.size())) {
      const RawToken t = ReadRawToken(page_, now, pos);
      decided = EndSideAt(t, pos, mark);
      if (!decided) {
        if (t.block) mark = true;
        pos = t.end;
      }
    }
    if (!decided || !sp_.ok()) return false;
    page_.m_nSelEnd = -1;
    page_.m_nCaret = lastInsert_ ? *lastInsert_ - static_cast<int>(close_.size()) : pos;
    return true;
  }

 private:
  bool None() const { return alignment_ == kAlignNone; }

  // Every tag stands on a line of its own.
  int Place(int pos, const std::string& tag) {
    sp_.LineBreakBefore(pos);
    sp_.LineBreakAfter(pos);
    sp_.Insert(pos, tag);
    return pos;
  }

  int CloseAt(int pos) {
    lastInsert_ = Place(pos, close_);
    return *lastInsert_;
  }

  // What enclosed the block goes on after it.
  int Reopen(int pos) {
    switch (rec_.kind) {
      case Container::kDiv: return Place(pos, std::string("<div align=") + AlignWord(rec_.align) + ">");
      case Container::kCenter: return Place(pos, "<center>");
      case Container::kParagraph:
        if (rec_.align != kAlignNone) return Place(pos, std::string("<p align=") + AlignWord(rec_.align) + ">");
        return pos;
      default: return pos;
    }
  }

  // One token of the start side; true when it decides where the block starts.
  bool StartSideAt(const TokenView& t, int k, bool& mark) {
    const std::string& n = t.name();
    const int at = page_.m_TokenStart[k];
    const int next = page_.m_TokenEnd[k];
    const bool boundary =
        t.bodyStart || OneOf(n, {"/div", "/center", "/p", "/table", "td", "th", "/ol", "/ul"}) || IsHeadingEnd(n);
    if (boundary || (!t.isTag && !t.blank && mark) || (t.isTag && !t.block && mark)) {
      if (!None()) Place(next, open_);
    } else if (n == "div" || n == "center") {
      sp_.RemoveTag(at);
      Place(at, None() ? "<p>" : open_);
    } else if (n == "p") {
      sp_.RemoveTag(at);
      if (!None())
        Place(at, end_.paragraphAfter ? std::string("<p align=") + AlignWord(alignment_) + ">" : open_);
      else if (end_.paragraphAfter)
        Place(at, "<p>");
    } else if (IsHeading(n)) {
      if (end_.headingEnd) {
        RealignHeading(t, at);
      } else if (!None()) {
        Place(next, open_);
      }
    } else {
      MarkRule(t, mark);
      return false;
    }
    return true;
  }

  // A heading closed by its end tag is aligned by its own start tag.
  void RealignHeading(const TokenView& t, int at) {
    std::string tag = "<" + t.name();
    if (alignment_ == kAlignCenter) tag += " align=center";
    if (alignment_ == kAlignRight) tag += " align=right";
    AppendKeptAttributes(tag, t.tag.attrs, {"align"});
    sp_.RemoveTag(at);
    int pos = at;
    sp_.Insert(pos, tag + ">");
  }

  // One token of the end side; true when it decides where the block ends.
  bool EndSideAt(const RawToken& t, int pos, bool mark) {
    const std::string& n = t.name();
    if (t.bodyEnd || n == "/body") {
      if (!None()) CloseAt(pos);
    } else if ((!t.isTag && !t.blank && mark) || (t.isTag && !t.block && mark) || IsHeading(n) || n == "center") {
      if (!None()) Reopen(CloseAt(pos));
    } else if (n == "div") {
      Reopen(None() ? pos : CloseAt(pos));
    } else if (n == "/div") {
      EndAtDivEnd(pos);
    } else if (n == "/center") {
      if (!None()) {
        if (rec_.kind == Container::kCenter || rec_.kind == Container::kDiv) sp_.RemoveTag(pos);
        CloseAt(pos);
      }
    } else if (n == "/p") {
      if (!None() && rec_.kind != Container::kParagraph) {
        sp_.RemoveTag(pos);
        CloseAt(pos);
      }
    } else if (n == "p") {
      if (!None() && rec_.kind != Container::kParagraph) {
        sp_.RemoveTag(pos);
        Reopen(CloseAt(pos));
      }
    } else if (OneOf(n, {"table", "/td", "/th", "ol", "ul"})) {
      if (!None()) CloseAt(pos);
    } else if (IsHeadingEnd(n)) {
      if (!None() && rec_.kind != Container::kHeading) CloseAt(pos);
    } else {
      return false;
    }
    return true;
  }

  // The block ends at a div's end tag: a recorded div is replaced or kept.
  void EndAtDivEnd(int pos) {
    const bool divRecorded = rec_.kind == Container::kDiv;
    if (None()) {
      if (divRecorded) {
        sp_.RemoveTag(pos);
        lastInsert_ = Place(pos, "<p>");
      }
    } else if (alignment_ == kAlignCenter && (divRecorded || rec_.kind == Container::kCenter)) {
      sp_.RemoveTag(pos);
      CloseAt(pos);
    } else if (alignment_ == kAlignCenter || !divRecorded) {
      CloseAt(pos);
    }
  }

  const CommandContext& ctx_;
  PageRecord& page_;
  TextSplicer& sp_;
  const int alignment_;
  const Recorded rec_;
  const BlockEnd end_;
  const std::string open_, close_;
  std::optional<int> lastInsert_;  // where the last tag of the end side went
};

}  // namespace

bool SetBlockAlignment(const CommandContext& ctx, int alignment) {
  PageRecord& page = ctx.page();
  std::string_view text = ctx.text();
  const int k0 = CaretTokenOf(page, text);
  if (k0 < 0) return false;
  const std::optional<Recorded> rec = FindEnclosingBlock(page, text, k0);
  if (!rec) return false;
  const std::optional<BlockEnd> end = FindBlockEnd(page, text, k0);
  if (!end) return false;

  EditTransaction tx(ctx);
  TextSplicer sp(ctx.edit);
  // The end side starts at the caret's token, wherever the start side's edits put it.
  int endScan = page.m_TokenStart[k0];
  sp.Keep(&endScan);
  AlignmentSplice splice(ctx, sp, alignment, *rec, *end);
  if (!splice.StartSide(k0) || !splice.EndSide(endScan)) {
    tx.Fail();
    return false;
  }
  ctx.UpdateAllViews();
  return true;
}

bool InsertDivision(const CommandContext& ctx) {
  CAlignmentDlg dlg;
  dlg.m_nAlignment = 0;
  g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  if (g_LastDialogResult != plat::IDOK) return false;
  static const char* const kWords[] = {"left", "center", "right"};
  const std::string tag =
      std::string("<div align=") + kWords[dlg.m_nAlignment >= 0 && dlg.m_nAlignment <= 2 ? dlg.m_nAlignment : 0] + ">";
  PageRecord& page = ctx.page();
  return Transact(ctx, [&] {
    if (page.m_nSelEnd != -1 && page.m_nSelEnd > page.m_nCaret) return WrapSelection(ctx, tag, "</div>", true);
    TextSplicer sp(ctx.edit);
    int pos = page.m_nCaret;
    sp.LineBreakBefore(pos);
    sp.LineBreakAfter(pos);
    sp.Insert(pos, tag);
    page.m_nCaret = pos;
    sp.Insert(pos, "</div>", false);
    page.m_nSelEnd = -1;
    return sp.ok();
  });
}
