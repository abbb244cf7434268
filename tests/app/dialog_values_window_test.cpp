// What the page commands' dialogs write into a page in the running program:
// typed values with markup characters, read back into the dialogs as typed
// after the page is saved and opened again.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "page/source/source_view.h"
#include "page/view/page_images.h"
#include "page/view/font_cache.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "platform/ui/qt_ui.h"
#include "page_window_fixture.h"

namespace apptest {
namespace {

constexpr unsigned ID_NEW_FORM = 34053, ID_TEXT_AREA = 34054, ID_TEXT_FIELD = 34059, ID_SUBMIT_BUTTON = 34063;
constexpr unsigned ID_ITEM_PROPERTIES = 33141;
constexpr int kTextAreaDialog = 163, kTextFieldDialog = 175, kSubmitDialog = 180;
constexpr int IDC_TEXTAREA_CONTENTS = 1117, IDC_TEXT_FIELD_VALUE = 1112, IDC_BUTTON_VALUE = 1116;

class DialogValuesWindowTest : public PageWindowTest {
 protected:
  bool Send(unsigned id) { return app->GetMainFrame()->SendCommand(id); }
  // The caret at `caret`, no selection, as a click there leaves it.
  static void PlaceCaret(CQuorinView* view, int caret) {
    view->m_Page.m_nCaret = caret;
    view->m_Page.m_nSelEnd = -1;
    view->GetQuorinDoc()->UpdateAllViews(nullptr);
    Settle();
  }
  static void PlaceCaretAt(CQuorinView* view, const std::string& what, int skip = 0) {
    const size_t at = Text(view).find(what);
    ASSERT_NE(at, std::string::npos) << what;
    PlaceCaret(view, static_cast<int>(at) + skip);
  }
  // Closes the page and opens `file` again through File > Open; its view.
  CQuorinView* Reopen(CQuorinView* view, const std::filesystem::path& file) {
    view->GetQuorinDoc()->OnCloseDocument();
    Settle();
    plat::Responder open;
    open.FileOpen(file.string());
    app->OnFileOpen();
    Settle();
    return ActiveView();
  }
  // An answer that types `text` into control `id` and presses OK.
  static plat::Responder::DialogAction Type(int id, std::string text) {
    return [id, text = std::move(text)](plat::Dialog& d) {
      d.SetDlgItemText(id, text);
      return plat::IDOK;
    };
  }
  // An answer that checks control `id` shows `text` and presses Cancel.
  static plat::Responder::DialogAction Shows(int id, std::string text) {
    return [id, text = std::move(text)](plat::Dialog& d) {
      EXPECT_EQ(d.GetDlgItemText(id), text);
      return plat::IDCANCEL;
    };
  }
};

// A text area's contents and the values of a submit button and text fields
// with '<', '>', '"' and '&': written as references, so that the saved page
// keeps its tags, and shown as typed when the page is opened again.
TEST_F(DialogValuesWindowTest, TypedValuesWithMarkupCharactersKeepThePageAndComeBackAsTyped) {
  const auto file = install / "myfiles/form.htm";
  CQuorinView* view = StartOnPage(file, "<html><head><title>t</title></head><body>\r\n<p>Top\r\n<p>After\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  const std::string contents = "Hello <b> & \"you\"";
  struct Field {
    unsigned command;
    int dialog, control;
    const char* typed;
    const char* written;
  };
  const Field fields[] = {
      {ID_SUBMIT_BUTTON, kSubmitDialog, IDC_BUTTON_VALUE, "Next >>", "value=\"Next &gt;&gt;\" type=\"submit\">"},
      {ID_TEXT_FIELD, kTextFieldDialog, IDC_TEXT_FIELD_VALUE, "a<b", "value=\"a&lt;b\" type=\"text\">"},
      {ID_TEXT_FIELD, kTextFieldDialog, IDC_TEXT_FIELD_VALUE, "Jo \"J\" <b>&x",
       "value=\"Jo &quot;J&quot; &lt;b&gt;&amp;x\" type=\"text\">"},
      {ID_TEXT_FIELD, kTextFieldDialog, IDC_TEXT_FIELD_VALUE, "&lt; \xC3\xA9", "value=\"&amp;lt; &eacute;\""},
  };
  {
    plat::Responder r;
    r.Dialog(164, [](plat::Dialog&) { return plat::IDOK; });
    r.Dialog(kTextAreaDialog, Type(IDC_TEXTAREA_CONTENTS, contents));
    PlaceCaretAt(view, "Top", 3);
    ASSERT_TRUE(Send(ID_NEW_FORM));
    ASSERT_TRUE(Send(ID_TEXT_AREA));
    for (const Field& f : fields) {
      r.Dialog(f.dialog, Type(f.control, f.typed));
      PlaceCaretAt(view, "</form>");
      ASSERT_TRUE(Send(f.command)) << f.typed;
    }
    EXPECT_TRUE(r.Done());
  }
  view->GetQuorinDoc()->OnFileSave();
  const std::string saved = pvtest::ReadFile(file);
  EXPECT_NE(saved.find(">Hello &lt;b&gt; &amp; \"you\"</textarea>"), std::string::npos) << saved;
  for (const Field& f : fields) EXPECT_NE(saved.find(f.written), std::string::npos) << saved;

  // Opened again: the page keeps its tags, nothing after the form is bold,
  // and each dialog shows what was typed.
  view = Reopen(view, file);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(Text(view), saved);
  {
    const PageRecord& page = view->m_Page;
    const std::string text = Text(view);
    for (int i = 0; i < TokenCountOf(page); ++i) {
      if (text.compare(static_cast<size_t>(page.m_TokenStart[i]), 5, "After") == 0) {
        EXPECT_EQ(page.m_TokenStyle[i] & kStyleBold, 0);
      }
    }
  }
  plat::Responder r;
  r.Dialog(kTextAreaDialog, Shows(IDC_TEXTAREA_CONTENTS, contents));
  PlaceCaretAt(view, "<textarea");
  ASSERT_TRUE(Send(ID_ITEM_PROPERTIES));
  size_t from = 0;
  for (const Field& f : fields) {
    r.Dialog(f.dialog, Shows(f.control, f.typed));
    from = Text(view).find("<input", from + 1);
    ASSERT_NE(from, std::string::npos);
    PlaceCaret(view, static_cast<int>(from));
    ASSERT_TRUE(Send(ID_ITEM_PROPERTIES)) << f.typed;
  }
  // The checker finds every tag closed.
  r.MessageBox(plat::IDOK);
  ASSERT_TRUE(view->OnCmdMsg(ID_EDIT_VALIDATE_HTML, plat::CmdPhase::Execute, nullptr));
  EXPECT_TRUE(r.Done());
  ASSERT_FALSE(r.asked().empty());
  EXPECT_EQ(r.asked().back().text, "No errors found");
  EXPECT_FALSE(view->GetQuorinDoc()->IsModified());
}

// A page written elsewhere with markup inside a text area: the contents are
// text up to the end tag, as the page view reads them; the dialog shows them
// whole, and OK with them as shown keeps the page's bytes.
TEST_F(DialogValuesWindowTest, MarkupInsideATextAreaOfAnotherPageIsItsText) {
  const std::string page =
      "<html><body>\r\n<form>\r\n<textarea name=\"t\">Hi <b>there</b> &amp; you</textarea>\r\n</form>\r\n</body></html>";
  CQuorinView* view = StartOnPage(install / "myfiles/raw.htm", page);
  ASSERT_NE(view, nullptr);
  plat::Responder r;
  r.Dialog(kTextAreaDialog, Shows(IDC_TEXTAREA_CONTENTS, "Hi <b>there</b> & you"));
  PlaceCaretAt(view, "<textarea");
  ASSERT_TRUE(Send(ID_ITEM_PROPERTIES));
  r.Dialog(kTextAreaDialog, [](plat::Dialog&) { return plat::IDOK; });
  PlaceCaretAt(view, "<textarea");
  ASSERT_TRUE(Send(ID_ITEM_PROPERTIES));
  EXPECT_TRUE(r.Done());
  EXPECT_EQ(Text(view), page);
}

// Edit > Delete Frame on a frameset page is undone by Ctrl+Z like any other
// edit: the frame comes back with its link, name, border and scrolling.
TEST_F(DialogValuesWindowTest, CtrlZBringsADeletedFrameBackWithItsSettings) {
  const std::string page =
      "<html>\r\n<frameset cols=\"50%,50%\">\r\n<frame src=\"a.htm\" name=\"left\" frameborder=\"0\" scrolling=\"yes\">\r\n"
      "<frame src=\"b.htm\" name=\"right\">\r\n</frameset>\r\n</html>";
  pvtest::WriteFile(install / "myfiles/a.htm", "<html><body>A</body></html>");
  pvtest::WriteFile(install / "myfiles/b.htm", "<html><body>B</body></html>");
  const auto file = install / "myfiles/frames.htm";
  CQuorinView* view = StartOnPageWithFocus(file, page);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->m_Page.m_bFramesetPage);
  const plat::Rect client = view->GetClientRect();
  QTest::mouseClick(Port(view), Qt::LeftButton, Qt::NoModifier, QPoint(client.Width() / 4, client.Height() / 2));
  Idle();
  ASSERT_TRUE(Send(ID_EDIT_DELETE_PAGE));  // Edit > Delete Frame
  ASSERT_EQ(Text(view).find("name=\"left\""), std::string::npos) << Text(view);
  Idle();
  QAction* undo = MenuAction(MainWindow(), plat::ID_EDIT_UNDO);
  ASSERT_NE(undo, nullptr);
  EXPECT_TRUE(undo->isEnabled());
  QTest::keyClick(view->host(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(view), page);
  view->GetQuorinDoc()->OnFileSave();
  EXPECT_EQ(pvtest::ReadFile(file), page);
}

// A picture in a folder beside the page's, chosen with Insert > Image or
// dropped on the page, is linked from the page's folder: the page keeps its
// picture once the site is published, and shows it when opened again.
TEST_F(DialogValuesWindowTest, APictureBesideThePagesFolderIsLinkedRelativeToThePage) {
  const auto picture = install / "pics/a.bmp";
  std::filesystem::create_directories(install / "pics");
  std::filesystem::create_directories(install / "site");
  pvtest::WriteFile(picture, TinyBmp());
  const auto file = install / "site/page.htm";
  CQuorinView* view = StartOnPage(file, "<html><body>\r\n<p>Pictures\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  plat::Responder r;
  r.FileOpen(picture.string());
  r.MessageBox(plat::IDNO);  // not converted to a web picture
  r.Dialog(142, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1000), "../pics/a.bmp");
    return plat::IDOK;
  });
  PlaceCaretAt(view, "Pictures");
  ASSERT_TRUE(Send(33810));  // Insert > Image
  // Dropped on the page, as a library's thumbnail or a file manager's file is.
  r.MessageBox(plat::IDNO);
  r.Dialog(142, [](plat::Dialog&) { return plat::IDOK; });
  view->OnDropFiles({picture.string()}, {5, 5});
  EXPECT_TRUE(r.Done());
  view->GetQuorinDoc()->OnFileSave();
  const std::string saved = pvtest::ReadFile(file);
  size_t links = 0;
  for (size_t at = saved.find("src=\"../pics/a.bmp\""); at != std::string::npos; at = saved.find("src=\"../pics/a.bmp\"", at + 1))
    ++links;
  EXPECT_EQ(links, 2u) << saved;
  EXPECT_EQ(saved.find(install.path().string()), std::string::npos) << saved;

