#pragma once
// Dialogs built from the templates of res/dialogs: controls reached by id,
// notifications by id, data exchange on OK, owner draw through Dc, timers.
//
// Template format (res/dialogs/<anything>.json, or registered from text):
//   { "id": 159, "caption": "Link to Web Page",
//     "font": { "face": "MS Sans Serif", "size": 8 },
//     "size": [w, h],                                  (dialog units)
//     "controls": [
//       { "id": 1010, "kind": "combo-dropdown", "text": "", "rect": [x, y, w, h],
//         "styles": ["group", "tabstop"] }, ... ] }
// Kinds: static (styles left/center/right), edit, button, defbutton, check,
// radio, groupbox, combo-dropdown, combo-droplist, combo-simple, listbox,
// hscroll, vscroll, ownerdraw-static, ownerdraw-button, picture, progress,
// slider, spin, listctrl, treectrl.
// Styles: group, tabstop, disabled, hidden, multiline, password, number,
// readonly, sort, wantreturn, vertical (slider), autobuddy + setbuddyint (spin),
// 3state (check), multiple (listbox), noheader/editlabels (listctrl),
// haslines/hasbuttons/linesatroot (treectrl), left/center/right (static),
// frame (picture). res/dialogs/README.md says the same with an example.
// Tab order is the order of the controls in the file. A control's id may be
// -1 (IDC_STATIC) for labels that are never addressed. Each control's Qt
// object name is "c<id>".
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notify_codes.h"

namespace plat {

class Dc;
class Dialog;
class ListCtrl;
class TreeCtrl;

// Check states of check boxes.
constexpr int BST_UNCHECKED = 0, BST_CHECKED = 1, BST_INDETERMINATE = 2;

// Notification codes passed to Dialog::OnCommand are in notify_codes.h.
// Scroll codes for OnHScroll/OnVScroll (scroll bars, sliders, spins).
constexpr int SB_LINEUP = 0, SB_LINELEFT = 0, SB_LINEDOWN = 1, SB_LINERIGHT = 1,
              SB_PAGEUP = 2, SB_PAGELEFT = 2, SB_PAGEDOWN = 3, SB_PAGERIGHT = 3,
              SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5, SB_TOP = 6, SB_BOTTOM = 7,
              SB_ENDSCROLL = 8;
constexpr int IDC_STATIC = -1;
constexpr int CB_ERR = -1, LB_ERR = -1;

// Owner-draw item states.
constexpr unsigned ODS_SELECTED = 0x1, ODS_DISABLED = 0x4, ODS_FOCUS = 0x10;

// What an owner-drawn control asks its dialog to paint: `dc` paints on the
// control, `rcItem` is the control's whole client rectangle in pixels.
struct DrawItemStruct {
  int ctlId = 0;
  unsigned itemState = 0;   // ODS_*
  Dc* dc = nullptr;
  Rect rcItem;
};

// Registers a template given as JSON text (tests, templates built in code).
// Returns false and registers nothing when the text is not a valid template.
bool RegisterDialogTemplate(std::string_view json);
// True when a template with this id is known (registered or in :/res/dialogs).
bool HasDialogTemplate(int templateId);

// The state of one data exchange; DDX_ and DDV_ routines take it.
class DataExchange {
 public:
  DataExchange(Dialog& dialog, bool saveAndValidate);
  bool m_bSaveAndValidate;
  Dialog& dialog() { return dialog_; }
  // Remembers the control a failure should return to.
  void PrepareCtrl(int id) { lastCtrl_ = id; }
  int LastCtrl() const { return lastCtrl_; }
  // Shows nothing itself: puts the focus back on the last prepared control
  // and stops the exchange (UpdateData returns false).
  [[noreturn]] void Fail();

 private:
  Dialog& dialog_;
  int lastCtrl_ = 0;
};

// Data exchange with controls by id (save: control → value; load: value → control).
void DDX_Text(DataExchange& dx, int id, std::string& value);
// Integers: save rejects anything but an optional sign and digits (spaces
// around are allowed) with the message "Please enter an integer.".
void DDX_Text(DataExchange& dx, int id, int& value);
// value = index of the checked radio button of the group starting at firstId
// (template order, up to the next control with the group style); -1 for none.
void DDX_Radio(DataExchange& dx, int firstId, int& value);
void DDX_Check(DataExchange& dx, int id, int& value);
void DDX_CBIndex(DataExchange& dx, int id, int& index);
// Load selects the first entry beginning with value (case-insensitive), else
// sets the edit text; save reads the combo's text.
void DDX_CBString(DataExchange& dx, int id, std::string& value);
void DDX_LBIndex(DataExchange& dx, int id, int& index);
// Save: refuses a text longer than maxChars; load: limits the control to it.
void DDV_MaxChars(DataExchange& dx, const std::string& value, int maxChars);
// Save: refuses a value outside minimum..maximum with the message "Please
// enter an integer between <minimum> and <maximum>.".
void DDV_MinMaxInt(DataExchange& dx, int value, int minimum, int maximum);

class Dialog {
 public:
  explicit Dialog(int templateId);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  int templateId() const { return templateId_; }

  // Modal: builds the controls, runs OnInitDialog and returns 1 (OK),
  // 2 (Cancel, Escape, close box) or the id given to EndDialog; -1 when the
  // template is missing. In tests the scripted responder answers instead.
  virtual int DoModal();
  void EndDialog(int result);

