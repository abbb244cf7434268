#pragma once
// What every element property dialog shares: the Parent button (1028) that
// leaves the dialog for the enclosing element's, its painted label, the
// caption and disable members, and the one way commands run a dialog, so
// that their tests can answer dialogs without a window.

#include <array>
#include <functional>
#include <string>

#include "platform/gdi/dc.h"
#include "platform/gdi/geometry.h"
#include "platform/ui/dialog.h"

namespace plat {
class Dc;
}

// The result of a dialog left with its Parent button.
constexpr int IDC_PARENT = 1028;

// The label of the Parent button: nothing at all when the label is empty
// (a dialog of a new element shows no button), else a push button whose
// label is centred, on two lines when it does not fit on one.
void DrawParentButton(plat::DrawItemStruct& item, const std::string& label);

// A dialog with an owner-drawn Parent button labelled with g_ParentButtonText.
class CElementDialog : public plat::Dialog {
 public:
  explicit CElementDialog(int templateId, std::string caption = {});

  // Sets the caption from the caption member (when there is one) and
  // disables the Parent button when asked to.
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

  // Parent: the values are exchanged first, so the caller can apply them.
  void OnParent();

  std::string m_strCaption;  // empty: the template's caption stays
  int m_bDisableParent = 0;

 protected:
  // A plain push button with its own fixed label (the field and cell
  // dialogs): it works whatever g_ParentButtonText says.
  bool m_bPlainParent = false;
};

// How commands show their dialogs: the program runs them modally; tests put
// a runner of their own in place that fills the members and answers.
class ElementDialogRunner {
 public:
  virtual ~ElementDialogRunner() = default;
  virtual int Run(plat::Dialog& dialog) = 0;
};
// The runner in use (the modal one unless a test set another).
ElementDialogRunner& GetElementDialogRunner();
// Null puts the modal runner back.
void SetElementDialogRunner(ElementDialogRunner* runner);

// What the element dialogs need of the rest of the program.
struct PageDialogServices {
  // The sixteen custom colours of every colour chooser, kept in the settings.
  std::function<void(std::array<plat::ColorRef, 16>&)> loadCustomColors;
  std::function<void(const std::array<plat::ColorRef, 16>&)> saveCustomColors;
  // The frames wizard's picture of a layout (0 to 5) of two or three frames.
  std::function<plat::Bitmap(bool threeFrames, int layout)> framePicture;
};
PageDialogServices& GetPageDialogServices();

// What a Browse button needs of the page the dialog edits (all optional).
struct PageLinkContext {
  // True while the page has never been saved.
  std::function<bool()> isUntitled;
  // File > Save As of the page.
  std::function<void()> saveAs;
  // The link text of a local file as the page should write it.
  std::function<std::string(const std::string& path)> makeRelativePath;
};

// Before a link or image is made on a page that was never saved: asks to save
// it (Yes runs Save As). False when the user cancelled.
bool AskToSaveUntitledPage(const PageLinkContext* page);

// The Browse convention for a file a page links to: exchanges the dialog's
// data, asks to save an untitled page first (Cancel stops), shows the open
// dialog and returns the chosen file as link text; empty when nothing was
// chosen.
std::string BrowseForLinkedFile(plat::Dialog& dialog, const PageLinkContext* page, const std::string& filter,
                                const std::string& current);
