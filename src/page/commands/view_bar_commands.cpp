// What the page view answers for the main frame's bars: the View menu's
// bar toggles, the status panes (the download's progress among them) and
// the rules that switch commands off on a browsed page or a frameset page.
// Every update handler here reads a flag or two: they run on every idle.
#include <string>

#include "page/commands/view_commands.h"
#include "page/engine/ascii_text.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_view.h"
#include "platform/framework/cmd_ui.h"

namespace {

// The four bars in the order of the bar services, with their commands.
constexpr unsigned kBarCommands[] = {33112, 33113, 33114, 33148};
constexpr unsigned ID_INDICATOR_MASK = 33172, ID_INDICATOR_DOWNLOAD = 33171, ID_INDICATOR_MODULE = 33157,
                   ID_INDICATOR_CARET = 33169;

int BarOf(unsigned id) {
  for (int i = 0; i < 4; ++i)
    if (kBarCommands[i] == id) return i;
  return -1;
}

enum class PageRule { kA, kB, kC };
struct RuleRow {
  unsigned id;
  PageRule rule;
};
// Commands whose handlers live elsewhere and that make no sense on a
// browsed page of its own (A: nor on a frameset page; B: on a frameset page
// only at a frame tag).
constexpr RuleRow kRuleRows[] = {
    {33066, PageRule::kA},  // Text > Clear Line Break
    {33121, PageRule::kA},  // Insert > Custom Tag
    {33120, PageRule::kA},  // Insert > Link > Link to Email Address
    {57641, PageRule::kA},  // Edit > Replace
    {33100, PageRule::kA},  // Edit > Validate HTML
    {33133, PageRule::kA},  // Text > Paragraph Properties
    {33135, PageRule::kA},  // Text > Character Properties
    {33108, PageRule::kB},  // Edit > Delete (Delete Frame)
    {33126, PageRule::kC},  // Edit > Delete All Frames
};

bool AtFrameTag(CQuorinView& view) {
  int length = 0;
  const char* text = view.ViewText(&length);
  const int caret = view.m_Page.m_nCaret;
  if (!text || caret < 0 || caret >= length) return false;
  const std::string_view rest(text + caret, static_cast<size_t>(length - caret));
  return StartsWithNoCase(rest, "<frame ") || StartsWithNoCase(rest, "<frame>");
}

void ApplyPageRule(CQuorinView& view, unsigned id, plat::CmdUI& ui) {
  for (const RuleRow& row : kRuleRows) {
    if (row.id != id) continue;
    if (row.rule == PageRule::kC) {
      if (!DisabledForOwnPage(view, ui)) ui.Enable(true);
    } else if (row.rule == PageRule::kB) {
      if (!DisabledForOwnPage(view, ui)) ui.Enable(!view.m_Page.m_bFramesetPage || AtFrameTag(view));
    } else if (!DisabledForPageState(view, ui)) {
      ui.Enable(true);
    }
    return;
  }
}

}  // namespace

void CQuorinView::MapBarCommands() {
  for (unsigned id : kBarCommands) {
    AddEntry(id, id, [](unsigned which) {
      if (auto& toggle = GetPageViewServices().toggleBar) toggle(BarOf(which));
      return true;
    });
    AddUpdate(id, id, [](plat::CmdUI& ui) {
      auto& flag = GetPageViewServices().barFlag;
      ui.SetCheck(flag && flag(BarOf(ui.m_nID)) == 1 ? 1 : 0);
    });
  }
  AddUpdate(ID_INDICATOR_MASK, ID_INDICATOR_MASK, [](plat::CmdUI& ui) {
    ui.SetText("");
    ui.Enable(true);
  });
  AddUpdate(ID_INDICATOR_DOWNLOAD, ID_INDICATOR_DOWNLOAD, [this](plat::CmdUI& ui) {
    if (m_Browse.m_bBrowseMode) ShowDownloadStatus();
    ui.SetText("");
    ui.Enable(true);
  });
  AddUpdate(ID_INDICATOR_MODULE, ID_INDICATOR_MODULE, [](plat::CmdUI& ui) {
    ui.SetText("Parvelle Penwrell");
    ui.Enable(true);
  });
  AddUpdate(ID_INDICATOR_CARET, ID_INDICATOR_CARET, [this](plat::CmdUI& ui) {
    ui.SetText(std::to_string(m_Page.m_ptCaret[0]) + ", " + std::to_string(m_Page.m_ptCaret[1]));
    ui.Enable(true);
  });
  // A rule answers only for a command some handler takes: a command that is
  // not built stays off.
  for (const RuleRow& row : kRuleRows)
    AddUpdate(row.id, row.id, [this](plat::CmdUI& ui) {
      if (!OnCmdMsg(ui.m_nID, plat::CmdPhase::Probe, nullptr)) return ui.Enable(false);
      ApplyPageRule(*this, ui.m_nID, ui);
    });
}
