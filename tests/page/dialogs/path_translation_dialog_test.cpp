// The path translation list editor driven headless: the empty row that
// makes entries, picking, deleting and sorting rows, Enter between the
// fields and rows, Save and Save As.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>

#include <string>
#include <vector>

#include "page/dialogs/path_translation_dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/qt_ui.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
constexpr int kList = CPathTranslationDlg::IDC_LIST, kLocal = CPathTranslationDlg::IDC_LOCAL,
              kServer = CPathTranslationDlg::IDC_SERVER, kNumber = CPathTranslationDlg::IDC_NUMBER;

Rows Shown(plat::Dialog& d) {
  plat::ListCtrl& list = *d.GetListCtrl(kList);
  Rows out;
  for (int r = 0; r < list.GetItemCount(); ++r)
    out.push_back({list.GetItemText(r, 0), list.GetItemText(r, 1), list.GetItemText(r, 2)});
  return out;
}

// As a click on a row: the row before it loses the selection first.
void Pick(plat::Dialog& d, int row) {
  plat::ListCtrl& list = *d.GetListCtrl(kList);
  for (int r = 0; r < list.GetItemCount(); ++r) list.SetItemState(r, 0, plat::LVIS_SELECTED);
  list.SetItemState(row, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
}

TEST(PathTranslationDialog, TypingIntoTheEmptyRowMakesAnEntryAndANewEmptyRow) {
  CPathTranslationDlg dlg;
  dlg.m_ReferencedFolders = {"/site/img", "/site/css"};
  plat::Responder r;
  r.Dialog(286, [](plat::Dialog& d) {
    EXPECT_EQ(Shown(d), (Rows{{"1", "", ""}}));
    EXPECT_EQ(d.GetDlgItemText(kNumber), "1");
    d.UserType(kLocal, "/a");
    d.UserType(kServer, "/pub");  // the same entry, now made
    EXPECT_EQ(Shown(d), (Rows{{"1", "/a", "/pub"}, {"2", "", ""}}));
    // A referenced folder chosen while the empty row is current.
    Pick(d, 1);
    EXPECT_EQ(d.GetDlgItemText(kNumber), "2");
    EXPECT_EQ(d.GetDlgItemText(kLocal), "");
    d.UserSelect(kLocal, d.FindStringExact(kLocal, -1, "/site/img"));
    EXPECT_EQ(Shown(d), (Rows{{"1", "/a", "/pub"}, {"2", "/site/img", ""}, {"3", "", ""}}));
    // Picking a row shows its own texts, not a longer folder beginning with them.
    Pick(d, 0);
    EXPECT_EQ(d.GetDlgItemText(kLocal), "/a");
    EXPECT_EQ(d.GetDlgItemText(kServer), "/pub");
    d.ClickButton(CPathTranslationDlg::IDC_SAVE);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_LocalPaths, (std::vector<std::string>{"/a", "/site/img"}));
  EXPECT_EQ(dlg.m_ServerPaths, (std::vector<std::string>{"/pub", ""}));
}

// The Local and Server columns share the list's width beside the number.
TEST(PathTranslationDialog, TheLocalAndServerColumnsShareTheListsWidth) {
  CPathTranslationDlg dlg;
  plat::Responder r;
  r.Dialog(286, [](plat::Dialog& d) {
    plat::ListCtrl& list = *d.GetListCtrl(kList);
    auto* tree = qobject_cast<QAbstractScrollArea*>(plat::WidgetOf(list));
    EXPECT_NE(tree, nullptr);
    if (!tree) return plat::IDCANCEL;
    plat::WidgetOf(d)->show();
    QApplication::processEvents();
    const int half = (tree->viewport()->width() - 50) / 2;
    EXPECT_GT(half, 100);
    EXPECT_EQ(list.GetColumnWidth(0), 50);
    EXPECT_EQ(list.GetColumnWidth(1), half);
    EXPECT_EQ(list.GetColumnWidth(2), half);
    return plat::IDCANCEL;
  });
  dlg.DoModal();
}

TEST(PathTranslationDialog, DeleteAndSortKeepTheEntriesInTheirOrderOfCreation) {
  CPathTranslationDlg dlg;
  dlg.m_LocalPaths = {"/b", "/a", "/c"};
  dlg.m_ServerPaths = {"/2", "/3", "/1"};
  plat::Responder r;
  r.Dialog(286, [](plat::Dialog& d) {
    auto& list = *d.GetListCtrl(kList);
    list.UserColumnClick(2);  // by server path; the empty row stays last
    EXPECT_EQ(Shown(d), (Rows{{"3", "/c", "/1"}, {"1", "/b", "/2"}, {"2", "/a", "/3"}, {"4", "", ""}}));
    list.UserColumnClick(1);
    EXPECT_EQ(Shown(d), (Rows{{"2", "/a", "/3"}, {"1", "/b", "/2"}, {"3", "/c", "/1"}, {"4", "", ""}}));
    // Delete on the empty row does nothing; on a row it removes its entry.
    Pick(d, 3);
    list.UserKeyDown(plat::VK_DELETE_KEY);
    EXPECT_EQ(list.GetItemCount(), 4);
    Pick(d, 1);
    list.UserKeyDown(plat::VK_DELETE_KEY);
    EXPECT_EQ(Shown(d), (Rows{{"1", "/a", "/3"}, {"2", "/c", "/1"}, {"3", "", ""}}));
    EXPECT_EQ(d.GetDlgItemText(kLocal), "/a");  // row 0 is current
    list.UserColumnClick(0);
    d.ClickButton(CPathTranslationDlg::IDC_SAVE);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_LocalPaths, (std::vector<std::string>{"/a", "/c"}));
  EXPECT_EQ(dlg.m_ServerPaths, (std::vector<std::string>{"/3", "/1"}));
  EXPECT_EQ(dlg.m_nSortColumn, 0);

  // Deleting the only entry leaves the empty row, numbered 1 and current.
  CPathTranslationDlg one;
  one.m_LocalPaths = {"/x"}, one.m_ServerPaths = {"/y"};
  plat::Responder r2;
  r2.Dialog(286, [](plat::Dialog& d) {
    Pick(d, 0);
    d.GetListCtrl(kList)->UserKeyDown(plat::VK_DELETE_KEY);
    EXPECT_EQ(Shown(d), (Rows{{"1", "", ""}}));
    EXPECT_EQ(d.GetDlgItemText(kNumber), "1");
    return plat::IDCANCEL;
  });
  EXPECT_EQ(one.DoModal(), plat::IDCANCEL);
}

TEST(PathTranslationDialog, EnterMovesBetweenTheFieldsAndOnToTheNextRow) {
  CPathTranslationDlg dlg;
  dlg.m_LocalPaths = {"/a", "/b"};
  dlg.m_ServerPaths = {"/1", "/2"};
  plat::Responder r;
  r.Dialog(286, [](plat::Dialog& d) {
    auto& dlg = static_cast<CPathTranslationDlg&>(d);
    Pick(d, 1);
    d.SetFocus(kLocal);
    dlg.OnOK();
    EXPECT_EQ(d.GetFocusId(), kServer);
    dlg.OnOK();  // from the last entry to the empty row
    EXPECT_EQ(d.GetDlgItemText(kNumber), "3");
    EXPECT_EQ(d.GetFocusId(), kLocal);
    d.SetFocus(kServer);
    dlg.OnOK();  // from the empty row back to the first
    EXPECT_EQ(d.GetDlgItemText(kLocal), "/a");
    EXPECT_FALSE(d.IsEnded());
    return plat::IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
}

TEST(PathTranslationDialog, SaveAsChoosesTheFileAndACancelledChoiceKeepsTheDialogOpen) {
  CPathTranslationDlg dlg;
  dlg.m_strPtlPath = "/old.ptl";
  plat::Responder r;
  r.Dialog(286, [](plat::Dialog& d) {
    d.UserType(kLocal, "/a");
    d.ClickButton(CPathTranslationDlg::IDC_SAVE_AS);
    EXPECT_FALSE(d.IsEnded());
    d.ClickButton(CPathTranslationDlg::IDC_SAVE_AS);
    return 0;
  }).FileSave("").FileSave("/tmp/new.ptl");
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strPtlPath, "/tmp/new.ptl");
  EXPECT_EQ(dlg.m_LocalPaths, std::vector<std::string>{"/a"});
}

}  // namespace
