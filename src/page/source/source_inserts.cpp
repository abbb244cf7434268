// The source view's Insert commands: ready-made HTML put at the caret, some
// of it built from small dialogs. Each refuses a caret inside a tag, asks
// its dialog (Cancel changes nothing), takes one undo snapshot, inserts and
// sets the caret or selects the placeholder to type over.
#include <string>

#include "page/commands/view_commands.h"
#include "page/engine/paths.h"
#include "page/source/source_dialogs.h"
#include "page/source/source_view.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"
#include "platform/ui/message_box.h"
#include "platform/ui/common_dialogs.h"

namespace {

// Builds pieces of HTML and inserts them in the source text, and also handles the test view and
// browser commands. The Build functions turn dialog fields into markup without touching the
// document. InsertBuiltText is the shared way in: it settles a waiting update, takes the snapshot
// and inserts, leaving the caret behind the new text. Handlers then place the caret relative to
// that point and call GeneralUpdate, so the other views see the final position. File links go
// through MakeLinkFromPath, which works from the document's own path.
constexpr unsigned ID_VIEW_TEST = 33087, ID_LAUNCH_NAVIGATOR = 33219, ID_LAUNCH_CUSTOM = 33221;
// Starts a new line inside a tag, so each attribute that uses it stands on a line of its own.
constexpr std::string_view kIndent = "\r\n     ";

// The attribute text `name` followed by the value in double quotes; nothing for an empty value.
std::string Quoted(std::string_view name, const std::string& value) {
  // The name brings its own leading space and equals sign: " width=" with 90 gives width="90"
  // after a space. An empty field leaves no trace of the attribute.
  if (value.empty()) return {};
  return std::string(name) + "\"" + value + "\"";
}

std::string Indented(std::string_view name, const std::string& value) {
  return Quoted(std::string(kIndent) + std::string(name), value);
}

// Any value other than 1 and 2, including the 0 the dialogs start with, writes no align attribute.
std::string AlignLine(int alignment) {
  if (alignment == 1) return std::string(kIndent) + "align=center";
  if (alignment == 2) return std::string(kIndent) + "align=right";
  return {};
}

// The size attribute with "%" inside the quotes for Percent (unit 0).
std::string SizeLine(std::string_view name, const std::string& value, int unit) {
  // The empty check comes first because the percent sign would otherwise be written alone. A value
  // of 50 gives "50%" with unit 0 and "50" with any other unit.
  if (value.empty()) return {};
  return std::string(kIndent) + std::string(name) + "\"" + value + (unit == 0 ? "%" : "") + "\"";
}

// These strings must occur letter for letter in the templates below, because InsertWithPlaceholder
// looks them up there to place the selection.
constexpr std::string_view kCommentPlaceholder = "INSERT COMMENT HERE";
constexpr std::string_view kScriptPlaceholder = "INSERT SCRIPT HERE";

}  // namespace

std::string BuildEmbedText(const CEmbeddedFileDlg& d) {
  return "<embed" + Quoted(" src=", d.m_strSource) + Quoted(" width=", d.m_strWidth) +
         Quoted(" height=", d.m_strHeight) + ">\r\n";
}

std::string BuildAppletText(const CAppletDlg& d) {
  return "<applet" + Indented("codebase=", d.m_strCodebase) + Indented("code=", d.m_strCode) +
         Indented("name=", d.m_strName) + Indented("width=", d.m_strWidth) + Indented("height=", d.m_strHeight) +
         Indented("alt=", d.m_strAltText) + AlignLine(d.m_nAlignment) + ">\r\n";
}

std::string BuildMetaText(const CMetaTagParameterDlg& d) {
  return "<meta" + Quoted(" name=", d.m_strName) + Quoted(" content=", d.m_strContent) + ">\r\n";
}

// Declare and shapes are attributes without a value, so they are written bare when set. The text
// must end with the end tag and one line break, since OnInsertObjectBlock steps back over exactly
// that much.
std::string BuildObjectText(const CObjectBlockDlg& d) {
  std::string s = "<object" + Indented("codebase=", d.m_strCodebase) + Indented("id=", d.m_strId) +
                  Indented("classid=", d.m_strClassId) + Indented("hspace=", d.m_strHSpace) +
                  Indented("vspace=", d.m_strVSpace) + Indented("border=", d.m_strBorder) +
                  Indented("codetype=", d.m_strCodeType) + Indented("data=", d.m_strData);
  if (d.m_bDeclare) s += std::string(kIndent) + "declare";
  if (d.m_bShapes) s += std::string(kIndent) + "shapes";
  s += Indented("name=", d.m_strName) + Indented("standby=", d.m_strStandby) + Indented("type=", d.m_strType);
  s += SizeLine("width=", d.m_strWidth, d.m_nWidthUnit) + SizeLine("height=", d.m_strHeight, d.m_nHeightUnit);
  return s + AlignLine(d.m_nAlignment) + ">\r\n</object>\r\n";
}

