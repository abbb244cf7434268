// The item commands of the three site views: a new start page, Update Site,
// rename, move and fix pages, change the folder of files, open, test or
// launch an item, select the pages below a page, and copy the site into a
// folder. Renames and moves only queue moves; the rewrite pass of the
// driving view's timer carries them out. Nothing here runs while a crawl or
// rewrite pass is under way.
#include <algorithm>
#include <filesystem>

#include "page/commands/view_commands.h"
#include "page/engine/entities.h"
#include "page/view/quorin_view.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/win_app.h"
#include "platform/framework/window.h"
#include "platform/os/beneath.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "site/site_dialogs.h"
#include "site/site_map_doc.h"
#include "site/site_rewrite.h"
#include "site/site_view_support.h"

namespace {

constexpr unsigned ID_ADD_PAGE_FILE = 33187, ID_ADD_PAGE_URL = 33188, ID_PROPERTIES = 33189, ID_RENAME = 33193,
                   ID_EDIT = 33194, ID_TEST = 33195, ID_CHANGE_DIRECTORY = 33197, ID_SHOW_CONTENTS = 33198,
                   ID_SELECT_DESCENDENTS = 33199, ID_LAUNCH_NAVIGATOR = 33219, ID_LAUNCH_CUSTOM = 33221,
                   ID_MOVE = 33225, ID_UPDATE = 33237, ID_SAVE_SITE = 33246, ID_SAVE_PAGE = 33247;
constexpr unsigned kTestPageTemplate = 189;
constexpr const char* kMoveFolderTitle = "Select directory to move to";
constexpr const char* kCopyFolderTitle = "Select directory to copy to";
constexpr const char* kOverwriteQuestion = "A file with this name exists in that directory. Overwrite it?";
constexpr const char* kWebPagesFilter = "Web Pages (*.htm,*.html)|*.htm;*.html|All Files (*.*)|*.*||";

int Say(const std::string& text, unsigned type = plat::MB_OK) {
  return plat::MessageBox(text, plat::ApplicationTitle(), type);
}

bool RefuseWhileBusy(const CSiteMapDoc& doc) {
  if (!doc.IsBusy()) return false;
  Say("Already adding a page!");
  return true;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name for one file in the same folder: no separators, no "..".
bool IsPlainFileName(const std::string& name) {
  std::vector<std::string> parts;
  return plat::SplitBeneathPath(name, parts) && parts.size() == 1 && parts[0] == name;
}

plat::View* AsView(plat::View& v) { return &v; }

// The view whose timer runs work queued from `view`: the tree view of its
// frame, else the view itself when it has a timer, else another site view.
plat::View* DriverOf(plat::View& view, CSiteMapDoc& doc) {
  if (CSiteMapView* tree = SiteTreeViewOf(view)) return tree;
  if (dynamic_cast<CSiteListView*>(&view)) return &view;
  return doc.OtherSiteView(nullptr);
}

void ForgetTreeItems(plat::View& view) {
  if (CSiteMapView* tree = SiteTreeViewOf(view)) tree->ForgetItems();
}

void MarkModified(CSiteMapDoc& doc) { doc.SetModifiedFlag(true); }

// Checks the moves (nothing replaced unasked, no two files to one name) and
// starts the pass; false when they were refused.
bool QueueMoves(plat::View& view, CSiteMapDoc& doc, const std::vector<SiteMove>& moves) {
  plat::View* driver = DriverOf(view, doc);
  if (!driver || moves.empty()) return false;
  const std::string problem = CheckMoves(doc, moves);
  if (!problem.empty()) {
    Say(problem);
    return false;
  }
  plat::WaitCursor wait;
  StartRewritePass(doc, driver, moves);
  doc.WakeDriver();
  return true;
}

void RenameItem(plat::View& view, CSiteMapDoc& doc, const std::string& link) {
  if (link.empty() || RefuseWhileBusy(doc)) return;
  const std::string title = TitleOf(doc, link);
  const std::string name = FileNameOf(link);
  const std::string folder = link.substr(0, link.size() - name.size());
  CSiteTreeItemRenameDlg dlg;
  dlg.m_strFileName = name;
  dlg.m_strTitle = title;
  if (dlg.DoModal() != plat::IDOK) return;
  if (!IsPlainFileName(dlg.m_strFileName)) {
    Say("This file name is invalid");
    return;
  }
  const std::string newPath = folder + dlg.m_strFileName;
  if (dlg.m_strFileName != name && Exists(newPath)) {
    Say("This file already exists");
    return;
  }
  // The new title goes into the page as page text.
  if (!QueueMoves(view, doc, {{link, newPath, title, UserTextToPageText(dlg.m_strTitle)}})) return;
  ForgetTreeItems(view);
  MarkModified(doc);
}

// Move Item, or Fix Broken Link for a missing page: the links that name it
// are pointed at an existing file instead.
void MoveItem(plat::View& view, CSiteMapDoc& doc, const std::string& link) {
  if (link.empty() || RefuseWhileBusy(doc)) return;
  SiteMove move{link, "", "", ""};
  if (IsMissing(doc, link)) {
    plat::FileDialog dlg(true, "", "", plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST, kWebPagesFilter);
    if (dlg.DoModal() != plat::IDOK) return;
    move.newPath = dlg.GetPathName();
  } else {
    std::string folder;
    if (!plat::BrowseForFolder(kMoveFolderTitle, folder)) return;
    move.newPath = plat::JoinBeneath(folder, FileNameOf(link));
    if (move.newPath.empty()) return;
    if (Exists(move.newPath)) {
      if (Say(kOverwriteQuestion, plat::MB_OKCANCEL) != plat::IDOK)
        return;
      move.mayReplace = true;
    }
  }
  if (!QueueMoves(view, doc, {move})) return;
  ForgetTreeItems(view);
  MarkModified(doc);
}

// The moves of the selected rows into `folder`; a row without a title takes
// the one of the row before it. Web addresses stay where they are.
bool RowMoves(const CSiteMapDoc& doc, const std::vector<std::string>& rows, const std::string& folder, bool ask,
              std::vector<SiteMove>& moves) {
  std::string title;
  for (const std::string& row : rows) {
    auto titled = doc.m_mapTitles.find(row);
    if (titled != doc.m_mapTitles.end()) title = titled->second;
    if (!IsLocalPath(row)) continue;
    if (std::any_of(moves.begin(), moves.end(), [&row](const SiteMove& m) { return m.oldPath == row; })) continue;
    const std::string newPath = plat::JoinBeneath(folder, FileNameOf(row));
    if (newPath.empty()) continue;
    if (ask && std::any_of(moves.begin(), moves.end(), [&newPath](const SiteMove& m) { return m.newPath == newPath; })) {
      Say("This would move two different files to the same name : " + newPath);
      return false;
    }
    bool mayReplace = false;
    if (ask && newPath != row && Exists(newPath)) {
      if (Say(kOverwriteQuestion, plat::MB_OKCANCEL) != plat::IDOK)
        return false;
      mayReplace = true;
    }
    moves.push_back({row, newPath, title, title, mayReplace});
  }
  return true;
}

void MoveRows(CSiteListView& list, CSiteMapDoc& doc) {
  if (RefuseWhileBusy(doc)) return;
  const std::vector<std::string> rows = list.SelectedRows();
  if (rows.empty()) return;
  std::string folder;
  if (!plat::BrowseForFolder(kMoveFolderTitle, folder)) return;
  std::vector<SiteMove> moves;
  if (!RowMoves(doc, rows, folder, true, moves) || !QueueMoves(list, doc, moves)) return;
  ForgetTreeItems(list);
  MarkModified(doc);
}

void ChangeDirectory(CSiteListView& list, CSiteMapDoc& doc) {
  if (RefuseWhileBusy(doc)) return;
  const std::vector<std::string> rows = list.SelectedRows();
  if (rows.empty()) return;
  plat::FileDialog dlg(false, "", rows.front(), plat::OFN_PATHMUSTEXIST, "");
  dlg.m_title = "Save to same directory As";
  if (dlg.DoModal() != plat::IDOK) return;
  const std::string path = dlg.GetPathName();
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    Say("This directory is invalid");
    return;
  }
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  // Existing files and two files to one name are refused by the check of
  // the moves, never replaced.
  std::vector<SiteMove> moves;
  RowMoves(doc, rows, folder, false, moves);
  QueueMoves(list, doc, moves);
}

// A page file or image opens in its editor; a web address is never opened
// as a file.
void EditItem(const std::string& path) {
  if (!IsLocalPath(path)) return;
  if (plat::WinApp* app = plat::GetApp()) app->OpenDocumentFile(path);
}

// The page in a new test view, in browse mode.
void TestItem(const std::string& path) {
  plat::WinApp* app = plat::GetApp();
  if (path.empty() || !app) return;
  for (const auto& t : app->GetDocManager().GetTemplates()) {
    if (t->GetResourceId() != kTestPageTemplate) continue;
    plat::Document* doc = t->OpenDocumentFile("");
    if (!doc || doc->GetViews().empty()) return;
    if (auto* page = dynamic_cast<CQuorinView*>(doc->GetViews().front())) page->NavigateTo(path);
    return;
  }
}

bool CanTest(const CSiteMapDoc& doc, const std::string& path) {
  return !path.empty() && !IsMissing(doc, path) && HasPageFileName(path);
}

void SetMoveText(plat::CmdUI& ui, const CSiteMapDoc* doc, const std::string& link, bool enable) {
  ui.SetText(doc && !link.empty() && IsMissing(*doc, link) ? "&Fix Broken Link" : "Move Item");
  ui.Enable(enable);
}

void UpdateSiteThroughTree(plat::View& view, CSiteMapDoc& doc, bool markFirst) {
  if (RefuseWhileBusy(doc)) return;
  if (markFirst) MarkModified(doc);
  if (CSiteMapView* tree = SiteTreeViewOf(view)) tree->UpdateSite();
  else if (auto* driver = dynamic_cast<SiteViewBase*>(DriverOf(view, doc))) driver->UpdateSite();
  if (!markFirst) MarkModified(doc);
}

// The display of the launch commands: enabled when there is a path and the
// browser's program is set.
template <class V, class PathOf>
void MapLaunchCommands(V& v, PathOf pathOf) {
  for (unsigned id = ID_LAUNCH_NAVIGATOR; id <= ID_LAUNCH_CUSTOM; ++id) {
    v.AddSiteEntry(id, [&v, id, pathOf] {
      const std::string path = pathOf(v);
      if (!path.empty()) LaunchBrowser(id, path);
    });
    v.AddSiteUpdate(id, [&v, pathOf](plat::CmdUI& ui) { ui.Enable(CanLaunchBrowser(ui.m_nID, pathOf(v))); });
  }
}

}  // namespace

