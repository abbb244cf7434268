#pragma once
// The site tree: its document, its tree, list and detail views and the
// splitter frame around them.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/framework/control_views.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/view.h"
#include "site/site_driver.h"
#include "site/site_session.h"

// The document of a site tree: the recorded site (stored in the .pvm file)
// and, while it is open, the state of its crawl.
class CSiteMapDoc : public plat::Document, public SiteSession {
 public:
  CSiteMapDoc();
  // Lets go of a crawl or download under way: they end on their own.
  ~CSiteMapDoc() override;
  bool OnOpenDocument(const std::string& path) override;
  bool OnSaveDocument(const std::string& path) override;
  void OnCloseDocument() override;
  // The site view that should drive the work after `leaving` closes, or null.
  plat::View* OtherSiteView(plat::View* leaving) const;
};

// What every site view shares: the document, the driver step of its timer
// and the hand-over of the crawl when it closes.
class SiteViewBase : public SiteDriverHost {
 public:
  explicit SiteViewBase(plat::View& view, bool copiesFiles) : view_(view), copiesFiles_(copiesFiles) {}
  CSiteMapDoc* Doc() const { return dynamic_cast<CSiteMapDoc*>(view_.GetDocument()); }
  void DriverTick();
  void HandOver();
  void ShowProgress(bool saving, const std::string& current, int pages, int images) override;
  void CloseProgress() override;
  void Message(const std::string& text) override;
  void UpdateAllViews() override;
  // Update Site: crawls the site again from its start page.
  void UpdateSite();
  // The display options and the module pane of every site view.
  template <class V>
  static void MapSharedCommands(V& view, bool titleAndName);

 private:
  plat::View& view_;
  bool copiesFiles_;
};

// The item label of a page: its name, its title and its link text, as the
// display options say.
std::string SiteItemLabel(const SiteSession& s, const std::string& name, const std::string& title,
                          const std::string& linkText, bool withLinkText);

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
  void ForgetItems() override;
  // Command-map entries for the shared site commands.
  void AddSiteEntry(unsigned id, std::function<void()> fn) {
    AddEntry(id, id, [fn](unsigned) { fn(); return true; });
  }
  void AddSiteUpdate(unsigned id, std::function<void(plat::CmdUI&)> fn) { AddUpdate(id, id, std::move(fn)); }

  // Tree item to (key of the page it stands under, index of its link).
  std::map<plat::HTREEITEM, std::pair<std::string, size_t>> m_mapItemLinks;
  // Page key to the item under which its own links are listed.
  std::map<std::string, plat::HTREEITEM> m_mapPageItem;

 private:
  struct Level;
  void AddPageLinks(plat::HTREEITEM item, const std::string& page, Level& next, std::vector<std::string>& shown);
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
  // Command-map entries for the shared site commands.
  void AddSiteEntry(unsigned id, std::function<void()> fn) {
    AddEntry(id, id, [fn](unsigned) { fn(); return true; });
  }
  void AddSiteUpdate(unsigned id, std::function<void(plat::CmdUI&)> fn) { AddUpdate(id, id, std::move(fn)); }
};

class CSiteDetailView : public plat::TreeView {
 public:
  CSiteDetailView();
  ~CSiteDetailView() override;
  void OnDraw(plat::Dc& dc) override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  CSiteMapDoc* Doc() const { return dynamic_cast<CSiteMapDoc*>(GetDocument()); }
  // Command-map entries for the shared site commands.
  void AddSiteEntry(unsigned id, std::function<void()> fn) {
    AddEntry(id, id, [fn](unsigned) { fn(); return true; });
  }
  void AddSiteUpdate(unsigned id, std::function<void(plat::CmdUI&)> fn) { AddUpdate(id, id, std::move(fn)); }

  // Link as stored to the item that shows it.
  std::map<std::string, plat::HTREEITEM> m_mapLinkItem;

 private:
  void BuildPageTree(const SiteLinkList& links, const SiteKindList& kinds, const std::string& page);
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
  plat::SplitterWnd m_wndSplitter;       // tree | right column
  plat::SplitterWnd m_wndSplitterRight;  // detail above list
};
