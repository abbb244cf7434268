// The File New chooser: a small modal dialog listing the kinds of document.
#include "platform/framework/doc_template.h"
#include "platform/ui/dialog.h"

namespace plat {

namespace {

// Both ids are repeated in the JSON below (30721 for the dialog, 100 for the list box) and must
// stay equal to it.
constexpr int kNewDialogId = 30721;
constexpr int kListId = 100;

constexpr const char* kTemplate = R"({
  "id": 30721, "caption": "New", "size": [180, 90],
  "controls": [
    { "id": -1, "kind": "static", "text": "&New", "rect": [7, 7, 110, 9] },
    { "id": 100, "kind": "listbox", "text": "", "rect": [7, 18, 110, 65], "styles": ["tabstop"] },
    { "id": 1, "kind": "defbutton", "text": "OK", "rect": [124, 18, 50, 14], "styles": ["tabstop"] },
    { "id": 2, "kind": "button", "text": "Cancel", "rect": [124, 36, 50, 14], "styles": ["tabstop"] }
  ]})";

class NewDocumentDialog : public Dialog {
 public:
  // Keeps a reference to the names, so the caller's vector must outlive the dialog.
  explicit NewDocumentDialog(const std::vector<std::string>& names) : Dialog(kNewDialogId), names_(names) {}
  int chosen = -1;

  bool OnInitDialog() override {
    for (const auto& n : names_) AddString(kListId, n);
    SetCurSel(kListId, 0);
    return true;
  }
  void OnCommand(int id, int code) override {
    // A double click takes the same path as the OK button, so chosen is set either way.
    if (id == kListId && code == LBN_DBLCLK) {
      OnOK();
      return;
    }
    Dialog::OnCommand(id, code);
  }
  void OnOK() override {
    // Stored before the base class handles OK; the caller reads it once DoModal has returned IDOK.
    chosen = GetCurSel(kListId);
    Dialog::OnOK();
  }

 private:
  const std::vector<std::string>& names_;
};

}  // namespace

int ChooseNewDocumentKind(const std::vector<std::string>& names) {
  // Registered at the first call only, and the result is remembered: after a failure each later
  // call returns -1 too.
  static const bool registered = RegisterDialogTemplate(kTemplate);
  if (!registered || names.empty()) return -1;
  NewDocumentDialog dlg(names);
  if (dlg.DoModal() != IDOK) return -1;
  return dlg.chosen;
}

}  // namespace plat
