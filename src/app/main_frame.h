// The program's MDI main window: eleven tool bars (views show the ones that
// concern them), the formatting combo boxes, the address box, the status
// bar, the window placement kept in the settings, and the commands that work
// without a document: preferences, help pages, scanning, batch work.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"

class CDragBar;

namespace plat {
class DocTemplate;
class Document;
class View;
}  // namespace plat

// Window and resource ids of the bars, and the ids of the bar controls.
constexpr unsigned IDR_MAINFRAME = 128;
constexpr unsigned IDW_BROWSE_BAR = 208, IDW_FORM_BAR = 206, IDW_ELEMENT_BAR = 202,
                   IDW_FORMAT_BAR = 198, IDW_CONTEXT_BAR = 230, IDW_AREA_BAR = 227,
                   IDW_OBJECT_BAR = 231, IDW_PAINT_BAR = 235, IDW_FILTER_BAR = 233,
                   IDW_SHAPE_BAR = 142;
constexpr unsigned IDR_SHAPE_BAR = 229;
constexpr unsigned IDC_FONT_SIZE_BOX = 1092, IDC_PARA_STYLE_BOX = 1093, IDC_URL_BOX = 33182;
// Status panes after the message pane.
constexpr unsigned ID_INDICATOR_MODULE = 33157, ID_INDICATOR_CARET = 33169,
                   ID_INDICATOR_MASK = 33172, ID_INDICATOR_DOWNLOAD = 33171;
// The main frame's commands.
constexpr unsigned ID_VIEW_SOURCE = 32773, ID_VIEW_PREVIEW = 32775, ID_PREFERENCES = 33109,
                   ID_HELP_PAGE = 33124, ID_SCAN_IMAGE = 33149, ID_PASTE_AS_NEW_IMAGE = 33177,
                   ID_BATCH_CONVERT = 33202, ID_HELP_IMAGES = 33239, ID_HELP_THUMBERY = 33240,
                   ID_HELP_SITE_TREE = 33241, ID_BATCH_FTP = 33244;
// The timer that polls for a scanned image.
constexpr unsigned kScanTimerId = 2, kScanTimerMs = 5000;
constexpr int kScanTicks = 60;

// What later subsystems plug into the main frame's commands. A command whose
// service is missing is disabled.
struct MainFrameServices {
  // File > Batch Convert Images and File > Batch FTP Files.
  std::function<void()> batchConvert;
  std::function<void()> batchFtp;
  // Edit > Paste as New Image: opens a new image from the clipboard bitmap.
  std::function<void()> pasteAsNewImage;
  // Whether `view` shows the bars it uses itself when it becomes active (the
  // page, source and image views); with any other view active only the
  // Standard bar shows.
  std::function<bool(plat::View* view)> showsOwnBars;
  // Whether `doc` is a page document (View > Source / Preview act only on those).
  std::function<bool(plat::Document* doc)> isPageDocument;
  // The page view's browse state, for finding an open help page...
  std::function<bool(plat::View* view, const std::string& path)> isBrowsingFile;
  // ...and for showing a help page (`text` is the file's whole content) in a
  // new page view in browse mode with Navigator rendering.
  std::function<void(plat::View* view, const std::string& path, const std::string& text)> showHelpPage;
  // The view classes View > Source and View > Preview look for.
  std::function<bool(plat::View* view)> isSourceView;
  std::function<bool(plat::View* view)> isPageView;
};
MainFrameServices& GetMainFrameServices();

class CMainFrame : public plat::MainFrame {
 public:
  CMainFrame();
  ~CMainFrame() override;

  int OnCreate() override;
  void OnClose() override;
  void OnActiveViewChanged(plat::View* view) override;
  void OnTimer(unsigned id) override;

  // Activates the active page document's view that `isWanted` accepts, or
  // opens a new frame of `tmpl` on that document when it has none.
  void ActivateOrOpenView(plat::DocTemplate* tmpl, const std::function<bool(plat::View*)>& isWanted);
  // The page view already showing `path` in browse mode (null: none).
  plat::View* FindOpenHelpView(const std::string& path) const;
  // Opens (or activates) the help page `name` ("/help/toc.htm") below the
  // installation folder.
  void OpenHelpPage(std::string_view name);

  // Command handlers.
  void OnViewSource();
  void OnViewPreview();
  void OnPreferences();
  void OnHelpPage();
  void OnHelpImages();
  void OnHelpThumbery();
  void OnHelpSiteTree();
  void OnScanImage();
  void OnPasteAsNewImage();
  void OnUpdatePasteAsNewImage(plat::CmdUI& ui);
  void OnBatchConvert();
  void OnBatchFtp();
  void OnUpdateIndicator(plat::CmdUI& ui);

  // The placement kept in the setting WindowPos.
  void ReadWindowPos();
  void WriteWindowPos() const;
  // The bars in docking order, the Standard bar first.
  std::vector<plat::ToolBar*> DockOrder() const;

  // The file the scanner hand-off program writes (in the private temporary
  // folder) and the program itself (beside the program file).
  std::string ScanImagePath() const;
  std::string ScanProgramPath() const;

  // Bars (owned by the framework's frame) and their show flags.
  plat::StatusBar* m_wndStatusBar = nullptr;
  plat::ToolBar* m_wndToolBar = nullptr;
  plat::ToolBar* m_wndFormatBar = nullptr;
  int m_nFormatBarFlag = 1;
  plat::BarComboBox* m_wndFontSizeBox = nullptr;
  plat::BarComboBox* m_wndUrlBox = nullptr;
  plat::BarComboBox* m_wndParaStyleBox = nullptr;
  plat::ToolBar* m_wndElementBar = nullptr;
  int m_nElementBarFlag = 1;
  plat::ToolBar* m_wndFormBar = nullptr;
  int m_nFormBarFlag = 0;
  plat::ToolBar* m_wndBrowseBar = nullptr;
  int m_nBrowseBarFlag = 1;
  plat::ToolBar* m_wndContextBar = nullptr;
  int m_nContextBarFlag = 1;
  plat::ToolBar* m_wndAreaBar = nullptr;
  int m_nAreaBarFlag = 1;
  plat::ToolBar* m_wndPaintBar = nullptr;
  int m_nPaintBarFlag = 1;
  plat::ToolBar* m_wndFilterBar = nullptr;
  int m_nFilterBarFlag = 1;
  plat::ToolBar* m_wndObjectBar = nullptr;
  int m_nObjectBarFlag = 1;
  plat::ToolBar* m_wndShapeBar = nullptr;
  int m_nShapeBarFlag = 1;
  // The index last selected in the font size and paragraph style boxes.
  int m_nLastFontSize = -1;
  int m_nLastParaStyle = -1;
  // Timer ticks left while a scanned image is awaited.
  int m_nScanCountdown = 0;

 private:
  bool CreateBars();
  bool CreateBrowseBar();
  bool CreateFormatBar();
  plat::ToolBar* CreateBar(unsigned windowId, unsigned resourceId, std::string_view caption,
                           const char* flagKey, int* flag);
  // The Forms, Elements, Formatting and Paint bars draw their own buttons,
  // which can be dragged onto a page view.
  plat::ToolBar* CreateDragBar(unsigned windowId, std::string_view caption, const char* flagKey, int* flag);
  std::vector<std::unique_ptr<CDragBar>> m_dragBars;
};