  // Modeless: builds and shows the dialog; the window lives until
  // DestroyWindow or until the user closes it. With SetAutoDelete(true) the
  // object deletes itself when its window goes (create it with new).
  bool Create();
  void DestroyWindow();
  void SetAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }
  bool IsWindow() const;                    // built and not yet destroyed

  // Overridables.
  // The base loads the controls from the members (UpdateData(false)) and
  // returns true: focus on the first tab stop. Overrides call it first.
  virtual bool OnInitDialog();
  virtual void OnOK();                           // UpdateData(true) then EndDialog(IDOK)
  virtual void OnCancel();                       // EndDialog(IDCANCEL)
  // Button clicks and control notifications; the base handles IDOK/IDCANCEL clicks.
  virtual void OnCommand(int id, int notifyCode);
  virtual void DoDataExchange(DataExchange& dx) {}
  virtual void OnDrawItem(int id, DrawItemStruct& item) {}
  virtual void OnTimer(int timerId) {}
  virtual void OnHScroll(int id, int code, int pos) {}
  virtual void OnVScroll(int id, int code, int pos) {}
  virtual void OnDestroy() {}

  bool UpdateData(bool saveAndValidate = true);

  // Window.
  void SetWindowText(std::string_view caption);
  std::string GetWindowText() const;
  Size GetDialogSize() const;                // client size in pixels
  void SetDialogSize(Size clientPixels);
  Size MapDialogUnits(Size dialogUnits) const;   // template units → pixels
  int GetFocusId() const;                    // id of the control with the focus, 0 if none
  void SetTimer(int timerId, int milliseconds);
  void KillTimer(int timerId);

  // Any control.
  bool HasControl(int id) const;
  // The ids of the built controls in template order (labels of id -1 left out).
  std::vector<int> ControlIds() const;
  void EnableWindow(int id, bool enable = true);
  bool IsWindowEnabled(int id) const;
  void ShowWindow(int id, bool show);
  bool IsWindowVisible(int id) const;
  void SetFocus(int id);
  // Makes push button `id` the default button, the one Enter presses when
  // the focus is on no button; the one before becomes a plain button.
  void SetDefID(int id);
  Rect GetDlgItemRect(int id) const;         // in dialog client pixels
  void MoveDlgItem(int id, const Rect& rect);
  void Invalidate(int id);                   // repaint (owner-drawn controls)

  // Text of statics, buttons, edits and combos (multi-line edits use CR LF).
  std::string GetDlgItemText(int id) const;
  void SetDlgItemText(int id, std::string_view text);
  int GetDlgItemInt(int id, bool* ok = nullptr, bool isSigned = true) const;
  void SetDlgItemInt(int id, int value, bool isSigned = true);
  void LimitText(int id, int maxChars);      // 0 = no limit
  // The control's help line: shown when the pointer rests on it.
  void SetDlgItemTip(int id, std::string_view text);
  std::string GetDlgItemTip(int id) const;

  // Check boxes and radio buttons.
  void CheckDlgButton(int id, int check);
  int IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  int GetCheckedRadioButton(int firstId, int lastId) const;   // 0 if none

  // Combo boxes and list boxes (indices from 0, -1 = none / error).
  int AddString(int id, std::string_view text);   // sorted lists insert in order
  int InsertString(int id, int index, std::string_view text);   // -1 = at end
  int DeleteString(int id, int index);            // count left, or -1
  void ResetContent(int id);                      // combos also empty their edit
  int GetCount(int id) const;
  int GetCurSel(int id) const;
  int SetCurSel(int id, int index);               // -1 clears; returns index or -1
  std::string GetLBText(int id, int index) const;
  // Case-insensitive searches after `start` (-1 = whole list), wrapping round.
  int FindString(int id, int start, std::string_view prefix) const;
  int FindStringExact(int id, int start, std::string_view text) const;
  int SelectString(int id, int start, std::string_view prefix);
  void SetItemData(int id, int index, intptr_t data);
  intptr_t GetItemData(int id, int index) const;
  // Multi-selection list boxes.
  bool GetSel(int id, int index) const;
  void SetSel(int id, int index, bool select);

  // Scroll bars, sliders, progress bars and spins.
  void SetRange(int id, int minimum, int maximum);
  void SetPos(int id, int pos);
  int GetPos(int id) const;

  // List and tree controls of the template (null for other ids).
  ListCtrl* GetListCtrl(int id);
  TreeCtrl* GetTreeCtrl(int id);

  // Simulated user actions, for tests and for code that must act as if the
  // user did it: they change the control and send its notification.
  void ClickButton(int id);                       // BN_CLICKED (checks/radios toggle first)
  void UserSelect(int id, int index);             // CBN_SELCHANGE / LBN_SELCHANGE
  void UserDoubleClick(int id, int index);        // LBN_DBLCLK
  void UserType(int id, std::string_view text);   // EN_CHANGE / CBN_EDITCHANGE
  void PressEscape();                             // as the Escape key: OnCancel
  void PressClose();                              // as the close box: OnCancel

  bool IsEnded() const { return ended_; }
  int Result() const { return result_; }

  struct Impl;
  Impl* impl() const { return impl_.get(); }   // platform code only

 protected:
  // For dialogs that build their own controls (the file dialog).
  void SetTemplateId(int templateId) { templateId_ = templateId; }

 private:
  friend struct Impl;
  int templateId_;
  bool ended_ = false;
  int result_ = 0;
  bool autoDelete_ = false;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