// --- tree view ---

void CSiteMapView::AddPage(bool url) {
  CSiteMapDoc* doc = Doc();
  if (!doc || RefuseWhileBusy(*doc)) return;
  std::string start;
  if (!(url ? AskStartPageUrl(start) : AskStartPageFile(start))) return;
  ForgetItems();
  doc->ClearSite();
  doc->m_strStartPage = doc->m_strSelectedPage = start;
  doc->m_bSaveMode = 0;
  doc->StartCrawl(AsView(*this), start);
  doc->WakeDriver();
}

void CSiteMapView::SaveAllFilesLocally(bool singlePage) {
  CSiteMapDoc* doc = Doc();
  if (!doc || RefuseWhileBusy(*doc)) return;
  std::string folder;
  if (!plat::BrowseForFolder(kCopyFolderTitle, folder) || folder.empty()) return;
  ForgetItems();
  doc->ClearSite();
  doc->m_strReselectPage = doc->m_strSelectedPage;
  doc->m_strSelectedPage = doc->m_strStartPage;
  const std::string first = singlePage ? doc->m_strReselectPage : doc->m_strStartPage;
  doc->StartLocalCopy(AsView(*this), first, folder, singlePage);
  doc->WakeDriver();
  MarkModified(*doc);
}

void CSiteMapView::MapItemCommands() {
  auto doc = [this]() { return Doc(); };
  AddSiteEntry(ID_ADD_PAGE_FILE, [this] { AddPage(false); });
  AddSiteEntry(ID_ADD_PAGE_URL, [this] { AddPage(true); });
  AddSiteEntry(ID_UPDATE, [this] { UpdateSite(); });
  AddSiteEntry(ID_SAVE_SITE, [this] { SaveAllFilesLocally(false); });
  AddSiteEntry(ID_SAVE_PAGE, [this] { SaveAllFilesLocally(true); });
  AddSiteUpdate(ID_SAVE_PAGE, [this](plat::CmdUI& ui) { ui.Enable(CurrentItem().selected); });
  AddSiteEntry(ID_PROPERTIES, [] {});
  AddSiteUpdate(ID_PROPERTIES, [this](plat::CmdUI& ui) { ui.Enable(CurrentItem().selected); });

  // Rename and move need an item below the root, a file and a local site.
  auto movable = [this, doc](const SiteCurrentItem& item) {
    return doc() && item.selected && !item.root && IsLocalPath(item.link) && IsLocalPath(doc()->m_strStartPage);
  };
  AddSiteEntry(ID_RENAME, [this, doc] {
    const SiteCurrentItem item = CurrentItem();
    if (doc() && !item.root) RenameItem(*this, *doc(), item.link);
  });
  AddSiteUpdate(ID_RENAME, [this, doc, movable](plat::CmdUI& ui) {
    const SiteCurrentItem item = CurrentItem();
    ui.Enable(movable(item) && !IsMissing(*doc(), item.link));
  });
  AddSiteEntry(ID_MOVE, [this, doc] {
    const SiteCurrentItem item = CurrentItem();
    if (doc() && !item.root) MoveItem(*this, *doc(), item.link);
  });
  AddSiteUpdate(ID_MOVE, [this, doc, movable](plat::CmdUI& ui) {
    const SiteCurrentItem item = CurrentItem();
    SetMoveText(ui, doc(), item.root ? std::string() : item.link, movable(item));
  });

  AddSiteEntry(ID_EDIT, [this] { EditItem(CurrentItem().link); });
  AddSiteUpdate(ID_EDIT, [this, doc](plat::CmdUI& ui) {
    const SiteCurrentItem item = CurrentItem();
    const std::string& link = item.link;
    bool on = item.selected && doc() && IsLocalPath(link);
    if (on && !item.root)
      on = !(link.size() > 1 && link[0] == '#') && !IsMissing(*doc(), link) && IsLocalPath(doc()->m_strStartPage);
    ui.Enable(on);
  });
  AddSiteEntry(ID_TEST, [this] { TestItem(CurrentItem().link); });
  AddSiteUpdate(ID_TEST, [this, doc](plat::CmdUI& ui) {
    const SiteCurrentItem item = CurrentItem();
    ui.Enable(item.selected && doc() && CanTest(*doc(), item.link));
  });

  auto expanded = [this](const SiteCurrentItem& item) {
    return item.selected && !item.root && HasPageItem(item.link);
  };
  AddSiteEntry(ID_SHOW_CONTENTS, [this] { OnShowContents(); });
  AddSiteUpdate(ID_SHOW_CONTENTS, [this, expanded](plat::CmdUI& ui) { ui.Enable(expanded(CurrentItem())); });
  AddSiteEntry(ID_SELECT_DESCENDENTS, [this] { SelectDescendents(); });
  AddSiteUpdate(ID_SELECT_DESCENDENTS, [this, expanded](plat::CmdUI& ui) { ui.Enable(expanded(CurrentItem())); });
  MapLaunchCommands(*this, [](CSiteMapView& v) { return v.CurrentItem().link; });
}

