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
#include <string_view>
#include <vector>

#include "page/editing/caret.h"
#include "page/editing/hit_test.h"
#include "page/view/input/mouse_overlay.h"
#include "page/editing/primitives.h"
#include "page/editing/undo.h"
#include "page/engine/page_record.h"
#include "page/engine/paths.h"
#include "page/view/font_cache.h"
#include "page/view/layout_checkpoints.h"
#include "page/view/measured_runs.h"
#include "page/view/remembered_tags.h"
#include "page/view/table_measures.h"
#include "page/view/state/browse_state.h"
#include "page/view/state/caret_state.h"
#include "page/view/state/display_state.h"
#include "page/view/state/download_state.h"
#include "page/view/state/edit_state.h"
#include "page/view/state/frame_edit_state.h"
#include "page/view/state/layout_caches.h"
#include "page/view/state/mouse_state.h"
#include "page/view/state/paint_state.h"
#include "page/view/state/tool_state.h"
#include "page/view/state/view_options.h"
#include "platform/framework/view.h"
#include "platform/gdi/dc.h"

class CQuorinDoc;
class SpellEngine;
namespace plat {
class Dialog;
class PrintJob;
class SoundPlayer;
}

// View > Show Line Breaks.
constexpr unsigned ID_VIEW_SHOW_LINE_BREAKS = 32825;
// Edit > Delete of the page view.
constexpr unsigned ID_EDIT_DELETE_PAGE = 33108;

// Update hints between the page document's views (kind of plat::UpdateHint).
constexpr int HINT_INSERTED = 0x24000000;
constexpr int HINT_DELETED = 0x25000000;
constexpr int HINT_UNDO_SAVED = 0x31000000;
constexpr int HINT_UNDO_RESTORED = 0x32000000;

// The last tag name handed to DispatchTag (lower case, '/' kept for end tags).
extern std::string g_LastTagName;
// 1 when g_LastTagName is "/h1" to "/h6".
int IsClosingHeadingTag();

// The view's members, grouped by concern, each concern's fields beside its
// functions. The operations other subsystems call by name stay members;
// pieces of a concern that need no view state live as free functions in
// their concern's header.
//
// Which pass writes what of the page record (hit testing, caret moves and
// the Properties texts read it until the next layout):
// - the layout pass: every token's final place and size (m_TokenStart,
//   m_TokenEnd, m_TokenLine, m_TokenX, m_TokenY, m_TokenTop, m_TokenWidth,
//   m_TokenHeight, m_TokenBoxHeight, m_TokenStyle: aligned, placed in their
//   cells), m_CharWidths, m_CharHeights, the line arrays, the cell maps and
//   table lists, the images' boxes and the maps' ends; it ends by placing
//   the caret, the selection end and a selected image's box from them
//   (PlaceCaret, caret_place.h), as every caret move without a layout does;
// - the paint pass: none of these; it draws where the layout placed things
//   and keeps only its own walk state (m_bCaretDrawn, the bar it drew).
class CQuorinView : public plat::ScrollView {
 public:
  CQuorinView();
  ~CQuorinView() override;
  // Takes the rendering mode, caret colour and install folder the program's
  // settings give a new view (the constructor reads them from the settings).
  void Configure(const ViewOptions& options);
  // Puts the view back in the state of a new view given the options this
  // one was last configured with (the settings file is not read again),
  // keeping only what costs time to make again and changes no result: its
  // fonts, the spare per-table lists and the room of its layout arrays. What
  // the view held open (dialogs, a download, a sound) goes as when it is
  // destroyed. Lets one view lay out page after page as fresh views would.
  void ResetForNewPage();
  // Lets go of what the view keeps only so that later layouts allocate less:
  // the room of its resumable points, of the per-table lists of earlier
  // layouts and of its measured tables. The next layout walks the page whole
  // and gives the same result.
  // The layout arrays, the spare frame records and the fonts stay.
  void ReleaseKeptRoom();

  // The view's state by concern.
  DisplayState m_Display;
  FrameEditState m_FrameEdit;
  MouseState m_Mouse;
  CaretState m_Caret;
  EditState m_Edit;
  BrowseState m_Browse;
  ToolState m_Tools;
  PaintState m_Paint;
  LayoutCaches m_Layout;

  // ---- Framework overrides (quorin_view.cpp)
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnDraw(plat::Dc& dc) override;
  void OnSize(unsigned type, int cx, int cy) override;
  void UpdateScrollBars() override;
  bool OnScrollBy(plat::Size delta, bool doScroll = true) override;
  // Everything but a frameset's frames is drawn at its scrolled place.
  bool ScrollsPixels() const override { return !m_Page.m_bFramesetPage; }
  bool OnEraseBkgnd(plat::Dc& dc) override;
  int OnMouseActivate() override;

  // What was shown before a layout, and the layouts run by then.
  struct ShownPlace {
    plat::Point scroll;
    plat::Point caretBar;
    int caretBarHeight = 0;
    int layouts = 0;
    int selEnd = -1;
  };
  // After an update's layout: the lines typing (or a first caret) changed
  // are drawn again with the caret's old and new lines, or the whole view
  // when more than they changed (another scroll place, a selection, more
  // than one layout or one of the whole page).
  void InvalidateLaidOut(const ShownPlace& before);
  // The full-width strip of the line the caret bar stands on at page y `y`,
  // and of the bar's own height below y (0: not drawn yet; its paint draws it whole).
  void InvalidateCaretLine(int y, int barHeight = 0);
  // Set while the layout of typed text runs.
  bool m_bTypingLayout = false;
  // Another view edited the text since the last layout (its general update follows).
  bool m_bFollowingEdit = false;

