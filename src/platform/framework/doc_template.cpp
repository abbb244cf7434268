/*
 * Turns a path or a File New choice into an open document with its window. The manager asks each
 * template how well it matches the path and hands the job to the best one. That template makes the
 * document, puts a child frame with a view on it, lets the document load itself, and only then
 * runs the views' first update. Templates own their documents, while finished frames are handed to
 * the main frame, so code elsewhere holds plain document pointers that last until RemoveDocument.
 * Untitled numbering is shared through the manager when there is an application.
 */
#include "platform/framework/doc_template.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/file_identity.h"
#include "platform/files/in_place_save.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/main_frame.h"
#include "platform/framework/menu.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/ui/message_box.h"

namespace plat {

namespace fs = std::filesystem;

namespace {

// Empty fields are kept, since callers look fields up by position: "\nWebPage\nWeb" gives "",
// "WebPage", "Web". The result has at least one element, even for empty text.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    out.emplace_back(text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return out;
}

// The cast to unsigned char is needed because tolower is undefined for negative char values, which
// bytes above 127 can be.
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

DocTemplate::DocTemplate(unsigned resourceId, DocFactory doc, FrameFactory frame, ViewFactory view)
    : resourceId_(resourceId), docFactory_(std::move(doc)), frameFactory_(std::move(frame)),
      viewFactory_(std::move(view)) {
  if (HasString(resourceId)) docStrings_ = SplitLines(LoadString(resourceId));
  ownMenu_ = std::make_unique<Menu>();
  // menu_ and accel_ are what the getters return, and the own pointers only hold ownership. A
  // resource that fails to load leaves both null, until a shared one is set.
  if (ownMenu_->LoadMenu(resourceId))
    menu_ = ownMenu_.get();
  else
    ownMenu_.reset();
  ownAccel_ = std::make_unique<AccelTable>();
  if (ownAccel_->Load(resourceId))
    accel_ = ownAccel_.get();
  else
    ownAccel_.reset();
}

DocTemplate::~DocTemplate() {
  // Documents go before the menus their frames may still point at.
  documents_.clear();
}

// `out` is overwritten even when the result is false, so a caller can't keep a default in it.
bool DocTemplate::GetDocString(std::string& out, DocStringIndex index) const {
  size_t i = static_cast<size_t>(index);
  out = i < docStrings_.size() ? docStrings_[i] : std::string();
  return !out.empty();
}

void DocTemplate::SetDocString(std::string_view text) { docStrings_ = SplitLines(text); }

DocTemplate::Confidence DocTemplate::MatchDocType(const std::string& path, Document*& match) const {
  match = nullptr;
  std::string canonical = CanonicalPath(path);
  for (const auto& d : documents_) {
    // Documents with no path yet are skipped, so an untitled one can't count as the file being
    // opened.
    if (!d->GetPathName().empty() && CanonicalPath(d->GetPathName()) == canonical) {
      match = d.get();
      return yesAlreadyOpen;
    }
  }
  // The result is never below yesAttemptForeign, so a template turns no path away.
  return ClaimsExtension(path) ? yesAttemptNative : yesAttemptForeign;
}

bool DocTemplate::ClaimsExtension(const std::string& path) const {
  const std::string fileExt = fs::path(path).extension().string();
  // Without this, a file with no extension could match an empty entry in moreExtensions_.
  // Extensions are compared with their leading dot, so entries must carry it.
  if (fileExt.empty()) return false;
  std::string ext;
  if (GetDocString(ext, filterExt) && EqualNoCase(fileExt, ext)) return true;
  return std::any_of(moreExtensions_.begin(), moreExtensions_.end(),
                     [&](const std::string& more) { return EqualNoCase(fileExt, more); });
}

Document* DocTemplate::CreateNewDocument() {
  std::unique_ptr<Document> doc = docFactory_();
  if (!doc) return nullptr;
  Document* d = doc.get();
  AddDocument(std::move(doc));
  return d;
}

void DocTemplate::AddDocument(std::unique_ptr<Document> doc) {
  doc->SetDocTemplate(this);
  documents_.push_back(std::move(doc));
}

void DocTemplate::RemoveDocument(Document* doc) {
  auto it = std::find_if(documents_.begin(), documents_.end(), [doc](const auto& p) { return p.get() == doc; });
  if (it == documents_.end()) return;
  // The document is moved out before the erase, so it is destroyed at the end of the function,
  // when documents_ no longer lists it. A pointer that isn't in the list is ignored.
  std::unique_ptr<Document> gone = std::move(*it);
  documents_.erase(it);
}

std::vector<Document*> DocTemplate::GetDocuments() const {
  std::vector<Document*> out;
  for (const auto& d : documents_) out.push_back(d.get());
  return out;
}

ChildFrame* DocTemplate::CreateNewFrame(Document* doc, FrameWnd* other) {
  MainFrame* main = GetApp() ? GetApp()->GetMainWnd() : nullptr;
  if (!main) return nullptr;
  std::unique_ptr<ChildFrame> frame = frameFactory_();
  if (!frame) return nullptr;
  frame->SetTemplate(this);
  CreateContext context;
  context.newView = viewFactory_;
  context.currentDoc = doc;
  context.newDocTemplate = this;
  Rect client = main->GetMDIClientRect();
  // By default a frame takes three quarters of the client area: 1000 by 800 gives 750 by 600. A
  // non-empty `other` child frame overrides this below with its own size; its position isn't used.
  if (client.Width() > 0 && client.Height() > 0) context.initialSize = {client.Width() * 3 / 4, client.Height() * 3 / 4};
  if (auto* o = dynamic_cast<ChildFrame*>(other)) {
    Rect r = o->GetWindowRect();
    if (!r.IsEmpty()) context.initialSize = {r.Width(), r.Height()};
  }
  if (!frame->LoadFrame(context, main)) {
    // Views already made are taken off the document.
    for (View* v : frame->GetViews())
      if (doc) doc->RemoveView(v);
    return nullptr;
  }
  ChildFrame* f = frame.get();
  main->AddChild(std::move(frame));
  return f;
}

void DocTemplate::InitialUpdateFrame(FrameWnd* frame, Document* doc, bool makeVisible) {
  if (!frame) return;
  // A view that is already active stays so; otherwise the first becomes active before any view
  // gets its initial update.
  if (!frame->GetActiveView()) {
    auto views = frame->GetViews();
    if (!views.empty()) frame->SetActiveView(views.front(), false);
  }
  for (View* v : frame->GetViews()) v->OnInitialUpdate();
  if (doc) UpdateFrameNumbers(*doc);
  frame->OnUpdateFrameTitle(true);
  if (auto* child = dynamic_cast<ChildFrame*>(frame); child && makeVisible) {
    child->ShowWindow(SW_SHOW);
    child->MDIActivate();
  }
}

void DocTemplate::SetDefaultTitle(Document* doc) {
  std::string name;
  // Without an application the template counts for itself, from 1, and doesn't compare the title
  // with those of open documents.
  if (!GetDocString(name, docName))
    doc->SetTitle("Untitled");
  else if (GetApp())
    doc->SetTitle(GetApp()->GetDocManager().NextUntitledTitle(name, doc));
  else
    doc->SetTitle(name + std::to_string(++untitledCount_));
}

Document* DocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible, OpenedBy by) {
  Document* doc = CreateNewDocument();
  if (!doc) return nullptr;
  // The frame and view exist before the document loads. If the frame can't be made, no window will
  // close the document, so it is removed here by hand.
  ChildFrame* frame = CreateNewFrame(doc, nullptr);
  if (!frame) {
    RemoveDocument(doc);
    return nullptr;
  }
  bool ok;
  if (path.empty()) {
    SetDefaultTitle(doc);
    ok = doc->OnNewDocument();
  } else {
    // A file a cut-off save left torn opens as it was before that save.
    TellOfKeptCopies(RestoreInterruptedSave(path));
    // The wait cursor starts after the messages about kept copies and lasts until the load ends.
    // The path is set only once the load succeeds.
    WaitCursor wait;
    ok = doc->OnOpenDocument(path, by);
    if (ok) doc->SetPathName(path);
  }
  if (!ok) {
    // The document reported its failure; its window and the document go.
    frame->DestroyWindow();
    return nullptr;
  }
  InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}