// The pages below the selected page (all it links to, and so on), selected
// in the list view of the frame.
void CSiteMapView::SelectDescendents() {
  CSiteMapDoc* doc = Doc();
  if (!doc) return;
  const bool ignoreHome = Say("Ignore links to home page?", plat::MB_YESNO) == plat::IDYES;
  const SiteCurrentItem item = CurrentItem();
  if (!item.selected || item.root || !HasPageItem(item.link)) return;
  std::vector<std::string> found{item.link}, stack{item.link};
  while (!stack.empty()) {
    const std::string page = stack.back();
    stack.pop_back();
    const SiteLinkList* links = doc->Links(page);
    if (!links) continue;
    for (const std::string& link : links->links) {
      if (ignoreHome && link == doc->m_strStartPage) continue;
      if (FindStringInList(found, link) >= 0) continue;
      stack.push_back(link);
      found.push_back(link);
    }
  }
  std::vector<std::string> pages;
  for (const std::string& f : found)
    if (doc->HasPage(f)) pages.push_back(f);
  if (CSiteListView* list = SiteListViewOf(*this)) list->SelectRows(pages);
}

// --- list view ---

void CSiteListView::MapItemCommands() {
  auto doc = [this]() { return Doc(); };
  auto rows = [this]() { return SelectedRows(); };
  auto addPage = [this](bool url) {
    CSiteMapDoc* d = Doc();
    if (!d || RefuseWhileBusy(*d)) return;
    std::string start;
    if (!(url ? AskStartPageUrl(start) : AskStartPageFile(start))) return;
    // The old site's queue goes too: its pages are no part of the new one;
    // and a new site is not copied into the folder of an earlier copy.
    ForgetTreeItems(*this);
    d->ClearSite();
    d->m_bSaveMode = 0;
    d->m_strStartPage = start;
    d->StartCrawl(AsView(*this), start);
    d->WakeDriver();
  };
  AddSiteEntry(ID_ADD_PAGE_FILE, [addPage] { addPage(false); });
  AddSiteEntry(ID_ADD_PAGE_URL, [addPage] { addPage(true); });
  AddSiteEntry(ID_PROPERTIES, [] {});
  AddSiteEntry(ID_UPDATE, [this, doc] {
    if (doc()) UpdateSiteThroughTree(*this, *doc(), false);
  });
  AddSiteEntry(ID_SAVE_SITE, [this] {
    if (CSiteMapView* tree = SiteTreeViewOf(*this)) tree->SaveAllFilesLocally(false);
  });
  AddSiteUpdate(ID_SAVE_SITE, [this](plat::CmdUI& ui) { ui.Enable(SiteTreeViewOf(*this) != nullptr); });

  // One local row: Rename and Edit; the first of several: Move.
  auto oneLocal = [doc, rows]() {
    const std::vector<std::string> r = rows();
    return doc() && r.size() == 1 && IsLocalPath(r[0]) && IsLocalPath(doc()->m_strStartPage);
  };
  AddSiteEntry(ID_RENAME, [this, doc, rows] {
    const std::vector<std::string> r = rows();
    if (doc() && r.size() == 1) RenameItem(*this, *doc(), r[0]);
  });
  AddSiteUpdate(ID_RENAME, [oneLocal](plat::CmdUI& ui) { ui.Enable(oneLocal()); });
  AddSiteEntry(ID_EDIT, [rows] {
    const std::vector<std::string> r = rows();
    if (!r.empty()) EditItem(r[0]);
  });
  AddSiteUpdate(ID_EDIT, [oneLocal](plat::CmdUI& ui) { ui.Enable(oneLocal()); });
  // One missing row is Fix Broken Link, as in the other views; rows that
  // are there are moved.
  auto brokenLink = [doc, rows]() {
    const std::vector<std::string> r = rows();
    return doc() && r.size() == 1 && IsMissing(*doc(), r[0]) ? r[0] : std::string();
  };
  AddSiteEntry(ID_MOVE, [this, doc, brokenLink] {
    if (!doc()) return;
    const std::string broken = brokenLink();
    if (!broken.empty()) MoveItem(*this, *doc(), broken);
    else MoveRows(*this, *doc());
  });
  AddSiteUpdate(ID_MOVE, [doc, rows, brokenLink](plat::CmdUI& ui) {
    const std::vector<std::string> r = rows();
    SetMoveText(ui, doc(), brokenLink(),
                doc() && !r.empty() && IsLocalPath(r[0]) && IsLocalPath(doc()->m_strStartPage));
  });
  AddSiteEntry(ID_CHANGE_DIRECTORY, [this, doc] {
    if (doc()) ChangeDirectory(*this, *doc());
  });
  AddSiteUpdate(ID_CHANGE_DIRECTORY, [rows](plat::CmdUI& ui) { ui.Enable(!rows().empty()); });
  AddSiteEntry(ID_TEST, [rows] {
    const std::vector<std::string> r = rows();
    if (r.size() == 1) TestItem(r[0]);
  });
  AddSiteUpdate(ID_TEST, [rows](plat::CmdUI& ui) {
    const std::vector<std::string> r = rows();
    ui.Enable(r.size() == 1 && HasPageFileName(r[0]));
  });
  MapLaunchCommands(*this, [](CSiteListView& v) {
    const std::vector<std::string> r = v.SelectedRows();
    return r.empty() ? std::string() : r[0];
  });
}

