// The link dialogs driven headless: the history combos kept side by side
// through presets, sorting, Add, Delete, Delete All and Done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/dialogs/link_dialogs.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

using plat::Responder;

std::vector<std::string> Shown(plat::Dialog& d, int id) {
  std::vector<std::string> out;
  for (int i = 0; i < d.GetCount(id); ++i) out.push_back(d.GetLBText(id, i));
  return out;
}

void FillHistory(CLinkListDialog& dlg) {
  dlg.m_astrTargets = {"b.htm", "a.htm", "http://c.org/", "http://d.org/"};
  dlg.m_astrDescriptions = {"Zed", "Yak", "Xray", "Wolf"};
  dlg.m_nSortOrder = 0;
}

TEST(LinkDialogs, APresetSelectsTheFirstEntryBeginningWithItInEachComboApart) {
  CLinkToWebPageDlg dlg;
  FillHistory(dlg);
  dlg.m_strTarget = "http://";
  dlg.m_strDescription = "Wo";
  Responder r;
  r.Dialog(159, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCurSel(1010), 2);
    EXPECT_EQ(d.GetCurSel(1212), 3);
    // Choosing in one combo chooses the same entry in the other.
    d.UserSelect(1212, 1);
    EXPECT_EQ(d.GetCurSel(1010), 1);
    return plat::IDCANCEL;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDCANCEL);
}

// Nothing preset (a new link without selected text, an address not used
// before): the field opens empty, not with the history's first entry.
TEST(LinkDialogs, AnEmptyPresetLeavesItsFieldEmpty) {
  CLinkToWebPageDlg web;
  FillHistory(web);
  web.m_strTarget = "http://";
  CLinkToEmailAddressDlg email;
  email.m_astrTargets = {"ann@example.org"};
  email.m_astrDescriptions = {"Ann"};
  Responder r;
  r.Dialog(159, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCurSel(1212), -1);
    EXPECT_EQ(d.GetDlgItemText(1212), "");
    EXPECT_EQ(d.GetCurSel(1010), 2);  // a preset still selects its entry
    return plat::IDCANCEL;
  });
  r.Dialog(211, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1253), "");
    EXPECT_EQ(d.GetDlgItemText(1254), "");
    return plat::IDCANCEL;
  });
  EXPECT_EQ(web.DoModal(), plat::IDCANCEL);
  EXPECT_EQ(email.DoModal(), plat::IDCANCEL);
}

TEST(LinkDialogs, DeleteAfterSortingRemovesExactlyTheChosenEntry) {
  CLinkToWebPageDlg dlg;
  FillHistory(dlg);
  Responder r;
  r.Dialog(159, [](plat::Dialog& d) {
    d.ClickButton(1215);  // by description: Wolf, Xray, Yak, Zed
    EXPECT_EQ(Shown(d, 1212), (std::vector<std::string>{"Wolf", "Xray", "Yak", "Zed"}));
    EXPECT_EQ(Shown(d, 1010), (std::vector<std::string>{"http://d.org/", "http://c.org/", "a.htm", "b.htm"}));
    d.UserSelect(1010, 1);
    d.ClickButton(1217);
    // Back in creation order, fields empty.
    EXPECT_EQ(Shown(d, 1010), (std::vector<std::string>{"b.htm", "a.htm", "http://d.org/"}));
    EXPECT_EQ(d.GetDlgItemText(1010), "");
    // A typed text that is not the selected entry deletes nothing.
    d.UserSelect(1010, 0);
    d.SetDlgItemText(1010, "b.htmx");
    d.ClickButton(1217);
    d.ClickButton(IDC_LINK_URL_DONE);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), IDC_LINK_URL_DONE);
  EXPECT_EQ(dlg.m_astrTargets, (std::vector<std::string>{"b.htm", "a.htm", "http://d.org/"}));
  EXPECT_EQ(dlg.m_astrDescriptions, (std::vector<std::string>{"Zed", "Yak", "Wolf"}));
}

TEST(LinkDialogs, AddRefusesDuplicatesAndTheAddressDialogEmptiesItsFields) {
  struct Case {
    std::function<std::unique_ptr<CLinkListDialog>()> make;
    int target, description, add, done;
    bool emptied;
  };
  const Case cases[] = {
      {[] { return std::make_unique<CLinkToWebPageDlg>(); }, 1010, 1212, 1265, IDC_LINK_URL_DONE, false},
      {[] { return std::make_unique<CLinkToEmailAddressDlg>(); }, 1253, 1254, 1264, IDC_LINK_EMAIL_DONE, true},
  };
  for (const Case& c : cases) {
    auto dlg = c.make();
    FillHistory(*dlg);
    Responder r;
    r.Dialog(dlg->templateId(), [&](plat::Dialog& d) {
      d.SetDlgItemText(c.target, "a.htm");
      d.ClickButton(c.add);  // already there: a beep, nothing added
      EXPECT_EQ(d.GetCount(c.target), 4);
      d.SetDlgItemText(c.target, "new.htm");
      d.SetDlgItemText(c.description, "New");
      d.ClickButton(c.add);
      EXPECT_EQ(d.GetCount(c.target), 5);
      EXPECT_EQ(d.GetLBText(c.description, 4), "New");
      if (c.emptied) {
        EXPECT_EQ(d.GetDlgItemText(c.target), "");
      }
      d.ClickButton(c.done);
      return 0;
    });
    EXPECT_EQ(dlg->DoModal(), c.done);
    EXPECT_EQ(dlg->m_astrTargets.back(), "new.htm");
    EXPECT_EQ(dlg->m_astrDescriptions.back(), "New");
  }
}

}  // namespace
