#pragma once
// What a page command works on: the page text and record (through the edit
// primitives), the update that lays the page out again, the program's
// settings, and the transaction that makes a command of several edits one
// undo step or none.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/editing/primitives.h"
#include "page/editing/undo.h"

struct PageLinkContext;

// What the commands need of the rest of the program (the application fills it).
struct PageCommandServices {
  int dialogOnInsert = 0;  // 1: insert commands use their defaults and show no dialog
  int useCenterTag = 1;    // centring writes <center> rather than <div align=center>
  // The paragraph style box of the formatting bar: its selection (-1 none),
  // the index the page views last put there, and putting one there (no
  // command runs).
  std::function<int()> paraStyleSelection;
  std::function<int()> rememberedParaStyle;
  std::function<void(int)> showParaStyle;
  // The font size box of the formatting bar, the same way.
  std::function<int()> fontSizeSelection;
  std::function<int()> rememberedFontSize;
  std::function<void(int)> showFontSize;
};
PageCommandServices& GetPageCommandServices();

struct CommandContext {
  PageEdit edit;
  // Tells every view of the page (the general hint): the page is laid out
  // again at once, caret and selection kept.
  std::function<void()> updateAllViews;
  // While set, snapshots are not taken (a command running inside another).
  int* suppressUndo = nullptr;
  int browserMode = 1;
  // For the Browse buttons of dialogs (may be null).
  std::shared_ptr<const PageLinkContext> link;
  // The document's modified flag before the command, and setting it.
  bool wasModified = false;
  std::function<void(bool)> setModified;

  PageRecord& page() const { return edit.page; }
  std::string_view text() const { return edit.view(); }
  void UpdateAllViews() const {
    if (updateAllViews) updateAllViews();
  }
};

// One command, one undo step: the snapshot is taken when the transaction
// starts. Fail() puts the text, caret and selection back as they were and
// takes the snapshot back off the ring.
class EditTransaction {
 public:
  explicit EditTransaction(const CommandContext& ctx);
  EditTransaction(const EditTransaction&) = delete;
  EditTransaction& operator=(const EditTransaction&) = delete;
  void Fail();
  bool failed() const { return failed_; }

 private:
  const CommandContext& ctx_;
  std::string text_;
  int caret_, selEnd_, bodyEnd_;
  long long generation_;
  bool snapshot_ = false, failed_ = false, modified_ = false;
  UndoPushedOut pushedOut_;
};

// Runs `edit` as one transaction and updates the views when it succeeded.
template <class Edit>
bool Transact(const CommandContext& ctx, Edit edit) {
  EditTransaction tx(ctx);
  if (!edit()) {
    tx.Fail();
    return false;
  }
  ctx.UpdateAllViews();
  return true;
}

// Wraps the selection: `open` at its start on a new line (and a line break
// behind it when asked), `close` behind the selected text; the selection
// stays on the selected text.
bool WrapSelection(const CommandContext& ctx, const std::string& open, const std::string& close, bool breakAfterOpen);

// Splices text at positions of the page while keeping a few positions of its
// own (the caret to come back to, the end of a paragraph) in step. Insertions
// at a kept position move it when `before` is true (the new text stands
// before it). Every step goes through the edit primitives; a step refused
// (a stale position) makes ok() false.
class TextSplicer {
 public:
  explicit TextSplicer(const PageEdit& e) : e_(e) {}
  // Keeps `*pos` in step with the following edits.
  void Keep(int* pos) { kept_.push_back(pos); }
  bool ok() const { return ok_; }
  const PageEdit& edit() const { return e_; }

  // Inserts at `pos`; `pos` moves behind the text.
  void Insert(int& pos, std::string_view s, bool before = true);
  // CR LF before `pos` unless a line break stands there; `pos` moves behind it.
  void LineBreakBefore(int& pos);
  // CR LF at `pos` unless a line break stands there; `pos` stays before it.
  void LineBreakAfter(int& pos);
  // Removes the tag whose '<' is at `pos`; returns its length.
  int RemoveTag(int pos);
  // Inserts `tag` at `pos` unless `counterpart` stands next to it (then that
  // is removed); `pos` moves behind what was inserted. 1 when inserted.
  int InsertOrCancel(int& pos, std::string_view tag, std::string_view counterpart);
  // Replaces `oldText` at `pos` by `newText`.
  void Replace(int pos, std::string_view oldText, std::string_view newText);

 private:
  void Shift(int pos, int delta, bool ties);
  const PageEdit& e_;
  std::vector<int*> kept_;
  bool ok_ = true;
};
