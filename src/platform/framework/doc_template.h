// A document template pairs a document, a frame and a view class under one
// resource id, which names its document string, menu and accelerators.
// DocManager holds the templates in the order they were added.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/in_place_save.h"
#include "platform/framework/document.h"

namespace plat {

class ChildFrame;
class Document;
class FrameWnd;
class Menu;
class AccelTable;
class View;

class DocTemplate {
 public:
  using DocFactory = std::function<std::unique_ptr<Document>()>;
  using FrameFactory = std::function<std::unique_ptr<ChildFrame>()>;
  using ViewFactory = std::function<std::unique_ptr<View>()>;

  // Loads the document string (string resource `resourceId`, fields
  // separated by '\n'), menu `resourceId` and accelerators `resourceId`
  // when those resources exist.
  DocTemplate(unsigned resourceId, DocFactory doc, FrameFactory frame, ViewFactory view);
  template <class D, class F, class V>
  static std::unique_ptr<DocTemplate> Make(unsigned resourceId) {
    return std::make_unique<DocTemplate>(
        resourceId, [] { return std::unique_ptr<Document>(new D); },
        [] { return std::unique_ptr<ChildFrame>(new F); }, [] { return std::unique_ptr<View>(new V); });
  }
  virtual ~DocTemplate();
  DocTemplate(const DocTemplate&) = delete;
  DocTemplate& operator=(const DocTemplate&) = delete;

  unsigned GetResourceId() const { return resourceId_; }

  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  // False when the field is missing or empty.
  bool GetDocString(std::string& out, DocStringIndex index) const;
  void SetDocString(std::string_view text);  // replaces the loaded one

  // The template's menu and accelerators (own or borrowed; may be null).
  Menu* GetMenu() const { return menu_; }
  AccelTable* GetAccelTable() const { return accel_; }
  // Borrow another template's menu / accelerators (not owned).
  void SetSharedMenu(Menu* menu) { menu_ = menu; }
  void SetSharedAccelTable(AccelTable* accel) { accel_ = accel; }

  enum Confidence { noAttempt, maybeAttemptForeign, maybeAttemptNative, yesAttemptForeign, yesAttemptNative, yesAlreadyOpen };
  // yesAlreadyOpen (with `match`) when a document of this template has the
  // same canonical path; yesAttemptNative when the extension is this
  // template's (without regard to case); yesAttemptForeign otherwise.
  Confidence MatchDocType(const std::string& path, Document*& match) const;
  // Whether the file's extension is this template's (without regard to case).
  bool ClaimsExtension(const std::string& path) const;
  // More extensions (e.g. ".EPS") whose files this template opens, besides
  // the one of its document string; they add no entry to the open filter.
  void SetMoreExtensions(std::vector<std::string> extensions) { moreExtensions_ = std::move(extensions); }

  // Opens `path` (empty: a new untitled document) in a new document and
  // frame; null after the failure was reported.
  virtual Document* OpenDocumentFile(const std::string& path, bool makeVisible = true,
                                     OpenedBy by = OpenedBy::Program);
  // A document made by this template's factory, added to its list.
  Document* CreateNewDocument();
  // A new frame with one view of this template's view class on `doc`.
  // `other` (may be null) is a frame to copy the placement from.
  ChildFrame* CreateNewFrame(Document* doc, FrameWnd* other = nullptr);
  // Shows the frame and calls OnInitialUpdate on its views.
  void InitialUpdateFrame(FrameWnd* frame, Document* doc, bool makeVisible = true);

  std::vector<Document*> GetDocuments() const;
  void AddDocument(std::unique_ptr<Document> doc);
  // Destroys the document (its frames must be gone).
  void RemoveDocument(Document* doc);
  bool SaveAllModified();
  void CloseAllDocuments(bool endSession);

  std::unique_ptr<View> CreateView() const;
  // "Untitled" titles for a new document (numbered when the template has a name).
  void SetDefaultTitle(Document* doc);

 private:
  unsigned resourceId_;
  DocFactory docFactory_;
  FrameFactory frameFactory_;
  ViewFactory viewFactory_;
  std::vector<std::string> docStrings_;
  std::vector<std::string> moreExtensions_;
  std::unique_ptr<Menu> ownMenu_;
  std::unique_ptr<AccelTable> ownAccel_;
  Menu* menu_ = nullptr;
  AccelTable* accel_ = nullptr;
  std::vector<std::unique_ptr<Document>> documents_;
  int untitledCount_ = 0;   // used when the template belongs to no application
};

// The templates of the application, the File New chooser and the
// recent-file list (settings section "Recent File List", keys File1..File4).
class DocManager {
 public:
  DocManager();
  ~DocManager();

  void AddDocTemplate(std::unique_ptr<DocTemplate> t);
  const std::vector<std::unique_ptr<DocTemplate>>& GetTemplates() const { return templates_; }

  // Activates the document when it is already open (same canonical path);
  // otherwise the template that claims the extension opens it, the first
  // template when none does. Adds it to the recent-file list.
  Document* OpenDocumentFile(const std::string& path, OpenedBy by = OpenedBy::Program);
  // One template with a new-file name: a new document of it; several: the
  // "New" chooser lists their names (a modal dialog), Cancel does nothing.
  void OnFileNew();
  bool SaveAllModified();
  void CloseAllDocuments(bool endSession);
  // Every open document of every template.
  std::vector<Document*> GetDocuments() const;
  // The title of a new untitled document named `name` ("WebPage3"): templates
  // that share a name share its count, and a title an open document shows
  // is passed over.
  std::string NextUntitledTitle(const std::string& name, const Document* newDoc);

  // The recent-file list.
  // Loading it (once, at start) also removes what killed saves left beside
  // the listed files (plat::RemoveAbandonedSaveTemporariesBeside) and puts
  // back every file a save in place left unfinished, telling the user.
  void LoadRecentFiles(int maxCount = 4);
  void SaveRecentFiles() const;
  void AddToRecentFileList(const std::string& path);
  void RemoveFromRecentFileList(int index);
  const std::vector<std::string>& GetRecentFiles() const { return recent_; }
  // ID_FILE_MRU_FILE1 + index: opens that entry; a file that fails to open
  // leaves the list.
  bool OpenRecentFile(unsigned commandId);

 private:
  std::vector<std::unique_ptr<DocTemplate>> templates_;
  std::vector<std::string> recent_;
  int maxRecent_ = 4;
  std::map<std::string, int> untitledCounts_;
};

// The chooser of File New: given the template names, returns the chosen
// index or -1. Runs as a modal dialog the test responder can answer.
int ChooseNewDocumentKind(const std::vector<std::string>& names);

// Tells the user what became of each copy of a file a save cut off by a
// crash kept (put back, or where it now is), then of those saves moved
// aside since they were last told (TakeCopiesRecoveredBySaves).
void TellOfKeptCopies(const std::vector<KeptCopyOutcome>& outcomes = {});

}  // namespace plat
