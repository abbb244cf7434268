// The main frame's commands: views of the active page, help pages, scanning,
// pasting a new image, batch work and preferences.
#include <filesystem>
#include <vector>

#include "app/main_frame.h"
#include "app/preferences_dialog.h"
#include "app/quorin_app.h"
#include "app/scan_image.h"
#include "platform/files/whole_file.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"

namespace {

constexpr unsigned kPageTemplateId = 129, kSourceTemplateId = 130;

// Searches the manager's list anew on each call and takes the first match. The pointer is
// borrowed: the list keeps ownership.
plat::DocTemplate* FindTemplate(unsigned resourceId) {
  plat::WinApp* app = plat::GetApp();
  if (!app) return nullptr;
  for (const auto& t : app->GetDocManager().GetTemplates())
    if (t->GetResourceId() == resourceId) return t.get();
  return nullptr;
}


}  // namespace

// ---- Views of the active page ----

void CMainFrame::ActivateOrOpenView(plat::DocTemplate* tmpl, const std::function<bool(plat::View*)>& isWanted) {
  plat::ChildFrame* child = MDIGetActive();
  plat::Document* doc = child ? child->GetActiveDocument() : nullptr;
  auto& services = GetMainFrameServices();
  // A hook can be unset, so isPageDocument is tested before it is called.
  if (!doc || !tmpl || !isWanted || !services.isPageDocument || !services.isPageDocument(doc)) return;
  // All views of the document are searched, not just the active child's. The return stands outside
  // the dynamic_cast test: once a wanted view exists, no second one is made.
  for (plat::View* view : doc->GetViews()) {
    if (!isWanted(view)) continue;
    if (auto* frame = dynamic_cast<plat::ChildFrame*>(view->GetParentFrame())) MDIActivate(frame);
    return;
  }
  if (plat::ChildFrame* frame = tmpl->CreateNewFrame(doc, child)) tmpl->InitialUpdateFrame(frame, doc, true);
}

void CMainFrame::OnViewSource() {
  ActivateOrOpenView(FindTemplate(kSourceTemplateId), GetMainFrameServices().isSourceView);
}

void CMainFrame::OnViewPreview() {
  ActivateOrOpenView(FindTemplate(kPageTemplateId), GetMainFrameServices().isPageView);
}

// ---- Preferences ----

void CMainFrame::OnPreferences() {
  CQuorinApp* app = GetQuorinApp();
  if (!app) return;
  PreferenceValues values = AppPreferences(*app);
  // RunPreferences has already written the settings when it returns IDOK; this call brings the
  // running program in line with them.
  if (RunPreferences(values) == plat::IDOK) SetAppPreferences(*app, values);
}

// ---- Help pages ----

plat::View* CMainFrame::FindOpenHelpView(const std::string& path) const {
  auto& services = GetMainFrameServices();
  plat::DocTemplate* pages = FindTemplate(kPageTemplateId);
  if (!MDIGetActive() || !pages || !services.isBrowsingFile) return nullptr;
  for (plat::Document* doc : pages->GetDocuments())
    for (plat::View* view : doc->GetViews())
      if (services.isBrowsingFile(view, path)) return view;
  return nullptr;
}

