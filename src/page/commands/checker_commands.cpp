// Edit > Validate HTML... in the page view: the checker lives with the source
// view, so the application activates (or opens) the page's source view and
// validates there.
#include "page/view/page_view_timer.h"
#include "page/view/quorin_view.h"

namespace {
constexpr unsigned kValidateHtml = 33100;
}  // namespace

void CQuorinView::MapCheckerCommands() {
  AddEntry(kValidateHtml, kValidateHtml, [this](unsigned) {
    if (auto& validate = GetPageViewServices().validateHtml) validate(*this);
    return true;
  });
}