// --- detail view ---

void CSiteDetailView::MapItemCommands() {
  auto doc = [this]() { return Doc(); };
  AddSiteEntry(ID_SHOW_CONTENTS, [this] {
    const SiteCurrentItem item = CurrentItem();
    CSiteMapView* tree = SiteTreeViewOf(*this);
    if (tree && item.selected && !item.root) tree->ShowPageItem(item.link);
  });
  AddSiteUpdate(ID_SHOW_CONTENTS, [this](plat::CmdUI& ui) {
    const SiteCurrentItem item = CurrentItem();
    ui.Enable(item.selected && !item.root);
  });
  AddSiteEntry(ID_UPDATE, [this, doc] {
    if (doc()) UpdateSiteThroughTree(*this, *doc(), true);
  });
  AddSiteEntry(ID_SAVE_SITE, [this] {
    if (CSiteMapView* tree = SiteTreeViewOf(*this)) tree->SaveAllFilesLocally(false);
  });
  AddSiteUpdate(ID_SAVE_SITE, [this](plat::CmdUI& ui) { ui.Enable(SiteTreeViewOf(*this) != nullptr); });

  auto local = [this, doc]() {
    const SiteCurrentItem item = CurrentItem();
    return doc() && IsLocalPath(item.link) && IsLocalPath(doc()->m_strStartPage);
  };
  AddSiteEntry(ID_EDIT, [this] { EditItem(CurrentItem().link); });
  AddSiteUpdate(ID_EDIT, [local](plat::CmdUI& ui) { ui.Enable(local()); });
  AddSiteEntry(ID_RENAME, [this, doc] {
    if (doc()) RenameItem(*this, *doc(), CurrentItem().link);
  });
  AddSiteUpdate(ID_RENAME, [local](plat::CmdUI& ui) { ui.Enable(local()); });
  AddSiteEntry(ID_MOVE, [this, doc] {
    if (doc()) MoveItem(*this, *doc(), CurrentItem().link);
  });
  AddSiteUpdate(ID_MOVE, [this, doc, local](plat::CmdUI& ui) { SetMoveText(ui, doc(), CurrentItem().link, local()); });
  AddSiteEntry(ID_TEST, [this] { TestItem(CurrentItem().link); });
  AddSiteUpdate(ID_TEST, [this, doc](plat::CmdUI& ui) {
    const SiteCurrentItem item = CurrentItem();
    ui.Enable(item.selected && doc() && CanTest(*doc(), item.link));
  });
  MapLaunchCommands(*this, [](CSiteDetailView& v) { return v.CurrentItem().link; });
}