  // ---- Size and scroll bars (quorin_view.cpp)
  // Lays the page out and settles the scroll bars beside it.
  void LayOutAndSettleBars(plat::Dc& dc, bool fromFullArea);
  // Full re-layouts run since the view was made (a resize should cost at most two).
  int GetFullLayoutCount() const { return m_nFullLayouts; }
  // Of those, the ones that went on from a resumable point instead of the top.
  int GetResumedLayoutCount() const { return m_Checkpoints.resumes; }
  // Of those, the ones that took the rest of the last layout over where they met its state again.
  int GetSplicedLayoutCount() const { return m_Checkpoints.splices; }
  // Paints of the view's page that went on from a layout point instead of the page's top.
  int GetPaintsFromPoints() const { return m_nPaintsFromPoints; }
  // Off: every layout walks the whole page (for comparisons).
  void EnableResumedLayout(bool on) { m_Checkpoints.enabled = on; }
  // Off: every paint walks the page from its top (for comparisons of every drawing call).
  void EnablePaintFromPoints(bool on) { m_bPaintFromPoints = on; }
  // Off: every table is measured again in every layout and every run of
  // its enclosing table (for comparisons).
  void EnableKeptTableMeasures(bool on) { m_bKeepTableMeasures = on; }
  // Off: every hit test of the view's page weighs all its tokens (for comparisons).
  void EnableHitTestIndex(bool on) { m_bHitTestIndex = on; }
  // The hit test's index of the view's page, brought up to date (null while off).
  const HitTestIndex* CurrentHitTestIndex();
  // Tables laid out since the view was made without their measuring run.
  int GetKeptTableMeasureCount() const { return m_nKeptTableMeasures; }
  // Nested tables solved since the view was made without measuring them
  // again inside their solved enclosing table.
  int GetReusedNestedMeasureCount() const { return m_nReusedNestedMeasures; }
  // Text runs whose width a walk took from an earlier walk since the view was made.
  int GetReusedRunWidthCount() const { return m_MeasuredRuns.Reused(); }
  // The most times one table was laid out again in the last walk (a paint
  // walk lays none out again).
  int GetMostTableRestarts() const { return m_TableRestarts.Most(); }
  // A long page is laid out down to the screen shown (with a caret: behind
  // the caret and a screen further) at once, and its rest a slice at a time
  // while the window is idle, each slice going on from the point the last
  // one stopped at (layout_slices.cpp). An edit's layout goes on from before
  // the edit to where it meets the slices laid out, or to that stop.
  void SetLayoutSlicing(const LayoutSlicing& slicing) { m_Slicing = slicing; }
  // The page is laid out only down to where the last slice stopped.
  bool IsLayoutUnfinished() const { return m_Checkpoints.unfinished; }
  // The next slice of an unfinished layout (false: none is unfinished).
  bool LayOutNextSlice();
  // The rest of an unfinished layout at once: everything that reads the
  // layout beyond the caret and the screen shown calls this first.
  void FinishLayout();
  // An unfinished layout goes on as far as the caret, the selection end and
  // a screen below the one shown need, where keys, clicks and caret moves
  // read it; the rest stays for the slices.
  void LayOutPastCaret();
  static constexpr unsigned kLayoutSliceTimerId = 3;
  // The next layout starts from nothing an earlier one left (as after an edit).
  void ForgetLayoutResults();
  // ... nor from the tags the earlier walks read (as for a text never laid out).
  void ForgetReadTags() { m_RememberedTags.Clear(); }

 private:
  // What Configure last gave the view: a reset gives it again.
  ViewOptions m_Options;
  LayoutSlicing m_Slicing;
  bool m_bWholeLayout = false;  // the layouts under way are not sliced
  // Where the first walk of a layout stops (inactive: the layout is whole).
  SliceStop FirstSliceStop(bool caretless, int length, const plat::Rect& client) const;
  bool LayOutSlice(const SliceStop& stop);
  // The scroll sizes of a page laid out in `pageRect` for the area `client`.
  void SetLaidOutSize(const plat::Rect& pageRect, const plat::Rect& client);
  // What the view holds beyond its record goes (at its end and at a reset).
  void ReleasePageResources();
  int m_nFullLayouts = 0;
  bool m_bSettlingBars = false;
  bool m_bSizeChanged = false;         // the update under way follows a new size
  plat::Size m_szSettledFor{-1, -1};   // the full client size the bars were last settled for

 public:

  // ---- The document and the page (quorin_view.cpp)
  CQuorinDoc* GetQuorinDoc() const;
  // The text the view shows: a browse view's own copy, else the document's.
  const char* ViewText(int* length) const;
  // The same text as a view (empty: none).
  std::string_view ShownText() const;
  // The journal of the document's text when `text` is that text (not a
  // browse view's own copy): what changed in it since a layout is asked
  // there, not compared.
  const TextJournal* DocJournalOf(const char* text) const;
  // Every part of the view reaches a page through here: -1 the main page.
  PageRecord* GetPage(int frameIndex);
  // What link resolution needs of the view and its document.
  LinkContext GetLinkContext() const;
  std::string MakeAbsolutePathForPage(const std::string& link) const;
  PageRecord m_Page;

  // ---- Layout (layout_pass.cpp, layout_walk.cpp)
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
  // The height of the page as last laid out.
  int GetPageHeight() const { return m_nPageHeight; }