void CMainFrame::OpenHelpPage(std::string_view name) {
  plat::WinApp* app = plat::GetApp();
  auto& services = GetMainFrameServices();
  if (!app || !services.showHelpPage) return;
  // The parts are joined without a separator, so the name must begin with a slash: "/opt/app" and
  // "/help/toc.htm" give "/opt/app/help/toc.htm". FindOpenHelpView later recognises the page by
  // this same string.
  std::string path = app->GetInstallFolder() + std::string(name);
  if (plat::View* open = FindOpenHelpView(path)) {
    if (auto* frame = dynamic_cast<plat::ChildFrame*>(open->GetParentFrame())) MDIActivate(frame);
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;  // a missing help page does nothing
  plat::DocTemplate* pages = FindTemplate(kPageTemplateId);
  if (!pages) return;
  plat::Document* doc = pages->CreateNewDocument();
  if (!doc || !doc->OnNewDocument()) return;
  plat::ChildFrame* frame = pages->CreateNewFrame(doc, nullptr);
  if (!frame) return;
  pages->InitialUpdateFrame(frame, doc, true);
  plat::View* view = frame->GetActiveView();
  plat::WaitCursor wait;
  std::vector<uint8_t> raw;
  if (!view || !plat::ReadWholeFile(path, &raw)) return;
  const std::string text(raw.begin(), raw.end());
  services.showHelpPage(view, path, text);
  // The steps from here on need the text and address that showHelpPage gave the view. The title
  // comes last because the page description in quorin_app.cpp reads it from the view's layout.
  OnUpdateFrameMenu();
  if (m_wndBrowseBar) ShowControlBar(m_wndBrowseBar, m_nBrowseBarFlag != 0, false);
  if (m_nBrowseBarFlag) UpdateControlBars();
  doc->OnChangedViewList();
  doc->UpdateAllViews(nullptr);  // a full layout of the new text
  frame->OnUpdateFrameTitle(true);
}

void CMainFrame::OnHelpPage() { OpenHelpPage("/help/toc.htm"); }
void CMainFrame::OnHelpImages() { OpenHelpPage("/help/images.htm"); }
void CMainFrame::OnHelpThumbery() { OpenHelpPage("/help/imagelibrary.htm"); }
void CMainFrame::OnHelpSiteTree() { OpenHelpPage("/help/sitetree.htm"); }

// ---- Scanning ----

std::string CMainFrame::ScanProgramPath() const {
  plat::WinApp* app = plat::GetApp();
  // The leading :: is needed because the member of the same name hides the free function. Without
  // an application the current folder is used.
  return ::ScanProgramPath(app ? app->GetProgramFolder() : std::string("."));
}

// Without the :: this would call itself endlessly.
std::string CMainFrame::ScanImagePath() const { return ::ScanImagePath(); }

void CMainFrame::OnScanImage() {
  std::string program = ScanProgramPath();
  if (!StartScanProgram(program, ScanImagePath())) {
    plat::MessageBox("Could not start the scanner program " + program + ".", "Scan Image",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return;
  }
  // Nothing waits here: OnTimer polls for the result while this count lasts. Scanning again before
  // it runs out sets it back to full.
  m_nScanCountdown = kScanTicks;
}

void CMainFrame::OnTimer(unsigned id) {
  // With the count at 1, this tick lowers it to 0 and still looks for a result; later ticks skip
  // the block. A count that runs out this way ends the wait without a message.
  if (id == kScanTimerId && m_nScanCountdown != 0) {
    --m_nScanCountdown;
    std::string image = ScanImagePath();
    const std::string failure = TakeScanFailure(image);
    if (!failure.empty()) {
      m_nScanCountdown = 0;
      plat::MessageBox("The scan failed: " + failure + ".", "Scan Image", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    } else if (ScannedImageReady(image)) {
      // Cleared before a document opens or a message box appears, so that a tick arriving
      // meanwhile does not handle the same image again.
      m_nScanCountdown = 0;
      plat::WinApp* app = plat::GetApp();
      std::string folder = app ? app->GetWorkingFolder() : std::string();
      // A missing application gives an empty folder, which leaves kept empty too. A non-empty kept
      // therefore means that app is not null below.
      std::string kept = folder.empty() ? std::string() : KeepScannedImage(image, folder);
      if (!kept.empty())
        app->OpenDocumentFile(kept);
      else
        plat::MessageBox("The scanned image could not be stored in " + folder + ".", "Scan Image",
                         plat::MB_OK | plat::MB_ICONEXCLAMATION);
    }
  }
  plat::MainFrame::OnTimer(id);
}

// ---- Images and batch work ----

void CMainFrame::OnPasteAsNewImage() {
  if (auto& paste = GetMainFrameServices().pasteAsNewImage) paste();
}

void CMainFrame::OnUpdatePasteAsNewImage(plat::CmdUI& ui) {
  // The clipboard is checked here and not in OnPasteAsNewImage, so this is what holds the command
  // back when there is no picture.
  ui.Enable(GetMainFrameServices().pasteAsNewImage && plat::ClipboardHasImage());
}

void CMainFrame::OnBatchConvert() {
  if (auto& run = GetMainFrameServices().batchConvert) run();
}

void CMainFrame::OnBatchFtp() {
  if (auto& run = GetMainFrameServices().batchFtp) run();
}
