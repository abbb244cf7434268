// The three site views and their frame: the tree of pages, the detail tree
// of the selected page and the flat list of pages and files.
#include <algorithm>
#include <chrono>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "page/engine/ascii_text.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/win_app.h"
#include "platform/ui/message_box.h"
#include "site/site_dialogs.h"
#include "site/site_links.h"
#include "site/site_map_doc.h"
#include "site/site_view_support.h"

namespace {

constexpr unsigned kDriverTimer = 1;
// The tree view's slices of items left waiting (CSiteMapView::MakeItemSlice).
constexpr unsigned kItemsTimer = 2;
// The crossed-out page and picture of the list's small images.
constexpr int kListMissingPage = 3, kListMissingPicture = 5;
constexpr unsigned kIdleTimerMs = 100;
// How long a slice of waiting tree items runs at least: input waits no
// longer than this (and the tree's layout after it) for one.
constexpr std::chrono::milliseconds kItemSliceTime{15};
constexpr unsigned kItemSlicePause = 20;

// The link text of link i, looked for only when labels show link texts:
// another entry "#" + link + "#" + text (compared in place: a site's links
// are long URLs, and every shown link asks).
std::string ShownLinkText(const SiteSession& s, const SiteLinkList& list, size_t i) {
  if (!s.m_bShowLinkText) return {};
  const std::string_view link = list.links[i];
  for (size_t j = 0; j < list.links.size(); ++j) {
    if (j == i) continue;
    const std::string& e = list.links[j];
    if (e.size() > link.size() + 2 && e[0] == '#' && e[link.size() + 1] == '#' &&
        EqualsNoCase(std::string_view(e).substr(1, link.size()), link))
      return e.substr(e.rfind('#') + 1);
  }
  return {};
}

int PageImage(const SiteSession& s, const std::string& link, uint16_t kind) {
  auto it = s.m_mapPageFlags.find(link);
  if (it == s.m_mapPageFlags.end()) return 0;
  if (it->second & PAGE_FLAG_FRAMESET) return 13;
  if (it->second & PAGE_FLAG_FORM) return 17;
  return (kind & LINK_KIND_EMBEDDED) ? 9 : 0;
}

// Inserts under `parent` after the item of slot[group], keeping the groups
// in order.
plat::HTREEITEM InsertInGroup(plat::TreeCtrl& tree, std::vector<plat::HTREEITEM>& slots, int group,
                              const std::string& label, int image, plat::HTREEITEM parent) {
  plat::HTREEITEM item = tree.InsertItem(label, image, image, parent, slots[group]);
  const plat::HTREEITEM old = slots[group];
  for (size_t g = static_cast<size_t>(group); g < slots.size() && slots[g] == old; ++g) slots[g] = item;
  return item;
}

// The site image list: 37 pictures of 24 x 24, white transparent.
std::unique_ptr<plat::ImageList> MakeSiteImageList() {
  auto images = std::make_unique<plat::ImageList>(24, 24);
  images->AddBitmapStrip(":/res/bitmaps/258.png", plat::RGB(255, 255, 255));
  return images;
}

// Commands of the site views, by id.
constexpr unsigned ID_SITE_TITLES = 33190, ID_SITE_NAMES = 33191, ID_SITE_TITLE_AND_NAME = 33192,
                   ID_SITE_LINK_TEXT = 33196, ID_SITE_UPDATE = 33237, ID_SITE_MODULE_PANE = 33157;

// At least one of names and titles stays on after any display command.
void KeepOneLabelPart(SiteSession& s) {
  if (!s.m_bShowPageNames && !s.m_bShowTitles) s.m_bShowPageNames = 1;
}

// A display option changed: the views relabel what they show.
void ShowNewLabels(CSiteMapDoc& d) { d.UpdateAllViews(nullptr, {kSiteHintLabels}); }

struct SiteCommandRow {
  unsigned id;
  void (*run)(CSiteMapDoc& doc);
  void (*update)(CSiteMapDoc& doc, plat::CmdUI& ui);
};

// The display options and the module pane, shared by the three views.
const SiteCommandRow kSharedCommands[] = {
    {ID_SITE_TITLES,
     [](CSiteMapDoc& d) {
       d.m_bShowTitles = !d.m_bShowTitles;
       KeepOneLabelPart(d);
       ShowNewLabels(d);
     },
     [](CSiteMapDoc& d, plat::CmdUI& ui) { ui.SetCheck(d.m_bShowTitles ? 1 : 0); }},
    {ID_SITE_NAMES,
     [](CSiteMapDoc& d) {
       d.m_bShowPageNames = !d.m_bShowPageNames;
       KeepOneLabelPart(d);
       ShowNewLabels(d);
     },
     [](CSiteMapDoc& d, plat::CmdUI& ui) { ui.SetCheck(d.m_bShowPageNames ? 1 : 0); }},
    {ID_SITE_LINK_TEXT,
     [](CSiteMapDoc& d) {
       d.m_bShowLinkText = !d.m_bShowLinkText;
       ShowNewLabels(d);
     },
     [](CSiteMapDoc& d, plat::CmdUI& ui) { ui.SetCheck(d.m_bShowLinkText ? 1 : 0); }},
    {ID_SITE_MODULE_PANE, nullptr,
     [](CSiteMapDoc&, plat::CmdUI& ui) {
       ui.Enable(true);
       ui.SetText("Nestrovel Site Tree");
     }},
};

}  // namespace