 private:
  // The token loop of the layout walk, up to the end of the text.
  void LayoutTokens(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length);
  // `tag` is the tag as the token loop read it; `name` and `attrs` are room
  // (the loop's) for reading the tags a handler sends the walk back to.
  void LayoutTag(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length,
                 RememberedTags::Tag& tag, std::string& name, std::string& attrs);
  // The handler `entry` of a read tag run (none for a name that has none or a
  // tag raw text hides): `name` lower case with an end tag's '/', `bareName`
  // without it; `cellContent`: a start tag that needs a table cell
  // (IsCellContentTag).
  void RunTagHandler(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name,
                     const std::string& bareName, bool closing, bool cellContent, const TagHandlerEntry* entry,
                     const std::string& attrs);
  // The tags of the view's page as its walks read them.
  RememberedTags m_RememberedTags;
  // The widths of the text runs the walks of the view's page measured, kept for
  // later walks, of this layout or the next, over the same bytes.
  MeasuredRuns m_MeasuredRuns;
  // How the token loop read a text run.
  enum class TextRunKind {
    kPlain,         // a whole printable stretch (33..126) without an '&'
    kWithEntities,  // a whole printable stretch with an '&'
    kScanned,       // read by the scanner (not a whole stretch)
  };
  // `measured`: where the widths of the view's own page are kept (null for another page).
  void LayoutText(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length, int start,
                  int end, TextRunKind kind, MeasuredRuns* measured);
  void RecordCaretStyleAtTag(PageRecord& page, int tagStart, int tagEnd);
  void RecordCaretStyleInRun(PageRecord& page, int start, int end);
  bool WrapRun(PageRecord& page, plat::Dc& dc, int width, int& cursorOut);
  void MoveWordToNextLine(PageRecord& page, plat::Dc& dc);
  void UpdateTitle(PageRecord& page, const char* text, int length);
  // The walk's loop and the closing of tables left open, from where the page record stands.
  void ContinueLayoutPass(const char* text, int length, const plat::Rect& clip, plat::Dc& dc, PageRecord& page);
  void ReserveForFirstWalk(const char* text, int length, PageRecord& page);
  // What follows either walk: the last line, the page's height, the font given back.
  void FinishFormat(const char* text, int length, plat::Rect& pageRect, plat::Dc& dc, PageRecord& page, int mode);
  // ---- Resumable layout (layout_checkpoints.cpp)
  // False when the walk's state there is no resumable point.
  bool RecordLayoutCheckpoint(PageRecord& page);
  // Where the walk of the view's page ends, for a later walk to take over.
  void RecordLayoutEnd(PageRecord& page);
  // Lays the view's page out again from the last point before what changed
  // since its last layout; false (nothing changed) when no point serves.
  bool ResumeLayout(const char* text, int length, plat::Rect& pageRect, plat::Dc& dc);
  // The walk's state at `cp`, measured with `font`, over `text`: a walk goes on from there.
  void GoOnFromPoint(const LayoutCheckpoint& cp, const FontCacheEntry& font, const char* text, int length,
                     plat::Dc& dc);
  void ContinueLayout(const char* text, int length, plat::Rect& pageRect, const plat::Rect& clip, plat::Dc& dc,
                      PageRecord& page);
  std::array<int, 4> LayoutDisplayKey() const;
  // A paint of the view's page goes on from the last of its layout's points
  // above the painted area `clip` instead of walking down to it from the top.
  void StartPaintAtPoint(PageRecord& page, plat::Dc& dc, const plat::Rect& pageRect, const plat::Rect& clip);
  LayoutCheckpointStore m_Checkpoints;
  int m_nPaintsFromPoints = 0;
  bool m_bPaintFromPoints = true;
  table_measures::Cache m_TableMeasures;
  tables::TableRestarts m_TableRestarts;  // of the walk under way
  bool m_bKeepTableMeasures = true;
  int m_nKeptTableMeasures = 0;
  int m_nReusedNestedMeasures = 0;
  // At an outermost table's start tag: lays it out at once at the widths its
  // kept measuring run solves to (true), or starts keeping this run.
  bool UseKeptTableMeasure(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, int index);
  // At its end tag, before the solve: keeps the run just made, when it read nothing of the view's width.
  void KeepTableMeasure(PageRecord& page, int index);
  // The columns solved at a table's end tag; the table laid out again at them or placed.
  void SolveTable(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, int index);
  // Back to the table's start tag, to lay it out at its solved widths.
  void LayOutTableAgain(PageRecord& page, plat::Dc& dc, int index);
  // A nested table's start tag inside an enclosing table's measuring run:
  // the state its run starts from.
  void RememberNestedStart(PageRecord& page, int index);
  // Each cell of that run as it opens: whether it keeps the area's edge, and its width attribute.
  void NoteNestedCell(const PageRecord& page, const std::optional<tables::WidthAttribute>& width);
  // Its end tag: the run is kept when it was placed there without a solve.
  void NoteNestedEnd(PageRecord& page, int index);
  // Its start tag once the enclosing table is solved: solved at once from
  // its kept run when measuring again would measure the same (true: it is
  // laid out again from its start tag at its solved widths).
  bool UseNestedMeasure(PageRecord& page, plat::Dc& dc, int index);
  // Whether the open table's text to its end tag at `end` holds only simple
  // cell tags (found once for both a reused run and the end tag).
  bool OnlySimpleCellsTo(PageRecord& page, int end);
  // A cell of the outermost table whose measuring run is being kept, in that run.
  bool MeasuresOwnCell(const PageRecord& page) const;
  // Forgets what only one walk may use (folders of links, nested measures, restart counts).
  void BeginWalk();
  void BuildPageStart(PageRecord& page, plat::Dc& dc, const char* text, int length, const plat::Rect& pageRect,
                      int mode);
  int m_nPageHeight = 0;
  int m_nBaseLineHeight = 0, m_nBaseAscent = 0;

