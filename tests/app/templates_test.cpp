// The document templates: strings, menus, the order they are added in, the
// template chosen by extension, File New and the File Open type list.
#include <QImage>
#include <random>

#include "app/file_open.h"
#include "imagefiles/toolkit_image.h"
#include "page/engine/page_file.h"
#include "page/view/quorin_doc.h"
#include "platform/framework/menu.h"
#include "platform/ui/dialog.h"
#include "platform/ui/property_sheet.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// Fixture that gives each test a started application. Templates are looked up by resource id and
// not by their position in the list, so only the first test depends on the order in which they
// were added.
class TemplatesTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // Written before Start(), so the setting is already in place when the application comes up. If
    // Start() fails, the fatal assertion in SetUp keeps the test body from running against a
    // half-started application.
    SetSetting("auto_open_welcome", 0);
    ASSERT_TRUE(Start());
  }
  // Walks the template list and returns the first match as a borrowed pointer, or null when no
  // template has the id. The pointer must not be deleted, and it is valid only while the manager
  // keeps the template.
  plat::DocTemplate* Find(unsigned id) const {
    for (const auto& t : app->GetDocManager().GetTemplates())
      if (t->GetResourceId() == id) return t.get();
    return nullptr;
  }
  // A real one-pixel image file: the image templates open only images.
  static void WriteImage(const std::filesystem::path& path, int fileType) {
    // One row holding one pixel of three bytes, which is all that a 1 x 1 image needs.
    unsigned char pixel[3] = {10, 20, 30};
    unsigned char* rows[1] = {pixel};
    // A zero result means the write failed. ASSERT_NE returns from this helper alone: the failure
    // is recorded, but the calling test goes on and will then meet a missing or broken file.
    ASSERT_NE(WriteImageFile(path.string(), rows, 1, 1, fileType, 24), 0) << path;
  }
  // The result of GetDocString is dropped and the text starts out empty, so callers compare the
  // text alone.
  static std::string Field(const plat::DocTemplate& t, plat::DocTemplate::DocStringIndex i) {
    std::string s;
    t.GetDocString(s, i);
    return s;
  }
};

TEST_F(TemplatesTest, AddsTheTemplatesInTheirFixedOrder) {
  std::vector<unsigned> ids;
  for (const auto& t : app->GetDocManager().GetTemplates()) ids.push_back(t->GetResourceId());
  // Comparing whole vectors checks order and number together: a template that is added, dropped or
  // moved fails here. The order is also visible to the user, since the file types in
  // FileOpenListsEveryTemplateWithAFileType come in this same sequence.
  EXPECT_EQ(ids, (std::vector<unsigned>{129, 168, 191, 153, 266, 140, 143, 142, 144, 145, 141, 146, 147, 139,
                                        159, 257, 236, 250, 189, 194, 200, 268, 130}));
  // The application keeps a pointer of its own to each of the templates listed above. A new
  // template needs an entry both here and in the id list.
  const std::pair<plat::DocTemplate*, unsigned> members[] = {
      {app->m_pPageTemplate, 129},     {app->m_pTextTemplate, 168},       {app->m_pTestPageTemplate, 189},
      {app->m_pRtfTemplate, 191},      {app->m_pTemTemplate, 266},        {app->m_pFramePageTemplate, 153},
      {app->m_pSourceTemplate, 130},   {app->m_pImageTemplate, 139},      {app->m_pBmpTemplate, 140},
      {app->m_pGifTemplate, 143},      {app->m_pJpgTemplate, 142},        {app->m_pPcdTemplate, 144},
      {app->m_pPcxTemplate, 145},      {app->m_pTgaTemplate, 141},        {app->m_pTifTemplate, 146},
      {app->m_pWmfTemplate, 147},      {app->m_pThumbTemplate, 159},      {app->m_pReportTemplate, 257},
      {app->m_pSiteTreeTemplate, 194}, {app->m_pSiteListTemplate, 200},   {app->m_pSiteDetailTemplate, 268},
      {app->m_pAnimLibTemplate, 236},  {app->m_pAnimViewTemplate, 250}};
  // Compares addresses, so a member must point at the very object in the manager's list and not at
  // an equal one.
  for (const auto& [t, id] : members) EXPECT_EQ(t, Find(id)) << id;
}

