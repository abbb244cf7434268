#pragma once
// The site tree: its document, its tree, list and detail views and the
// splitter frame around them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/framework/control_views.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/view.h"
#include "platform/ui/image_list.h"
#include "site/site_driver.h"
#include "site/site_session.h"

class CBuildingSiteTreeDlg;
class CSiteMapView;
class CSiteListView;

// The document of a site tree: the recorded site (stored in the .pvm file)
// and, while it is open, the state of its crawl.
class CSiteMapDoc : public plat::Document, public SiteSession {
 public:
  CSiteMapDoc();
  // Lets go of a crawl or download under way: they end on their own.
  ~CSiteMapDoc() override;
  // Asks where the site is loaded from (New Site Tree, then the file chooser
  // or the Browse Web dialog); the tree view's first update crawls it.
  bool OnNewDocument() override;
  bool OnOpenDocument(const std::string& path, plat::OpenedBy by) override;
  bool OnSaveDocument(const std::string& path) override;
  void OnCloseDocument() override;
  // The site view that should drive the work after `leaving` closes, or null.
  plat::View* OtherSiteView(plat::View* leaving) const;
  // Work was just started: the view that drives it ticks at once rather
  // than at its next idle look.
  void WakeDriver();
};

// What every site view shares: the document, the driver step of its timer
// and the hand-over of the crawl when it closes.
class SiteViewBase : public SiteDriverHost {
 public:
  explicit SiteViewBase(plat::View& view, bool copiesFiles) : view_(view), copiesFiles_(copiesFiles) {}
  ~SiteViewBase() override;
  CSiteMapDoc* Doc() const { return dynamic_cast<CSiteMapDoc*>(view_.GetDocument()); }
  plat::View& OwnView() const { return view_; }
  void DriverTick();
  void ArmDriverTimer();
  void HandOver();
  void ShowProgress(bool saving, const std::string& current, int pages, int images) override;
  void CloseProgress() override;
  void Message(const std::string& text) override;
  void UpdateAllViews() override;
  void RewriteOpenPages(const SiteSession& s) override;
  void FollowMovedFile(const SiteMovedFile& file) override;
  // Update Site: crawls the site again from its start page.
  void UpdateSite();
  // The progress dialog went by itself (Stop, Escape, the close box).
  void ForgetProgress(CBuildingSiteTreeDlg* dlg) {
    if (m_pProgressDlg == dlg) m_pProgressDlg = nullptr;
  }
  // The crawl's progress dialog while this view drives one, else null.
  CBuildingSiteTreeDlg* m_pProgressDlg = nullptr;
  // The user sent the dialog away: it stays away until the crawl ends.
  bool m_bProgressDismissed = false;
  // The display options and the module pane of every site view.
  template <class V>
  static void MapSharedCommands(V& view, bool titleAndName);

 private:
  plat::View& view_;
  bool copiesFiles_;
  unsigned timerInterval_ = ~0u;  // the driver timer's interval, ~0u before it is set
};

// The hint of the update that follows a display option: what the views show
// stays, with new labels.
constexpr int kSiteHintLabels = 1;

// The item label of a page: its name, its title and its link text, as the
// display options say.
std::string SiteItemLabel(const SiteSession& s, std::string_view name, std::string_view title,
                          std::string_view linkText, bool withLinkText);

// The link of a view's current item: `root` for the start (or selected)
// page, which `link` then names; nothing selected leaves `selected` false.
struct SiteCurrentItem {
  bool selected = false;
  bool root = false;
  std::string link;
};

class CSiteMapView : public plat::TreeView, public SiteViewBase {
 public:
  CSiteMapView();
  ~CSiteMapView() override;
  void OnDraw(plat::Dc& dc) override;
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnTimer(unsigned id) override;
  void OnDestroy() override;
  void OnTreeNotify(plat::TreeNotify& notify) override;
  void OnRButtonUp(unsigned flags, plat::Point point) override;
  void ForgetItems() override;
  // Command-map entries for the shared site commands.
  void AddSiteEntry(unsigned id, std::function<void()> fn) {
    AddEntry(id, id, [fn](unsigned) { fn(); return true; });
  }
  void AddSiteUpdate(unsigned id, std::function<void(plat::CmdUI&)> fn) { AddUpdate(id, id, std::move(fn)); }

