// Help pages open as pages in browse mode, once each.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "app/child_frame.h"
#include "app/shared_resources.h"
#include "page/engine/ascii_text.h"
#include "page/engine/element_chain.h"
#include "page/engine/paths.h"
#include "page/source/checker_html.h"
#include "page/view/tag_map_tables.h"
#include "page/view/quorin_view.h"
#include "platform/framework/command_ids.h"
#include "site/site_crawl.h"
#include "startup_fixture.h"

namespace {

class HelpPagesTest : public apptest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    saved_ = GetMainFrameServices();
  }
  // Start-up plugs in the page view; these stand-ins replace it afterwards.
  void UseStandIns() {
    GetMainFrameServices().isBrowsingFile = [this](plat::View* v, const std::string& path) {
      auto it = browsing_.find(v);
      return it != browsing_.end() && it->second == path;
    };
    GetMainFrameServices().showHelpPage = [this](plat::View* v, const std::string& path, const std::string& text) {
      browsing_[v] = path;
      texts_.push_back(text);
    };
  }
  void TearDown() override {
    StartupTest::TearDown();
    GetMainFrameServices() = saved_;
  }
  MainFrameServices saved_;
  std::map<plat::View*, std::string> browsing_;
  std::vector<std::string> texts_;
};

TEST_F(HelpPagesTest, SecondRequestActivatesTheOpenHelpPage) {
  pvtest::WriteFile(install / "help/toc.htm", "<html>contents</html>");
  pvtest::WriteFile(install / "help/images.htm", "<html>images</html>");
  ASSERT_TRUE(Start());
  UseStandIns();
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame->MDIGetActive(), nullptr);  // the welcome page
  size_t before = frame->GetChildFrames().size();

  EXPECT_TRUE(frame->SendCommand(ID_HELP_PAGE));
  ASSERT_EQ(frame->GetChildFrames().size(), before + 1);
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], "<html>contents</html>");
  plat::ChildFrame* help = frame->MDIGetActive();
  EXPECT_EQ(browsing_[help->GetActiveView()], (install / "help/toc.htm").string());

  frame->MDIActivate(frame->GetChildFrames().front());
  EXPECT_TRUE(frame->SendCommand(plat::ID_HELP));  // F1 asks for the same page
  EXPECT_EQ(frame->GetChildFrames().size(), before + 1);
  EXPECT_EQ(frame->MDIGetActive(), help);

  EXPECT_TRUE(frame->SendCommand(ID_HELP_IMAGES));
  EXPECT_EQ(frame->GetChildFrames().size(), before + 2);
  EXPECT_TRUE(frame->SendCommand(ID_HELP_SITE_TREE));  // not installed: nothing
  EXPECT_EQ(frame->GetChildFrames().size(), before + 2);
}

}  // namespace

namespace {

using PageViewsTest = apptest::StartupTest;

TEST_F(PageViewsTest, SourceAndPreviewActivateOrOpenAViewOfTheActivePage) {
  ASSERT_TRUE(Start());
  CMainFrame* frame = app->GetMainFrame();
  ASSERT_NE(frame->MDIGetActive(), nullptr);  // the welcome page
  plat::Document* page = frame->MDIGetActive()->GetActiveDocument();
  size_t before = frame->GetChildFrames().size();

  EXPECT_TRUE(frame->SendCommand(ID_VIEW_SOURCE));
  ASSERT_EQ(frame->GetChildFrames().size(), before + 1);
  plat::ChildFrame* source = frame->MDIGetActive();
  EXPECT_EQ(source->GetActiveDocument(), page);
  EXPECT_EQ(source->GetTemplate()->GetResourceId(), 130u);

  EXPECT_TRUE(frame->SendCommand(ID_VIEW_PREVIEW));  // the page view exists: activated
  EXPECT_EQ(frame->GetChildFrames().size(), before + 1);
  EXPECT_EQ(frame->MDIGetActive()->GetTemplate()->GetResourceId(), 129u);
  EXPECT_TRUE(frame->SendCommand(ID_VIEW_SOURCE));
  EXPECT_EQ(frame->MDIGetActive(), source);
  EXPECT_EQ(frame->GetChildFrames().size(), before + 1);
}

}  // namespace

