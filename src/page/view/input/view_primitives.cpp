// The named members the page commands call: each runs the free
// function of the editing layer on the document's text.
#include "page/editing/deletion.h"
#include "page/editing/hit_test.h"
#include "page/editing/style_steps.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/ui/message_box.h"

namespace {

// Each page member builds its edit here: the document and the modified callback come from the
// view's main edit, while the page record is the caller's. A command can thus work with another
// record's caret and selection, yet still change and mark the same document.
PageEdit EditOf(CQuorinView& view, PageRecord& page) {
  PageEdit e = view.MainPageEdit();
  return PageEdit{e.doc, page, e.markModified};
}

}  // namespace

bool CQuorinView::InsertText(PageRecord& page, std::string_view s, int& position) {
  // The leading :: is needed: inside the class the bare name finds this member, which takes a
  // PageRecord and not a PageEdit.
  return ::InsertText(EditOf(*this, page), s, position);
}
bool CQuorinView::InsertCharAtCaret(PageRecord& page, char c) { return ::InsertCharAtCaret(EditOf(*this, page), c); }
bool CQuorinView::EnsureLineBreakBefore(PageRecord& page) { return ::EnsureLineBreakBefore(EditOf(*this, page)); }
bool CQuorinView::EnsureLineBreakAfter(PageRecord& page) { return ::EnsureLineBreakAfter(EditOf(*this, page)); }

void CQuorinView::RemoveTagsInSelection(PageRecord& page, std::string_view startTag, std::string_view endTag) {
  ::RemoveTagsInSelection(EditOf(*this, page), startTag, endTag);
}

bool CQuorinView::ReplaceTextAt(PageRecord& page, std::string_view oldText, std::string_view newText, int position) {
  if (::ReplaceTextAt(EditOf(*this, page), oldText, newText, position)) return true;
  plat::Beep();  // the text there is not what the command read: a stale position
  return false;
}

int CQuorinView::RemoveTagBeforeCaret(PageRecord& page, std::string_view tag) {
  return ::RemoveTagBeforeCaret(EditOf(*this, page), tag);
}
int CQuorinView::RemoveTagAfterCaret(PageRecord& page, std::string_view tag) {
  return ::RemoveTagAfterCaret(EditOf(*this, page), tag);
}

bool CQuorinView::DeleteTagAtCaret(PageRecord& page) {
  if (::DeleteTagAtCaret(EditOf(*this, page))) return true;
  plat::Beep();  // no tag where the command expected one
  return false;
}

void CQuorinView::DeleteSelectionRaw(PageRecord& page) {
  ::DeleteSelectionRaw(EditOf(*this, page));
  // A deletion redraws all views here, whether or not it removed text; the insert and tag members
  // leave that to their callers.
  UpdateAllViewsFull();
}

void CQuorinView::DeleteSelectionKeepTags(PageRecord& page) {
  ::DeleteSelectionKeepTags(EditOf(*this, page));
  UpdateAllViewsFull();
}

void CQuorinView::OpenStyleAtSelectionStart(std::string_view startTag, std::string_view endTag) {
  ::OpenStyleAtSelectionStart(MainPageEdit(), startTag, endTag);
}
void CQuorinView::CloseStyleAtSelectionEnd(std::string_view startTag, std::string_view endTag) {
  ::CloseStyleAtSelectionEnd(MainPageEdit(), startTag, endTag);
}
// The end tag comes first here, unlike in the other style steps. Both are string views, so swapped
// arguments would still compile.
void CQuorinView::CloseStyleAtSelectionStart(std::string_view endTag, std::string_view startTag) {
  ::CloseStyleAtSelectionStart(MainPageEdit(), endTag, startTag);
}
void CQuorinView::ReopenStyleAtSelectionEnd(std::string_view startTag, std::string_view endTag) {
  ::ReopenStyleAtSelectionEnd(MainPageEdit(), startTag, endTag);
}
int CQuorinView::InsertOrCancelTag(std::string_view tag, std::string_view counterpart) {
  return ::InsertOrCancelTag(MainPageEdit(), tag, counterpart);
}
int CQuorinView::RemoveEmptyStyleTags(PageRecord& page) { return ::RemoveEmptyStyleTags(EditOf(*this, page)); }
int CQuorinView::SkipClosingStyleTags(PageRecord& page) {
  // This step gets only the text and the page, not a PageEdit, so it has no modified callback to
  // run.
  return ::SkipClosingStyleTags(MainCaretContext().text, page);
}

int CQuorinView::CaretRight() {
  // Pending layout runs before the caret context is built, so the step works on the current lines
  // and tokens.
  RunPendingLayout();
  const CaretMove m = ::CaretRight(MainCaretContext());
  AfterCaretMove(m);
  // Returns 1 only for kMoved; AfterCaretMove gets every outcome, including those reported here as
  // 0.
  return m == CaretMove::kMoved;
}

int CQuorinView::CaretToLineStart() {
  RunPendingLayout();
  const CaretMove m = ::CaretToLineStart(MainCaretContext());
  AfterCaretMove(m);
  return m == CaretMove::kMoved;
}

int CQuorinView::ExtendSelectionToLineEnd() {
  RunPendingLayout();
  // The context is a named local because the step captures it by reference: ExtendSelection and
  // CaretToLineEnd must work on the same one.
  CaretContext c = MainCaretContext();
  const CaretMove m = ExtendSelection(c, CaretStep::kLineEnd, [&] { return ::CaretToLineEnd(c); });
  AfterCaretMove(m);
  return m == CaretMove::kMoved;
}

HitTestIndex::Key CQuorinView::HitTestKey(std::string_view text) const {
  // Every layout of the view's page counts in `layouts`; an edit changes the
  // text's generation before the layout that follows it.
  const CQuorinDoc* doc = GetQuorinDoc();
  // Address and size alone would miss an edit of equal length in the same buffer, such as one
  // letter typed over another; the generation tells them apart. Without a document it is -1.
  return {m_Checkpoints.layouts, reinterpret_cast<long long>(text.data()), static_cast<long long>(text.size()),
          TokenCountOf(m_Page), doc ? doc->m_nTextGeneration : -1};
}

const HitTestIndex* CQuorinView::HitTestIndexFor(std::string_view text) {
  if (!m_bHitTestIndex) return nullptr;
  m_HitTestIndex.Update(HitTestKey(text), text, m_Page);
  // The view keeps ownership, and a later Update may change what the pointer shows.
  return &m_HitTestIndex;
}

const HitTestIndex* CQuorinView::CurrentHitTestIndex() {
  RunPendingLayout();
  return HitTestIndexFor(MainCaretContext().text);
}

void CQuorinView::HitTestText(PageRecord& page, int x, int y, int mode) {
  RunPendingLayout();
  const CaretContext c = MainCaretContext();
  // The index describes m_Page only, so another record is searched without one.
  const HitTestIndex* index = &page == &m_Page ? HitTestIndexFor(c.text) : nullptr;
  // A mode outside the enum's range is pulled to its nearest end: 7 becomes 3, -2 becomes 0.
  const HitResult r = ::HitTestText(c.text, page, x, y, static_cast<HitMode>(std::clamp(mode, 0, 3)), index);
  if (&page != &m_Page) return;
  if (r.scrollPoint) ScrollPointIntoView(r.pointX, r.pointY);
  // The scroll position is read after the point was scrolled into view, so a sideways move made
  // there is kept.
  if (r.scrollTop) ScrollToPosition({GetScrollPosition().x, r.topY});
  if (r.hit) Invalidate(true);
}