// Pins the text of each string field, because other behaviour hangs on it. The seven entries with
// a non-empty newName are the ones File New lists, docName is the stem of new titles such as
// "WebPage1", and an empty ext keeps a template out of the File Open types. The double spaces in
// "Test  Page" and "Frame  Page" count: other tests look these names up by exact comparison.
TEST_F(TemplatesTest, EveryTemplateHasItsDocumentStrings) {
  struct Case {
    unsigned id;
    const char *docName, *newName, *filter, *ext, *typeId, *typeName;
  } cases[] = {
      {129, "WebPage", "Web Page", "Parvelle Files (*.htm;*.html)", ".HTM", "Parvelle.Document", "Parvelle Document"},
      {168, "Webpage", "", "Text Files (*.txt)", ".TXT", "Parvelle.Document", "Parvelle Document"},
      {189, "WebPage", "Test  Page", "", "", "Parvelle.Document", "Parvelle Document"},
      {191, "WebPage", "", "RTF Files (*.rtf)", ".RTF", "Parvelle.Document", "Parvelle Document"},
      {266, "Webpage", "", "Template Files (*.tem)", ".tem", "Parvelle.Document", "Parvelle Document"},
      {153, "WebPage", "Frame  Page", "", "", "Parvelle.Document", "Parvelle Document"},
      {130, "", "", "", "", "", ""},
      {139, "WebImage", "Image", "HTML Image Files", "", "HTMLImage.Document", "HTMLImage Document"},
      {140, "WebImage", "", "BMP Files (*.bmp)", ".BMP", "HTMLImage.Document", "HTMLImage Document"},
      {143, "WebImage", "", "GIF Files (*.gif)", ".GIF", "HTMLImage.Document", "HTMLImage Document"},
      {142, "WebImage", "", "JPG Files (*.jpg)", ".JPG", "HTMLImage.Document", "HTMLImage Document"},
      {144, "WebImage", "", "PCD Files (*.pcd)", ".PCD", "HTMLImage.Document", "HTMLImage Document"},
      {145, "WebImage", "", "PCX Files (*.pcx)", ".PCX", "HTMLImage.Document", "HTMLImage Document"},
      {141, "WebImage", "", "TGA Files (*.tga)", ".TGA", "HTMLImage.Document", "HTMLImage Document"},
      {146, "WebImage", "", "TIFF Files (*.tif)", ".TIF", "HTMLImage.Document", "HTMLImage Document"},
      {147, "WebImage", "", "WMF Files (*.wmf)", ".WMF", "HTMLImage.Document", "HTMLImage Document"},
      {159, "Thumbery", "Thumbery", "Thumbery Files (*.ilb)", ".ILB", "Thumbery.Document", "Thumbery Document"},
      {257, "Thumbery", "", "", "", "Thumbery.Document", "Thumbery Document"},
      {194, "SiteTree", "Site Tree", "Site Tree Files (*.pvm)", ".PVM", "SiteTree.Document", "Site Tree Document"},
      {200, "", "", "", "", "", ""},
      {268, "SiteTree", "", "", "", "SiteTree.Document", "Site Tree Document"},
      {236, "GifAnimLib", "GIF Animation", "GIF Animation Libraries (*.gal)", ".GAL", "GifAnimLib.Document",
       "Gif Animation Document"},
      {250, "GifAnimLib", "", "", "", "GifAnimLib.Document", "Gif Animation Document"},
  };
  using D = plat::DocTemplate;
  // The window title has no column in the table because it is expected to be empty for every
  // template. A missing template ends the whole test, as the checks after it dereference the
  // pointer; the trace names the id.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const D* t = Find(c.id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Field(*t, D::windowTitle), "");
    EXPECT_EQ(Field(*t, D::docName), c.docName);
    EXPECT_EQ(Field(*t, D::fileNewName), c.newName);
    EXPECT_EQ(Field(*t, D::filterName), c.filter);
    EXPECT_EQ(Field(*t, D::filterExt), c.ext);
    EXPECT_EQ(Field(*t, D::regFileTypeId), c.typeId);
    EXPECT_EQ(Field(*t, D::regFileTypeName), c.typeName);
  }
}

