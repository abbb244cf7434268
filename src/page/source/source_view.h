#pragma once
// The HTML source view: a second view of a page document that shows and
// edits the raw page text in fixed cells, tags red and comments blue, lines
// wrapped at tokens. Its line index (source_lines.h) lets an update walk
// only the lines an edit changed and a paint start near the visible lines;
// caret moves and hit tests walk the document's text (source_walk.h). Edits splice the document's buffer directly, share the
// document's undo ring with the page view and tell the other views of each
// change through the update hints.

#include <functional>
#include <string>
#include <string_view>

#include "page/editing/undo.h"
#include "page/source/checker_html.h"
#include "page/source/source_lines.h"
#include "page/source/source_walk.h"
#include "platform/framework/view.h"
#include "platform/gdi/dc.h"

class CQuorinDoc;
class CInternationalCharactersDlg;
class CValidationDlg;

// Edit > Validate HTML... in both views.
constexpr unsigned ID_EDIT_VALIDATE_HTML = 33100;

// The source view's Insert menu.
constexpr unsigned ID_INSERT_COMMENT = 33176, ID_INSERT_META_TAG = 33210, ID_INSERT_VBSCRIPT_BLOCK = 33211,
                   ID_INSERT_VBSCRIPT_FILE = 33212, ID_INSERT_EMBEDDED_FILE = 33213, ID_INSERT_APPLET = 33214,
                   ID_INSERT_OBJECT_BLOCK = 33215, ID_INSERT_JAVASCRIPT_BLOCK = 33216,
                   ID_INSERT_JAVASCRIPT_FILE = 33217, ID_INSERT_OBJECT_PARAMETER = 33222;
// The status bar's module pane.
constexpr unsigned ID_MODULE_PANE = 33157;

// Typed keystrokes whose general update was deferred (shared by all source views).
extern int g_SourceTypingDeferCount;

// The timer of the line index's slices, and the text one slice walks (a few
// milliseconds).
constexpr unsigned kSourceIndexTimer = 8;
constexpr int kSourceIndexSliceBytes = 512 * 1024;

class CSourceView : public plat::ScrollView {
 public:
  CSourceView();
  ~CSourceView() override;

  CQuorinDoc* GetQuorinDoc() const;
  // The document's text (empty when there is none).
  std::string_view Text() const;
  // The journal of its changes, which the line index asks what changed.
  const TextJournal* Journal() const;

  // ---- Display (source_view.cpp)
  void OnInitialUpdate() override;
  void OnUpdate(plat::View* sender, const plat::UpdateHint& hint, void* hintObject) override;
  void OnDraw(plat::Dc& dc) override;
  void OnSize(unsigned type, int cx, int cy) override;
  bool OnEraseBkgnd(plat::Dc& dc) override;
  void OnActivateView(bool activate, plat::View* activateView, plat::View* deactiveView) override;
  // The walk over the current text with the view's metrics and selection.
  SourceWalk MakeWalk() const;
  // Positions of caret and selection end; the total height (0 without room).
  // The lines below the window and the caret are indexed by later slices
  // (IndexNextSlice), unless `whole`.
  int LayoutText(bool whole = false);
  // Indexes the next slice of the lines a layout left (timer driven); the
  // scroll sizes follow.
  void IndexNextSlice();
  // The text offset at a document point.
  int HitTest(int x, int y);
  // Paints the visible part through `dc` (document coordinates); the y below the last line walked.
  int DrawSourceText(plat::Dc& dc);
  // Scrolls the least amount that shows the document point.
  void ScrollToPoint(int x, int y);
  // The caret's top and bottom into view.
  void ScrollCaretIntoView();
  // Reads the client size, lays out, sets the scroll sizes.
  void Relayout();