void SiteViewBase::UpdateSite() {
  CSiteMapDoc* doc = Doc();
  if (!doc) return;
  if (doc->IsBusy()) {
    Message("Already adding a page!");
    return;
  }
  if (copiesFiles_) {
    doc->m_strReselectPage = doc->m_strSelectedPage;
    doc->m_strSelectedPage = doc->m_strStartPage;
  }
  ForgetItems();
  doc->ClearSite();
  doc->m_bSaveMode = 0;
  doc->StartCrawl(static_cast<void*>(&view_), doc->m_strStartPage);
  doc->WakeDriver();
  doc->SetModifiedFlag(true);
}

template <class V>
void SiteViewBase::MapSharedCommands(V& v, bool titleAndName) {
  for (const SiteCommandRow& row : kSharedCommands) {
    if (row.run)
      v.AddSiteEntry(row.id, [&v, run = row.run] {
        if (CSiteMapDoc* d = v.Doc()) run(*d);
      });
    v.AddSiteUpdate(row.id, [&v, update = row.update](plat::CmdUI& ui) {
      if (CSiteMapDoc* d = v.Doc()) update(*d, ui);
    });
  }
  if (titleAndName) {
    v.AddSiteEntry(ID_SITE_TITLE_AND_NAME, [&v] {
      if (CSiteMapDoc* d = v.Doc()) {
        d->m_bShowPageNames = d->m_bShowTitles = 1;
        ShowNewLabels(*d);
      }
    });
    v.AddSiteUpdate(ID_SITE_TITLE_AND_NAME, [&v](plat::CmdUI& ui) {
      if (CSiteMapDoc* d = v.Doc()) ui.SetCheck(d->m_bShowPageNames && d->m_bShowTitles ? 1 : 0);
    });
  }
}

std::string SiteItemLabel(const SiteSession& s, std::string_view name, std::string_view title,
                          std::string_view linkText, bool withLinkText) {
  // Made in one allocation: a site's tree labels thousands of links at once.
  std::string label;
  label.reserve(name.size() + title.size() + linkText.size() + 4);
  if (s.m_bShowPageNames) {
    label = name;
    if (s.m_bShowTitles && !title.empty()) label.append(", ").append(title);
  } else {
    label = title.empty() ? name : title;
  }
  if (withLinkText && s.m_bShowLinkText && !linkText.empty()) {
    if (!s.m_bShowPageNames && !s.m_bShowTitles) label.clear();
    else if (!label.empty()) label += ", ";
    label += linkText;
  }
  return label;
}

// --- the document's view hand-over ---

plat::View* CSiteMapDoc::OtherSiteView(plat::View* leaving) const {
  for (plat::View* v : GetViews())
    if (v != leaving && (dynamic_cast<CSiteMapView*>(v) || dynamic_cast<CSiteListView*>(v))) return v;
  return nullptr;
}

void CSiteMapDoc::WakeDriver() {
  for (plat::View* v : GetViews())
    if (auto* site = dynamic_cast<SiteViewBase*>(v)) site->ArmDriverTimer();
}

// --- what the tree and list views share ---

void SiteViewBase::DriverTick() {
  CSiteMapDoc* doc = Doc();
  if (doc && doc->m_pOwnerView == static_cast<void*>(&view_)) {
    SiteDriverOptions options;
    options.copiesFiles = copiesFiles_;
    RunSiteDriverTick(*doc, *this, options);
  }
  ArmDriverTimer();
}

// While this view drives work the next tick comes as soon as the window has
// handled its events (each tick works one short slice); otherwise it looks
// in every 100 ms for work another command started.
void SiteViewBase::ArmDriverTimer() {
  CSiteMapDoc* doc = Doc();
  const bool driving = doc && doc->IsBusy() && doc->m_pOwnerView == static_cast<void*>(&view_);
  const unsigned interval = driving ? 0 : kIdleTimerMs;
  if (interval == timerInterval_) return;
  timerInterval_ = interval;
  view_.SetTimer(kDriverTimer, interval);
}

// The owner view closing hands the work to another view of the document,
// or stops it when there is none.
void SiteViewBase::HandOver() {
  CSiteMapDoc* doc = Doc();
  if (!doc || doc->m_pOwnerView != static_cast<void*>(&view_)) return;
  CloseProgress();
  plat::View* other = doc->OtherSiteView(&view_);
  if (other) doc->m_pOwnerView = other;
  else doc->Abandon();
}

SiteViewBase::~SiteViewBase() { SiteViewBase::CloseProgress(); }

void SiteViewBase::ShowProgress(bool saving, const std::string& current, int pages, int images) {
  if (m_bProgressDismissed) return;
  if (!m_pProgressDlg) {
    auto* dlg = new CBuildingSiteTreeDlg(
        this, saving ? CBuildingSiteTreeDlg::IDD_SAVING : CBuildingSiteTreeDlg::IDD_BUILDING);
    dlg->SetAutoDelete(true);
    // The counts show from the start: a crawl's first tick may already
    // have recorded pages.
    dlg->m_strCurrentPage = current;
    dlg->m_strPages = std::to_string(pages);
    dlg->m_strImages = std::to_string(images);
    if (!dlg->Create()) {
      delete dlg;
      return;
    }
    m_pProgressDlg = dlg;
    return;
  }
  m_pProgressDlg->m_strCurrentPage = current;
  m_pProgressDlg->m_strPages = std::to_string(pages);
  m_pProgressDlg->m_strImages = std::to_string(images);
  m_pProgressDlg->UpdateData(false);
}

