// The International Characters palette typing into its page view.
#include <gtest/gtest.h>

#include "page/editing/undo.h"
#include "page/source/intl_chars_dlg.h"
#include "page/view_support/page_view_fixture.h"

namespace {

using pvtest::ViewedPage;

std::string TextOf(ViewedPage& p) { return std::string(p.doc.m_pText, static_cast<size_t>(p.doc.m_nLength)); }

CInternationalCharactersDlg* PaletteOf(ViewedPage& p) {
  return dynamic_cast<CInternationalCharactersDlg*>(p.view.m_Tools.m_pIntlCharsDlg);
}

TEST(InternationalCharactersTest, ButtonsTypeEntitiesIntoTheirOwnView) {
  ViewedPage p("<body>ab</body>");
  p.page().m_nCaret = 7;
  p.view.OnInternationalCharacters();
  CInternationalCharactersDlg* palette = PaletteOf(p);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(palette->GetWindowText(), "International Characters");
  // 62 letter buttons: the cells of the multiplication and division signs are empty.
  int buttons = 0;
  for (int id = 1424; id <= 1487; ++id) buttons += palette->HasControl(id);
  EXPECT_EQ(buttons, 62);
  EXPECT_FALSE(palette->HasControl(1447));
  EXPECT_FALSE(palette->HasControl(1479));
  EXPECT_EQ(palette->GetDlgItemText(1424 + 233 - 192), "\xc3\xa9");  // captions in UTF-8

  palette->OnCommand(1424, 0);  // the first button of the first row
  EXPECT_EQ(TextOf(p), "<body>a&Agrave;b</body>");
  EXPECT_EQ(p.page().m_nCaret, 15);
  p.view.OnEditUndo();
  EXPECT_EQ(TextOf(p), "<body>ab</body>");

  // With a selection it acts as the typed key does with that selection.
  ViewedPage typed("<body>ab</body>");
  typed.page().m_nCaret = 6, typed.page().m_nSelEnd = 8;
  typed.view.OnChar(255, 1, 0);
  p.page().m_nCaret = 6, p.page().m_nSelEnd = 8;
  palette->OnCommand(1424 + 255 - 192, 0);
  EXPECT_NE(TextOf(p).find("&yuml;"), std::string::npos);
  EXPECT_EQ(TextOf(p), TextOf(typed));
  EXPECT_EQ(p.page().m_nCaret, typed.page().m_nCaret);

  // Close (Escape alike) ends it; the command then makes a new one.
  palette->OnCancel();
  EXPECT_EQ(p.view.m_Tools.m_pIntlCharsDlg, nullptr);
  p.view.OnInternationalCharacters();
  ASSERT_NE(PaletteOf(p), nullptr);
  PaletteOf(p)->OnOK();
  EXPECT_EQ(p.view.m_Tools.m_pIntlCharsDlg, nullptr);
}

TEST(InternationalCharactersTest, EachViewHasItsOwnPaletteGoingWithIt) {
  ViewedPage one("<body>x</body>");
  {
    ViewedPage two("<body>y</body>");
    one.view.OnInternationalCharacters();
    two.view.OnInternationalCharacters();
    ASSERT_NE(PaletteOf(one), nullptr);
    ASSERT_NE(PaletteOf(two), nullptr);
    EXPECT_NE(PaletteOf(one), PaletteOf(two));
    two.page().m_nCaret = 6;
    PaletteOf(two)->OnCommand(1424 + 233 - 192, 0);
    EXPECT_EQ(TextOf(two), "<body>&eacute;y</body>");
    EXPECT_EQ(TextOf(one), "<body>x</body>");
  }  // the second view goes, and its palette with it
  one.page().m_nCaret = 6;
  PaletteOf(one)->OnCommand(1424 + 241 - 192, 0);
  EXPECT_EQ(TextOf(one), "<body>&ntilde;x</body>");
}

}  // namespace