// A template either has a menu loaded under its own id, shares the menu object of another
// template, or has none. Sharing is tested by address, since two separately loaded copies would
// look alike but would not be the same object.
TEST_F(TemplatesTest, TemplatesOwnOrBorrowTheirMenus) {
  // Own menus.
  for (unsigned id : {129u, 130u, 139u, 153u, 159u, 194u, 200u, 236u, 250u, 257u, 268u}) {
    ASSERT_NE(Find(id)->GetMenu(), nullptr) << id;
    EXPECT_EQ(Find(id)->GetMenu()->GetResourceId(), id);
  }
  // Borrowed: one menu object, not a copy.
  for (unsigned id : {168u, 189u, 191u}) {
    // The text, test page and RTF templates share the page template's menu and its key table, so a
    // change to either one shows in all four.
    EXPECT_EQ(Find(id)->GetMenu(), Find(129)->GetMenu()) << id;
    EXPECT_EQ(Find(id)->GetAccelTable(), Find(129)->GetAccelTable()) << id;
  }
  // The eight templates for single image formats share the menu of the general image template,
  // 139.
  for (unsigned id : {140u, 141u, 142u, 143u, 144u, 145u, 146u, 147u})
    EXPECT_EQ(Find(id)->GetMenu(), Find(139)->GetMenu()) << id;
  // Template 266 neither owns nor borrows a menu, so code that walks the templates has to expect
  // null here.
  EXPECT_EQ(Find(266)->GetMenu(), nullptr);
  // Accelerators of their own: 129, 130, 159, 257; none for 153 and 139.
  for (unsigned id : {129u, 130u, 159u, 257u}) EXPECT_NE(Find(id)->GetAccelTable(), nullptr) << id;
  EXPECT_EQ(Find(153)->GetAccelTable(), nullptr);
  EXPECT_EQ(Find(139)->GetAccelTable(), nullptr);
}

// Opens a real file for each extension and asks which template the document got. The mixed
// spellings, "a.htm", "b.HTML" and "d.HTM", all lead to 129, so the case of the extension must not
// matter.
TEST_F(TemplatesTest, TheExtensionChoosesTheTemplate) {
  struct Case {
    const char* name;
    unsigned templateId;
  } cases[] = {{"a.htm", 129}, {"b.HTML", 129}, {"c.html", 129}, {"d.HTM", 129}, {"e.gif", 143},
               {"f.BMP", 140}, {"g.tif", 146}, {"h.ilb", 159}, {"i.pvm", 194}, {"j.gal", 236}, {"k.txt", 168}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Derives the image format from the expected template: "f.BMP" expects 140 and gives
    // kFileTypeBmp. Zero stands for a file that is not an image and is written by one of the
    // branches below.
    const int imageType = c.templateId == 143 ? kFileTypeGif : c.templateId == 140 ? kFileTypeBmp
                          : c.templateId == 146 ? kFileTypeTiff : 0;
    // The document is really loaded, so the content has to suit the template and a name with the
    // right extension is not enough. The binary fillers give their lengths explicitly, because a
    // string built from a plain literal would end at its first zero byte.
    if (imageType) WriteImage(install / c.name, imageType);
    else if (c.templateId == 194) pvtest::WriteFile(install / c.name, std::string(19, '\0'));  // an empty site tree
    else if (c.templateId == 159) pvtest::WriteFile(install / c.name, std::string(18, '\0') + std::string(8, '\xFF'));  // an empty library
    else if (c.templateId == 236)  // an empty animation: eight empty lists, size 0 x 0, background 235
      pvtest::WriteFile(install / c.name, std::string(36, '\0') + std::string("\xEB\0\0\0\0\0\0\0", 8));
    else pvtest::WriteFile(install / c.name, "<p>x</p>");
    plat::Document* doc = app->OpenDocumentFile((install / c.name).string());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(TemplateOf(doc), c.templateId);
    // Closed within the loop so that one document at most is open at a time and the list can be
    // checked for being empty at the end.
    doc->OnCloseDocument();
  }
  EXPECT_TRUE(Documents().empty());
}