void SiteViewBase::CloseProgress() {
  m_bProgressDismissed = false;
  CBuildingSiteTreeDlg* dlg = m_pProgressDlg;
  m_pProgressDlg = nullptr;
  if (!dlg) return;
  dlg->m_pOwnerView = nullptr;
  dlg->DestroyWindow();
}

void SiteViewBase::Message(const std::string& text) {
  plat::MessageBox(text, plat::GetApp() ? plat::GetApp()->GetAppName() : "", plat::MB_OK);
}

void SiteViewBase::UpdateAllViews() {
  if (CSiteMapDoc* doc = Doc()) doc->UpdateAllViews(nullptr);
}

// --- tree view ---


CSiteMapView::CSiteMapView() : SiteViewBase(*this, true) {
  MapSharedCommands(*this, true);
  MapItemCommands();
  GetTreeCtrl().SetTextCallback([this](plat::HTREEITEM item) { return ItemLabel(item); });
}
// The tree's widget may outlast the view: its labels are no longer asked here.
CSiteMapView::~CSiteMapView() { GetTreeCtrl().SetTextCallback(nullptr); }
void CSiteMapView::OnDraw(plat::Dc&) {}

void CSiteMapView::OnInitialUpdate() {
  plat::TreeView::OnInitialUpdate();
  m_imageList = MakeSiteImageList();
  GetTreeCtrl().SetImageList(m_imageList.get());
  GetTreeCtrl().ModifyStyle(0, plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT);
  CSiteMapDoc* doc = Doc();
  if (doc && doc->m_bNewDocPending) {
    doc->m_bNewDocPending = 0;
    doc->m_bSaveMode = 0;
    doc->StartCrawl(static_cast<plat::View*>(this), doc->m_strStartPage);
  }
  ArmDriverTimer();
}

void CSiteMapView::ForgetItems() {
  m_mapItemRests.clear();
  m_vecItemRests.clear();
  KillTimer(kItemsTimer);
  m_mapItemLinks.clear();
  m_vecListPages.clear();
  m_mapPageItem.clear();
  m_mapPageOpeners.clear();
  m_mapItemPages.clear();
}

// What one build of items looks up for every link, hashed once: recorded
// pages, flags and missing files (the site does not change meanwhile).
struct CSiteMapView::Build {
  explicit Build(const SiteSession& s) {
    lists.reserve(s.m_mapPageLinks.size());
    for (const auto& [key, index] : s.m_mapPageLinks)
      if (index < s.m_arrLinkLists.size() && index < s.m_arrKindLists.size()) lists.emplace(key, index);
    flags.reserve(s.m_mapPageFlags.size());
    for (const auto& [key, value] : s.m_mapPageFlags) flags.emplace(key, value);
    for (const std::string& f : s.m_arrMissingFiles) missing.insert(f);
  }
  int Image(std::string_view link, uint16_t kind) const {
    auto it = flags.find(link);
    if (it == flags.end()) return 0;
    if (it->second & PAGE_FLAG_FRAMESET) return 13;
    if (it->second & PAGE_FLAG_FORM) return 17;
    return (kind & LINK_KIND_EMBEDDED) ? 9 : 0;
  }

  std::unordered_map<std::string_view, size_t> lists;
  std::unordered_map<std::string_view, uint32_t> flags;
  std::unordered_set<std::string_view> missing;
};

namespace {

// Links the tree lists: pages, not anchors, mail, FTP or other files.
bool ListedInTree(const std::string& link) {
  if (link.find('#') != std::string::npos) return false;
  if (StartsWithNoCase(link, "mailto:") || StartsWithNoCase(link, "ftp:")) return false;
  const std::string ext = UpperExtension(link);
  return ext.empty() || IsPageExtension(ext) || link.size() <= 4;
}

}  // namespace

// Each recorded page opens (lists its own links) under one item: the first
// link to it, level by level from the start page. Deciding that takes the
// links alone; the items are made as the user opens them, so a site of
// thousands of pages shows at once.
void CSiteMapView::PlanPageOpeners(const Build& b) {
  const SiteSession& s = *Doc();
  m_mapPageOpeners.clear();
  std::unordered_set<std::string_view> opened{s.m_strStartPage};
  std::vector<std::string_view> level{s.m_strStartPage}, next;
  while (!level.empty()) {
    for (std::string_view page : level) {
      auto own = b.lists.find(page);
      if (own == b.lists.end()) continue;
      const std::vector<std::string>& links = s.m_arrLinkLists[own->second]->links;
      const size_t count = std::min(links.size(), s.m_arrKindLists[own->second]->kinds.size());
      for (size_t i = 0; i < count; ++i) {
        const std::string& link = links[i];
        if (!b.lists.count(link) || opened.count(link) || !ListedInTree(link)) continue;
        opened.insert(link);
        m_mapPageOpeners.emplace(link, PageOpener{std::string(page), own->second, i});
        next.push_back(link);
      }
    }
    level = std::exchange(next, {});
  }
}

