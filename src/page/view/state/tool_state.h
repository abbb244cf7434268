#pragma once
// The modeless tools of the page: find and replace texts, the spelling walk
// (the engine stays open for the life of the view; the dialog clears its
// pointer when it goes) and the International Characters palette.

#include <memory>
#include <string>

class SpellEngine;
namespace plat {
class Dialog;
}  // namespace plat

struct ToolState {
  std::string m_strLastFind, m_strLastReplace;
  std::shared_ptr<SpellEngine> m_pSpellEngine;
  plat::Dialog* m_pSpellDlg = nullptr;
  int m_nSpellStart = -1;
  int m_bSpellWrapped = 0;
  int m_bSpellWalkSnapshot = 0;  // the last walk took a snapshot before replacing
  plat::Dialog* m_pIntlCharsDlg = nullptr;
};