// Exits while three documents are open whose templates borrow menus: 168 and 191 use the menu of
// 129, and 140 uses that of 139. A shared menu may be destroyed only once, however many templates
// and frames point at it.
TEST_F(TemplatesTest, ClosingWithDocumentsOfBorrowedMenusOpenEndsCleanly) {
  pvtest::WriteFile(install / "notes.txt", "plain text");
  pvtest::WriteFile(install / "letter.rtf", "{\\rtf1 Hello}");
  WriteImage(install / "picture.bmp", kFileTypeBmp);
  for (const char* name : {"notes.txt", "letter.rtf", "picture.bmp"})
    ASSERT_NE(app->OpenDocumentFile((install / name).string()), nullptr) << name;
  EXPECT_EQ(Documents().size(), 3u);
  // Must come before the reset: the check on the main frame still reads the application object
  // after its exit. The reset then runs the destructors inside the test, so trouble in them shows
  // up here.
  app->ExitInstance();
  EXPECT_EQ(app->GetMainFrame(), nullptr);
  EXPECT_TRUE(Documents().empty());
  app.reset();
}

TEST_F(TemplatesTest, FileNewListsTheSevenKindsThatHaveANewFileName) {
  std::vector<std::string> listed;
  plat::Responder r;
  // The answer runs while the dialog is up, copies the entries of list control 100 and then
  // cancels. That is why no document may exist afterwards.
  r.Dialog(30721, [&listed](plat::Dialog& d) {
    for (int i = 0; i < d.GetCount(100); ++i) listed.push_back(d.GetLBText(100, i));
    return plat::IDCANCEL;
  });
  app->OnFileNew();
  // Sorted because this test is about which kinds are listed and not about their order in the
  // dialog.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Frame  Page", "GIF Animation", "Image", "Site Tree", "Test  Page",
                                              "Thumbery", "Web Page"}));
  EXPECT_TRUE(Documents().empty());
}

// The frames wizard answered with its two equal columns (Two Frame, fourth picture).
int ClickFourthPicture(plat::Dialog& d) {
  // The cast holds only because this function is registered for kPropertySheetTemplateId; do not
  // register it for an ordinary dialog. The picture it clicks gives the layout that a later test
  // compares with FramePageSkeleton(4, -1).
  static_cast<plat::PropertySheet&>(d).GetPage(0)->ClickButton(1288);
  return 0;
}

TEST_F(TemplatesTest, EveryNewKindOpensAnEmptyDocumentThatClosesAgain) {
  // Positions in the File New list of the three kinds that ask something more. They are looked up
  // by name in a first, cancelled run of the dialog, so the test does not depend on the order of
  // the list. A kind that is not found stays at -1, which no loop index equals.
  int imageIndex = -1, siteIndex = -1, framePageIndex = -1;
  {
    plat::Responder r;
    r.Dialog(30721, [&imageIndex, &siteIndex, &framePageIndex](plat::Dialog& d) {
      for (int i = 0; i < d.GetCount(100); ++i) {
        if (d.GetLBText(100, i) == "Image") imageIndex = i;
        if (d.GetLBText(100, i) == "Site Tree") siteIndex = i;
        if (d.GetLBText(100, i) == "Frame  Page") framePageIndex = i;
      }
      return plat::IDCANCEL;
    });
    app->OnFileNew();
  }
  pvtest::TempDir site;
  pvtest::WriteFile(site / "index.htm", "<title>Home</title>");
  // Seven is the number of kinds that FileNewListsTheSevenKindsThatHaveANewFileName expects; a new
  // kind needs both tests changed.
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    std::string chosen;
    {
      // A fresh responder for each kind, holding only the answers that kind needs. It goes out of
      // scope before the document is examined.
      plat::Responder r;
      r.Dialog(30721, [i, &chosen](plat::Dialog& d) {
        // Selects by index and notes the entry's text, which is compared below with the template's
        // own fileNewName. This ties the list entry to the template it creates.
        d.SetCurSel(100, i);
        chosen = d.GetLBText(100, i);
        return plat::IDOK;
      });
      // A new image asks for its size and colour first.
      if (i == imageIndex) r.Dialog(187, [](plat::Dialog&) { return plat::IDOK; });
      // A new site tree asks where its start page is.
      if (i == siteIndex) {
        r.Dialog(283, [](plat::Dialog&) { return plat::IDOK; });
        r.FileOpen((site / "index.htm").string());
      }
      // A new frame page asks for its layout.
      if (i == framePageIndex) r.Dialog(plat::kPropertySheetTemplateId, ClickFourthPicture);
      app->OnFileNew();
    }
    auto docs = Documents();
    // Exactly one document, which also relies on the previous round having closed its own. The
    // assertion guards the docs[0] accesses that follow.
    ASSERT_EQ(docs.size(), 1u) << chosen;
    std::string name;
    docs[0]->GetDocTemplate()->GetDocString(name, plat::DocTemplate::fileNewName);
    EXPECT_EQ(name, chosen);
    // A new document has no path until it is saved, but it must already have a view.
    EXPECT_EQ(docs[0]->GetPathName(), "");
    EXPECT_FALSE(docs[0]->GetViews().empty());
    // A new site tree is unsaved work at once, and so is a frame page's chosen layout.
    EXPECT_EQ(docs[0]->IsModified(), i == siteIndex || i == framePageIndex);
    if (i == framePageIndex) docs[0]->SetModifiedFlag(false);
    docs[0]->OnCloseDocument();
    EXPECT_TRUE(Documents().empty());
  }
}