void CSiteMapView::AddPageLinks(plat::HTREEITEM item, const std::string& page, const Build& b, size_t from,
                                const std::string* through, bool later) {
  const SiteSession& s = *Doc();
  m_mapPageItem[page] = item;
  auto own = b.lists.find(page);
  if (own == b.lists.end()) return;
  const size_t listIndex = own->second;
  const SiteLinkList& links = *s.m_arrLinkLists[listIndex];
  const SiteKindList& kinds = *s.m_arrKindLists[listIndex];
  if (m_vecListPages.size() <= listIndex) m_vecListPages.resize(listIndex + 1);
  m_vecListPages[listIndex] = page;
  // The children stand by group (pages that open here with links of their
  // own, pages that open here without, other page links, missing pages),
  // each group in link order; they go into the tree in one step.
  struct Child {
    int group;
    size_t link;
    bool opens, hasLinks;
    int image;
  };
  std::vector<Child> children;
  // A branch made from its start on the way to a page of the first group
  // needs only the links up to that page's: the items before it are the
  // links of that group before it (a chain's next page is often its first).
  bool partial = false;
  for (size_t i = 0; i < links.links.size() && i < kinds.kinds.size(); ++i) {
    const std::string& link = links.links[i];
    if (!ListedInTree(link)) continue;
    int group = 2, image = 0;
    if (b.missing.count(link)) image = 1, group = 3;
    auto opener = m_mapPageOpeners.find(link);
    const bool opensHere = opener != m_mapPageOpeners.end() && opener->second.list == listIndex &&
                           opener->second.link == i;
    const bool hasLinks = opensHere && !s.m_arrLinkLists[b.lists.find(link)->second]->links.empty();
    if (opensHere) group = hasLinks ? 0 : 1;
    children.push_back({group, i, opensHere, hasLinks, image});
    if (through && from == 0 && group == 0 && link == *through) {
      partial = i + 1 < links.links.size();
      break;
    }
  }
  std::stable_sort(children.begin(), children.end(), [](const Child& x, const Child& y) { return x.group < y.group; });
  // On the way to a page deeper down, this branch's items end with the one
  // that page opens under; the rest wait.
  size_t to = children.size();
  if (through)
    for (size_t n = from; n < children.size(); ++n)
      if (children[n].opens && links.links[children[n].link] == *through) {
        to = n + 1;
        break;
      }
  if (from >= to) {
    m_mapItemRests.erase(item);
    return;
  }
  std::vector<plat::TreeItemInit> inits(to - from);
  for (size_t n = from; n < to; ++n) {
    const Child& c = children[n];
    const std::string& link = links.links[c.link];
    plat::TreeItemInit& init = inits[n - from];
    init.textByCallback = true;
    init.image = init.selectedImage = c.image != 0 ? c.image : b.Image(link, kinds.kinds[c.link]);
    init.hasChildren = c.hasLinks;
  }
  const std::vector<plat::HTREEITEM> made =
      later ? GetTreeCtrl().InsertItemsLater(item, inits) : GetTreeCtrl().InsertItems(item, inits);
  for (size_t n = 0; n < made.size(); ++n) {
    const Child& c = children[from + n];
    m_mapItemLinks.emplace(made[n], std::make_pair(listIndex, c.link));
    if (!c.opens) continue;
    const std::string& link = links.links[c.link];
    m_mapPageItem[link] = made[n];
    if (c.group == 0) m_mapItemPages.emplace(made[n], link);
  }
  if (to < children.size() || partial) {
    m_mapItemRests[item] = {page, to};
    m_vecItemRests.push_back(item);
  } else {
    m_mapItemRests.erase(item);
  }
}

void CSiteMapView::MakeChildItems(plat::HTREEITEM item, const Build* build) {
  auto waiting = m_mapItemPages.find(item);
  if (waiting == m_mapItemPages.end() || !Doc()) return;
  const std::string page = std::move(waiting->second);
  m_mapItemPages.erase(waiting);
  if (build) return AddPageLinks(item, page, *build);
  AddPageLinks(item, page, Build(*Doc()));
}

bool CSiteMapView::SlicesItems() const { return host() || m_bSliceItemsWithoutWindow; }

// What the branches above a page just shown left waiting is made a slice at
// a time once the window has shown the page; the pause after each slice
// leaves room for input and paint (each slice has the tree lay its rows out
// again).
void CSiteMapView::MakeWaitingItemsLater() {
  if (!m_vecItemRests.empty() && host()) SetTimer(kItemsTimer, kItemSlicePause);
}

void CSiteMapView::MakeItemsThrough(plat::HTREEITEM item, const std::string& page, const Build& build) {
  const std::string* through = SlicesItems() ? &page : nullptr;
  auto waiting = m_mapItemPages.find(item);
  if (waiting != m_mapItemPages.end()) {
    const std::string opener = std::move(waiting->second);
    m_mapItemPages.erase(waiting);
    return AddPageLinks(item, opener, build, 0, through);
  }
  auto rest = m_mapItemRests.find(item);
  if (rest == m_mapItemRests.end()) return;
  const ItemRest left = rest->second;
  AddPageLinks(item, left.page, build, left.from, through);
}