namespace {

using RealHelpPagesTest = apptest::StartupTest;

// With the program's own page view: the help page is browsed, titled and
// given the test menu; a frameset page gets the frameset menu.
TEST_F(RealHelpPagesTest, HelpPageIsBrowsedInAPageView) {
  pvtest::WriteFile(install / "help/toc.htm", "<html><head><title>Contents</title></head><body>x</body></html>");
  ASSERT_TRUE(Start());
  CMainFrame* frame = app->GetMainFrame();
  auto* welcome = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
  ASSERT_NE(welcome, nullptr);
  auto* welcomeView = dynamic_cast<CQuorinView*>(welcome->GetActiveView());
  ASSERT_NE(welcomeView, nullptr);
  welcomeView->m_Page.m_bFramesetPage = 1;
  EXPECT_EQ(welcome->ChooseMenu(), g_FramesetMenu.get());
  welcomeView->m_Page.m_bFramesetPage = 0;

  const size_t before = frame->GetChildFrames().size();
  EXPECT_TRUE(frame->SendCommand(ID_HELP_PAGE));
  ASSERT_EQ(frame->GetChildFrames().size(), before + 1);
  auto* help = dynamic_cast<CChildFrame*>(frame->MDIGetActive());
  ASSERT_NE(help, nullptr);
  auto* view = dynamic_cast<CQuorinView*>(help->GetActiveView());
  ASSERT_NE(view, nullptr);
  const std::string path = (install / "help/toc.htm").string();
  EXPECT_TRUE(view->m_Browse.m_bBrowseMode);
  EXPECT_EQ(view->m_Display.m_nBrowserMode, 1);
  EXPECT_EQ(view->m_Browse.m_strLocation, path);
  ASSERT_NE(view->m_Page.m_pOwnText, nullptr);
  EXPECT_EQ(std::string(view->m_Page.m_pOwnText, view->m_Page.m_nOwnTextLength), pvtest::ReadFile(path));
  EXPECT_EQ(help->GetWindowText(), "Navigator Test - Contents");
  EXPECT_EQ(help->ChooseMenu(), g_TestMenu.get());

  frame->MDIActivate(welcome);
  EXPECT_TRUE(frame->SendCommand(ID_HELP_PAGE));
  EXPECT_EQ(frame->GetChildFrames().size(), before + 1);
  EXPECT_EQ(frame->MDIGetActive(), help);
}

}  // namespace