// Pages, frame pages and test pages share the name "WebPage": each new one
// takes the next number no open document shows. A new frame page holds the
// layout chosen in the frames wizard.
TEST_F(TemplatesTest, NewDocumentsOfKindsSharingANameGetDifferentNumbers) {
  // Creates a document of the given kind and returns it, or null when none appeared. The earlier
  // documents stay open, so the new one is found by comparing the open documents before and after
  // the command.
  auto fileNew = [this](const std::string& kind) {
    plat::Responder r;
    r.Dialog(kNewKindDialog, PickNewKind(kind));
    if (kind == "Frame  Page") r.Dialog(plat::kPropertySheetTemplateId, ClickFourthPicture);
    const std::vector<plat::Document*> before = Documents();
    app->OnFileNew();
    for (plat::Document* d : Documents())
      if (std::find(before.begin(), before.end(), d) == before.end()) return d;
    // The cast is needed because a lambda without a stated return type must return the same type
    // everywhere, and the loop above returns a Document pointer.
    return static_cast<plat::Document*>(nullptr);
  };
  plat::Document* page = fileNew("Web Page");
  plat::Document* frames = fileNew("Frame  Page");
  plat::Document* test = fileNew("Test  Page");
  plat::Document* page2 = fileNew("Web Page");
  ASSERT_TRUE(page && frames && test && page2);
  // The number belongs to the shared name and not to the kind. With a count for each kind, the
  // second web page would be "WebPage2" and clash with the frame page; here it takes 4, as 1 to 3
  // are on show.
  EXPECT_EQ(page->GetTitle(), "WebPage1");
  EXPECT_EQ(frames->GetTitle(), "WebPage2");
  EXPECT_EQ(test->GetTitle(), "WebPage3");
  EXPECT_EQ(page2->GetTitle(), "WebPage4");
  EXPECT_TRUE(frames->IsModified());
  const auto* doc = static_cast<const CQuorinDoc*>(frames);
  // The text is taken by its stored length, so the comparison does not depend on a terminating
  // zero and would notice extra characters at the end.
  EXPECT_EQ(std::string(doc->m_pText, static_cast<size_t>(doc->m_nLength)), FramePageSkeleton(4, -1));
  frames->SetModifiedFlag(false);
}