// Unlike the other builders this one adds no line break, so the caret stays on the line of the new
// tag.
std::string BuildParamText(const CObjectParameterDlg& d) {
  return "<param" + Quoted(" name=", d.m_strName) + Quoted(" value=", d.m_strValue) + ">";
}

void CSourceView::MapInsertCommands() {
  MapCommand(ID_INSERT_COMMENT, &CSourceView::OnInsertComment);
  MapCommand(ID_INSERT_META_TAG, &CSourceView::OnInsertMetaTag);
  MapCommand(ID_INSERT_VBSCRIPT_BLOCK, &CSourceView::OnInsertVBScriptBlock);
  MapCommand(ID_INSERT_JAVASCRIPT_BLOCK, &CSourceView::OnInsertJavaScriptBlock);
  MapCommand(ID_INSERT_VBSCRIPT_FILE, &CSourceView::OnInsertVBScriptFile);
  MapCommand(ID_INSERT_JAVASCRIPT_FILE, &CSourceView::OnInsertJavaScriptFile);
  MapCommand(ID_INSERT_EMBEDDED_FILE, &CSourceView::OnInsertEmbeddedFile);
  MapCommand(ID_INSERT_APPLET, &CSourceView::OnInsertApplet);
  MapCommand(ID_INSERT_OBJECT_BLOCK, &CSourceView::OnInsertObjectBlock);
  MapCommand(ID_INSERT_OBJECT_PARAMETER, &CSourceView::OnInsertObjectParameter);
  MapUpdate(ID_MODULE_PANE, &CSourceView::OnUpdateModulePane);
  MapCommand(ID_VIEW_TEST, &CSourceView::OnViewTest);
  // One handler serves the whole id range and receives the id, which tells it what to launch.
  MapCommandRange(ID_LAUNCH_NAVIGATOR, ID_LAUNCH_CUSTOM, &CSourceView::OnLaunchBrowser);
  MapUpdateRange(ID_LAUNCH_NAVIGATOR, ID_LAUNCH_CUSTOM, &CSourceView::OnUpdateLaunchBrowser);
}

// ---- View commands

void CSourceView::OnViewTest() {
  // The page view's Test View finds or makes the test view of this page.
  CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return;
  // Takes the first page view, but one in browse mode replaces an earlier choice. With views in
  // edit, browse and edit mode the second is used; with none in browse mode, the first.
  CQuorinView* page = nullptr;
  for (plat::View* v : doc->GetViews())
    if (auto* p = dynamic_cast<CQuorinView*>(v); p && (!page || p->m_Browse.m_bBrowseMode)) page = p;
  if (!page) return plat::Beep();
  page->OnTestView();
  GeneralUpdate();
}

void CSourceView::OnLaunchBrowser(unsigned id) {
  if (const CQuorinDoc* doc = GetQuorinDoc()) LaunchBrowser(id, doc->GetPathName());
}

void CSourceView::OnUpdateLaunchBrowser(plat::CmdUI& ui) {
  const CQuorinDoc* doc = GetQuorinDoc();
  // The id differs for each command in the range, so each is enabled on its own.
  ui.Enable(doc && CanLaunchBrowser(ui.m_nID, doc->GetPathName()));
}

// The snapshot comes before the deletion, so a single Undo restores the selected text as well.
// After the insertion no general update is made here: the caller sets the final caret first and
// then updates.
void CSourceView::InsertBuiltText(const std::string& text, bool deleteSelection) {
  RunDeferredUpdate();
  PushUndoSnapshot();
  ClampSelection();
  if (deleteSelection && m_nSelEnd > m_nCaret) DeleteSelection(true);
  // The two object commands keep the selected text: the selection is dropped.
  m_nSelEnd = -1;
  InsertText(text);
}

// Refuses before any change is made, so a caret inside a tag costs no undo step.
void CSourceView::InsertWithPlaceholder(const std::string& text, std::string_view placeholder) {
  if (!CanInsertAtCaret()) return;
  InsertBuiltText(text, true);
  // The start is counted back from the caret and not saved beforehand, because the deletion and
  // InsertText's step before a CR can both move the insertion point. For the comment template, 32
  // bytes long with the placeholder at 7, an insertion at 100 leaves the caret at 132; the
  // selection becomes 107 to 126.
  const int start = m_nCaret - static_cast<int>(text.size());
  m_nCaret = start + static_cast<int>(text.find(placeholder));
  m_nSelEnd = m_nCaret + static_cast<int>(placeholder.size());
  GeneralUpdate();
}

void CSourceView::OnInsertComment() {
  InsertWithPlaceholder("\r\n<!-- INSERT COMMENT HERE -->\r\n", kCommentPlaceholder);
}

