#pragma once
// Property sheets: a modal window with one tab per page and the buttons
// OK, Cancel, Apply Now and Help below them. Each page is a dialog of its
// own (its template's controls, its ids, its handlers); the sheet builds
// them all when it opens, and the tab shows the page template's caption.
// In tests the scripted responder answers the sheet like any dialog; the
// action reaches the pages through GetPage.
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace plat {

class PropertySheet;

// The template id every sheet shows under (the scripted responder sees it).
constexpr int kPropertySheetTemplateId = 30723;

// The button ids a sheet shows besides OK and Cancel.
constexpr int ID_APPLY_NOW = 0x3021, IDHELP = 9;

class PropertyPage : public Dialog {
 public:
  explicit PropertyPage(int templateId) : Dialog(templateId) {}
  PropertySheet* GetParentSheet() const { return sheet_; }
  bool m_bHasHelp = true;  // asks the sheet for its Help button

 private:
  friend class PropertySheet;
  PropertySheet* sheet_ = nullptr;
};

class PropertySheet : public Dialog {
 public:
  explicit PropertySheet(std::string caption, int selectPage = 0);
  ~PropertySheet() override;
  void AddPage(PropertyPage* page);
  int GetPageCount() const { return static_cast<int>(pages_.size()); }
  PropertyPage* GetPage(int index) const;
  int GetActiveIndex() const;
  void SetActivePage(int index);

  bool m_bHasHelp = true;      // a Help button, when a page asks for it too
  bool m_bNoApplyNow = false;  // no Apply Now button

  int DoModal() override;
  // Builds the pages into their tabs; overrides call it.
  bool OnInitDialog() override;
  // OK saves every page first; a page whose data is refused stays open.
  void OnOK() override;
  void OnDestroy() override;

 private:
  std::string caption_;
  int selectPage_;
  std::vector<PropertyPage*> pages_;
  void* tabs_ = nullptr;  // the tab widget while the sheet is open
};

}  // namespace plat