namespace {

// Every name the help and welcome pages put in italics is the program's own:
// "Menu > Item" a path of one of its menus, anything else a menu title, a
// text of a dialog or a string of its string tables (as "Web Page").
struct ResourceTexts {
  std::set<std::string> paths, texts;
};

std::string Plain(QString text) {
  text = text.section('\t', 0, 0);
  return text.remove('&').trimmed().toStdString();
}

// The texts a menu item shows. The page's Element Properties and Parent
// Properties never show their resource texts: they name the element at the
// caret and the one around it, or say Item Properties and Parent Properties.
std::vector<std::string> ShownTexts(const QJsonObject& item) {
  constexpr int kElementProperties = 33141, kParentProperties = 33168;
  const int id = item.value("id").toInt();
  if (id != kElementProperties && id != kParentProperties) return {Plain(item.value("text").toString())};
  std::vector<std::string> shown{id == kElementProperties ? "Item Properties" : "Parent Properties"};
  for (int kind = 1; kind < 18; ++kind) shown.push_back(Plain(g_ElementKindTexts[kind]));
  return shown;
}

void WalkMenu(const QJsonArray& items, const std::string& path, ResourceTexts& out) {
  for (const QJsonValue& v : items) {
    const QJsonObject item = v.toObject();
    for (const std::string& text : ShownTexts(item)) {
      if (text.empty()) continue;
      const std::string here = path.empty() ? text : path + " > " + text;
      out.texts.insert(text);
      out.paths.insert(here);
      WalkMenu(item.value("items").toArray(), here, out);
    }
  }
}

ResourceTexts ProgramTexts() {
  ResourceTexts out;
  auto json = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()) : QJsonDocument();
  };
  for (const QString& name : QDir(":/res/menus").entryList({"*.json"}))
    WalkMenu(json(":/res/menus/" + name).object().value("items").toArray(), "", out);
  for (const QString& name : QDir(":/res/dialogs").entryList({"*.json"})) {
    const QJsonObject d = json(":/res/dialogs/" + name).object();
    out.texts.insert(Plain(d.value("caption").toString()));
    for (const QJsonValue& c : d.value("controls").toArray()) out.texts.insert(Plain(c.toObject().value("text").toString()));
  }
  for (const QString& name : QDir(":/res/strings").entryList({"*.json"}))
    for (const QJsonValue& s : json(":/res/strings/" + name).object())
      for (const QString& part : s.toString().split('\n')) out.texts.insert(Plain(part));
  return out;
}

TEST(HelpPagesText, NamesOnlyMenusDialogsAndKindsTheProgramHas) {
  const ResourceTexts program = ProgramTexts();
  ASSERT_TRUE(program.paths.count("File > New"));
  const QRegularExpression italic("<i>([^<]+)</i>");
  int names = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PV_SOURCE_DIR "/help")) {
    if (entry.path().extension() != ".htm") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const QString page = QString::fromStdString(pvtest::ReadFile(entry.path()));
    for (auto it = italic.globalMatch(page); it.hasNext();) {
      const std::string name = it.next().captured(1).replace("&gt;", ">").simplified().toStdString();
      ++names;
      if (name.find(" > ") != std::string::npos)
        EXPECT_TRUE(program.paths.count(name)) << "no menu item " << name;
      else
        EXPECT_TRUE(program.texts.count(name)) << "no menu, dialog or document kind named " << name;
    }
  }
  EXPECT_GT(names, 0);
}

// The help says what the program does where it once said otherwise: RLE
// bitmaps open, Batch FTP copies one selected file per press, and on a
// missing file it is Move Item that reads Fix Broken Link.
TEST(HelpPagesText, SayWhatTheProgramDoes) {
  const struct {
    const char* page;
    const char* says;
    const char* saysNot;
  } cases[] = {
      {"images.htm", "of every header version open, RLE-compressed ones too.", "not RLE-compressed"},
      {"publishing.htm", "each press copies that one file.", "Select files and press"},
      {"sitetree.htm", "On a missing file <i>Site &gt; Move Item</i> reads Fix Broken Link", "the same command reads"},
  };
  for (const auto& c : cases) {
    const QString page =
        QString::fromStdString(pvtest::ReadFile(std::filesystem::path(PV_SOURCE_DIR "/help") / c.page)).simplified();
    EXPECT_TRUE(page.contains(c.says)) << c.page;
    EXPECT_FALSE(page.contains(c.saysNot)) << c.page;
  }
}

}  // namespace