TEST_F(TemplatesTest, FileOpenListsEveryTemplateWithAFileType) {
  std::string defaultExt;
  // Built from pairs of name and pattern, each part ended by a bar, with one more bar closing the
  // list. The pairs follow the order of the templates, and those without an extension are left
  // out: 139 has the filter name "HTML Image Files" but an empty ext, so it does not appear. "All
  // Files" comes last and belongs to no template.
  EXPECT_EQ(BuildOpenFilter(app->GetDocManager(), &defaultExt),
            "Parvelle Files (*.htm;*.html)|*.HTM;*.html|Text Files (*.txt)|*.TXT|RTF Files (*.rtf)|*.RTF|"
            "Template Files (*.tem)|*.tem|BMP Files (*.bmp)|*.BMP|GIF Files (*.gif)|*.GIF|"
            "JPG Files (*.jpg)|*.JPG|PCD Files (*.pcd)|*.PCD|PCX Files (*.pcx)|*.PCX|TGA Files (*.tga)|*.TGA|"
            "TIFF Files (*.tif)|*.TIF|WMF Files (*.wmf)|*.WMF|Thumbery Files (*.ilb)|*.ILB|"
            "GIF Animation Libraries (*.gal)|*.GAL|Site Tree Files (*.pvm)|*.PVM|All Files (*.*)|*.*||");
  // The extension of the first template listed, without its dot: ".HTM" gives "HTM".
  EXPECT_EQ(defaultExt, "HTM");
}

TEST_F(TemplatesTest, FileOpenOpensTheChosenFile) {
  pvtest::WriteFile(install / "myfiles/index.html", "<p>x</p>");
  plat::Responder r;
  r.FileOpen((install / "myfiles/index.html").string());
  app->OnFileOpen();
  auto docs = Documents();
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(TemplateOf(docs[0]), 129u);
  // The file dialog must be the only question asked; a message box would make this two.
  ASSERT_EQ(r.asked().size(), 1u);
  EXPECT_EQ(r.asked()[0].caption, "Open");
}

