// The framework's two small choosers, each a modal dialog with one list
// (templates 30721 and 30722 of res/dialogs): File New's list of document
// kinds and the Window menu's "More Windows...".
#include "platform/framework/doc_template.h"
#include "platform/framework/main_frame_internal.h"
#include "platform/ui/dialog.h"

namespace plat {

namespace {

constexpr int kNewDialogId = 30721;
constexpr int kSelectWindowDialogId = 30722;
constexpr int kListId = 100;

// A list to choose one line from; a double click chooses as OK does.
class ListChooserDialog : public Dialog {
 public:
  ListChooserDialog(int templateId, const std::vector<std::string>& names, int selected)
      : Dialog(templateId), names_(names), selected_(selected) {}
  int chosen = -1;

  bool OnInitDialog() override {
    for (const auto& n : names_) AddString(kListId, n);
    SetCurSel(kListId, selected_);
    return true;
  }
  void OnCommand(int id, int code) override {
    if (id == kListId && code == LBN_DBLCLK) {
      OnOK();
      return;
    }
    Dialog::OnCommand(id, code);
  }
  void OnOK() override {
    chosen = GetCurSel(kListId);
    Dialog::OnOK();
  }

 private:
  const std::vector<std::string>& names_;
  int selected_;
};

int ChooseFromList(int templateId, const std::vector<std::string>& names, int selected) {
  if (names.empty()) return -1;
  ListChooserDialog dlg(templateId, names, selected);
  if (dlg.DoModal() != IDOK) return -1;
  return dlg.chosen;
}

}  // namespace

int ChooseNewDocumentKind(const std::vector<std::string>& names) {
  return ChooseFromList(kNewDialogId, names, 0);
}

int ChooseWindowFromList(const std::vector<std::string>& titles, int active) {
  return ChooseFromList(kSelectWindowDialogId, titles, active);
}

}  // namespace plat
