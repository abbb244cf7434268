// File > Open: the open dialog with image preview whose type list has one
// entry per document template, the page template also listing ".html" files.
#include "app/file_open.h"

#include "app/quorin_app.h"
#include "imagefiles/open_preview_dialog.h"
#include "platform/framework/doc_template.h"
#include "platform/ui/common_dialogs.h"

namespace {

constexpr unsigned kPageTemplateId = 129;
constexpr const char* kAllFilesEntry = "All Files (*.*)|*.*|";

}  // namespace

// Both strings are fetched before anything is written, so a template lacking either one leaves the
// filter, the count and the outputs untouched.
bool AppendFilterSuffix(std::string& filter, const plat::DocTemplate& tmpl, std::string* defaultExt,
                        int* filterCount, int* filterIndex) {
  std::string name, ext;
  if (!tmpl.GetDocString(name, plat::DocTemplate::filterName) ||
      !tmpl.GetDocString(ext, plat::DocTemplate::filterExt))
    return false;
  if (defaultExt) {
    *defaultExt = ext.substr(ext.front() == '.' ? 1 : 0);
    // The count is raised only further down, so adding one gives this entry's 1-based position:
    // with no entries yet, the index is 1.
    if (filterIndex) *filterIndex = *filterCount + 1;
  }
  // An extension ".htm" named "Pages" on template 129 yields "Pages|*.htm;*.html|", still a single
  // entry.
  filter += name + "|*" + ext;
  if (tmpl.GetResourceId() == kPageTemplateId) filter += ";*.html";
  filter += "|";
  ++*filterCount;
  return true;
}

std::string BuildOpenFilter(const plat::DocManager& manager, std::string* defaultExt) {
  std::string filter;
  int count = 0, index = 1;
  bool first = true;
  // Only the very first template can supply the default extension, because the flag drops even
  // when that template adds no entry.
  for (const auto& t : manager.GetTemplates()) {
    AppendFilterSuffix(filter, *t, first ? defaultExt : nullptr, &count, &index);
    first = false;
  }
  // The extra bar makes the string end in "||", which closes the list; with no templates, All
  // Files remains.
  return filter + kAllFilesEntry + "|";
}

bool DoPromptFileName(const plat::DocManager& manager, std::string& fileName, const std::string& title,
                      unsigned flags, bool openDialog, const plat::DocTemplate* tmpl) {
  CFileOpenWithPreviewDlg dialog(openDialog, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, {});
  // The caller's flags are added to the constructor's, so they cannot switch those off.
  dialog.m_flags |= flags;
  if (openDialog) {
    dialog.m_flags |= plat::OFN_ENABLETEMPLATE;
    dialog.SetTemplate(IDD_OPEN_PREVIEW);
  }
  std::string defaultExt;
  if (tmpl) {
    int count = 0, index = 1;
    std::string filter;
    AppendFilterSuffix(filter, *tmpl, nullptr, &count, &index);
    dialog.m_filter = filter + kAllFilesEntry + "|";
  } else {
    dialog.m_filter = BuildOpenFilter(manager, &defaultExt);
  }
  dialog.m_defaultExt = defaultExt;
  dialog.m_filterIndex = 1;
  dialog.m_title = title;
  // Cancelling returns before the assignment, so the caller's file name stays as it was.
  if (dialog.DoModal() != plat::IDOK) return false;
  fileName = dialog.GetPathName();
  return !fileName.empty();
}

void CQuorinApp::OnFileOpen() {
  std::string name;
  // String 61440 of the framework: the dialog's title.
  if (!DoPromptFileName(GetDocManager(), name, "Open", plat::OFN_HIDEREADONLY | plat::OFN_FILEMUSTEXIST, true,
                        nullptr))
    return;
  OpenDocumentFile(name, plat::OpenedBy::User);
}
