// The document properties dialogs driven headless: the colour rows'
// swatches and Pick buttons, and the background sound list editor.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "page/dialogs/document_dialogs.h"
#include "platform/gdi/dc.h"
#include "platform/ui/responder.h"
#include "swatch_reading.h"

namespace {

using plat::Responder;

// Both dialogs go through the same rows in one session. Each edit keeps the last text typed into
// it, so the row order decides what OK hands back: "no colour" for the link and "xyz" for the
// active link.
TEST(DocumentDialogs, SwatchesFollowTheTypedValueAndFallBackToThePageDefaults) {
  // Text that is empty or names no colour shows the row's own default: blue for 1099, grey for
  // 1094, black for 1097, purple for 1101, red for 1103. Hex values count with or without the '#'.
  struct Case {
    int edit, swatch;
    const char* typed;
    plat::ColorRef shown;
  };
  const Case cases[] = {
      {1099, 1098, "red", plat::RGB(255, 0, 0)},      {1099, 1098, "no colour", plat::RGB(0, 0, 255)},
      {1094, 1095, "", plat::RGB(192, 192, 192)},      {1097, 1096, "#00FF00", plat::RGB(0, 255, 0)},
      {1097, 1096, "", plat::RGB(0, 0, 0)},            {1101, 1100, "", plat::RGB(127, 0, 127)},
      {1103, 1102, "0000FF", plat::RGB(0, 0, 255)},    {1103, 1102, "xyz", plat::RGB(255, 0, 0)},
  };
  for (int templateId : {CDocumentPropertiesDlg::IDD, CInternetExplorerDocumentPropertiesDlg::IDD}) {
    CDocumentPropertiesDlg plain;
    CInternetExplorerDocumentPropertiesDlg explorer;
    // The Explorer dialog derives from the plain one, so the colour rows and their fields can be
    // checked through one reference to the base.
    CDocumentPropertiesDlg& dlg = templateId == CDocumentPropertiesDlg::IDD ? plain : explorer;
    Responder r;
    r.Dialog(templateId, [&](plat::Dialog& d) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(templateId) + " " + c.typed);
        d.UserType(c.edit, c.typed);  // the swatch follows at once
        EXPECT_EQ(SwatchMiddle(d, c.swatch), c.shown);
      }
      return plat::IDOK;
    });
    EXPECT_EQ(dlg.DoModal(), plat::IDOK);
    // The fallback touches only the swatch. Text that is no colour is handed back as typed, not
    // replaced by the default.
    EXPECT_EQ(dlg.m_strActiveLinkColor, "xyz");
    EXPECT_EQ(dlg.m_strLinkColor, "no colour");
  }
}

TEST(DocumentDialogs, PickSetsTheValueAndKeepsTheCustomColours) {
  // Plays the part of the stored custom colours. Entry 3 is set to a value the picker does not
  // return, so the comparison at the end shows that the whole array was replaced and not merged.
  std::array<plat::ColorRef, 16> stored{};
  stored[3] = plat::RGB(1, 2, 3);
  PageDialogServices& services = GetPageDialogServices();
  // The two callbacks set below capture locals by reference, so they must not outlive this test;
  // putting the saved services back removes them.
  const PageDialogServices saved = services;
  services.loadCustomColors = [&](std::array<plat::ColorRef, 16>& c) { c = stored; };
  services.saveCustomColors = [&](const std::array<plat::ColorRef, 16>& c) { stored = c; };
  std::array<plat::ColorRef, 16> chosenCustom{};
  chosenCustom[0] = plat::RGB(9, 9, 9);
  CDocumentPropertiesDlg dlg;
  dlg.m_strTitle = "Kept";
  Responder r;
  r.Dialog(CDocumentPropertiesDlg::IDD, [](plat::Dialog& d) {
     // Typed over "Kept" before Pick is clicked. If Pick refilled the form from the members
     // without reading it first, the old title would come back.
     d.SetDlgItemText(1059, "Typed title");
     // Takes the first Color reply. The value is written as six upper-case hex digits without '#':
     // 0x10, 0xFF, 0x80 gives "10FF80".
     d.ClickButton(1049);  // Pick of the link colour
     EXPECT_EQ(d.GetDlgItemText(1099), "10FF80");
     // The form keeps what was typed before Pick.
     EXPECT_EQ(d.GetDlgItemText(1059), "Typed title");
     EXPECT_EQ(SwatchMiddle(d, 1098), plat::RGB(0x10, 0xFF, 0x80));
     // Replies are used in the order they were queued, so this second Pick meets the Cancel. The
     // field stays empty, and the custom colours from the first Pick remain stored.
     d.ClickButton(1041);  // Pick of the background colour, cancelled
     EXPECT_EQ(d.GetDlgItemText(1094), "");
     return plat::IDOK;
   })
      .Color(plat::RGB(0x10, 0xFF, 0x80), chosenCustom)
      .Cancel(plat::AskKind::Color);
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(dlg.m_strLinkColor, "10FF80");
  EXPECT_EQ(dlg.m_strTitle, "Typed title");
  EXPECT_EQ(stored, chosenCustom);
  services = saved;
}

