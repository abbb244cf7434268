#include "platform/framework/document.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/framework/command_ids.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

namespace plat {

namespace fs = std::filesystem;

Document::Document() {
  MapCommand(ID_FILE_CLOSE, &Document::OnFileClose);
  MapCommand(ID_FILE_SAVE, &Document::OnFileSave);
  MapCommand(ID_FILE_SAVE_AS, &Document::OnFileSaveAs);
}

Document::~Document() {
  for (View* v : views_) v->SetDocument(nullptr);
}

void Document::SetPathName(std::string_view path, bool addToRecent) {
  std::error_code ec;
  fs::path p = fs::absolute(fs::path(std::string(path)), ec).lexically_normal();
  // Another file: what is on disk there is what the document now stands for.
  const bool otherFile = p.string() != pathName_;
  pathName_ = p.string();
  if (otherFile) NoteFileOnDisk();
  SetTitle(p.filename().string());
  if (addToRecent && GetApp()) GetApp()->GetDocManager().AddToRecentFileList(pathName_);
}

void Document::SetTitle(std::string_view title) {
  title_ = std::string(title);
  for (FrameWnd* f : FramesOf(*this)) f->OnUpdateFrameTitle(true);
}

void Document::SetModifiedFlag(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  for (FrameWnd* f : FramesOf(*this)) f->OnUpdateFrameTitle(true);
}

void Document::AddView(View* view) {
  if (std::find(views_.begin(), views_.end(), view) != views_.end()) return;
  views_.push_back(view);
  view->SetDocument(this);
  OnChangedViewList();
}

void Document::RemoveView(View* view) {
  auto it = std::find(views_.begin(), views_.end(), view);
  if (it == views_.end()) return;
  views_.erase(it);
  view->SetDocument(nullptr);
  OnChangedViewList();
}

void Document::UpdateAllViews(View* sender, const UpdateHint& hint, void* hintObject) {
  // A view may close others while updating: walk a copy, skip the gone.
  std::vector<View*> views = views_;
  for (View* v : views)
    if (v != sender && std::find(views_.begin(), views_.end(), v) != views_.end()) v->OnUpdate(sender, hint, hintObject);
}

bool Document::OnNewDocument() {
  DeleteContents();
  SetModifiedFlag(false);
  return true;
}

bool Document::OnOpenDocument(const std::string&, OpenedBy) {
  DeleteContents();
  SetModifiedFlag(false);
  return true;
}

bool Document::OnSaveDocument(const std::string&) {
  SetModifiedFlag(false);
  return true;
}

void Document::OnCloseDocument() {
  if (closing_) return;
  closing_ = true;
  for (FrameWnd* f : FramesOf(*this))
    if (auto* child = dynamic_cast<ChildFrame*>(f)) child->DestroyWindow();
  DeleteContents();
  if (template_)
    template_->RemoveDocument(this);  // deletes this
}

void Document::DeleteContents() {}

// A frame's title tells of its view as well as of the document (a page
// view's rendering mode, for one): whoever changes that says so here.
void Document::OnChangedViewList() {
  for (FrameWnd* f : FramesOf(*this)) f->OnUpdateFrameTitle(true);
}

bool Document::SaveModified() {
  if (!modified_) return true;
  std::string name = title_.empty() ? std::string("Untitled") : title_;
  std::string caption = GetApp() ? GetApp()->GetAppName() : std::string();
  switch (MessageBox("Save changes to " + name + "?", caption, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDYES: return DoFileSave();
    case IDNO: return true;
    default: return false;
  }
}

bool Document::CanCloseFrame(FrameWnd* frame) {
  for (FrameWnd* f : FramesOf(*this))
    if (f != frame) return true;  // another frame still shows the document
  return SaveModified();
}

bool Document::DoSave(const std::string& path, bool replace) {
  std::string target = path;
  if (target.empty()) {
    std::string filter, ext;
    if (template_ && template_->GetDocString(filter, DocTemplate::filterName) &&
        template_->GetDocString(ext, DocTemplate::filterExt))
      filter += "|*" + ext + "|";
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    FileDialog dlg(false, ext, title_, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter);
    if (dlg.DoModal() != IDOK) return false;
    target = dlg.GetPathName();
    if (target.empty()) return false;
  }
  if (!MayWriteOver(target)) return false;
  saveWrite_.reset();
  // A failed save has shown its message; the document stays modified.
  const bool saved = OnSaveDocument(target);
  if (saved && replace) SetPathName(target);
  // What the save left in the file, the document's text or the old text
  // put back after a failure, is the program's own writing, not a change on
  // disk.
  if (IsOwnFile(target)) {
    if (saved) {
      fileStamp_ = saveWrite_ ? saveWrite_->after : StampOfFile(pathName_);
      fileStampNoted_ = true;
    } else if (saveWrite_) {
      NoteOwnWrite(saveWrite_->before, saveWrite_->after);
    }
  }
  saveWrite_.reset();
  // Copies that saves cut off in other runs kept of the file, and that could
  // not go back into it, have been moved where the user finds them.
  TellOfKeptCopies();
  return saved;
}

void Document::NoteFileOnDisk() {
  fileStamp_ = StampOfFile(pathName_);
  fileStampNoted_ = !pathName_.empty();
}

void Document::NoteOwnWrite(const FileStamp& before, const FileStamp& after) {
  if (fileStampNoted_ && fileStamp_ == before) fileStamp_ = after;
}

void Document::FollowMovedFile(std::string_view path) {
  const FileStamp noted = fileStamp_;
  const bool wasNoted = fileStampNoted_;
  SetPathName(path, false);
  fileStamp_ = noted;
  fileStampNoted_ = wasNoted;
}

bool Document::IsOwnFile(const std::string& path) const {
  std::error_code ec;
  return !path.empty() && !pathName_.empty() &&
         fs::absolute(fs::path(path), ec).lexically_normal().string() == pathName_;
}

bool Document::MayWriteOver(const std::string& target) const {
  if (!fileStampNoted_ || !IsOwnFile(target)) return true;
  const FileStamp now = StampOfFile(pathName_);
  if (now == fileStamp_) return true;
  const std::string question =
      now.exists ? "The file " + pathName_ + " has been changed on disk since it was read.\nWrite over it?"
                 : "The file " + pathName_ + " is no longer on disk: it was moved, renamed or deleted since it was "
                   "read.\nSave it there again?";
  const std::string caption = GetApp() ? GetApp()->GetAppName() : std::string();
  return MessageBox(question, caption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool Document::DoFileSave() { return DoSave(pathName_, true); }

void Document::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();
}

void Document::OnFileSave() { DoFileSave(); }

void Document::OnFileSaveAs() { DoSave("", true); }

std::vector<FrameWnd*> FramesOf(const Document& doc) {
  std::vector<FrameWnd*> frames;
  for (View* v : doc.GetViews()) {
    FrameWnd* f = v->GetParentFrame();
    if (f && std::find(frames.begin(), frames.end(), f) == frames.end()) frames.push_back(f);
  }
  return frames;
}

}  // namespace plat
