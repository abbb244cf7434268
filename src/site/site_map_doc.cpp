/*
 * Opens, saves and closes a site tree document; opening, closing and destruction each let go of a
 * running crawl through Abandon, and the modified flag is cleared only after a load or save has
 * succeeded.
 */
#include "site/site_map_doc.h"

#include <algorithm>

#include "platform/ini/ini_file.h"
#include "platform/ui/message_box.h"

CSiteMapDoc::CSiteMapDoc() {
  // How long one page or file of a crawl may take, in seconds.
  const int seconds = plat::UserSettings().GetInt("Settings", "site_page_time_limit",
                                                  static_cast<int>(kDefaultPageTimeLimitMs / 1000));
  // At least one second is kept: a setting of 0 or -5 gives 1000 ms.
  m_nPageTimeLimitMs = std::max(1, seconds) * 1000L;
}
CSiteMapDoc::~CSiteMapDoc() { Abandon(); }

bool CSiteMapDoc::OnOpenDocument(const std::string& path, plat::OpenedBy) {
  Abandon();
  SiteTree loaded;
  std::string error;
  if (!LoadSiteTreeFile(path, loaded, &error)) {
    plat::MessageBox("The file " + path + " is not a site tree that can be opened." +
                         (error.empty() ? "" : "\n" + error),
                     "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  // Reading into a local first keeps a failed load from half-filling this document; only its
  // SiteTree part is assigned.
  static_cast<SiteTree&>(*this) = std::move(loaded);
  m_strSelectedPage = m_strStartPage;
  SetModifiedFlag(false);
  return true;
}

bool CSiteMapDoc::OnSaveDocument(const std::string& path) {
  std::string error;
  if (!SaveSiteTreeFile(path, *this, &error)) {
    plat::MessageBox("The site tree could not be saved as " + path + "." + (error.empty() ? "" : "\n" + error),
                     "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    // The modified flag is left as it was, so unsaved changes still count as unsaved.
    return false;
  }
  SetModifiedFlag(false);
  return true;
}

void CSiteMapDoc::OnCloseDocument() {
  // Closing stops the crawl; the worker writes only into its own record.
  Abandon();
  plat::Document::OnCloseDocument();
}