  view = Reopen(view, file);
  ASSERT_NE(view, nullptr);
  const auto& cache = view->GetQuorinDoc()->DocImageCache;
  const auto entry = cache.find("../pics/a.bmp");
  ASSERT_NE(entry, cache.end());
  ASSERT_NE(entry->second, nullptr);
  EXPECT_EQ(entry->second->m_nWidth, 2);
}

// A name typed without an extension in a save dialog takes the extension of
// the type chosen there: Save File As Template writes a .tem File > Open
// finds, and Save Image As the extension of the format it writes.
TEST_F(DialogValuesWindowTest, ANameTypedWithoutExtensionTakesTheChosenTypes) {
  pvtest::WriteFile(install / "myfiles/pic.bmp", TinyBmp());
  CQuorinView* view = StartOnPage(install / "myfiles/note.htm", "<html><body>\r\n<p>Note <img src=\"pic.bmp\">\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  plat::Responder r;
  r.FileSave((install / "myfiles/notetpl").string());
  r.Dialog(282, [](plat::Dialog&) { return plat::IDOK; });  // Create Template
  ASSERT_TRUE(Send(33235));  // File > Save File As Template
  EXPECT_TRUE(std::filesystem::exists(install / "myfiles/notetpl.tem"));
  EXPECT_FALSE(std::filesystem::exists(install / "myfiles/notetpl"));
  // Save Image As, the JPEG type chosen.
  r.FileSave((install / "myfiles/shot").string(), [](plat::FileDialog& d) { d.m_filterIndex = 3; });
  PlaceCaretAt(view, "<img");
  ASSERT_TRUE(Send(33164));  // the picture's Save Image As
  EXPECT_TRUE(r.Done());
  EXPECT_TRUE(std::filesystem::exists(install / "myfiles/shot.jpg"));
}

// Explorer's Document Properties: a background sound's file typed for a page
// that has none yet, Play # chosen, OK: the sound is written as shown.
TEST_F(DialogValuesWindowTest, ABackgroundSoundTypedWithoutAddingAnEntryIsWrittenOnOk) {
  const auto file = install / "myfiles/sound.htm";
  CQuorinView* view = StartOnPage(file, "<html><head><title>s</title></head><body>\r\n<p>Hi\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(Send(33073));  // View > Internet Explorer
  plat::Responder r;
  r.Dialog(196, [](plat::Dialog& d) {
    d.UserType(1179, "tune.wav");
    d.CheckRadioButton(1181, 1185, 1182);
    d.UserType(1183, "3");
    return plat::IDOK;
  });
  ASSERT_TRUE(Send(32828));  // Edit > Document Properties
  EXPECT_TRUE(r.Done());
  EXPECT_NE(Text(view).find("<bgsound src=\"tune.wav\" loop=3>"), std::string::npos) << Text(view);
}

// Alt with a letter that no label or button of the dialog has as its
// mnemonic types nothing into the box that has the focus.
TEST_F(DialogValuesWindowTest, AltWithALetterNoControlClaimsTypesNothing) {
  CQuorinView* view = StartOnPage(install / "myfiles/alt.htm", "<html><body>\r\n<p>Top\r\n</body></html>");
  ASSERT_NE(view, nullptr);
  PlaceCaretAt(view, "Top", 3);
  plat::Responder r;
  r.Dialog(164, [](plat::Dialog& d) {  // Form Properties
    auto* action = plat::WidgetOf(d)->findChild<QLineEdit*>("c1077");
    EXPECT_NE(action, nullptr);
    if (!action) return plat::IDCANCEL;
    QTest::keyClicks(action, "go.cgi");
    QTest::keyClick(action, Qt::Key_X, Qt::AltModifier);
    QTest::keyClick(action, Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(d.GetDlgItemText(1077), "go.cgi");
    return plat::IDOK;
  });
  ASSERT_TRUE(Send(ID_NEW_FORM));
  EXPECT_TRUE(r.Done());
  EXPECT_NE(Text(view).find("<form method=\"POST\" action=\"go.cgi\">"), std::string::npos) << Text(view);
  // The drop-down boxes of the Link dialog: the box keeps the keyboard for
  // its edit box, so the keys go to the box itself.
  PlaceCaretAt(view, "Top", 3);
  plat::Responder link;
  link.Dialog(159, [](plat::Dialog& d) {  // Link to Web Page
    for (auto [id, typed] : {std::pair{1010, "x.htm"}, {1212, "there"}}) {
      auto* box = plat::WidgetOf(d)->findChild<QComboBox*>("c" + QString::number(id));
      EXPECT_NE(box, nullptr) << id;
      if (!box) return plat::IDCANCEL;
      box->setFocus();
      const std::string shown = d.GetDlgItemText(id) + typed;  // the URL box starts with "http://"
      QTest::keyClicks(box, typed);
      QTest::keyClick(box, Qt::Key_Q, Qt::AltModifier);
      QTest::keyClick(box, Qt::Key_Z, Qt::AltModifier);
      EXPECT_EQ(d.GetDlgItemText(id), shown) << id;
    }
    return plat::IDOK;
  });
  ASSERT_TRUE(Send(33812));  // Insert > Link > Link to another Web Page
  EXPECT_TRUE(link.Done());
  EXPECT_NE(Text(view).find("x.htm\">there</a>"), std::string::npos) << Text(view);
}

}  // namespace
}  // namespace apptest
