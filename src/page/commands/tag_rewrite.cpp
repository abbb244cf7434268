/*
 * Holds the dialog and tag-rewriting steps shared by element commands, with the outcome of an
 * insert dialog kept in g_LastDialogResult.
 */
#include "page/commands/tag_rewrite.h"

#include "page/dialogs/element_dialog.h"
#include "page/engine/page_record.h"

bool RunInsertDialog(CElementDialog& dlg) {
  dlg.m_bDisableParent = 1;
  g_ParentButtonText.clear();
  // Preset, so that insertion goes ahead when the dialog is skipped.
  g_LastDialogResult = plat::IDOK;
  if (GetPageCommandServices().dialogOnInsert == 0) g_LastDialogResult = GetElementDialogRunner().Run(dlg);
  return g_LastDialogResult == plat::IDOK;
}

bool Applies(int result) { return result == plat::IDOK || result == IDC_PARENT; }

void RewriteTagAtCaret(const CommandContext& ctx, const std::string& tag, bool select) {
  PageRecord& page = ctx.page();
  const int at = page.m_nCaret;
  Transact(ctx, [&] {
    page.m_nSelEnd = -1;
    int pos = at;
    // InsertText advances `pos` past the new tag, which gives the selection its end.
    if (!DeleteTagAtCaret(ctx.edit) || !InsertText(ctx.edit, tag, pos)) return false;
    page.m_nCaret = at;
    page.m_nSelEnd = select ? pos : -1;
    return true;
  });
}
