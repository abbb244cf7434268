/*
 * Shows several page dialogs as tabs of one modal window and saves their data on OK. DoModal
 * measures the page templates, writes a JSON template for the window and its button row, and
 * registers it before the base class runs the dialog. OnInitDialog then builds each page into a
 * tab; OnOK and OnDestroy pass the closing on to the pages. The chosen tab is read from the tab
 * widget while that exists and from selectPage_ otherwise.
 */
#include "platform/ui/property_sheet.h"

#include <QTabWidget>
#include <algorithm>

#include "platform/ui/dialog_impl.h"
#include "platform/ui/qt_ui.h"

namespace plat {

namespace {

// The sheet's own template, made for its pages' size when it opens.
constexpr int kSheetTemplateId = kPropertySheetTemplateId;
constexpr int kMargin = 7, kTabHeader = 14, kButtonWidth = 50, kButtonHeight = 14, kGap = 4;

std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

PropertySheet::PropertySheet(std::string caption, int selectPage)
    : Dialog(kSheetTemplateId), caption_(std::move(caption)), selectPage_(selectPage) {}

PropertySheet::~PropertySheet() = default;

// Keeps the bare pointer and never deletes it, so the page must outlive its use here. Only
// OnInitDialog makes tabs, so pages are added before DoModal.
void PropertySheet::AddPage(PropertyPage* page) {
  page->sheet_ = this;
  pages_.push_back(page);
}

PropertyPage* PropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int PropertySheet::GetActiveIndex() const {
  auto* tabs = static_cast<QTabWidget*>(tabs_);
  return tabs ? tabs->currentIndex() : selectPage_;
}

void PropertySheet::SetActivePage(int index) {
  selectPage_ = index;
  if (auto* tabs = static_cast<QTabWidget*>(tabs_)) tabs->setCurrentIndex(index);
}

int PropertySheet::DoModal() {
  int width = 0, height = 0;
  for (PropertyPage* page : pages_)
    if (auto t = FindDialogTemplate(page->templateId())) width = std::max(width, t->cx), height = std::max(height, t->cy);
  // The tab area is at least four buttons with gaps wide. For pages of 200 by 100, max(208, 216)
  // gives 216, the sheet is 230 wide and the buttons start at 133.
  const int tabsWidth = std::max(width + 2 * kGap, 4 * (kButtonWidth + kGap));
  const int sheetWidth = tabsWidth + 2 * kMargin;
  const int buttonsTop = kMargin + kTabHeader + height + 2 * kGap + kGap;
  const bool help = m_bHasHelp && std::any_of(pages_.begin(), pages_.end(), [](PropertyPage* p) { return p->m_bHasHelp; });
  struct Button {
    int id;
    const char* text;
    bool shown;
  };
  const Button buttons[] = {{IDOK, "OK", true}, {IDCANCEL, "Cancel", true}, {ID_APPLY_NOW, "&Apply", !m_bNoApplyNow},
                            {IDHELP, "Help", help}};
  std::string json = "{\"id\":" + std::to_string(kSheetTemplateId) + ",\"caption\":\"" + Escaped(caption_) +
                     "\",\"size\":[" + std::to_string(sheetWidth) + "," +
                     std::to_string(buttonsTop + kButtonHeight + kMargin) + "],\"controls\":[";
  int right = sheetWidth - kMargin;
  std::vector<std::string> controls;
  // Placed from the right edge, so a hidden button leaves no hole; inserting at the front keeps OK
  // first. At width 230 with all four shown, Help starts at 173, Apply at 119, Cancel at 65 and OK
  // at 11.
  for (auto it = std::rbegin(buttons); it != std::rend(buttons); ++it) {
    if (!it->shown) continue;
    right -= kButtonWidth;
    const bool isDefault = it->id == IDOK;
    controls.insert(controls.begin(), "{\"id\":" + std::to_string(it->id) + ",\"kind\":\"" +
                                          (isDefault ? "defbutton" : "button") + "\",\"text\":\"" + it->text +
                                          "\",\"rect\":[" + std::to_string(right) + "," + std::to_string(buttonsTop) +
                                          "," + std::to_string(kButtonWidth) + "," + std::to_string(kButtonHeight) +
                                          "],\"styles\":[\"group\",\"tabstop\"" +
                                          (it->id == ID_APPLY_NOW ? ",\"disabled\"" : "") + "]}");
    right -= kGap;
  }
  for (size_t i = 0; i < controls.size(); ++i) json += (i ? "," : "") + controls[i];
  json += "]}";
  if (!RegisterDialogTemplate(json)) return -1;
  return Dialog::DoModal();
}

bool PropertySheet::OnInitDialog() {
  QWidget* window = WidgetOf(*this);
  auto* tabs = new QTabWidget(window);
  tabs_ = tabs;
  const Size origin = MapDialogUnits({kMargin, kMargin});
  const Rect firstButton = GetDlgItemRect(IDOK);
  tabs->setGeometry(origin.cx, origin.cy, window->width() - 2 * origin.cx,
                    std::max(0, firstButton.top - origin.cy - MapDialogUnits({0, kGap}).cy));
  for (PropertyPage* page : pages_) {
    auto t = FindDialogTemplate(page->templateId());
    auto* panel = new QWidget;
    Dialog::Impl* d = page->impl();
    d->Teardown();
    if (t) d->tmpl = std::move(*t);
    d->Build(panel);
    tabs->addTab(panel, QString::fromStdString(d->tmpl.caption));
    HandlerScope scope(d);
    page->OnInitDialog();
  }
  // A start page of 5 with three pages becomes 2. The inner max keeps the upper bound at 0 for an
  // empty sheet, since std::clamp needs its bounds in order.
  tabs->setCurrentIndex(std::clamp(selectPage_, 0, std::max(0, GetPageCount() - 1)));
  return Dialog::OnInitDialog();
}

void PropertySheet::OnOK() {
  // Stops at the first refusal; the pages before it have already saved their data.
  for (PropertyPage* page : pages_)
    if (!page->UpdateData(true)) return;
  EndDialog(IDOK);
}

void PropertySheet::OnDestroy() {
  if (auto* tabs = static_cast<QTabWidget*>(tabs_)) selectPage_ = tabs->currentIndex();
  for (PropertyPage* page : pages_) {
    HandlerScope scope(page->impl());
    page->OnDestroy();
  }
  // A separate loop, so each page's OnDestroy runs before any page is torn down.
  for (PropertyPage* page : pages_) page->impl()->Teardown();
  tabs_ = nullptr;
}

}  // namespace plat