  // The selected item and its link (the root stands for the start page).
  SiteCurrentItem CurrentItem() const;
  // Expands, shows and selects the item under which `page`'s links stand;
  // false when the page is not expanded anywhere.
  bool ShowPageItem(const std::string& page);
  // Show Contents: goes to the selected page's own item.
  void OnShowContents();
  // The commands the list and detail views run through the tree view.
  void AddPage(bool url);
  void SaveAllFilesLocally(bool singlePage);
  // Selects in the frame's list view the pages below the selected page.
  void SelectDescendents();

  // Tree item to (index of the link list of the page it stands under, index
  // of its link in that list).
  std::unordered_map<plat::HTREEITEM, std::pair<size_t, size_t>> m_mapItemLinks;
  // The link at such a place; empty when the site no longer has it.
  static std::string ItemLink(const SiteSession& s, std::pair<size_t, size_t> at);
  // Page key to the item under which its own links are listed, for the
  // items made so far.
  std::map<std::string, plat::HTREEITEM> m_mapPageItem;
  // Whether `page` opens under an item of the tree (made or not yet made).
  bool HasPageItem(const std::string& page) const;
  std::unique_ptr<plat::ImageList> m_imageList;

  // A page shown deep down the tree needs only the items down to it at
  // once: each branch above it is made up to the item it opens under, and
  // what follows there (below the window) is made in slices while the window
  // is idle, the nearest branch first, all of them joining the tree with the
  // last slice (the tree lays out its rows once). A view without a window
  // makes every item at once unless `m_bSliceItemsWithoutWindow`; then its
  // owner runs the slices. One slice: true while items still wait.
  bool MakeItemSlice();
  bool m_bSliceItemsWithoutWindow = false;

 private:
  struct Build;
  // Where a page's own links are listed: under the item of link `link` of
  // link list `list`, which stands under the item of page `parent`.
  struct PageOpener {
    std::string parent;
    size_t list = 0, link = 0;
  };
  void PlanPageOpeners(const Build& build);
  bool Relabel();
  // Makes the items of `page`'s links under `item`, from the `from`th (in
  // the order shown) on; with `through`, only up to the item that page
  // opens under, the rest left waiting.
  // `later`: the items join the tree with the last slice (TreeCtrl::InsertItemsLater).
  void AddPageLinks(plat::HTREEITEM item, const std::string& page, const Build& build, size_t from = 0,
                    const std::string* through = nullptr, bool later = false);
  // The items under `item` made up to the one `page` opens under (all of
  // them when the view does not slice).
  void MakeItemsThrough(plat::HTREEITEM item, const std::string& page, const Build& build);
  bool SlicesItems() const;
  void MakeWaitingItemsLater();
  // Makes the items of the page that `item` opens, once, when it is opened;
  // `build` is one a caller making many keeps (else one is made here).
  void MakeChildItems(plat::HTREEITEM item, const Build* build = nullptr);
  // The item under which `page`'s links are listed, made (with the items
  // above it) when it was not yet; null when the page opens nowhere.
  plat::HTREEITEM PageItem(const std::string& page);
  std::unordered_map<std::string, PageOpener> m_mapPageOpeners;
  // The label of a link's item, asked by the tree each time it shows one:
  // a display option then changes no item.
  std::string ItemLabel(plat::HTREEITEM item) const;
  // The page whose links each link list of the items made holds, by index.
  std::vector<std::string> m_vecListPages;
  std::unordered_map<plat::HTREEITEM, std::string> m_mapItemPages;   // items whose children wait to be made
  // Items whose children are made in part: the page whose links they list
  // and the first child (in the order shown) still to make.
  struct ItemRest {
    std::string page;
    size_t from = 0;
  };
  std::unordered_map<plat::HTREEITEM, ItemRest> m_mapItemRests;
  std::vector<plat::HTREEITEM> m_vecItemRests;   // in the order they were left, the deepest last
  void MapItemCommands();
};