bool DocTemplate::SaveAllModified() {
  // Stops at the first document that returns false; those before it have already been dealt with.
  for (Document* d : GetDocuments())
    if (!d->SaveModified()) return false;
  return true;
}

void DocTemplate::CloseAllDocuments(bool) {
  // GetDocuments returns a copy of the list, so a document that removes itself while closing
  // doesn't upset the loop.
  for (Document* d : GetDocuments()) d->OnCloseDocument();
}

void TellOfKeptCopies(const std::vector<KeptCopyOutcome>& outcomes) {
  std::vector<KeptCopyOutcome> all = outcomes;
  // Outcomes waiting from saves are collected even when the argument is empty. Each outcome gets
  // its own message box, and with none at all nothing is shown.
  for (KeptCopyOutcome& outcome : TakeCopiesRecoveredBySaves()) all.push_back(std::move(outcome));
  for (const KeptCopyOutcome& outcome : all) {
    const std::string cut = "A save of " + outcome.path + " was cut off before it finished";
    const std::string kept = " Its text from before that save is kept in " + outcome.keptAt + ".";
    switch (outcome.what) {
      case KeptCopyOutcome::kPutBack:
        MessageBox(cut + ". The file has been put back as it was before that save.", ApplicationTitle(),
                   MB_OK | MB_ICONINFORMATION);
        break;
      case KeptCopyOutcome::kChangedSince:
        MessageBox(cut + ", and the file has been changed since: it was left as it is." + kept, ApplicationTitle(),
                   MB_OK | MB_ICONEXCLAMATION);
        break;
      case KeptCopyOutcome::kFileGone:
        MessageBox(cut + ", and the file has since been replaced or removed." + kept, ApplicationTitle(),
                   MB_OK | MB_ICONEXCLAMATION);
        break;
    }
  }
}