  // ---- Printing (source_view.cpp)
  void OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info) override;
  void OnPrint(plat::Dc& dc, plat::PrintInfo& info) override;
  void OnEndPrinting(plat::Dc& dc, plat::PrintInfo& info) override;
  // Everything is drawn at its scrolled place.
  bool ScrollsPixels() const override { return true; }
  // Draws the lines of one printed page starting at `offset`; the total height.
  int PrintText(plat::Dc& dc, int offset);

  // ---- Edit primitives and undo (source_edit.cpp)
  void InsertChar(char c);
  void InsertText(std::string_view s);
  void DeleteCharAtCaret();
  void DeleteSelection(bool update);
  void PushUndoSnapshot();
  // Runs one key of a run of typed characters, Backspaces or Deletes: the
  // snapshot before the run's first key stands for the whole run.
  void RunKeyOfUndoRun(UndoRun run, const std::function<void()>& key);
  void EndUndoRunOfKeys();
  void RestoreUndoSnapshot();
  bool CanInsertAtCaret();
  void MarkModified();
  // Every view adopts this view's caret and selection and lays out again.
  void GeneralUpdate();
  // Caret and selection end back into the text, a reversed range a caret.
  void ClampSelection();

  // ---- Keys, mouse and Edit commands (source_keys.cpp)
  void OnKeyDown(unsigned key, unsigned repeat, unsigned flags) override;
  void OnChar(unsigned code, unsigned repeat, unsigned flags) override;
  void OnLButtonDown(unsigned flags, plat::Point point) override;
  void OnMouseMove(unsigned flags, plat::Point point) override;
  void OnLButtonUp(unsigned flags, plat::Point point) override;
  void OnLButtonDblClk(unsigned flags, plat::Point point) override;
  void OnTimer(unsigned id) override;
  void OnEditUndo();
  void OnEditRedo();
  void OnEditCopy();
  void OnEditCut();
  void OnEditPaste();
  void OnUpdateEditUndo(plat::CmdUI& ui);
  void OnUpdateEditRedo(plat::CmdUI& ui);
  void OnUpdateEditCopy(plat::CmdUI& ui);
  void OnUpdateEditCut(plat::CmdUI& ui);
  void OnUpdateEditPaste(plat::CmdUI& ui);
  // The general update a typed key deferred, if any.
  void RunDeferredUpdate();

  // ---- Insert and View commands (source_inserts.cpp)
  void OnInsertComment();
  void OnInsertMetaTag();
  void OnInsertVBScriptBlock();
  void OnInsertJavaScriptBlock();
  void OnInsertVBScriptFile();
  void OnInsertJavaScriptFile();
  void OnInsertEmbeddedFile();
  void OnInsertApplet();
  void OnInsertObjectBlock();
  void OnInsertObjectParameter();
  void OnUpdateModulePane(plat::CmdUI& ui);
  void OnViewTest();
  void OnLaunchBrowser(unsigned id);
  void OnUpdateLaunchBrowser(plat::CmdUI& ui);
  std::string GetDocFolder() const;
  std::string MakeLinkFromPath(const std::string& path) const;

  // ---- HTML checker (source_checker.cpp)
  void OnValidateHtml();
  // Runs the checker from the start and shows its first report; with no
  // problem says "No errors found" and gives false.
  bool ValidateHtml();
  // Selects the checker's next report (from the start with `fromStart`) and
  // shows it in the Validation dialog, opening it; false when none is left.
  bool ShowValidationReport(bool fromStart);
  void CloseValidationDialog();
  CHtmlValidator m_Validator;
  CValidationDlg* m_pValidationDlg = nullptr;

  // ---- Find and replace (source_find_commands.cpp)
  void OnEditFind();
  void OnEditRepeat();
  void OnUpdateEditRepeat(plat::CmdUI& ui);
  void OnEditReplace();
  // Selects the first hit of `pattern` (page text) from `start` on, wrapping
  // once, lays out and with `scroll` shows it; false when there is none.
  bool FindText(std::string_view pattern, int start, bool scroll, bool matchCase);
  // The selection replaced by `replacement` as one undo step, the caret behind it; no update.
  void ReplaceSelection(std::string_view replacement);
  // Every hit present now, from the caret on and then from the start, each
  // replaced once (no undo snapshot, no update); false when there was none.
  bool ReplaceAll(std::string_view pattern, std::string_view replacement);

  // ---- State
  int m_nLineHeight = 0;
  int m_nCellWidth = 0;
  int m_nLayoutWidth = 0;
  int m_nLayoutHeight = 0;
  int m_nCaret = 0;
  int m_nSelEnd = -1;
  int m_nCaretX = 0, m_nCaretY = 0;
  int m_nSelX = 0, m_nSelY = 0;
  int m_bStartActive = 0;
  int m_nMouseAnchor = 0;
  std::string m_strLastFind;
  std::string m_strLastReplace;
  int m_bActive = 0;
  int m_bFindMatchCase = 0;
  // The face draws each cell itself when its advance differs from its
  // average width (a face the aliases resolved to a proportional one).
  bool m_bCellByCell = false;
  plat::Font m_Font;
  // Whether the caret bar was shown by the last paint.
  bool m_bCaretShown = false;
  // A typed key's general update waits for the keys queued behind it.
  bool m_bUpdatePending = false;
  // The last layout queued lines to draw again.
  bool m_bLinesQueued = false;
  // The mouse capture of a drag.
  bool m_bDragging = false;

 private:
  void MapSourceCommands();
  void MapInsertCommands();
  void MapFindCommands();
  void SetSourceScrollSizes(int height);
  // The main frame's bars as the source view wants them while it is active.
  void SetBarsForSource(bool active);
  // Fills caret x/y and selection x/y from a layout.
  void TakePositions(const SourceWalk& w);
  // After a layout: the lines it walked again and, when the caret moved from
  // `oldCaret` (x, y), its line before and now are drawn again; the whole
  // view when a selection was or is shown (`selectionShown`).
  void InvalidateLaidOut(plat::Point oldCaret, bool selectionShown);
  // The full-width strip of the line at document y `y`.
  void InvalidateLine(int y);
  // The lines of the text as last laid out or painted.
  SourceLineIndex m_Lines;
  // The index has lines still to walk: the timer that walks them runs.
  void IndexRestLater();
  // Plain moves and extenders.
  void MoveKey(unsigned key, bool ctrl);
  // Backspace or Delete at the caret or over the selection.
  void DeleteKey(unsigned key);
  void ExtendKey(unsigned key, bool ctrl);
  int MovedCaret(unsigned key, bool ctrl, int from, int fromX, int fromY);
  void RepaintAfterMove(bool scroll);
  // Common steps of the Insert commands around the built text.
  void InsertBuiltText(const std::string& text, bool deleteSelection);
  void InsertWithPlaceholder(const std::string& text, std::string_view placeholder);
  void InsertScriptFile(std::string_view language, const std::string& filter);
  // While printing, the printer's metrics stand in for the screen's.
  void UsePrinterMetrics(plat::Dc& dc);
  void RestoreScreenMetrics();
  int m_nSavedLineHeight = 0, m_nSavedCellWidth = 0, m_nSavedWidth = 0, m_nSavedHeight = 0;
  plat::Font m_PrinterFont;  // the view's face scaled to the printer
  int m_nPrintLinesPerPage = 1;
};