class CSiteListView : public plat::ListView, public SiteViewBase {
 public:
  CSiteListView();
  ~CSiteListView() override;
  void OnDraw(plat::Dc& dc) override;
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnTimer(unsigned id) override;
  void OnDestroy() override;
  void OnListNotify(plat::ListNotify& notify) override;
  // Command-map entries for the shared site commands.
  void AddSiteEntry(unsigned id, std::function<void()> fn) {
    AddEntry(id, id, [fn](unsigned) { fn(); return true; });
  }
  void AddSiteUpdate(unsigned id, std::function<void(plat::CmdUI&)> fn) { AddUpdate(id, id, std::move(fn)); }

  // The texts of the selected rows, in row order.
  std::vector<std::string> SelectedRows() const;
  // Selects exactly the rows whose text is in `texts`, each scrolled into view.
  void SelectRows(const std::vector<std::string>& texts);

  std::unique_ptr<plat::ImageList> m_imageListLarge;
  std::unique_ptr<plat::ImageList> m_imageListSmall;

 private:
  void MapItemCommands();
  // Rows change without the tree following (refills, Select Descendents).
  int m_nQuietSelection = 0;
  // A row the user chose is being shown in the tree: the update that the
  // tree's selection sends to every view leaves these rows as they are.
  int m_nKeepRows = 0;
};

class CSiteDetailView : public plat::TreeView {
 public:
  CSiteDetailView();
  ~CSiteDetailView() override;
  void OnDraw(plat::Dc& dc) override;
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnTreeNotify(plat::TreeNotify& notify) override;
  void OnRButtonUp(unsigned flags, plat::Point point) override;
  CSiteMapDoc* Doc() const { return dynamic_cast<CSiteMapDoc*>(GetDocument()); }
  // Command-map entries for the shared site commands.
  void AddSiteEntry(unsigned id, std::function<void()> fn) {
    AddEntry(id, id, [fn](unsigned) { fn(); return true; });
  }
  void AddSiteUpdate(unsigned id, std::function<void(plat::CmdUI&)> fn) { AddUpdate(id, id, std::move(fn)); }

  // The first link shown by `item`; empty when none.
  std::string FindItemLink(plat::HTREEITEM item) const;
  // The selected item and its link (the root stands for the selected page).
  SiteCurrentItem CurrentItem() const;

  // Link as stored to the item that shows it.
  std::map<std::string, plat::HTREEITEM> m_mapLinkItem;
  std::unique_ptr<plat::ImageList> m_imageList;

 private:
  void BuildPageTree(const SiteLinkList& links, const SiteKindList& kinds, const std::string& page);
  void MapItemCommands();
};

// The description and small image of a referenced file in the list view.
struct SiteFileType {
  const char* description;
  int image;
};
SiteFileType SiteFileTypeOf(const std::string& path);

class CSiteSplitterFrame : public plat::ChildFrame {
 public:
  CSiteSplitterFrame();
  ~CSiteSplitterFrame() override;
  bool OnCreateClient(plat::CreateContext& context) override;
  // "<title>[:n][ *] (<start page>)".
  void OnUpdateFrameTitle(bool addToTitle) override;
  plat::SplitterWnd m_wndSplitter;       // tree | right column
  plat::SplitterWnd m_wndSplitterRight;  // detail above list
};

// The site views of `view`'s frame (the tree view is the left pane of the
// outer splitter); null when the frame has none.
CSiteMapView* SiteTreeViewOf(const plat::View& view);
CSiteListView* SiteListViewOf(const plat::View& view);
// The frame title of a site tree window.
std::string SiteFrameTitle(const std::string& docTitle, int windowNumber, bool modified, const std::string& start);