bool CSiteMapView::MakeItemSlice() {
  if (!Doc()) return false;
  const auto start = std::chrono::steady_clock::now();
  const Build build(*Doc());
  while (!m_vecItemRests.empty()) {
    const plat::HTREEITEM item = m_vecItemRests.back();
    m_vecItemRests.pop_back();
    auto rest = m_mapItemRests.find(item);
    if (rest == m_mapItemRests.end()) continue;  // made meanwhile, on the way to another page
    const ItemRest left = rest->second;
    AddPageLinks(item, left.page, build, left.from, nullptr, true);
    if (std::chrono::steady_clock::now() - start >= kItemSliceTime) break;
  }
  if (!m_vecItemRests.empty()) return true;
  GetTreeCtrl().PlaceHeldItems();
  return false;
}

plat::HTREEITEM CSiteMapView::PageItem(const std::string& page) {
  // A page's item may be among those waiting to join the tree.
  GetTreeCtrl().PlaceHeldItems();
  // The pages above it whose items are not made yet, nearest first (a
  // chain of pages can be as long as the site).
  std::vector<const std::string*> waiting;
  const std::string* at = &page;
  while (!m_mapPageItem.count(*at)) {
    auto opener = m_mapPageOpeners.find(*at);
    if (opener == m_mapPageOpeners.end()) return nullptr;
    waiting.push_back(at);
    at = &opener->second.parent;
  }
  if (waiting.empty()) return m_mapPageItem.at(page);
  if (!Doc()) return nullptr;
  // One lookup build for the whole chain: a build per level would make
  // reaching a page deep in a long chain quadratic in the site's size.
  const Build build(*Doc());
  for (auto p = waiting.rbegin(); p != waiting.rend(); ++p) {
    auto parent = m_mapPageItem.find(m_mapPageOpeners.at(**p).parent);
    if (parent == m_mapPageItem.end()) return nullptr;
    MakeItemsThrough(parent->second, **p, build);
    if (!m_mapPageItem.count(**p)) return nullptr;
  }
  return m_mapPageItem.at(page);
}

bool CSiteMapView::HasPageItem(const std::string& page) const {
  return m_mapPageItem.count(page) != 0 || m_mapPageOpeners.count(page) != 0;
}

// The display options changed: each item made so far takes its new label
// where it stands, so the branches opened, the selection and the scroll stay
// as the user left them. False when the items no longer match the site
// (their maps were emptied, or a page was recorded again since): the tree is
// then rebuilt.
bool CSiteMapView::Relabel() {
  CSiteMapDoc* doc = Doc();
  plat::TreeCtrl& tree = GetTreeCtrl();
  const plat::HTREEITEM root = tree.GetRootItem();
  if (!doc || !root || m_mapPageItem.empty()) return false;
  const SiteSession& s = *doc;
  // Each link list the items read must still be the same page's.
  std::vector<const std::string*> pageOfList(s.m_arrLinkLists.size(), nullptr);
  for (const auto& [key, index] : s.m_mapPageLinks) {
    if (index >= pageOfList.size() || pageOfList[index]) return false;
    pageOfList[index] = &key;
  }
  for (size_t list = 0; list < m_vecListPages.size(); ++list)
    if (!m_vecListPages[list].empty() &&
        (list >= pageOfList.size() || !pageOfList[list] || *pageOfList[list] != m_vecListPages[list]))
      return false;
  for (const auto& [item, at] : m_mapItemLinks)
    if (at.first >= m_vecListPages.size() || m_vecListPages[at.first].empty() ||
        at.second >= s.m_arrLinkLists[at.first]->links.size())
      return false;
  // The link items ask their labels as they show.
  tree.SetItemText(root, SiteItemLabel(s, s.m_strStartPage, TitleOf(s, s.m_strStartPage), "", false));
  tree.RefreshCallbackTexts();
  return true;
}

std::string CSiteMapView::ItemLabel(plat::HTREEITEM item) const {
  const CSiteMapDoc* doc = Doc();
  auto it = m_mapItemLinks.find(item);
  if (!doc || it == m_mapItemLinks.end()) return {};
  const auto [list, at] = it->second;
  if (list >= doc->m_arrLinkLists.size() || list >= m_vecListPages.size()) return {};
  const SiteLinkList& links = *doc->m_arrLinkLists[list];
  if (at >= links.links.size()) return {};
  const std::string& link = links.links[at];
  return SiteItemLabel(*doc, SiteRelativeName(link, m_vecListPages[list]), TitleOf(*doc, link),
                       ShownLinkText(*doc, links, at), true);
}

