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

}  // namespace

bool SetBlockAlignment(const CommandContext& ctx, int alignment) {
  PageRecord& page = ctx.page();
  std::string_view text = ctx.text();
  const bool useCenter = GetPageCommandServices().useCenterTag != 0;
  const int k0 = CaretTokenOf(page, text);
  if (k0 < 0) return false;
  // Backward: what encloses the caret.
  Recorded rec;
  {
    bool mark = false, found = false;
    for (int k = k0 - 1; k >= 0 && !found; --k) {
      const TokenView t = ViewToken(page, text, k);
      const std::string& n = t.name();
      if (t.bodyStart || OneOf(n, {"/div", "/center", "/p", "/table", "/ol", "/ul", "td", "th"}) || IsHeadingEnd(n)) {
        found = true;
      } else if (n == "div") {
        rec = {Container::kDiv, AlignValue(t.tag.attrs, kAlignLeft)};
        found = true;
      } else if (IsHeading(n)) {
        rec = {Container::kHeading, kAlignNone};
        found = true;
      } else if (n == "center") {
        rec = {Container::kCenter, kAlignCenter};
        found = true;
      } else if (n == "p") {
        rec = {Container::kParagraph, AlignValue(t.tag.attrs, kAlignNone)};
        found = true;
      } else if (MarkRule(t, mark)) {
        found = true;
      }
    }
    if (!found) return false;
  }
  // Forward: what ends the block.
  bool headingEnd = false, paragraphAfter = false;
  {
    bool mark = false, found = false;
    const int n = TokenCountOf(page);
    for (int k = k0; k < n && !found; ++k) {
      const TokenView t = ViewToken(page, text, k);
      const std::string& name = t.name();
      if (t.bodyEnd || OneOf(name, {"div", "/div", "center", "/center", "table", "ol", "ul", "/td", "/th"}) ||
          IsHeading(name)) {
        found = true;
      } else if (IsHeadingEnd(name)) {
        headingEnd = found = true;
      } else if (name == "/p" || name == "p") {
        paragraphAfter = found = true;
      } else if (MarkRule(t, mark)) {
        found = true;
      }
    }
    if (!found) return false;
  }

  EditTransaction tx(ctx);
  TextSplicer sp(ctx.edit);
  // The end side starts at the caret's token, wherever the start side's edits put it.
  int endScan = page.m_TokenStart[k0];
  sp.Keep(&endScan);
  // Every tag stands on a line of its own.
  auto place = [&](int pos, const std::string& tag) {
    sp.LineBreakBefore(pos);
    sp.LineBreakAfter(pos);
    sp.Insert(pos, tag);
    return pos;
  };
  const std::string open = BuildAlignmentOpenTag(alignment, useCenter);
  const std::string close = BuildAlignmentCloseTag(alignment, useCenter);

  // Start side.
  {
    bool mark = false, decided = false;
    for (int k = k0 - 1; k >= 0 && !decided; --k) {
      const TokenView t = ViewToken(page, text, k);
      const std::string& n = t.name();
      const int at = page.m_TokenStart[k];
      const int next = page.m_TokenEnd[k];
      const bool boundary = t.bodyStart || OneOf(n, {"/div", "/center", "/p", "/table", "td", "th", "/ol", "/ul"}) ||
                            IsHeadingEnd(n);
      if (boundary || (!t.isTag && !t.blank && mark) || (t.isTag && !t.block && mark)) {
        if (alignment != kAlignNone) place(next, open);
        decided = true;
      } else if (n == "div" || n == "center") {
        sp.RemoveTag(at);
        place(at, alignment == kAlignNone ? "<p>" : open);
        decided = true;
      } else if (n == "p") {
        sp.RemoveTag(at);
        if (alignment == kAlignNone) {
          if (paragraphAfter) place(at, "<p>");
        } else {
          place(at, paragraphAfter ? std::string("<p align=") + AlignWord(alignment) + ">" : open);
        }
        decided = true;
      } else if (IsHeading(n)) {
        if (headingEnd) {
          std::string tag = "<" + n;
          if (alignment == kAlignCenter) tag += " align=center";
          if (alignment == kAlignRight) tag += " align=right";
          AppendKeptAttributes(tag, t.tag.attrs, {"align"});
          sp.RemoveTag(at);
          int pos = at;
          sp.Insert(pos, tag + ">");
        } else if (alignment != kAlignNone) {
          place(next, open);
        }
        decided = true;
      } else {
        MarkRule(t, mark);
      }
    }
    if (!decided || !sp.ok()) {
      tx.Fail();
      return false;
    }
  }

  // End side, on the tokens of the text as it is now.
  std::string_view now = ctx.text();
  std::optional<int> lastInsert;
  auto reopen = [&](int pos) {
    switch (rec.kind) {
      case Container::kDiv: return place(pos, std::string("<div align=") + AlignWord(rec.align) + ">");
      case Container::kCenter: return place(pos, "<center>");
      case Container::kParagraph:
        if (rec.align != kAlignNone) return place(pos, std::string("<p align=") + AlignWord(rec.align) + ">");
        return pos;
      default: return pos;
    }
  };
  auto closeAt = [&](int pos) {
    lastInsert = place(pos, close);
    return *lastInsert;
  };
  {
    // Scan the text from the caret's token on, token by token, with the same rules.
    bool mark = false, decided = false;
    int pos = endScan;
    const bool none = alignment == kAlignNone;
    while (!decided && pos < static_cast<int>(now.size())) {
      const bool bodyEnd = page.m_nBodyEnd != -1 && pos >= page.m_nBodyEnd;
      ScannedTag tag;
      const bool isTag = ScanTagAtPos(now, pos, tag);
      int tokenEnd = pos + 1;
      if (isTag) {
        const size_t gt = now.find('>', static_cast<size_t>(pos));
        tokenEnd = gt == std::string_view::npos ? static_cast<int>(now.size()) : static_cast<int>(gt) + 1;
      } else {
        while (tokenEnd < static_cast<int>(now.size()) && now[tokenEnd] != '<' &&
               static_cast<unsigned char>(now[tokenEnd]) > ' ' && static_cast<unsigned char>(now[pos]) > ' ')
          ++tokenEnd;
      }
      const std::string& n = tag.written;
      const bool blank = !isTag && static_cast<unsigned char>(now[pos]) <= ' ';
      const bool block = isTag && IsBlockTagAt(now, pos);
      if (bodyEnd || n == "/body") {
        if (!none) closeAt(pos);
        decided = true;
      } else if ((!isTag && !blank && mark) || (isTag && !block && mark) || IsHeading(n) || n == "center") {
        if (!none) reopen(closeAt(pos));
        decided = true;
      } else if (n == "div") {
        if (!none) reopen(closeAt(pos));
        else reopen(pos);
        decided = true;
      } else if (n == "/div") {
        const bool divRecorded = rec.kind == Container::kDiv;
        if (none) {
          if (divRecorded) {
            sp.RemoveTag(pos);
            lastInsert = place(pos, "<p>");
          }
        } else if (alignment == kAlignCenter && (divRecorded || rec.kind == Container::kCenter)) {
          sp.RemoveTag(pos);
          closeAt(pos);
        } else if (alignment == kAlignCenter || !divRecorded) {
          closeAt(pos);
        }
        decided = true;
      } else if (n == "/center") {
        if (!none) {
          if (rec.kind == Container::kCenter || rec.kind == Container::kDiv) sp.RemoveTag(pos);
          closeAt(pos);
        }
        decided = true;
      } else if (n == "/p") {
        if (!none && rec.kind != Container::kParagraph) {
          sp.RemoveTag(pos);
          closeAt(pos);
        }
        decided = true;
      } else if (n == "p") {
        if (!none && rec.kind != Container::kParagraph) {
          sp.RemoveTag(pos);
          reopen(closeAt(pos));
        }
        decided = true;
      } else if (OneOf(n, {"table", "/td", "/th", "ol", "ul"})) {
        if (!none) closeAt(pos);
        decided = true;
      } else if (IsHeadingEnd(n)) {
        if (!none && rec.kind != Container::kHeading) closeAt(pos);
        decided = true;
      } else {
        if (block) mark = true;
        pos = tokenEnd;
      }
    }
    if (!decided || !sp.ok()) {
      tx.Fail();
      return false;
    }
    page.m_nSelEnd = -1;
    page.m_nCaret = lastInsert ? *lastInsert - static_cast<int>(close.size()) : pos;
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
