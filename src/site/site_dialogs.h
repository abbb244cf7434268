#pragma once
// The site tool's own dialogs: New Site Tree, the modeless progress of a
// crawl with its Stop button, and the rename of an item; and the two
// questions that name a start page (a page file or a web address).

#include <string>

#include "platform/ui/dialog.h"

class SiteViewBase;

// Chooses where a new site tree is loaded from: 0 Local File, 1 Web File.
class CNewSiteTreeDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 283;
  static constexpr int IDC_LOCAL_FILE = 1493, IDC_WEB_FILE = 1494;
  CNewSiteTreeDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  int m_nSource = -1;
};

// "Building Site Tree" (or "Saving Files Locally"): the page being read and
// the counts so far; Stop ends the crawl at the next step.
class CBuildingSiteTreeDlg : public plat::Dialog {
 public:
  static constexpr int IDD_BUILDING = 259, IDD_SAVING = 297;
  static constexpr int IDC_CURRENT_PAGE = 1380, IDC_PAGES = 1381, IDC_IMAGES = 1382;
  explicit CBuildingSiteTreeDlg(SiteViewBase* owner, int templateId = IDD_BUILDING)
      : plat::Dialog(templateId), m_pOwnerView(owner) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  // Stop.
  void OnOK() override;
  // Escape or the close box: the dialog goes, the crawl goes on without it.
  void OnCancel() override;
  // The window goes (Stop, Escape, the close box or the crawl's end): the
  // owner forgets it.
  void OnDestroy() override;

  std::string m_strImages;
  std::string m_strPages;
  std::string m_strCurrentPage;
  SiteViewBase* m_pOwnerView = nullptr;
};

// Rename Item: the page's title and its file name.
class CSiteTreeItemRenameDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 260;
  static constexpr int IDC_TITLE = 1383, IDC_FILE_NAME = 1384;
  CSiteTreeItemRenameDlg() : plat::Dialog(IDD) {}
  void DoDataExchange(plat::DataExchange& dx) override;
  std::string m_strFileName;
  std::string m_strTitle;
};

// The file chooser for a start page; false when cancelled.
bool AskStartPageFile(std::string& path);
// The Browse Web dialog preset to "http://"; false when cancelled.
bool AskStartPageUrl(std::string& url);