void CSiteMapView::OnUpdate(plat::View*, const plat::UpdateHint& hint, void*) {
  if (hint.kind == kSiteHintLabels && Relabel()) return;
  plat::TreeCtrl& tree = GetTreeCtrl();
  tree.DeleteAllItems();
  ForgetItems();
  CSiteMapDoc* doc = Doc();
  if (!doc || doc->m_arrLinkLists.empty()) return;
  const SiteSession& s = *doc;
  const std::string label = SiteItemLabel(s, s.m_strStartPage, TitleOf(s, s.m_strStartPage), "", false);
  tree.SetRedraw(false);
  plat::HTREEITEM root = tree.InsertItem(label, 0, 0);
  const Build b(s);
  PlanPageOpeners(b);
  AddPageLinks(root, s.m_strStartPage, b);
  tree.SetRedraw(true);
  tree.Expand(root, plat::TVE_EXPAND);
  if (s.m_strSelectedPage != s.m_strStartPage) {
    if (plat::HTREEITEM item = PageItem(s.m_strSelectedPage)) {
      doc->m_bUpdatingViews = 1;
      tree.Expand(item, plat::TVE_EXPAND);
      tree.EnsureVisible(item);
      tree.SelectItem(item);
      doc->m_bUpdatingViews = 0;
      MakeWaitingItemsLater();
    }
  }
}

void CSiteMapView::OnTreeNotify(plat::TreeNotify& notify) {
  if (notify.code == plat::NM_RCLICK) return OnRButtonUp(0, notify.point);
  if (notify.code == plat::TVN_ITEMEXPANDED && GetTreeCtrl().IsExpanded(notify.item)) return MakeChildItems(notify.item);
  CSiteMapDoc* doc = Doc();
  if (notify.code != plat::TVN_SELCHANGED || !doc || doc->m_bUpdatingViews || !notify.item) return;
  auto it = m_mapItemLinks.find(notify.item);
  if (it == m_mapItemLinks.end()) {
    doc->m_strSelectedPage = doc->m_strStartPage;
    doc->UpdateAllViews(this);
    return;
  }
  const std::string link = ItemLink(*doc, it->second);
  if (!doc->HasPage(link)) return;
  doc->m_strSelectedPage = link;
  doc->UpdateAllViews(this);
}

std::string CSiteMapView::ItemLink(const SiteSession& s, std::pair<size_t, size_t> at) {
  if (at.first >= s.m_arrLinkLists.size()) return {};
  const std::vector<std::string>& links = s.m_arrLinkLists[at.first]->links;
  return at.second < links.size() ? links[at.second] : std::string();
}

SiteCurrentItem CSiteMapView::CurrentItem() const {
  SiteCurrentItem current;
  const plat::HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  CSiteMapDoc* doc = Doc();
  if (!item || !doc) return current;
  current.selected = true;
  auto it = m_mapItemLinks.find(item);
  if (it == m_mapItemLinks.end()) {
    // Only the root has no entry; with the maps emptied by a command no
    // item counts (its commands wait for the next rebuild).
    current.root = item == GetTreeCtrl().GetRootItem() && !m_mapPageItem.empty();
    current.selected = current.root;
    current.link = current.root ? doc->m_strStartPage : std::string();
    return current;
  }
  current.link = ItemLink(*doc, it->second);
  return current;
}

bool CSiteMapView::ShowPageItem(const std::string& page) {
  const plat::HTREEITEM item = PageItem(page);
  if (!item) return false;
  plat::TreeCtrl& tree = GetTreeCtrl();
  tree.Expand(item, plat::TVE_EXPAND);
  tree.EnsureVisible(item);
  tree.SelectItem(item);
  MakeWaitingItemsLater();
  return true;
}

void CSiteMapView::OnShowContents() {
  const SiteCurrentItem item = CurrentItem();
  if (!item.root && !item.link.empty()) ShowPageItem(item.link);
}

void CSiteMapView::OnTimer(unsigned id) {
  if (id == kDriverTimer) DriverTick();
  if (id == kItemsTimer && !MakeItemSlice()) KillTimer(kItemsTimer);
  plat::TreeView::OnTimer(id);
}

void CSiteMapView::OnDestroy() {
  KillTimer(kDriverTimer);
  KillTimer(kItemsTimer);
  HandOver();
  plat::TreeView::OnDestroy();
}

// --- list view ---

SiteFileType SiteFileTypeOf(const std::string& path) {
  static const struct {
    const char* ext;
    SiteFileType type;
  } kTypes[] = {
      {".GIF", {"GIF 256 color image", 1}}, {".JPG", {"JPG full color compressed image", 1}},
      {".AVI", {"AVI compressed movie", 1}}, {".MPG", {"MPEG compressed movie", 1}},
      {".MOV", {"QuickTime compressed movie", 1}}, {".AIR", {"Sound file", 1}}, {".AU", {"Sound file", 1}},
      {".MID", {"MIDI sound file", 1}}, {".RPM", {"RealAudio sound file", 1}},
      {".TSI", {"TrueSpeech sound file", 1}}, {".VOX", {"Voxware sound file", 1}},
      {".WAV", {"Windows sound file", 1}}, {".JS", {"JavaScript script", 1}}, {".VBS", {"VbScript script", 1}},
      {".JA", {"Java applet", 1}}, {".HTM", {"", 0}}, {".HTML", {"", 0}},
  };
  const std::string ext = UpperExtension(path);
  for (const auto& row : kTypes)
    if (ext == row.ext) return row.type;
  return {"", 1};
}

CSiteListView::CSiteListView() : SiteViewBase(*this, false) {
  MapSharedCommands(*this, false);
  MapItemCommands();
}
CSiteListView::~CSiteListView() = default;
void CSiteListView::OnDraw(plat::Dc&) {}