TEST(SoundEntries, BuildAndReadBack) {
  // A sound played once gets no loop attribute, a counted one gets its number and an endless one
  // the word infinite. The file is put in quotes, so a quote inside the name has to become &quot;
  // or it would end the attribute early.
  struct Case {
    const char* file;
    int mode;
    const char* count;
    const char* entry;
  };
  const Case cases[] = {
      {"a.wav", kPlayOnce, "", "<bgsound src=\"a.wav\">"},
      {"a.wav", kPlayCount, "3", "<bgsound src=\"a.wav\" loop=3>"},
      {"/x/b c.wav", kPlayInfinite, "", "<bgsound src=\"/x/b c.wav\" loop=infinite>"},
      {"say \"hi\".wav", kPlayOnce, "", "<bgsound src=\"say &quot;hi&quot;.wav\">"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildSoundEntry(c.file, c.mode, c.count), c.entry);
  }
  // Reading accepts more than building writes: unquoted values, INFINITE in capitals, and loop=1,
  // which counts as playing once with an empty count. Reading and rebuilding can thus change the
  // text: src=a.wav loop=1 becomes src="a.wav" with no loop.
  struct Read {
    const char* entry;
    const char* file;
    int mode;
    const char* count;
  };
  const Read reads[] = {
      {"<bgsound src=\"a.wav\" loop=INFINITE>", "a.wav", kPlayInfinite, ""},
      {"<bgsound src=a.wav loop=1>", "a.wav", kPlayOnce, ""},
      {"<bgsound src=a.wav loop=7>", "a.wav", kPlayCount, "7"},
      {"<bgsound src=a.wav>", "a.wav", kPlayOnce, ""},
      {"<bgsound>", "", kPlayOnce, ""},
  };
  for (const Read& c : reads) {
    std::string file, count;
    // Starts at a value that is no play mode, so the test fails if ReadSoundEntry leaves it unset
    // for an entry without a loop attribute.
    int mode = -1;
    ReadSoundEntry(c.entry, file, mode, count);
    EXPECT_EQ(file, c.file) << c.entry;
    EXPECT_EQ(mode, c.mode) << c.entry;
    EXPECT_EQ(count, c.count) << c.entry;
  }
}

