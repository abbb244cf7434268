// A document: its file, title, modified flag and the views that show it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/update_hint.h"

namespace plat {

class DocTemplate;
class FrameWnd;
class View;

// Who named a file being opened: the user (File > Open, a recent file, a
// dropped file, the command line, a library item opened) or the program
// itself (a link or picture of a page, a site's file, the welcome page). A
// document may read a file the user named in ways it reads no other: an
// image document runs a PostScript picture's program only then.
enum class OpenedBy { Program, User };

class Document : public CmdTarget {
 public:
  // Maps ID_FILE_CLOSE, ID_FILE_SAVE and ID_FILE_SAVE_AS to the handlers below.
  Document();
  ~Document() override;

  const std::string& GetPathName() const { return pathName_; }
  // Sets the path (made absolute), the title (the file name) and, when
  // `addToRecent`, puts the path at the top of the recent-file list.
  virtual void SetPathName(std::string_view path, bool addToRecent = true);
  const std::string& GetTitle() const { return title_; }
  virtual void SetTitle(std::string_view title);

  bool IsModified() const { return modified_; }
  virtual void SetModifiedFlag(bool modified = true);
  // The flag alone: the frames' titles show it at the next OnChangedViewList
  // (a view that draws its edit before the title's mark calls that later).
  void SetModifiedFlagOnly(bool modified) { modified_ = modified; }

  const std::vector<View*>& GetViews() const { return views_; }
  View* GetFirstView() const { return views_.empty() ? nullptr : views_.front(); }
  void AddView(View* view);
  void RemoveView(View* view);
  // Calls OnUpdate on every view but `sender`.
  void UpdateAllViews(View* sender, const UpdateHint& hint = {}, void* hintObject = nullptr);

  DocTemplate* GetDocTemplate() const { return template_; }
  void SetDocTemplate(DocTemplate* t) { template_ = t; }  // the template does this

  // ---- Overridables ----
  // Default: DeleteContents, clear the modified flag.
  virtual bool OnNewDocument();
  // Default: DeleteContents, clear the modified flag; the document reads its file.
  virtual bool OnOpenDocument(const std::string& path, OpenedBy by);
  // Default: clears the modified flag; the document writes its file (see
  // plat::WriteFileAtomically) and returns false after reporting a failure.
  virtual bool OnSaveDocument(const std::string& path);
  // Closes every frame showing the document, then the document goes.
  virtual void OnCloseDocument();
  virtual void DeleteContents();
  // "Save changes to <title>?" with Yes/No/Cancel when modified; Yes saves.
  // Returns false when the user cancels or the save fails.
  virtual bool SaveModified();
  // Whether closing `frame` may go ahead (asks SaveModified when it is the
  // document's last frame).
  virtual bool CanCloseFrame(FrameWnd* frame);
  virtual void OnChangedViewList();
  // Asks for a file name (Save As) when `path` is empty or `replace` says
  // so, then saves; on success takes the new path and title. A save over
  // the document's own file that changed on disk since it was read asks
  // first (MayWriteOver).
  virtual bool DoSave(const std::string& path, bool replace = true);
  bool DoFileSave();

  // The document's file is as the document read or last wrote it: a later
  // save writes over it without asking. Opening notes it.
  void NoteFileOnDisk();
  // Whether a save to `target` may go ahead: always, unless `target` is the
  // document's own file and that changed on disk (or went) since it was
  // noted; then the user is asked.
  bool MayWriteOver(const std::string& target) const;
  // The program itself changed the document's file, which stood as `before`
  // and, once written, as `after` (stamps taken just before and after the
  // write, see FileWrite): when the document had noted `before` it notes
  // `after`. A change another program made first stays unnoted, so the next
  // save still asks. A failed save that put the old text back is such a
  // write too.
  void NoteOwnWrite(const FileStamp& before, const FileStamp& after);
  // The program itself moved or renamed the document's file: the document
  // takes the new name and keeps what it noted of the file.
  void FollowMovedFile(std::string_view path);
  // The file as the document last noted it (exists is false when none was).
  const FileStamp& NotedFile() const { return fileStamp_; }

  // Command handlers.
  void OnFileClose();
  void OnFileSave();
  void OnFileSaveAs();

 protected:
  // OnSaveDocument tells here what its write did to the file
  // (WriteFileAtomically's FileWrite), written or failed: DoSave then notes
  // what the save left as read.
  void NoteSaveWrite(const FileWrite& write) { saveWrite_ = write; }

 private:
  // Whether `path` names the document's own file.
  bool IsOwnFile(const std::string& path) const;

  std::string pathName_, title_;
  FileStamp fileStamp_;
  bool fileStampNoted_ = false;
  std::optional<FileWrite> saveWrite_;
  bool modified_ = false;
  std::vector<View*> views_;
  DocTemplate* template_ = nullptr;
  bool closing_ = false;
};

// The frames showing `doc`, each once, in the order of its views.
std::vector<FrameWnd*> FramesOf(const Document& doc);


}  // namespace plat