// A file that holds no text is refused by name and left as it was, whether
// no template claims it (it reaches the page template last) or it is named
// as a page; a page with other control bytes opens.
TEST_F(TemplatesTest, FilesThatAreNotTextAreNotOpenedAsPages) {
  const auto png = install / "myfiles/picture.png";
  // A genuine PNG, so the refusal is tested on real image data.
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
  const auto bin = install / "myfiles/tool.bin";
  // The literal is split after \x7f because the E that follows is a hex digit and would be read as
  // part of the escape. The length of 20 is given because the data holds zero bytes.
  pvtest::WriteFile(bin, std::string("\x7f" "ELF\2\1\1\0\0\0\0\0\0\0\0\0\3\0>\0", 20));
  const auto binaryPage = install / "myfiles/binary.htm";
  // The fixed seed yields the same 65536 bytes in each run, so a failure can be repeated.
  std::mt19937 random(87);
  std::string noise(64 << 10, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xff);
  pvtest::WriteFile(binaryPage, noise);
  const auto nulPage = install / "myfiles/nul.html";
  // A single zero byte inside otherwise ordinary markup is enough for refusal. The length of 10
  // counts it; without that the string would stop after "<p>a".
  pvtest::WriteFile(nulPage, std::string("<p>a\0b</p>", 10));
  const auto stray = install / "myfiles/stray.htm";
  // Split for the same reason as above: b is a hex digit, and "\x01b" would be one character. This
  // control byte does not stop the page from opening.
  pvtest::WriteFile(stray, "<p>a\x01" "b</p>");

  struct Case {
    std::filesystem::path file;
    bool opens;
  } cases[] = {{png, false}, {bin, false}, {binaryPage, false}, {nulPage, false}, {stray, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    // Read before opening, so the last check of the loop can show that neither a refusal nor a
    // successful open wrote to the file.
    const std::string before = pvtest::ReadFile(c.file);
    plat::Responder r;
    r.FileOpen(c.file.string());
    // A message box is answered only where one is expected, that is, for the files to be refused.
    if (!c.opens) r.MessageBox(plat::IDOK);
    app->OnFileOpen();
    EXPECT_TRUE(r.Done());
    if (c.opens) {
      ASSERT_EQ(Documents().size(), 1u);
      auto* doc = dynamic_cast<CQuorinDoc*>(Documents()[0]);
      ASSERT_NE(doc, nullptr);
      // The stray byte 1 becomes a space in the loaded text, while the file on disk keeps it.
      EXPECT_EQ(std::string(doc->m_pText, static_cast<size_t>(doc->m_nLength)), "<p>a b</p>");
      doc->OnCloseDocument();
    } else {
      EXPECT_TRUE(Documents().empty());
      // Two questions in order: the file dialog, then the message box. The size is asserted first
      // because the lines below index the second entry.
      ASSERT_EQ(r.asked().size(), 2u);
      EXPECT_EQ(r.asked()[1].kind, plat::AskKind::MessageBox);
      EXPECT_NE(r.asked()[1].text.find(c.file.string()), std::string::npos) << r.asked()[1].text;
      EXPECT_NE(r.asked()[1].text.find("cannot be opened"), std::string::npos) << r.asked()[1].text;
    }
    EXPECT_EQ(pvtest::ReadFile(c.file), before);
  }
}

// A UTF-8 page opened through File > Open and saved with File > Save keeps
// its characters; the saved file holds them as entities.
TEST_F(TemplatesTest, PageOpenedAndSavedKeepsItsCharacters) {
  // The setting is changed in the running application, so OnSettingsChanged() has to follow the
  // assignment. The exact comparison at the end would fail if anything were added to the page.
  app->m_bAddMadeBy = 0;  // the file is then the page, byte for byte
  app->OnSettingsChanged();
  const auto page = install / "myfiles/cafe.htm";
  pvtest::WriteFile(page, "<p>Caf\xc3\xa9 in Z\xc3\xbcrich \xe2\x80\x93 \xe4\xb8\xad\xe6\x96\x87</p>");
  plat::Responder r;
  r.FileOpen(page.string());
  app->OnFileOpen();
  ASSERT_EQ(Documents().size(), 1u);
  plat::Document* doc = Documents()[0];
  // Nothing was edited, so the flag is set by hand. This gives the save something to clear, which
  // the next check looks at.
  doc->SetModifiedFlag(true);
  doc->OnFileSave();
  EXPECT_FALSE(doc->IsModified());
  // Characters with a Latin-1 name come out as named entities and the others as decimal
  // references. The bytes c3 a9 are U+00E9 and give &eacute;, while e2 80 93 are U+2013, which is
  // 8211, and give &#8211;.
  EXPECT_EQ(pvtest::ReadFile(page), "<p>Caf&eacute; in Z&uuml;rich &#8211; &#20013;&#25991;</p>");
}

// An RTF letter as a word processor writes it, opened through File > Open
// and saved as a page: its quotes, dashes, euro sign and Chinese words are
// in the saved file as references.
TEST_F(TemplatesTest, RtfOpenedAndSavedKeepsItsCharacters) {
  app->m_bAddMadeBy = 0;
  app->OnSettingsChanged();
  const auto letter = install / "myfiles/letter.rtf";
  pvtest::WriteFile(letter,
                    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\\pard\\f0 "
                    "\\u8220\\'93Caf\\'e9\\u8221\\'94 \\u8211\\'96 \\'80 5 \\u20013?\\u25991?\\par}");
  plat::Responder r;
  r.FileOpen(letter.string());
  app->OnFileOpen();
  ASSERT_EQ(Documents().size(), 1u);
  plat::Document* doc = Documents()[0];
  const auto page = install / "myfiles/letter.htm";
  // Saving a document opened from RTF asks for a file name. The same responder answers that, and
  // the page goes to letter.htm instead of over the letter.
  r.FileSave(page.string());
  doc->OnFileSave();
  EXPECT_TRUE(r.Done());
  // Searches for the run of text instead of comparing the file, so the markup around it may change
  // freely. The closing <p> comes from the \par in the letter.
  EXPECT_NE(pvtest::ReadFile(page).find("&#8220;Caf&eacute;&#8221; &#8211; &#8364; 5 &#20013;&#25991;<p>"),
            std::string::npos)
      << pvtest::ReadFile(page);
}

// Loads menu 128 directly and checks each command's text exactly, with the ampersand that marks
// the access key and the tab before the shortcut. Changing either in the resource therefore needs
// a change here.
TEST_F(TemplatesTest, ApplicationMenusCarryTheCommandsOfTheMainFrame) {
  plat::Menu menu;
  ASSERT_TRUE(menu.LoadMenu(128));
  const std::pair<unsigned, const char*> items[] = {
      {33109, "P&references..."},          {33149, "Scan I&mage..."},
      {33202, "&Batch Convert Images..."}, {33244, "Batch FTP Files"},
      {33177, "Paste as &New Image"},      {32773, "&Source View\tCtrl+R"},
      {32775, "&Preview View"},            {33124, "&Help on Parvelle Penwrell"},
      {57667, "&Help Topics"},             {33239, "Help on &Glimora"},
      {33240, "Help on &Thumbery"},        {33241, "Help on &Nestrovel Site Manager"},
      {57664, "&About Parvelle..."},       {33242, "Parvelle &Credits"},
      {57601, "&Open...\tCtrl+O"}};
  for (const auto& [id, text] : items) {
    plat::MenuItem* item = menu.FindItem(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_EQ(item->text, text);
  }
}

// The menus the child frame shows for page views carry the page commands
// with their texts, each menu the ones of its mode.
TEST_F(TemplatesTest, PageMenusCarryThePageCommandsOfTheirMode) {
  struct Case {
    unsigned menu, id;
    const char* text;  // null: the menu has no such item
  };
  // One command may read differently from menu to menu: 33072 is "View as Netscape" in 129 but
  // "View as Netscape &Navigator" in 152. The null entries matter as much as the others: 33245
  // must be in 152 and must not be in 151.
  const Case cases[] = {
      {129, 33072, "View as Netscape"},
      {152, 33072, "View as Netscape &Navigator"},
      {151, 33073, "View as Microsoft &Internet Explorer"},
      {155, 33178, "Test View as No Fr&ames"},
      {152, 33245, "&FTP to Server"},
      {151, 33245, nullptr},
      {129, 33141, "Element Pr&operties..."},
      {129, 33168, "Parent Propertie&s..."},
      {129, 57644, "R&edo\tCtrl+Y"},
      {129, 57636, "&Find...\tCtrl+F"},
      {129, 32771, "&Bold\tCtrl+B"},
      {129, 33810, "Image..."},
      {152, 33096, "Add &Polygon"},
      {151, 33096, nullptr},
      {153, 33123, "Split &Vertically"},
      {153, 33125, "De&lete Frameset"},
      {153, 33108, "Delete Frame"},
      {129, 33123, nullptr},
      {130, 33176, "&Comment"},
      {130, 33087, "&Test View"},
      {200, 33197, "&Change Directory"},
      {194, 33197, nullptr},
      {194, 33247, "Save All Files Locally For Page"},
      {159, 33186, "&Both Views"},
      {236, 33204, "Add GIF Animation &Frame"},
      {139, 33159, "&Edit Color Mask"},
  };
  for (const Case& c : cases) {
    plat::Menu menu;
    ASSERT_TRUE(menu.LoadMenu(c.menu)) << c.menu;
    plat::MenuItem* item = menu.FindItem(c.id);
    // Absence is settled here, and the loop moves on before the text of a null item could be read.
    if (!c.text) {
      EXPECT_EQ(item, nullptr) << c.menu << " " << c.id;
      continue;
    }
    ASSERT_NE(item, nullptr) << c.menu << " " << c.id;
    EXPECT_EQ(item->text, c.text) << c.menu;
  }
}

// The library's own key table holds the Delete key alone; every other key
// comes from the main frame's table.
TEST_F(TemplatesTest, LibraryKeysAreTheDeleteKey) {
  // Both templates of the "Thumbery" kind are checked. Their Delete key sends 33108, the same
  // command id that menu 153 shows as "Delete Frame", so renumbering it touches both places.
  for (unsigned id : {159u, 257u}) {
    plat::AccelTable keys;
    ASSERT_TRUE(keys.Load(id)) << id;
    ASSERT_EQ(keys.Keys().size(), 1u) << id;
    EXPECT_EQ(keys.Keys()[0].key, "Del");
    EXPECT_EQ(keys.Keys()[0].id, 33108u);
  }
}

}  // namespace
}  // namespace apptest