// The script captures dlg by reference because the list buttons change m_astrSounds while the
// dialog is still open, before OK.
TEST(SoundList, AddBeforeNeedsASoundAndAddAfterCreatesTheFirst) {
  CInternetExplorerDocumentPropertiesDlg dlg;
  Responder r;
  r.Dialog(CInternetExplorerDocumentPropertiesDlg::IDD, [&](plat::Dialog& d) {
    d.ClickButton(1187);  // before current: no current sound, a beep
    EXPECT_TRUE(dlg.m_astrSounds.empty());
    d.ClickButton(1186);  // delete: the same
    EXPECT_TRUE(dlg.m_astrSounds.empty());
    // Adding after the current sound also works on an empty list. The new entry has no src yet,
    // becomes number 1 and is set to play once.
    d.ClickButton(1188);
    EXPECT_EQ(dlg.m_astrSounds, std::vector<std::string>{"<bgsound>"});
    EXPECT_EQ(d.GetDlgItemText(1177), "1");
    EXPECT_EQ(d.IsDlgButtonChecked(1181), 1);
    d.UserType(1179, "one.wav");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_astrSounds, std::vector<std::string>{"<bgsound src=\"one.wav\">"});
}

TEST(SoundList, EditsRewriteOnlyTheCurrentEntryAndDeleteMovesToTheOneBefore) {
  CInternetExplorerDocumentPropertiesDlg dlg;
  // The unquoted src values make a rewrite visible, since BuildSoundEntry puts the file in quotes.
  // An entry that still has none was not touched.
  dlg.m_astrSounds = {"<bgsound src=a.wav>", "<bgsound src=b.wav loop=2>", "<bgsound src=c.wav>"};
  // The caller fills the fields of the current sound to match its entry in the list; numbers count
  // from 1, so "1" is m_astrSounds[0].
  dlg.m_strSoundNumber = "1";
  dlg.m_strSoundFile = "a.wav";
  dlg.m_nPlayMode = kPlayOnce;
  Responder r;
  r.Dialog(CInternetExplorerDocumentPropertiesDlg::IDD, [&](plat::Dialog& d) {
     EXPECT_EQ(dlg.m_astrSounds[0], "<bgsound src=a.wav>") << "showing is no edit";
     // Typing a number changes the current sound: the file, play mode and count are read from that
     // entry, here loop=2 as a counted play of 2.
     d.UserType(1177, "2");
     EXPECT_EQ(d.GetDlgItemText(1179), "b.wav");
     EXPECT_EQ(d.IsDlgButtonChecked(1182), 1);
     EXPECT_EQ(d.GetDlgItemText(1183), "2");
     // The entry is rebuilt from the fields at once: b.wav gains its quotes and loop=2 becomes
     // loop=infinite, while both neighbours keep their text.
     d.ClickButton(1185);  // Infinite
     EXPECT_EQ(dlg.m_astrSounds[1], "<bgsound src=\"b.wav\" loop=infinite>");
     EXPECT_EQ(dlg.m_astrSounds[0], "<bgsound src=a.wav>");
     EXPECT_EQ(dlg.m_astrSounds[2], "<bgsound src=c.wav>");
     d.UserType(1177, "3");
     d.ClickButton(1186);  // delete the last: sound 2 becomes current
     EXPECT_EQ(dlg.m_astrSounds.size(), 2u);
     EXPECT_EQ(d.GetDlgItemText(1177), "2");
     EXPECT_EQ(d.GetDlgItemText(1179), "b.wav");
     EXPECT_EQ(d.IsDlgButtonChecked(1185), 1);
     // The new entry takes index 1 and b.wav moves on to index 2. The number stays "2" but now
     // means the new, empty sound, so the fields are cleared.
     d.ClickButton(1187);  // before sound 2
     EXPECT_EQ(dlg.m_astrSounds[1], "<bgsound>");
     EXPECT_EQ(d.GetDlgItemText(1177), "2");
     EXPECT_EQ(d.GetDlgItemText(1179), "");
     // The chosen path goes into the new sound 2, which leaves the list as a.wav, the new file,
     // b.wav.
     d.ClickButton(1180);  // Browse: the full path
     return plat::IDOK;
   })
      .FileOpen("/music/new one.wav");
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(dlg.m_astrSounds, (std::vector<std::string>{"<bgsound src=a.wav>", "<bgsound src=\"/music/new one.wav\">",
                                                       "<bgsound src=\"b.wav\" loop=infinite>"}));
  EXPECT_EQ(dlg.m_strSoundFile, "/music/new one.wav");
}

TEST(DocumentDialogs, BrowseAsksToSaveAnUntitledPageAndWritesARelativeLink) {
  int saves = 0;
  PageLinkContext page;
  // Stays true even after saveAs, so each click on Browse asks the question again; that is why two
  // message box replies are queued.
  page.isUntitled = [] { return true; };
  page.saveAs = [&] { ++saves; };
  // Keeps what follows the last '/', so "/pages/img/back.gif" becomes "rel/back.gif". Without a
  // '/', rfind gives npos, npos + 1 wraps to 0 and the whole path is kept.
  page.makeRelativePath = [](const std::string& path) { return "rel/" + path.substr(path.rfind('/') + 1); };
  CDocumentPropertiesDlg dlg;
  dlg.m_pView = &page;
  Responder r;
  r.Dialog(CDocumentPropertiesDlg::IDD, [](plat::Dialog& d) {
     // A cancelled question must neither save nor open the file dialog: just one file reply is
     // queued, and the second click needs it.
     d.ClickButton(1040);  // Cancel at the question: nothing
     d.ClickButton(1040);  // Yes: saved, then the file
     EXPECT_EQ(d.GetDlgItemText(1036), "rel/back.gif");
     return plat::IDOK;
   })
      .MessageBox(plat::IDCANCEL)
      .MessageBox(plat::IDYES)
      .FileOpen("/pages/img/back.gif");
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(dlg.m_strBackground, "rel/back.gif");
}

}  // namespace