namespace {

// A help folder read as the site manager reads a site, from the table of
// contents: the links and pictures that name nothing, and the pages reached.
struct HelpSite {
  std::set<std::string> reached;
  std::vector<std::string> broken;  // "page: link as written"
};

HelpSite CrawlHelp(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  HelpSite site;
  std::vector<std::string> queue{fs::weakly_canonical(folder / "toc.htm").string()};
  while (!queue.empty()) {
    const std::string page = queue.back();
    queue.pop_back();
    if (!site.reached.insert(page).second) continue;
    const std::string name = fs::path(page).filename().string();
    std::string text;
    if (!LoadSitePage(page, text)) {
      site.broken.push_back(name);
      continue;
    }
    SiteCrawlResult r;
    ScanSitePage(text, page, r);
    for (const SiteNotedFile& f : r.files)
      if (f.missing) site.broken.push_back(name + ": " + f.srcAsWritten);
    for (const SiteQueueCandidate& c : r.candidates) {
      if (IsRemoteAddress(c.target) || StartsWithNoCase(c.target, "mailto:")) continue;
      if (!fs::exists(c.target)) {
        site.broken.push_back(name + ": " + fs::path(c.target).filename().string());
      } else if (IsCrawlablePage(c.target, page)) {
        queue.push_back(fs::weakly_canonical(c.target).string());
      }
    }
  }
  return site;
}

std::set<std::string> PagesIn(const std::filesystem::path& folder) {
  std::set<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".htm") pages.insert(std::filesystem::weakly_canonical(entry.path()).string());
  return pages;
}

TEST(HelpPagesLinks, EveryLinkAndPictureIsThereAndEveryPageIsInTheContents) {
  const std::filesystem::path help = PV_SOURCE_DIR "/help";
  // The pages the program itself opens: at start and from the Help menu.
  for (const char* opened : {"welcome.htm", "toc.htm", "images.htm", "imagelibrary.htm", "sitetree.htm"})
    EXPECT_TRUE(std::filesystem::exists(help / opened)) << opened;
  const HelpSite site = CrawlHelp(help);
  EXPECT_EQ(site.broken, std::vector<std::string>{});
  EXPECT_EQ(site.reached, PagesIn(help));
}

TEST(HelpPagesLinks, TheCheckFindsMissingPagesPicturesAndStrayPages) {
  pvtest::TempDir dir;
  pvtest::WriteFile(dir / "toc.htm",
                    "<a href=\"a.htm#part\">A</a> <a href=gone.htm>B</a> <img src=\"pics/none.png\">"
                    " <a href=\"http://example.com/\">web</a> <a href=\"mailto:x@y\">mail</a>");
  pvtest::WriteFile(dir / "a.htm", "<a href=toc.htm>back</a> <img src=a.png>");
  pvtest::WriteFile(dir / "a.png", "");
  pvtest::WriteFile(dir / "stray.htm", "<a href=toc.htm>back</a>");
  const HelpSite site = CrawlHelp(dir.path());
  EXPECT_EQ(site.broken, (std::vector<std::string>{"toc.htm: pics/none.png", "toc.htm: gone.htm"}));
  EXPECT_EQ(site.reached.size(), 2u);
  EXPECT_NE(site.reached, PagesIn(dir.path()));
}

}  // namespace

namespace {

// Every page shipped under help/ (the welcome page among them, which the
// program checks at start when "Validate file" is on) passes the program's
// own Validate HTML: no report at all.
TEST(HelpPagesValidate, EveryHelpPagePassesTheProgramsChecker) {
  FillTagMaps();
  int pages = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(PV_SOURCE_DIR "/help")) {
    if (!entry.is_regular_file()) continue;
    ++pages;
    const std::string text = pvtest::ReadFile(entry.path());
    CHtmlValidator checker;
    checker.m_Text = text;
    int state = 0, code = 0, start = 0, end = -1;
    std::vector<std::string> reports;
    bool found = checker.Validate(state, code, start, end);
    for (int guard = 0; found && guard < 20; ++guard) {
      const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::clamp(start, 0, static_cast<int>(text.size())), '\n'));
      reports.push_back("line " + std::to_string(line) + ": " +
                        ValidationMessage(state, code, checker.m_strMissingEndTag, false));
      found = checker.NextError(state, code, start, end);
    }
    EXPECT_EQ(reports, std::vector<std::string>{}) << entry.path().filename().string();
  }
  EXPECT_GT(pages, 0);
}

}  // namespace
