#pragma once
// The page view: lays out and paints a page document's text as the browsers
// of the time would show it. There is no element tree: after every change the
// whole text is walked again token by token into the flat arrays of the page
// record, and painting walks those arrays a second time.

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "page/engine/page_record.h"
#include "page/engine/paths.h"
#include "page/view/font_cache.h"
#include "platform/framework/view.h"
#include "platform/gdi/dc.h"

class CQuorinDoc;
namespace plat {
class PrintJob;
}

// View > Show Line Breaks.
constexpr unsigned ID_VIEW_SHOW_LINE_BREAKS = 32825;

// Update hints between the page document's views (kind of plat::UpdateHint).
constexpr int HINT_INSERTED = 0x24000000;
constexpr int HINT_DELETED = 0x25000000;
constexpr int HINT_UNDO_SAVED = 0x31000000;
constexpr int HINT_UNDO_RESTORED = 0x32000000;

// The last tag name handed to DispatchTag (lower case, '/' kept for end tags).
extern std::string g_LastTagName;
// 1 when g_LastTagName is "/h1" to "/h6".
int IsClosingHeadingTag();

class CQuorinView : public plat::ScrollView {
 public:
  CQuorinView();
  ~CQuorinView() override;

  // ---- Framework overrides
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnDraw(plat::Dc& dc) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void UpdateScrollBars() override;
  bool OnScrollBy(plat::Size delta, bool doScroll = true) override;
  bool OnEraseBkgnd(plat::Dc& dc) override;
  int OnMouseActivate() override;

  CQuorinDoc* GetQuorinDoc() const;
  // The height of the page as last laid out (before the vertical scale).
  int GetPageHeight() const { return m_nPageHeight; }
  // What link resolution needs of the view and its document.
  LinkContext GetLinkContext() const;
  std::string MakeAbsolutePathForPage(const std::string& link) const;
  // The text the view shows: a browse view's own copy, else the document's.
  const char* ViewText(int* length) const;
  // Every part of the view reaches a page through here: -1 the main page.
  PageRecord* GetPage(int frameIndex);

  // Forgets the images and failed addresses of browsing.
  void ClearBrowseCaches();
  // Deletes every local file fetched for the page and empties the map.
  void DeleteDownloadedFiles();

  // ---- Layout (layout_pass.cpp)
  void FullRelayout(plat::Dc& dc, const plat::Rect& client);
  void FormatPage(const char* text, int length, plat::Rect& pageRect, const plat::Rect& clip, plat::Dc& dc,
                  PageRecord& page, int mode);
  void LayoutUntilStable(const char* text, int length, plat::Rect& pageRect, plat::Dc& dc, PageRecord& page);
  void LayoutPass(const char* text, int length, plat::Rect& pageRect, const plat::Rect& clip, plat::Dc& dc,
                  PageRecord& page);
  void ReleaseLayoutObjects(PageRecord& page, plat::Dc* dc);
  void DispatchTag(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, std::string& name,
                   const std::string& attrs);
  int BreakLine(PageRecord& page, plat::Dc& dc, int finish, int clear);
  void AdvancePen(PageRecord& page, plat::Dc& dc, int width, int top, int bottom);
  void AdvancePenInCell(PageRecord& page, plat::Dc& dc, int width, int top, int bottom);
  void SetScaledScrollSizes(plat::Size total, plat::Size page, plat::Size line);

  // ---- Paint (paint_pass.cpp)
  void PaintPass(const char* text, int length, plat::Rect& pageRect, const plat::Rect& clip, plat::Dc& dc,
                 PageRecord& page);
  // Paints the view's page into `dc` (window coordinates) for the window
  // area `clipBox`.
  void PaintPage(plat::Dc& dc, const plat::Rect& clipBox);
  // Tiles the background image over `clipBox` (window coordinates) so that
  // tiles sit at multiples of the image size in page coordinates.
  void PaintBackgroundTiles(plat::Dc& dc, const plat::Rect& clipBox);