 public:
  // ---- Paint (paint_pass.cpp)
  void PaintPass(const char* text, int length, plat::Rect& pageRect, const plat::Rect& clip, plat::Dc& dc,
                 PageRecord& page);
  // Paints the view's page into `dc` (window coordinates) for the window
  // area `clipBox`.
  void PaintPage(plat::Dc& dc, const plat::Rect& clipBox);
  // Whether the last paint walk stopped below the painted area instead of
  // walking to the page's end.
  bool PaintStoppedEarly() const { return m_bPaintStoppedEarly; }

 private:
  void PaintTextToken(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length, int i,
                      int start, int end);
  void PaintTextRun(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const char* text, int length,
                    int token);
  bool RestOfPageBelow(PageRecord& page, int bottom);
  // The walk's records at the caret and over the selection need not be met
  // again: the paint walk may stop above the caret and selection end.
  bool CaretRecordsDone(const PageRecord& page) const;
  // Whether the end tag of a form the walk is in draws the frame around it
  // (the caret's form, while the format marks show): a paint walk stopped
  // before that tag would leave the frame out of what it paints.
  bool FramesFormAtItsEnd(const PageRecord& page) const;
  // Whether the layout points describe the page a paint walks.
  bool PointsFitPaint(const PageRecord& page, const plat::Rect& pageRect) const;
  // The first layout point a paint walk starting at its token may leave the
  // records of a walk before its caret at (none: the points' count), and
  // leaving them at the point at the walk's token, if any.
  size_t FirstPointToFree(const PageRecord& page, const plat::Rect& pageRect) const;
  void FreeCaretRecordsAt(size_t& next, const PageRecord& page);
  bool m_bPaintStoppedEarly = false;
  // The records at the caret of the view's page as the last walk that made
  // them whole left them, and whether the running paint gives them back.
  CaretRecords m_KeptCaretRecords;
  bool m_bCaretRecordsKept = false;
  // The hit test's index of the view's page, brought up to date after each
  // layout or edit of it (from what a resumed layout changed, where it can):
  // the page's hit test at a press or a click reads the tokens near its
  // point only.
  HitTestIndex m_HitTestIndex;
  bool m_bHitTestIndex = true;
  const HitTestIndex* HitTestIndexFor(std::string_view text);
  // The index's key for the view's page as laid out over `text`.
  HitTestIndex::Key HitTestKey(std::string_view text) const;
  // A layout of the view's page without a caret walks it with the caret
  // behind all its text (kCaretBehindText), and leaves after it what a walk
  // without one records: the records at the caret as the walk's start set
  // them (kept from the last whole walk), and the body's element.
  bool m_bWalkCaretBehindText = false;
  CaretRecords m_CaretlessRecords;
  void StartCaretBehindText(PageRecord& page, bool wholeWalk);
  void EndCaretBehindText(PageRecord& page);

 public:
  // ---- Printing (page_view_print.cpp): the framework's steps
  void OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info) override;
  void OnPrint(plat::Dc& dc, plat::PrintInfo& info) override;
  void OnEndPrinting(plat::Dc& dc, plat::PrintInfo& info) override;

 private:
  void MapPrintCommands();
  int m_nPrintPages = 1;

 public:
  // ---- Text style and the font cache (font_cache.cpp)
  void SetUnderline(PageRecord& page, int on);
  void SetItalic(PageRecord& page, int on);
  void SetBold(PageRecord& page, int on);
  void SetLink(PageRecord& page, int on);
  void SetStrikeOut(PageRecord& page, int on);
  void SetFontSizeIndex(PageRecord& page, int index);
  void SetFontSize(PageRecord& page, int index);
  void SetStyleTextColor(PageRecord& page, plat::ColorRef color, plat::Dc& dc);
  // Selects the font of the page's text style. `likely`: a cached font that
  // may be it (it is checked), tried before the search.
  void SelectStyleFont(PageRecord& page, plat::Dc& dc, FontCacheEntry* likely = nullptr);
  FontCacheEntry* FindCachedFont(PageRecord& page, plat::Dc& dc);
  FontCacheEntry* CreateCachedFont(PageRecord& page, plat::Dc& dc);

  // ---- Snapshots (layout_state.cpp)
  void SaveNobrState(PageRecord& page);
  void RestoreNobrState(PageRecord& page, plat::Dc& dc);
  void SaveTableLevelState(PageRecord& page, SavedLayoutState& level);
  void RestoreTableLevelState(PageRecord& page, int table, plat::Dc& dc);
  void ResetTableStyle(PageRecord& page, int table, plat::Dc& dc);
  void RestoreTableStyle(PageRecord& page, int table, plat::Dc& dc);

  // ---- Element chain and the line-break marks (element_chain.cpp)
  void PreparePropertiesMenuText(const char* text, int length, PageRecord& page, int depth);
  unsigned GetTagFlagsAt(const char* text, int length, int position);
  void OnViewShowLineBreaks();
  void OnUpdateViewShowLineBreaks(plat::CmdUI& ui);

 private:
  void MapViewCommands();

 public:
  // ---- Tag handlers (handlers_*.cpp, tag_handler_support.cpp): one member
  // per handler of the tag maps, bound in the rows of tag_map_tables.cpp.
#define PV_TAG_HANDLER(handler)                                                                              \
  void handler(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name, int closing, \
               const std::string& attrs);
