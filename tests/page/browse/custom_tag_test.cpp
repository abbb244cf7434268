// Insert > Custom Tag: the tag list kept in the settings under its keys, and
// the tag put on lines of its own at the caret or around a selection.
#include <gtest/gtest.h>

#include "page/commands/custom_tags.h"
#include "page/commands/view_commands.h"
#include "page/dialogs/custom_tag_dialog.h"
#include "page/view_support/page_view_fixture.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/responder.h"

namespace {

const bool kInstalled = (InstallPageCommands(), true);

std::string Text(pvtest::ViewedPage& p) { return std::string(p.doc.m_pText, p.doc.m_nLength); }

// Runs Insert > Custom Tag, typing `tag` with its end-tag flag and pressing `button`.
void RunCustomTag(pvtest::ViewedPage& p, const std::string& tag, bool endTag, int button) {
  plat::Responder r;
  r.Dialog(CCustomTagDlg::IDD, [&](plat::Dialog& d) {
    d.SetDlgItemText(CCustomTagDlg::IDC_TAG, tag);
    d.SetDlgItemText(CCustomTagDlg::IDC_DESCRIPTION, "desc of " + tag);
    d.CheckDlgButton(CCustomTagDlg::IDC_END_TAG, endTag ? 1 : 0);
    if (button == CCustomTagDlg::IDC_DONE) {
      d.ClickButton(CCustomTagDlg::IDC_DONE);
      return 0;
    }
    return button;
  });
  p.view.OnCmdMsg(33121, plat::CmdPhase::Execute, nullptr);
  EXPECT_TRUE(r.Done());
}

TEST(CustomTags, InsertedAtTheCaretAndAroundASelectionAndKeptInTheSettings) {
  pvtest::InstallAllTagMaps();
  {
    pvtest::ViewedPage p("<body>\r\nab\r\n</body>");
    p.page().m_nCaret = 9;  // between a and b
    p.page().m_nSelEnd = -1;
    RunCustomTag(p, "blink class=x", true, plat::IDOK);
    EXPECT_EQ(Text(p), "<body>\r\na\r\n<blink class=x>\r\n</blink>\r\nb\r\n</body>");
    EXPECT_EQ(p.page().m_nCaret, static_cast<int>(Text(p).find("</blink>")));
  }
  {
    pvtest::ViewedPage p("<body>\r\nsome words here\r\n</body>");
    const std::string text = Text(p);
    p.page().m_nCaret = static_cast<int>(text.find("words"));
    p.page().m_nSelEnd = p.page().m_nCaret + 5;
    RunCustomTag(p, "kbd", true, plat::IDOK);
    // The start tag on a line of its own; the end tag right after the selected text.
    EXPECT_EQ(Text(p), "<body>\r\nsome \r\n<kbd>\r\nwords</kbd> here\r\n</body>");
    const std::string after = Text(p);
    EXPECT_EQ(after.substr(p.page().m_nCaret, p.page().m_nSelEnd - p.page().m_nCaret), "\r\nwords");
  }
  // Done keeps the new tag without inserting it; Cancel keeps nothing.
  pvtest::ViewedPage p("<body>\r\nx\r\n</body>");
  RunCustomTag(p, "wbr", false, CCustomTagDlg::IDC_DONE);
  RunCustomTag(p, "nothing", false, plat::IDCANCEL);
  EXPECT_EQ(Text(p), "<body>\r\nx\r\n</body>");
  std::vector<std::string> tags, descriptions;
  std::vector<uint16_t> flags;
  LoadCustomTags(tags, descriptions, flags);
  EXPECT_EQ(tags, (std::vector<std::string>{"blink class=x", "kbd", "wbr"}));
  EXPECT_EQ(descriptions, (std::vector<std::string>{"desc of blink class=x", "desc of kbd", "desc of wbr"}));
  EXPECT_EQ(flags, (std::vector<uint16_t>{1, 1, 0}));
  plat::IniFile& settings = plat::UserSettings();
  EXPECT_EQ(settings.GetString("Settings", "custom_tags_number"), "3");
  EXPECT_EQ(settings.GetString("Settings", "custom_tag2"), "wbr");
  EXPECT_EQ(settings.GetString("Settings", "custom_tagendtag0"), "1");
  EXPECT_EQ(settings.GetString("Settings", "custom_tagdesc_number"), "3");
}

TEST(CustomTags, SortingRefillsBothListsAndDeleteRemovesTheChosenTagUnderAnySort) {
  CCustomTagDlg dlg;
  dlg.m_Tags = {"b", "c", "a"};
  dlg.m_Descriptions = {"zeta", "alpha", "mid"};
  dlg.m_EndTagFlags = {1, 0, 1};
  dlg.m_nSortOrder = 0;
  auto shown = [](plat::Dialog& d, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < d.GetCount(id); ++i) out.push_back(d.GetLBText(id, i));
    return out;
  };
  using List = std::vector<std::string>;
  plat::Responder r;
  r.Dialog(CCustomTagDlg::IDD, [&](plat::Dialog& d) {
    struct Case {
      int radio;
      List tags, descriptions;
    };
    const Case cases[] = {
        {1256, {"a", "b", "c"}, {"mid", "zeta", "alpha"}},
        {1257, {"c", "a", "b"}, {"alpha", "mid", "zeta"}},
        {1255, {"b", "c", "a"}, {"zeta", "alpha", "mid"}},
    };
    for (const Case& c : cases) {
      d.ClickButton(c.radio);
      EXPECT_EQ(shown(d, CCustomTagDlg::IDC_TAG), c.tags) << c.radio;
      EXPECT_EQ(shown(d, CCustomTagDlg::IDC_DESCRIPTION), c.descriptions) << c.radio;
    }
    // Sorted by description: the first row is "c"; choosing it shows its own flag.
    d.ClickButton(1257);
    d.UserSelect(CCustomTagDlg::IDC_TAG, 0);
    EXPECT_EQ(d.GetCurSel(CCustomTagDlg::IDC_DESCRIPTION), 0);
    EXPECT_EQ(d.IsDlgButtonChecked(CCustomTagDlg::IDC_END_TAG), 0);
    d.ClickButton(CCustomTagDlg::IDC_DELETE_TAG);
    // "c" went, not "b" (the first in creation order); back in creation order.
    EXPECT_EQ(shown(d, CCustomTagDlg::IDC_TAG), (List{"b", "a"}));
    EXPECT_EQ(d.GetDlgItemText(CCustomTagDlg::IDC_TAG), "");
    // A typed text that is not the chosen entry deletes nothing.
    d.ClickButton(1256);
    d.UserSelect(CCustomTagDlg::IDC_TAG, 0);
    d.SetDlgItemText(CCustomTagDlg::IDC_TAG, "ab");
    d.ClickButton(CCustomTagDlg::IDC_DELETE_TAG);
    EXPECT_EQ(shown(d, CCustomTagDlg::IDC_TAG), (List{"a", "b"}));  // still sorted by tag
    d.ClickButton(CCustomTagDlg::IDC_DONE);
    return 0;
  });
  EXPECT_EQ(dlg.DoModal(), CCustomTagDlg::IDC_DONE);
  EXPECT_EQ(dlg.m_Tags, (List{"b", "a"}));
  EXPECT_EQ(dlg.m_Descriptions, (List{"zeta", "mid"}));
  EXPECT_EQ(dlg.m_EndTagFlags, (std::vector<uint16_t>{1, 1}));
}

}  // namespace