void CSiteListView::OnInitialUpdate() {
  plat::ListCtrl& list = GetListCtrl();
  m_imageListLarge = std::make_unique<plat::ImageList>(64, 64);
  m_imageListLarge->AddBitmapStrip(":/res/bitmaps/255.png", plat::RGB(255, 255, 255));
  m_imageListSmall = std::make_unique<plat::ImageList>(16, 16);
  m_imageListSmall->AddBitmapStrip(":/res/bitmaps/261.png", plat::RGB(255, 255, 255));
  list.SetImageList(m_imageListLarge.get(), plat::LVSIL_NORMAL);
  list.SetImageList(m_imageListSmall.get(), plat::LVSIL_SMALL);
  list.SetEditLabels(true);
  if (list.GetColumnCount() == 0) {
    const int half = std::max(40, GetClientRect().Width() / 2);
    list.InsertColumn(0, "Filename", plat::LVCFMT_LEFT, half);
    list.InsertColumn(1, "Title", plat::LVCFMT_LEFT, half);
  }
  plat::ListView::OnInitialUpdate();
  ArmDriverTimer();
}

void CSiteListView::OnUpdate(plat::View*, const plat::UpdateHint& hint, void*) {
  // The rows are full names and titles whatever the display options say.
  if (m_nKeepRows || hint.kind == kSiteHintLabels) return;
  plat::ListCtrl& list = GetListCtrl();
  ++m_nQuietSelection;
  struct Quiet {
    int& n;
    ~Quiet() { --n; }
  } quiet{m_nQuietSelection};
  list.DeleteAllItems();
  CSiteMapDoc* doc = Doc();
  if (!doc || doc->m_arrLinkLists.empty()) return;
  const SiteSession& s = *doc;
  const SiteLinkList* filter = s.m_strSelectedPage != s.m_strStartPage ? s.Links(s.m_strSelectedPage) : nullptr;
  auto shown = [filter](const std::string& key) {
    return !filter || std::find(filter->links.begin(), filter->links.end(), key) != filter->links.end();
  };
  int n = 0;
  for (const auto& [key, index] : s.m_mapPageLinks) {
    if (!shown(key)) continue;
    list.InsertItem(n, key, 0);
    list.SetItemText(n++, 1, TitleOf(s, key));
  }
  // A missing file is crossed out, as in the trees: a missing picture among
  // the files the pages show, a missing page (which no page records) after
  // the pages, so that each can be chosen for Fix Broken Link.
  const std::unordered_set<std::string_view> missing(s.m_arrMissingFiles.begin(), s.m_arrMissingFiles.end());
  const std::unordered_set<std::string_view> referenced(s.m_arrReferencedFiles.begin(), s.m_arrReferencedFiles.end());
  auto addFile = [&list, &n, &missing](const std::string& file) {
    const SiteFileType type = SiteFileTypeOf(file);
    const bool gone = missing.count(file) != 0;
    list.InsertItem(n, file, gone ? (type.image == 0 ? kListMissingPage : kListMissingPicture) : type.image);
    list.SetItemText(n++, 1, type.description);
  };
  for (const std::string& file : s.m_arrMissingFiles)
    if (shown(file) && !referenced.count(file) && !s.HasPage(file)) addFile(file);
  for (const std::string& file : s.m_arrReferencedFiles)
    if (shown(file)) addFile(file);
}

std::vector<std::string> CSiteListView::SelectedRows() const {
  std::vector<std::string> rows;
  const plat::ListCtrl& list = GetListCtrl();
  for (int i = list.GetNextItem(-1, plat::LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, plat::LVNI_SELECTED))
    rows.push_back(list.GetItemText(i, 0));
  return rows;
}

void CSiteListView::SelectRows(const std::vector<std::string>& texts) {
  plat::ListCtrl& list = GetListCtrl();
  ++m_nQuietSelection;
  for (int i = list.GetNextItem(-1, plat::LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, plat::LVNI_SELECTED))
    list.SetItemState(i, 0, plat::LVIS_SELECTED);
  for (int i = 0; i < list.GetItemCount(); ++i) {
    if (std::find(texts.begin(), texts.end(), list.GetItemText(i, 0)) == texts.end()) continue;
    list.SetItemState(i, plat::LVIS_SELECTED, plat::LVIS_SELECTED);
    list.EnsureVisible(i);
  }
  --m_nQuietSelection;
}

// A row the user selects alone shows its page in the tree, which then
// makes it the selected page of every other view. This list keeps the rows
// the user is choosing from, with the chosen row selected: refilling it
// under the pointer would put another page where the user clicked (the
// second press of a double click, the next click) and leave no row for the
// item commands.
void CSiteListView::OnListNotify(plat::ListNotify& notify) {
  plat::ListView::OnListNotify(notify);
  if (notify.code != plat::LVN_ITEMCHANGED || m_nQuietSelection) return;
  if (!(notify.newState & plat::LVIS_SELECTED) || (notify.oldState & plat::LVIS_SELECTED)) return;
  const plat::ListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() != 1 || notify.item < 0) return;
  CSiteMapView* tree = SiteTreeViewOf(*this);
  if (!tree) return;
  ++m_nKeepRows;
  tree->ShowPageItem(list.GetItemText(notify.item, 0));
  --m_nKeepRows;
}

void CSiteListView::OnTimer(unsigned id) {
  if (id == kDriverTimer) DriverTick();
  plat::ListView::OnTimer(id);
}