void CSourceView::OnInsertVBScriptBlock() {
  InsertWithPlaceholder("\r\n<script language=\"VBS\">\r\n<!--  \r\nINSERT SCRIPT HERE\r\n-->\r\n</script>\r\n",
                        kScriptPlaceholder);
}

// The script stands in an HTML comment so that browsers without script support do not show it. The
// two slashes before the comment's end keep JavaScript from reading that line as code.
void CSourceView::OnInsertJavaScriptBlock() {
  InsertWithPlaceholder(
      "\r\n<script language=\"JavaScript\">\r\n<!--  \r\nINSERT SCRIPT HERE\r\n//-->\r\n</script>\r\n",
      kScriptPlaceholder);
}

void CSourceView::InsertScriptFile(std::string_view language, const std::string& filter) {
  // Checked before the dialog opens, so the user is not asked for a file that could not be
  // inserted.
  if (!CanInsertAtCaret()) return;
  plat::FileDialog files(true, {}, {}, plat::OFN_HIDEREADONLY | plat::OFN_OVERWRITEPROMPT, filter);
  if (files.DoModal() != plat::IDOK) return;
  const std::string link = MakeLinkFromPath(files.GetPathName());
  InsertBuiltText("<script language=\"" + std::string(language) + "\" src=\"" + link + "\">", true);
  GeneralUpdate();
}

void CSourceView::OnInsertVBScriptFile() {
  InsertScriptFile("VBS", "VBScript files (*.vbs)|*.vbs|All Files (*.*)|*.*||");
}

void CSourceView::OnInsertJavaScriptFile() {
  InsertScriptFile("JavaScript", "JavaScript files (*.js)|*.js|All Files (*.*)|*.*||");
}

void CSourceView::OnInsertEmbeddedFile() {
  if (!CanInsertAtCaret()) return;
  CEmbeddedFileDlg dlg;
  // Lets the dialog turn a chosen path into a link by the same rule the script commands use.
  dlg.makeLink = [this](const std::string& path) { return MakeLinkFromPath(path); };
  if (dlg.DoModal() != plat::IDOK) return;
  InsertBuiltText(BuildEmbedText(dlg), true);
  GeneralUpdate();
}

void CSourceView::OnInsertApplet() {
  if (!CanInsertAtCaret()) return;
  CAppletDlg dlg;
  dlg.m_nAlignment = 0;
  if (dlg.DoModal() != plat::IDOK) return;
  InsertBuiltText(BuildAppletText(dlg), true);
  GeneralUpdate();
}

void CSourceView::OnInsertMetaTag() {
  if (!CanInsertAtCaret()) return;
  CMetaTagParameterDlg dlg;
  if (dlg.DoModal() != plat::IDOK) return;
  InsertBuiltText(BuildMetaText(dlg), true);
  GeneralUpdate();
}

void CSourceView::OnInsertObjectBlock() {
  if (!CanInsertAtCaret()) return;
  CObjectBlockDlg dlg;
  // Unit 1 makes SizeLine write plain numbers unless the user picks percent.
  dlg.m_nWidthUnit = dlg.m_nHeightUnit = 1;
  dlg.m_nAlignment = 0;
  if (dlg.DoModal() != plat::IDOK) return;
  // Passing false keeps the selected text: the new block goes in at the start of the selection.
  InsertBuiltText(BuildObjectText(dlg), false);
  // Just before the end tag, ready for parameters.
  m_nCaret -= static_cast<int>(std::string_view("</object>\r\n").size());
  GeneralUpdate();
}

void CSourceView::OnInsertObjectParameter() {
  if (!CanInsertAtCaret()) return;
  CObjectParameterDlg dlg;
  if (dlg.DoModal() != plat::IDOK) return;
  InsertBuiltText(BuildParamText(dlg), false);
  GeneralUpdate();
}

void CSourceView::OnUpdateModulePane(plat::CmdUI& ui) {
  ui.SetText("Parvelle Penwrell");
  ui.Enable(true);
}

// The result keeps its trailing slash: /site/pages/a.htm gives /site/pages/. Without a document,
// or with no slash in its path, it is empty.
std::string CSourceView::GetDocFolder() const {
  const CQuorinDoc* doc = GetQuorinDoc();
  if (!doc) return {};
  const std::string path = doc->GetPathName();
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string CSourceView::MakeLinkFromPath(const std::string& path) const {
  // The same rule as every other command that writes a file's link into the page.
  LinkContext ctx;
  if (const CQuorinDoc* doc = GetQuorinDoc()) {
    ctx.documentPath = doc->GetPathName();
    // The context holds pointers into the document, so it is used within this call and not kept.
    ctx.ptlLocal = &doc->m_PtlLocal;
    ctx.ptlServer = &doc->m_PtlServer;
  }
  return MakeFileLinkText(ctx, path);
}