  // ---- Printing (page_view_print.cpp): the framework's steps
  void OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info) override;
  void OnPrint(plat::Dc& dc, plat::PrintInfo& info) override;
  void OnEndPrinting(plat::Dc& dc, plat::PrintInfo& info) override;

  // ---- Text style (font_cache.cpp)
  void SetUnderline(PageRecord& page, int on);
  void SetItalic(PageRecord& page, int on);
  void SetBold(PageRecord& page, int on);
  void SetLink(PageRecord& page, int on);
  void SetStrikeOut(PageRecord& page, int on);
  void SetFontSizeIndex(PageRecord& page, int index);
  void SetFontSize(PageRecord& page, int index);
  void SetStyleTextColor(PageRecord& page, plat::ColorRef color, plat::Dc& dc);
  void SelectStyleFont(PageRecord& page, plat::Dc& dc);
  FontCacheEntry* FindCachedFont(PageRecord& page, plat::Dc& dc);
  FontCacheEntry* CreateCachedFont(PageRecord& page, plat::Dc& dc);
  // The pixel height fonts are made with: scaled to the printer while printing.
  int ScaledFontHeight(const PageRecord& page, const plat::Dc& dc) const;
  // Screen pixel constants scaled to the printer while printing.
  int ScalePixels(int n, const plat::Dc& dc) const;

  // ---- Snapshots (layout_state.cpp)
  void SaveNobrState(PageRecord& page);
  void RestoreNobrState(PageRecord& page, plat::Dc& dc);
  void SaveTableLevelState(PageRecord& page, int level);
  void RestoreTableLevelState(PageRecord& page, int level, plat::Dc& dc);
  void StoreLevelStyle(PageRecord& page, int level);
  void ResetTableStyle(PageRecord& page, int level, plat::Dc& dc);
  void RestoreTableStyle(PageRecord& page, int level, plat::Dc& dc);
  void ReleaseTableLevelObjects();

  // ---- Element chain (element_chain.cpp)
  void PreparePropertiesMenuText(const char* text, int length, PageRecord& page, int depth);
  unsigned GetTagFlagsAt(const char* text, int length, int position);
  void OnViewShowLineBreaks();
  void OnUpdateViewShowLineBreaks(plat::CmdUI& ui);

  // ---- The simplest handlers (tag_handler_support.cpp)
  void HandleTagBr(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name, int closing,
                   const std::string& attrs);
  void HandleTagP(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name, int closing,
                  const std::string& attrs);
  // The element handlers (handlers_*.cpp).
#include "page/view/tag_handler_decls.inc"

  // ---- Fields
  plat::Font m_BaseFont;
  int m_bShowLineBreaks = 1;
  int m_bShowMarks = 1;
  int m_bTypingPending = 0;
  PageRecord m_Page;
  int m_bMouseFlag = 0;
  int m_UndoCaret[11] = {};
  int m_UndoSelEnd[11] = {};
  std::vector<std::string> m_AnchorNames;
  std::vector<std::string> m_ReferencedFolders;
  int m_bActivated = 0;
  int m_nBrowserMode = 1;  // 1 Navigator, 2 Internet Explorer, other: the program's own map
  int m_bFramesShown = 1;
  int m_bBrowseMode = 0;
  int m_nHistoryIndex = 0;
  std::string m_strLocation;
  int m_nTimerTicks = 0;
  int m_bBlinkOn = 1;
  int m_bInvertCaret = 1;
  plat::ColorRef m_crCaret = 0;
  int m_nFramesetPos = -1, m_nCaretFrameIndex = -1;
  int m_bSuppressUndo = 0;
  int m_bPrinting = 0;
  std::string m_strTitle;
  std::string m_strInstallFolder;  // set by the application (holds help/)
  int m_bLocalPage = 1;
  std::map<std::string, std::shared_ptr<ImageCacheEntry>> BrowseImageCache;
  std::map<std::string, std::string> DownloadedFileMap;  // address to local file
  std::set<std::string> FailedUrlSet;
  unsigned m_nLastPaintTime = 0;
  std::vector<std::unique_ptr<FontCacheEntry>> FontCache;
  // The page's background image as 24-bit rows (set with the page's
  // background image by the body handler; empty: none).
  plat::DibRows m_BgTile;
  std::unique_ptr<char[]> m_OwnText;  // a browse view's own copy of the text
  int m_nOwnTextLength = 0;

 private:
  void LayoutTag(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length);
  void LayoutText(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length, int start,
                  int end);
  void RecordCaretStyleAtTag(PageRecord& page, int tagStart, int tagEnd);
  void RecordCaretStyleInRun(PageRecord& page, int start, int end);
  bool WrapRun(PageRecord& page, plat::Dc& dc, int width, int& cursorOut);
  void PaintTextToken(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length, int i,
                      int start, int end);
  void PaintTextRun(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length,
                    int token);
  void UpdateTitle(PageRecord& page, const char* text, int length);
  void BuildPageStart(PageRecord& page, plat::Dc& dc, const char* text, int length, const plat::Rect& pageRect,
                      int mode);
  int m_nPageHeight = 0;
  bool m_bPaintStoppedEarly = false;
  int m_nBaseLineHeight = 0, m_nBaseAscent = 0;
  int m_nPrintPages = 1;
  void MapPrintCommands();
  void MapViewCommands();
};

// Caret and selection marks: inverted (or filled with the caret colour) at
// page coordinates; nothing while printing.
void FillPageRect(CQuorinView& view, PageRecord& page, plat::Dc& dc, int x, int y, int width, int height);
