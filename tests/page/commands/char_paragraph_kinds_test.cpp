// Preformatted, Address, Blockquote and its removal on paragraphs and
// selections: exact bytes with the caret and selection afterwards.
#include <gtest/gtest.h>

#include "command_fixture.h"
#include "page/commands/char_paragraph_kinds.h"
#include "page/editing/undo.h"

namespace {

using cmdtest::CommandPage;

enum class Op { kPre, kAddress, kQuote, kUnquote };

struct KindCase {
  const char* before;
  Op op;
  const char* after;
};

bool RunOp(const CommandContext& ctx, Op op) {
  switch (op) {
    case Op::kPre: return SetParagraphKind(ctx, ParagraphKind::kPreformatted);
    case Op::kAddress: return SetParagraphKind(ctx, ParagraphKind::kAddress);
    case Op::kQuote: return Blockquote(ctx);
    case Op::kUnquote: return RemoveBlockquote(ctx);
  }
  return false;
}

TEST(ParagraphKinds, WriteTheseBytes) {
  const KindCase cases[] = {
      // A paragraph opened by p: the p becomes the kind.
      {"<body>\r\n<p>A|b\r\n</body>", Op::kPre, "<body>\r\n<pre>A|b\r\n</pre>\r\n</body>"},
      {"<body>\r\n<p>A|b\r\n</body>", Op::kAddress, "<body>\r\n<address>A|b\r\n</address>\r\n</body>"},
      // Inside a heading the p is replaced by the heading's end, CR LF and the
      // new start; the heading reopened after it meets its own end and cancels.
      {"<body>\r\n<h2>x\r\n<p>A|b\r\n</h2>\r\n</body>", Op::kAddress,
       "<body>\r\n<h2>x\r\n</h2>\r\n<address>A|b\r\n</address>\r\n</body>"},
      // An empty paragraph gets an empty element with the caret inside.
      {"<body>\r\n<p>|\r\n</body>", Op::kPre, "<body>\r\n<p>\r\n<pre>|</pre>\r\n</body>"},
      {"<body>|\r\n</body>\r\n</html>", Op::kAddress, "<body>\r\n<address>|</address>\r\n</body>\r\n</html>"},
      {"<body>|\r\n</body>\r\n</html>", Op::kQuote, "<body>\r\n<blockquote>|</blockquote>\r\n</body>\r\n</html>"},
      // A selection: the kind around it, the selection on the same characters.
      {"<body>\r\nA[bc]d\r\n</body>", Op::kPre, "<body>\r\nA\r\n<pre>[bc]</pre>\r\nd\r\n</body>"},
      // A selection wholly in pre leaves it.
      {"<body>\r\n<pre>a[bc]d</pre>\r\n</body>", Op::kPre,
       "<body>\r\n<pre>a</pre>\r\n[bc]\r\n<pre>d</pre>\r\n</body>"},
      // Blockquote around the paragraph, and its removal.
      {"<body>\r\n<p>A|b\r\n</body>", Op::kQuote, "<body>\r\n<p>\r\n<blockquote>A|b\r\n</blockquote>\r\n</body>"},
      {"<body>\r\nA[bc]d\r\n</body>", Op::kQuote,
       "<body>\r\nA\r\n<blockquote>[bc]</blockquote>\r\nd\r\n</body>"},
      {"<body>\r\n<blockquote>a[bc]d</blockquote>\r\n</body>", Op::kUnquote,
       "<body>\r\n<blockquote>a</blockquote>\r\n[bc]\r\n<blockquote>d</blockquote>\r\n</body>"},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.before);
    CommandPage page(c.before);
    EXPECT_TRUE(RunOp(page.Context(), c.op));
    EXPECT_EQ(page.Marked(), c.after);
    UndoSelection restored;
    EXPECT_TRUE(RestoreUndoSnapshot(page.p.doc, restored));
    EXPECT_FALSE(CanUndo(page.p.doc)) << "one undo step";
  }
}

TEST(ParagraphKinds, TheCaretAlreadyInTheKindDoesNothing) {
  CommandPage page("<body>\r\n<pre>A|b</pre>\r\n</body>");
  EXPECT_FALSE(SetParagraphKind(page.Context(), ParagraphKind::kPreformatted));
  EXPECT_EQ(page.Marked(), "<body>\r\n<pre>A|b</pre>\r\n</body>");
  EXPECT_FALSE(CanUndo(page.p.doc));
}

}  // namespace