// ---- DocManager ----

DocManager::DocManager() = default;
DocManager::~DocManager() = default;

void DocManager::AddDocTemplate(std::unique_ptr<DocTemplate> t) { templates_.push_back(std::move(t)); }

std::vector<Document*> DocManager::GetDocuments() const {
  std::vector<Document*> out;
  for (const auto& t : templates_)
    for (Document* d : t->GetDocuments()) out.push_back(d);
  return out;
}

// The count goes up before each try and isn't lowered when a document closes. If the count for
// "WebPage" is 2 and another document shows "WebPage3", the loop passes on to "WebPage4". `newDoc`
// is left out so that its own present title doesn't block a number.
std::string DocManager::NextUntitledTitle(const std::string& name, const Document* newDoc) {
  const std::vector<Document*> open = GetDocuments();
  auto shown = [&](const std::string& title) {
    return std::any_of(open.begin(), open.end(),
                       [&](const Document* d) { return d != newDoc && d->GetTitle() == title; });
  };
  std::string title;
  do title = name + std::to_string(++untitledCounts_[name]);
  while (shown(title));
  return title;
}

Document* DocManager::OpenDocumentFile(const std::string& path, OpenedBy by) {
  DocTemplate* best = nullptr;
  DocTemplate::Confidence bestMatch = DocTemplate::noAttempt;
  for (const auto& t : templates_) {
    Document* open = nullptr;
    DocTemplate::Confidence c = t->MatchDocType(path, open);
    if (c == DocTemplate::yesAlreadyOpen) {
      // The document is there already: bring its window forward.
      if (View* v = open->GetFirstView())
        if (auto* f = dynamic_cast<ChildFrame*>(v->GetParentFrame())) f->MDIActivate();
      return open;
    }
    // Strictly greater, so on a tie the template added first wins. With templates for .htm and
    // then .css, "x.css" first picks the .htm one as foreign, then the .css one as native; "x.txt"
    // is foreign to both and stays with the first.
    if (c > bestMatch) {
      bestMatch = c;
      best = t.get();
    }
  }
  if (!best) return nullptr;
  return best->OpenDocumentFile(path, true, by);
}

// `candidates` and `names` are filled in step, so the chooser's index fits both. Templates with no
// new-file name are not offered, and a lone candidate is used without asking.
void DocManager::OnFileNew() {
  std::vector<DocTemplate*> candidates;
  std::vector<std::string> names;
  for (const auto& t : templates_) {
    std::string name;
    if (t->GetDocString(name, DocTemplate::fileNewName)) {
      candidates.push_back(t.get());
      names.push_back(name);
    }
  }
  if (candidates.empty()) return;
  int chosen = 0;
  if (candidates.size() > 1) chosen = ChooseNewDocumentKind(names);
  // Covers the -1 of a cancelled chooser as well as an index past the end.
  if (chosen < 0 || chosen >= static_cast<int>(candidates.size())) return;
  candidates[static_cast<size_t>(chosen)]->OpenDocumentFile("", true);
}

bool DocManager::SaveAllModified() {
  // A false from one template ends the round, so later templates are not asked.
  for (const auto& t : templates_)
    if (!t->SaveAllModified()) return false;
  return true;
}

void DocManager::CloseAllDocuments(bool endSession) {
  for (const auto& t : templates_) t->CloseAllDocuments(endSession);
}

}  // namespace plat

namespace plat {
// The caller owns the new view, which is not attached to a document or frame here.
std::unique_ptr<View> DocTemplate::CreateView() const { return viewFactory_(); }
}  // namespace plat
