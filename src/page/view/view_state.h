#pragma once
// The page view's state, one struct per concern, as the page record is built
// from its pen, table and font states. The view holds one of each; the code
// of a concern reads and writes its own struct.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "page/engine/page_document.h"
#include "page/engine/page_record.h"
#include "page/engine/render_mode.h"
#include "page/view/font_cache.h"
#include "page/view/input/mouse_overlay.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/geometry.h"
#include "platform/ui/background_job.h"

class CQuorinView;
struct DownloadRequest;
class SpellEngine;
namespace plat {
class Dialog;
class SoundPlayer;
}  // namespace plat
struct ImageCacheEntry;

// A new, idle download request (page_download.cpp).
std::shared_ptr<DownloadRequest> NewDownloadRequest();

// What the program's settings give a new page view.
struct ViewOptions {
  int browserMode = kRenderNavigator;
  plat::ColorRef caretColor = 0;
  std::string installFolder;  // holds help/
};

// The settings' values as a view takes them: default_browser 1 renders in
// Internet Explorer mode, any other value in Navigator mode; the caret colour
// from its red, green and blue parts.
ViewOptions ViewOptionsFromSettings(int defaultBrowser, int red, int green, int blue);

// How the view shows its page: the rendering mode, the view options, its
// activation and its timer.
struct DisplayState {
  int m_nBrowserMode = kRenderNavigator;  // any other value: the program's own map
  int m_bFramesShown = 1;                 // 0: framesets laid out as their noframes content
  int m_bShowLineBreaks = 1;
  std::string m_strInstallFolder;  // set by the application (holds help/)
  int m_bActive = 0;      // the view is its frame's active one: its bars are shown
  int m_nTimerTicks = 0;  // ticks of the view's timer: the first opens the source view, the caret blinks by them
};

// Editing a frameset page by mouse and the frame commands: the frame at the
// caret and the last frameset hit test.
struct FrameEditState {
  int m_nFramesetPos = -1, m_nCaretFrameIndex = -1;
  plat::Point m_ptFramesetClick{};
  plat::Rect m_rcFramesetHit{};
};

// The drags a mouse press starts and the context menu.
struct MouseState {
  int m_bDragSelecting = 0;
  // Rubber bands and the drop caret, painted over the page.
  MouseOverlay m_Overlay;
  CQuorinView* m_pDropTarget = nullptr;  // the page view under a text drag-move
  int m_bAreaDrag = 0;                   // a press on the selected image started an image-map drag
  unsigned m_nContextMenuShown = 0;      // resource id of the last context menu shown
  // Inserts the first local file of a desktop drop at the drop point.
  std::function<void(const std::string& path, plat::Point point)> m_DropFileHandler;
};

// The caret as it is drawn: blink phase, whether it is drawn by inverting,
// and its colour.
struct CaretState {
  int m_bBlinkOn = 1;
  int m_bInvertCaret = 1;  // 0: filled with the caret colour (a page with a background image)
  plat::ColorRef m_crCaret = 0;
};

// What the editing code keeps between edits: a typing layout still to run,
// whether edits take undo snapshots, and the caret and selection end of each
// slot of the document's undo ring.
struct EditState {
  int m_bTypingPending = 0;
  int m_bSuppressUndo = 0;
  int m_UndoCaret[PageDocumentState::kUndoSlots] = {};
  int m_UndoSelEnd[PageDocumentState::kUndoSlots] = {};
};

// Browse mode: the view's own copy of the page it shows, where it came from,
// the history, and what browsing fetched and played.
struct BrowseState {
  int m_bBrowseMode = 0;
  std::unique_ptr<char[]> m_OwnText;  // a browse view's own copy of the text
  int m_nOwnTextLength = 0;
  int m_bLocalPage = 1;
  int m_nHistoryIndex = 0;
  std::string m_strLocation;
  std::vector<std::string> m_VisitedUrls;
  std::map<std::string, std::shared_ptr<ImageCacheEntry>> BrowseImageCache;
  std::set<std::string> FailedUrlSet;
  std::shared_ptr<plat::SoundPlayer> m_pSoundPlayer;
};

// The modeless tools of the page: find and replace texts, the spelling walk
// (the engine stays open for the life of the view; the dialog clears its
// pointer when it goes) and the International Characters palette.
struct ToolState {
  std::string m_strLastFind, m_strLastReplace;
  std::shared_ptr<SpellEngine> m_pSpellEngine;
  plat::Dialog* m_pSpellDlg = nullptr;
  int m_nSpellStart = -1;
  int m_bSpellWrapped = 0;
  int m_bSpellWalkSnapshot = 0;  // the last walk took a snapshot before replacing
  plat::Dialog* m_pIntlCharsDlg = nullptr;
};

// Painting: the page's background image as 24-bit rows (set by the body
// handler; empty: none) and the cache entry whose pixels they show, whether
// the paint goes to a printer, and when the last paint ran.
struct PaintState {
  plat::DibRows m_BgTile;
  std::shared_ptr<ImageCacheEntry> m_BgEntry;
  int m_bPrinting = 0;
  unsigned m_nLastPaintTime = 0;
};

// Per-table lists of an earlier layout kept for their room (see ReleaseTableLists).
struct TableListSpares {
  std::vector<std::vector<int>> columnWidths, rowHeights, minWidths, fixedWidths;
};

// What a layout leaves beside the page record: the base font, the names
// the page defines and refers to, its title, and the fonts and per-table
// lists kept for the next layout.
struct LayoutCaches {
  plat::Font m_BaseFont = plat::Font::Create(19, 0, 0, 0, plat::FW_NORMAL, false, false, false, plat::ANSI_CHARSET, 0, 0,
                                             0, 0, "Times New Roman");
  std::vector<std::string> m_AnchorNames;
  // Anchor names linked to before they existed: each is warned about once.
  std::vector<std::string> m_WarnedAnchors;
  std::vector<std::string> m_ReferencedFolders;
  std::string m_strTitle;
  std::vector<std::unique_ptr<FontCacheEntry>> FontCache;
  // Cell maps of earlier layouts, reused by the next ones.
  decltype(PageRecord::CellRecordMap) m_SpareCellMaps;
  // The per-table lists of the last layout, by table, reused by the next one.
  TableListSpares m_TableListSpares;
};

// Background downloads: the request shared with the worker and the job that
// runs it, whether a download runs, its kind (0 page text, 1 file), whether
// the file is a frame source, whether the page's address joins the address
// list, the address as written in the page (key of the caches), the local
// file, an address asked for while a download ran, and the local files
// fetched for the page.
struct DownloadState {
  std::shared_ptr<DownloadRequest> m_pDownload = NewDownloadRequest();
  plat::BackgroundJob m_DownloadJob;
  int m_bDownloading = 0, m_nDownloadKind = 0, m_bFrameSourceDownload = 0, m_bAddUrlToList = 0;
  std::string m_strDownloadKey, m_strDownloadFile, m_strQueuedUrl;
  std::map<std::string, std::string> DownloadedFileMap;  // address to local file
};