void CSiteListView::OnDestroy() {
  KillTimer(kDriverTimer);
  HandOver();
  plat::ListView::OnDestroy();
}

// --- detail view ---

CSiteDetailView::CSiteDetailView() {
  SiteViewBase::MapSharedCommands(*this, false);
  MapItemCommands();
}
CSiteDetailView::~CSiteDetailView() = default;
void CSiteDetailView::OnDraw(plat::Dc&) {}

void CSiteDetailView::OnInitialUpdate() {
  plat::TreeView::OnInitialUpdate();
  m_imageList = MakeSiteImageList();
  GetTreeCtrl().SetImageList(m_imageList.get());
  GetTreeCtrl().ModifyStyle(0, plat::TVS_HASBUTTONS | plat::TVS_HASLINES | plat::TVS_LINESATROOT);
}

void CSiteDetailView::OnTreeNotify(plat::TreeNotify& notify) {
  if (notify.code == plat::NM_RCLICK) OnRButtonUp(0, notify.point);
}

std::string CSiteDetailView::FindItemLink(plat::HTREEITEM item) const {
  for (const auto& [link, shown] : m_mapLinkItem)
    if (shown == item) return link;
  return {};
}

SiteCurrentItem CSiteDetailView::CurrentItem() const {
  SiteCurrentItem current;
  const plat::HTREEITEM item = GetTreeCtrl().GetSelectedItem();
  CSiteMapDoc* doc = Doc();
  if (!item || !doc) return current;
  current.selected = true;
  current.root = item == GetTreeCtrl().GetRootItem();
  current.link = current.root ? doc->m_strSelectedPage : FindItemLink(item);
  return current;
}

void CSiteDetailView::OnUpdate(plat::View*, const plat::UpdateHint&, void*) {
  GetTreeCtrl().DeleteAllItems();
  m_mapLinkItem.clear();
  CSiteMapDoc* doc = Doc();
  if (!doc || doc->m_arrLinkLists.empty()) return;
  const SiteLinkList* links = doc->Links(doc->m_strSelectedPage);
  const SiteKindList* kinds = doc->Kinds(doc->m_strSelectedPage);
  if (links && kinds) BuildPageTree(*links, *kinds, doc->m_strSelectedPage);
}

void CSiteDetailView::BuildPageTree(const SiteLinkList& links, const SiteKindList& kinds, const std::string& page) {
  const SiteSession& s = *Doc();
  plat::TreeCtrl& tree = GetTreeCtrl();
  m_mapLinkItem.clear();
  std::vector<plat::HTREEITEM> slots(13, plat::TVI_FIRST);
  const int rootImage = PageImage(s, page, 0);
  plat::HTREEITEM root = tree.InsertItem(SiteItemLabel(s, page, TitleOf(s, page), "", false), rootImage, rootImage);
  for (size_t i = 0; i < links.links.size() && i < kinds.kinds.size(); ++i) {
    const std::string& link = links.links[i];
    const uint16_t kind = kinds.kinds[i];
    std::string name = MakeSiteRelativeLink(link, page);
    const std::string ext = UpperExtension(link);
    int group = 2, image = 0;
    if (link.size() > 2 && link.compare(0, 2, "##") == 0) {
      group = 4, image = 5;
      name = name.substr(1);
    } else if (link.size() > 1 && link[0] == '#') {
      group = 6, image = 2;
    } else if (link.size() > 7 && StartsWithNoCase(link, "mailto:")) {
      group = 7, image = 7;
    } else if (link.size() > 4 && StartsWithNoCase(link, "ftp:")) {
      group = 8, image = 0;
    } else if (link.size() > 4 && !ext.empty() && !IsPageExtension(ext)) {
      group = 11;
      const bool map = (kind & 1) != 0;
      image = (kind & LINK_KIND_EMBEDDED) ? (map ? 33 : 31) : 29;
      if (ext == ".GIF") image = map ? 15 : 3;
      else if (ext == ".JPG") image = map ? 23 : 21;
      else if (ext == ".AVI" || ext == ".MPG" || ext == ".MOV") image = 27;
      else if (ext == ".JA") image = 19;
      else if (ext == ".VBS" || ext == ".JS") image = 25;
      else if (ext == ".AIF" || ext == ".AU" || ext == ".MID" || ext == ".RPM" || ext == ".TSI" || ext == ".VOX" ||
               ext == ".WAV")
        image = 35;
    }
    const std::string linkText = image == 0 ? ShownLinkText(s, links, i) : std::string();
    if (IsMissing(s, link)) ++image, ++group;
    const std::string label = SiteItemLabel(s, name, TitleOf(s, link), linkText, true);
    if (image == 0) image = PageImage(s, link, kind);
    plat::HTREEITEM item = nullptr;
    const size_t hash = link.find('#');
    if (hash != std::string::npos && hash > 0) {
      auto parent = m_mapLinkItem.find(link.substr(0, hash));
      if (parent != m_mapLinkItem.end()) item = tree.InsertItem(label, image, image, parent->second, plat::TVI_LAST);
    }
    if (!item) item = InsertInGroup(tree, slots, group, label, image, root);
    m_mapLinkItem[link] = item;
  }
  tree.Expand(root, plat::TVE_EXPAND);
}