#include "page/view/tag_handler_decls.inc"
#undef PV_TAG_HANDLER

  // ---- Tables (handlers_table.cpp, table_layout_cells.cpp): ending the open
  // cell and row, a caption laid out as words (drawn in the paint walk), the
  // end tag's solving and placement.
  void CloseTableCell(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name);
  // Content met inside a table but outside any cell goes into a cell of a row
  // of its own, below the rows before it, instead of over the table; inside a
  // row, into a cell of one column beside the row's cells.
  void OpenCellForContent(PageRecord& page, plat::Dc& dc, const plat::Rect& clip);
  // Closes every table still open (at the end of the body, or of a text
  // without one), innermost first; stops when one is to be laid out again
  // (the restart flag is then set).
  void CloseOpenTables(PageRecord& page, plat::Dc& dc, const plat::Rect& clip);
  // The end of a text inside a select or text area (its end tag missing or
  // broken) closes it as that tag would: the line the field stands on ends.
  void CloseOpenField(PageRecord& page, plat::Dc& dc, const plat::Rect& clip);
  void DrawTableCaption(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& text, int right,
                        int atBottom);
  void EndTable(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, const std::string& name);
  void PlaceTable(PageRecord& page, plat::Dc& dc, const plat::Rect& clip, int index, int width, int height);
  void DrawTableFrame(PageRecord& page, plat::Dc& dc, int index, int x, int y, int width, int height);
  // Paint walk, inside tables: whether nothing it would still draw before
  // the end of the outermost open table reaches above page y `bottom`.
  bool OpenTablesEndBelow(PageRecord& page, int bottom);
  // Paint walk stopping inside tables: draws the frames the end tags of the
  // open cells and tables would draw, innermost first, as their end tags would.
  void DrawFramesOfOpenTables(PageRecord& page, plat::Dc& dc);
  void BeginCellArea(PageRecord& page, plat::Dc& dc, const std::string& attrs, const std::string& bgcolor);
  void MeasureClosedCell(PageRecord& page, plat::Dc& dc);
  void DrawCellFrame(PageRecord& page, plat::Dc& dc);
  // A new update drops every per-table list; a page run again for a pending
  // restart drops only the row heights.

  // ---- Framesets and frames (frameset_layout.cpp, handlers_frames.cpp)
  // The page's sub-page for frame `frameIndex`, created and loaded on demand
  // (null: no such frame); the main page for a negative index or no page.
  // A frame naming `page` itself or a page framing it gets no sub-page (null),
  // as browsers do: such frames would nest without end.
  PageRecord* GetPage(PageRecord* page, int frameIndex);
  // What identifies the page a frame source names: the local file's path, or
  // on a fetched page the resolved address, either without its "#fragment".
  std::string FrameSourceIdentity(const std::string& source) const;
  // Whether `identity` is that of `page` or of a page framing it; the main
  // page is the file or address the view shows.
  bool FrameNamesAPageAbove(const PageRecord& page, const std::string& identity) const;
  void FreeSubPages(PageRecord& page);
  void LayOutFrames(PageRecord& page);
  void DrawSubPages(plat::Dc& attrDc, PageRecord& page, plat::Dc& dc, plat::Point origin, const plat::Rect& pageRect,
                    const plat::Rect& clip);
  // After a layout of the main page: its frames, and the frame's menu when
  // the page became or stopped being a frameset page.
  void LayOutFramesAfterUpdate(bool wasFramesetPage);
  // The wheel over a frame of a browsed frameset page scrolls that frame.
  bool OnMouseWheel(unsigned flags, int delta, plat::Point point) override;
  // The scroll bar of a frame pane: the pane that owns it scrolls.
  void OnVScroll(unsigned code, int thumbPos, plat::ScrollBarCtrl* bar) override;
  // Scrolls the pane of `page` (or of its frames' pages) whose bar is
  // `control`; false when no pane owns it.
  bool ScrollFramePane(PageRecord& page, unsigned code, int thumbPos, plat::ScrollBarCtrl* control, int depth = 0);
  void OnDestroy() override;
  // The frame rectangle stack and records, frameset flag, marquee number and
  // sound-tag offsets a new walk starts from.
  void ResetFrameState(PageRecord& page, const plat::Rect& pageRect);

 private:
  void LayOutFramesAt(PageRecord& page, int depth);
  bool ScrollFrameAt(PageRecord& page, int delta, plat::Point point, int depth);

 public:
  // ---- Marquee (handlers_marquee.cpp): the marquee end tag.
  void EndMarquee(PageRecord& page, plat::Dc& dc);

  // ---- Background sound (page_sound.cpp): one step per timer tick of a
  // browse view with the focus; stopped when the view loses the focus or goes.
  void TickBackgroundSound();
  void OnKillFocus() override;

 private:
  std::string BackgroundSoundFile(const std::string& src, bool& waiting);

 public:
  // ---- Pictures of pages and browse caches (page_images.cpp, quorin_view.cpp)
  void LoadPageBackground(PageRecord& page, const std::string& key);

  // ---- Background downloads (page_download.cpp)
  // Fetch a page's text into the request ("http://" is put in front of an
  // address without a scheme), or a URL into `localFile` (a file of the
  // private temporary folder); "Previous download not finished" while one runs.
  void StartPageDownload(const std::string& url);
  void StartFileDownload(const std::string& url, const std::string& localFile);
  // The download state in the main frame's status bar.
  void ShowDownloadStatus();
  // Declared here, after the other state, so that a running download's job
  // goes first when the view is destroyed.
  DownloadState m_Download;

  // ---- Command families that live above the view (page/commands): each
  // maps its command ids on every new view once installed.
  using CommandFamily = void (CQuorinView::*)();
  static void AddCommandFamily(CommandFamily family);
  void MapEditPropertiesCommands();  // Edit: Element, Parent and Document Properties
  void MapHeadingCommands();         // Text > Header Type and the paragraph style box
  void MapParagraphCommands();       // alignment and Text > Division
  void MapListCommands();            // lists, rules and breaks (Text and Insert menus)
  void MapHotspotCommands();         // Image Map > Create/Modify Hotspots
  void MapHotspotLinkCommands();     // Image Map > Assign Link to Hotspot
  void MapImageMapCommands();        // Image Map > Insert Image Map
  void OnInsertImageMap();
  // The map of the selected image edited as a whole (the img tag's
  // attribute list); the dialog's result is left in g_LastDialogResult.
  void EditMapProperties(const std::string& imageAttrs);
  void MapLinkCommands();            // Insert > Link, Link Properties and Unlink
  void MapViewLaunchCommands();      // View: Open Linked File and the browser launches
  void MapCharacterCommands();       // Text > Text Style, font size, colour, face and the size box
  void MapCharPropertiesCommands();  // Character and Paragraph Properties
  void MapMarqueeCommands();         // Text > Marquee
  void MapBarCommands();             // View: the bar toggles, the status panes, the page-state rules
  void MapTableCommands();           // New Table and the table structure edits
  void MapFormCommands();            // Insert > Form and the forms bar
  void MapCheckerCommands();         // Edit > Validate HTML
  void MapFindCommands();            // Edit > Find and Replace
  void OnEditFind();
  void OnEditReplace();
  // Text > Spell Check (src/page/commands/spell_commands.cpp). The engine
  // stays open for the life of the view; the dialog is a CSpellCheckDlg and
  // clears the pointer when it goes.
  void MapSpellCommands();
  void OnSpellCheck();
  // Walks on to the next word the engine rejects and shows it (false), or
  // the check is over or cannot go on (true).
  bool SpellCheckNextWord();
  // The caret past the token at the caret; false when none is left.
  bool SkipWordAtCaret();
  // Replaces `word` at `pos` as one undo step, the caret put at `pos`; false
  // (nothing done) when the word no longer stands there.
  bool ReplaceSpelledWord(int pos, const std::string& word, const std::string& replacement);
  // Quit: takes back the replacements the last walk made by itself.
  void TakeBackSpellWalk();
  void MapFrameCommands();           // the frameset structure commands and the browser modes
  // Text > International Characters (page/source): one palette per view,
  // destroyed with the view; the palette clears the pointer when it closes.
  void MapInternationalCharactersCommand();
  void OnInternationalCharacters();

  // ---- The timer and browsing history (page_view_timer.cpp)
  void OnTimer(unsigned id) override;

  // ---- File and view commands (src/page/commands/file_commands.cpp,
  // view_launch_commands.cpp)
  void OnFileSave();
  void OnFileSaveAs();
  void OnFileSaveImageAs();
  void OnUpdateFileSaveImageAs(plat::CmdUI& ui);
  void OnUpdateFtpToServer(plat::CmdUI& ui);
  void OnFtpToServer();
  void OnSaveFileAsTemplate();
  bool OnViewSource(unsigned id);
  bool OnViewPreview(unsigned id);
  void OnOpenLinkedFile();
  void OnUpdateOpenLinkedFile(plat::CmdUI& ui);
  void OnLaunchBrowser(unsigned id);
  void OnUpdateLaunchBrowser(plat::CmdUI& ui);
  void MapFileCommands();

  // ---- Images and movies in pages (src/page/commands/image_commands.cpp,
  // image_properties.cpp): the inserts, the desktop drop, the conversion to
  // a web image, the img tag's property routines, Edit Image and Reload.
  void MapImageCommands();
  void OnInsertImage();
  void OnInsertInlineMovie();
  // The first local file of a desktop drop is inserted at the drop point
  // (view_mouse.cpp) by the handler the image commands install.
  void OnDropFiles(const std::vector<std::string>& paths, plat::Point point) override;
  // Inserts the image file at `point` (client coordinates) after the save
  // question, the web-image offer and the image dialog.
  void InsertImageFile(const std::string& path, plat::Point point);
  // Converts the file to a GIF or JPEG file the user names; kConverted
  // replaces `path` by the new file. A failed write has been reported.
  enum class WebImageResult { kUnchanged, kConverted, kFailed };
  WebImageResult ConvertToWebImage(std::string& path);
  void ImageProperties(const std::string& name, const std::string& attrs);
  void MovieProperties(const std::string& name, const std::string& attrs);
  void OnEditImage();
  void OnUpdateEditImage(plat::CmdUI& ui);
  // Opens the img tag that is selected whole in the image editor; false
  // when no such tag with a src is selected (view_double_click.cpp).
  bool OpenSelectedImage();
  void OnReloadImages();
  void OnUpdateReloadImages(plat::CmdUI& ui);
  void MapImagePropertyCommands();

  // ---- Path translation lists (src/page/commands/ptl_commands.cpp)
  void TranslateLinksToLocal();
  void TranslateLinksToServer();
  void WritePtlMetaElement();
  void OnUseNoPtlFile();
  void OnNewPtlFile();
  void OnEditPtlFile();
  void OnSelectPtlFile();
  void OnUpdateWithPtlFile();
  void OnUpdatePtlCommand(plat::CmdUI& ui);
  void MapPtlCommands();

  // ---- Custom tags (src/page/commands/custom_tag_commands.cpp)
  void OnInsertCustomTag();
  // Puts "<tag>" (and, with `endTag`, "</name>") at the caret on lines of
  // their own, or around the selection.
  void InsertCustomTag(const std::string& tag, bool endTag);
  void MapCustomTagCommands();

  // ---- Browse mode (src/page/view/input/browse_*.cpp): the test view's
  // navigation, history and frame loads.
  void OnTestView();
  void OnUpdateTestView(plat::CmdUI& ui);
  void OnBack();
  void OnUpdateBack(plat::CmdUI& ui);
  void OnForward();
  void OnUpdateForward(plat::CmdUI& ui);
  void OnHome();
  void OnUpdateHome(plat::CmdUI& ui);
  void OnReload();
  void OnUpdateReload(plat::CmdUI& ui);
  void OnOpenLocalPage();
  void OnBrowseWeb();
  void OnStopDownload();
  void OnUpdateBrowseOnly(plat::CmdUI& ui);
  void OnAddressSelect();
  void OnAddressReturn();
  void NavigateTo(const std::string& address);
  void FollowLink(const std::string& link);
  void FollowLinkInFrame(PageRecord& mainPage);
  void LoadTopPage(const std::string& href);
  int LoadParentFrame(PageRecord& page, PageRecord* framePage, const std::string& href);
  int LoadNamedFrame(PageRecord& page, const std::string& href, const std::string& target);
  void LoadFrame(PageRecord& page, int frameIndex, const std::string& href);
  // Shows a local file in the main page by the common steps of browsing;
  // false when the file does not open. `entry` may carry a '#' part.
  enum class HistoryStep { kNone, kBack, kForward, kAppend };
  bool ShowLocalEntry(const std::string& entry, HistoryStep step, bool lookUpAnchor);
  // Downloads a page (cancelling a running download and queueing it instead).
  void DownloadPage(const std::string& url, bool addToList);
  // A help page: browsed with Navigator rendering, `text` as the view's own
  // copy, `path` its address and only history entry.
  void BrowseHelpPage(const std::string& path, std::string_view text);
  // Activation sets the main frame's bars for this view (view_activation.cpp).
  void OnActivateView(bool activate, plat::View* activateView, plat::View* deactiveView) override;
  void ShowBarsForActivation();

 private:
  void MapBrowseCommands();
  void GoToHistoryEntry(int index, HistoryStep step);
  void NavigateAddress(const std::string& address, bool addToList);
  void MoveCaretToAnchor(PageRecord& page, const std::string& name);

 public:

  // ---- Editing (src/page/view/input/view_*.cpp): the keys, the mouse click,
  // the Edit commands and undo, each a short adapter over the free functions
  // of the editing layer. Edits follow one order: snapshot, mark modified,
  // change the text through the primitives, update every view.
  PageEdit MainPageEdit();
  CaretContext MainCaretContext();
  // The document is modified: its flag, its frame titles and its text
  // generation. The first change of a page in a window marks the titles
  // after the view's next paint (kTitleTimerId): the edit shows first.
  void MarkDocumentModified();
  static constexpr unsigned kTitleTimerId = 4;
  // While the window is idle: what the next edit at the caret would do
  // once, done before it (the per-byte lists' room moved to the caret, the
  // room its layout takes the last one's results apart into).
  void PrepareEditRoom();
  void SaveUndoSnapshot();
  // Runs `key`, a key of `run`: it takes its snapshot as every edit does,
  // unless it goes on with the run of keys open, whose snapshot stands for it.
  void RunKeyOfUndoRun(UndoRun run, const std::function<void()>& key);
  // A caret move, a click or a command ends the run of keys open.
  void EndUndoRunOfKeys();
  void SaveRedoSnapshot();
  void RestoreUndoSnapshot();
  // Every view lays the page out again (the caret and selection end travel along).
  void UpdateAllViewsFull();
  // Only the caret moved: the other views follow it, this one repaints.
  void UpdateOtherViews();
  // A typing edit waits for its layout: run it now (every handler that
  // reads the token arrays calls this first).
  void RunPendingLayout(bool repaintNow = true);
  // Browse view with its own text, or a frameset page: edits are refused.
  bool IsEditingLocked();
  // Every edit at the caret but typed text calls this first: on a page never
  // clicked it starts the caret and lays the page out, which puts the caret
  // just behind the body start tag. A locked page is left as it is.
  void StartCaretForEditing();
  void OnChar(unsigned code, unsigned repeat, unsigned flags) override;
  void InsertTypedChar(unsigned code, unsigned repeat, unsigned flags);
  void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnLButtonDblClk(unsigned flags, plat::Point point) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  bool OnCmdMsg(unsigned id, plat::CmdPhase phase, plat::CmdUI* ui) override;
  void ScrollPointIntoView(int x, int y);
  // Beeps when the active end stands in no token, unless asked not to (a
  // scroll request answered by a layout is no key the user pressed).
  void ScrollCaretIntoView(bool beepWhenUnplaced = true);
  void ScrollCaretToTop();
  // Window and page coordinates (they differ by the scroll position).
  void ClientToDoc(plat::Point& p) const;
  void ClientToDocRect(plat::Rect& r) const;
  void DocToClient(plat::Point& p) const;
  void DocToClientRect(plat::Rect& r) const;
  // A click on a frameset page: the frame or frameset tag under the point is
  // selected, a click inside a frame's page goes on into it, and the borders
  // are told apart from the frames.
  void HitTestFrameset(PageRecord& page, int x, int y, int& onBorder, int& leftOrTop);
  void OnEditUndo();
  void OnUpdateEditUndo(plat::CmdUI& ui);
  void OnEditRedo();
  void OnUpdateEditRedo(plat::CmdUI& ui);
  void OnEditCopy();
  void OnUpdateEditCopy(plat::CmdUI& ui);
  void OnEditCut();
  void OnUpdateEditCut(plat::CmdUI& ui);
  void OnEditPaste();
  void OnUpdateEditPaste(plat::CmdUI& ui);
  void OnEditDelete();
  // The named operations the page commands call, on the document's
  // text and the given page record (view_primitives.cpp). The deletions
  // that end their own edits (the selection deletions) update the views.
  bool InsertText(PageRecord& page, std::string_view s, int& position);
  bool InsertCharAtCaret(PageRecord& page, char c);
  bool EnsureLineBreakBefore(PageRecord& page);
  bool EnsureLineBreakAfter(PageRecord& page);
  void RemoveTagsInSelection(PageRecord& page, std::string_view startTag, std::string_view endTag);
  bool ReplaceTextAt(PageRecord& page, std::string_view oldText, std::string_view newText, int position);
  int RemoveTagBeforeCaret(PageRecord& page, std::string_view tag);
  int RemoveTagAfterCaret(PageRecord& page, std::string_view tag);
  bool DeleteTagAtCaret(PageRecord& page);
  void DeleteSelectionRaw(PageRecord& page);
  void DeleteSelectionKeepTags(PageRecord& page);
  void OpenStyleAtSelectionStart(std::string_view startTag, std::string_view endTag);
  void CloseStyleAtSelectionEnd(std::string_view startTag, std::string_view endTag);
  void CloseStyleAtSelectionStart(std::string_view endTag, std::string_view startTag);
  void ReopenStyleAtSelectionEnd(std::string_view startTag, std::string_view endTag);
  int InsertOrCancelTag(std::string_view tag, std::string_view counterpart);
  int RemoveEmptyStyleTags(PageRecord& page);
  int SkipClosingStyleTags(PageRecord& page);
  // The caret moves of the keys, as the commands use them.
  int CaretRight();
  int CaretToLineStart();
  int ExtendSelectionToLineEnd();
  void HitTestText(PageRecord& page, int x, int y, int mode);

  // ---- Mouse editing (src/page/view/input/view_mouse*.cpp): the drags a
  // press starts (selection, text drag-move within a page or into another
  // page view, image resize, image-map areas) and the right button with its
  // context menus. Rubber bands and the drop caret are m_Mouse.m_Overlay, painted
  // over the page by OnDraw.
  void OnRButtonDown(unsigned flags, plat::Point point) override;
  // The page view a drag-move under `screen` drops into; null where none takes it.
  CQuorinView* DropTargetAt(plat::Point screen);
  // The drop caret of a drag over this view (a text drag-move, a button of a
  // drag-to-insert bar): shown where the point (client coordinates) would
  // put the caret, and hidden again. The caret itself does not move.
  void ShowDropCaret(plat::Point client);
  void HideDropCaret();
  // A drop at a client point: the caret moves there, as a click puts it.
  void PlaceCaretForDrop(plat::Point client);
  // Image resize by the corner handles: writes the new width and height.
  void ResizeImageTag(const std::string& name, const std::string& attrs, int width, int height);
  // The context menu chosen for the caret (pointer_choices.h), shown after
  // the update handlers ran on its items.
  void ShowContextMenu(plat::Point screenPoint);

  // ---- Image maps of the selected image (src/page/view/input/view_image_map.cpp):
  // the operations the mouse handlers and the hotspot commands share. Each
  // text change is one undo step and lays the page out again.
  void HitTestHotspots(int x, int y);
  void RewriteAreaTag(int offset, const std::string& attrs, int left, int top, int right, int bottom);
  void InsertAreaTag(int offset, std::string_view shape, std::string_view coords, std::string_view href);
  void InsertPolygonPoint(int x, int y);
  int DeletePolygonPoint(int x, int y);
  // Delete Shape: removes the selected area's tag.
  void DeleteSelectedHotspot();
  // The mouse steps of the image map (false: no image-map drag is on).
  bool ImageMapButtonDown(int x, int y);
  bool ImageMapMouseMove(int x, int y);
  bool ImageMapButtonUp(int x, int y);
  // Finishes a polygon being drawn (right button); false when none is drawn.
  bool FinishNewPolygon(int x, int y);

 private:
  void RewriteAreaTagWith(int offset, const std::string& attrs, const std::string* coords);

 public:

  // ---- Frame editing by mouse (src/page/view/input/view_frame_mouse.cpp): a
  // press on a frameset page checks a border; the release edits the frame at
  // the caret (the New Frame editing of the frame commands), or in browse
  // mode follows the link in the frame that was hit.
  void FramesetButtonDown(int x, int y);
  void FramesetButtonUp(int x, int y);

  // ---- Frame commands (src/page/commands/frame_commands.cpp)
  void OnDeleteFrameset();
  void OnUpdateDeleteFrameset(plat::CmdUI& ui);
  void OnDeleteAllFrames();
  void OnSplitFrame(bool vertical);
  void OnViewAsNavigator();
  void OnViewAsExplorer();
  void OnViewNoFrames();
  // Mode 1 Navigator, 2 Internet Explorer: the menus, titles and layouts follow.
  void SetBrowserMode(int mode);
  // A click released on an empty frame or cell: the New Frame editing.
  void EditFrameAtCaret(plat::Point click);

 private:
  // The release of a text drag-move: the text goes to the view under the pointer.
  void DropDraggedText(plat::Point point);
  // Browse view with its own text: a release over a link or hotspot follows it.
  void BrowseButtonUp(int x, int y);

 public:

  // A zero-time timer runs a deferred typing layout once queued input is handled.
  static constexpr unsigned kTypingLayoutTimerId = 2;

 private:
  void MapEditingCommands();
  void AfterCaretMove(CaretMove move);
  void CaretKey(CaretStep step, bool shift);
  // Delete and Backspace: a key of a run, and its edit.
  void DeleteKey();
  void DeleteKeyEdit();
  void BackspaceKey();
  void BackspaceKeyEdit();
  void PageCaretMove(bool down);
};
