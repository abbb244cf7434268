#pragma once
// The common dialogs: file open and save (with room for extra controls from
// a dialog template beside the file list), folder picker, colour chooser,
// font chooser. Under a scripted responder they are answered from its script.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/ui/dialog.h"

namespace plat {

// File dialog flags (the Windows values).
constexpr unsigned OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
  OFN_NOCHANGEDIR = 0x8, OFN_ENABLETEMPLATE = 0x40, OFN_ALLOWMULTISELECT = 0x200,
  OFN_PATHMUSTEXIST = 0x800, OFN_FILEMUSTEXIST = 0x1000;

// The folder file dialogs start in when the caller names none (the
// application's working folder); empty, the default, means the home folder.
void SetFileDialogStartFolder(std::string folder);

// A file open or save dialog. Derive from it to handle the controls of an
// extra template (SetTemplate): OnInitDialog, OnCommand, OnDrawItem, OnTimer
// work as in any Dialog, and OnFileNameChange runs whenever the selected file
// changes. GetPathName gives the selected file while the dialog runs and the
// chosen one after OK.
class FileDialog : public Dialog {
 public:
  // filter: Windows form "HTML Files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||".
  // defaultExt: without the dot; added to a typed name that has no extension.
  FileDialog(bool openDialog, std::string defaultExt = {}, std::string fileName = {},
             unsigned flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, std::string filter = {});
  ~FileDialog() override;

  void SetTemplate(int templateId);           // extra controls beside the file list
  int DoModal() override;                     // IDOK or IDCANCEL

  std::string GetPathName() const;            // first (or only) chosen file
  std::vector<std::string> GetPathNames() const;
  std::string GetFileName() const;            // name part of GetPathName
  std::string GetFileExt() const;             // extension without the dot
  bool IsOpenDialog() const { return open_; }

  virtual void OnFileNameChange() {}

  // The OK button's text (empty: the dialog's own "Open" / "Save"); may be
  // set before DoModal or while the dialog runs (OnInitDialog).
  void SetOkButtonText(std::string_view text);
  const std::string& GetOkButtonText() const { return okText_; }

  // Options, set before DoModal.
  std::string m_title;            // empty: "Open" / "Save As"
  std::string m_initialDir;       // empty: the current selection's folder, else the working folder
  std::string m_filter;
  int m_filterIndex = 1;          // 1-based; the chosen filter after OK
  std::string m_defaultExt;
  // Save: a typed name that does not end in the chosen type's extension
  // gets it, also one with a dot of its own ("v1.2" -> "v1.2.tem").
  bool m_bAddTypeExtension = false;
  std::string m_fileName;         // initial file name
  unsigned m_flags;

  // Platform code: the selection changed to these files.
  void SetCurrentSelection(std::vector<std::string> paths);

  // The extension (without the dot) a save dialog adds to a typed name that
  // has none: the default extension when one was given, else that of the
  // chosen type ("tem" for "Template Files (*.tem)|*.tem"; none for "*.*").
  // A dialog whose types name their extensions otherwise says so here.
  virtual std::string ExtensionForChoice() const;

 private:
  bool open_;
  int extraTemplate_ = 0;
  std::vector<std::string> selection_;
  std::string okText_;
};

// Turns "Text (*.txt)|*.txt|All (*.*)|*.*||" into Qt's name filters, e.g.
// "Text (*.txt)" and "All (*)"; the patterns part decides what is matched.
std::vector<std::string> QtNameFilters(std::string_view windowsFilter);
// Adds ".ext" to a path whose file name has no extension.
std::string WithDefaultExtension(const std::string& path, std::string_view defaultExt);
// Adds ".ext" to a path whose file name does not end in it (case aside).
std::string WithTypeExtension(const std::string& path, std::string_view ext);
// The extension of the `index`th type (1-based) of a Windows-form filter:
// that of its first pattern when it is "*.ext"; empty for "*.*" and others.
std::string FilterExtension(std::string_view windowsFilter, int index);

// Folder picker; `folder` gives the starting folder and receives the choice.
bool BrowseForFolder(std::string_view title, std::string& folder);

// Colour chooser, opened fully with `color` preselected. The 16 custom
// colours go in and, after OK, come back as the user left them. Cancel
// changes neither.
bool ChooseColor(ColorRef& color, std::array<ColorRef, 16>& customColors);

struct FontChoice {
  std::string face = "Arial";
  int pointSize = 10;
  int weight = 400;              // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  ColorRef color = 0;
};
bool ChooseFont(FontChoice& font);

}  // namespace plat
