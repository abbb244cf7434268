// The HTML checker for the page document and the page view: the loader's
// check of a freshly read page, and the page view's Validate HTML, which
// runs in the page's source view (opened beside the page when it has none).
#include "app/main_frame.h"
#include "app/quorin_app.h"
#include "page/engine/page_document.h"
#include "page/source/source_view.h"
#include "page/view/page_view_timer.h"
#include "page/view/quorin_doc.h"
#include "page/view/quorin_view.h"

namespace {

bool PageTextHasProblems(const char* text, int length) {
  CHtmlValidator checker;
  checker.m_Text = std::string_view(text, length > 0 ? static_cast<size_t>(length) : 0);
  int state = 0, code = 0, start = 0, end = -1;
  return checker.Validate(state, code, start, end);
}

CSourceView* FirstSourceView(plat::Document& doc) {
  for (plat::View* view : doc.GetViews())
    if (auto* source = dynamic_cast<CSourceView*>(view)) return source;
  return nullptr;
}

void ValidateInSourceView(CQuorinView& view) {
  CQuorinApp* app = GetQuorinApp();
  CQuorinDoc* doc = view.GetQuorinDoc();
  if (!app || !doc) return;
  if (CMainFrame* frame = app->GetMainFrame())
    frame->ActivateOrOpenView(app->m_pSourceTemplate,
                              [](plat::View* v) { return dynamic_cast<CSourceView*>(v) != nullptr; });
  if (CSourceView* source = FirstSourceView(*doc)) source->ValidateHtml();
}

}  // namespace

void ConnectCheckerServices() {
  GetPageDocServices().validate = &PageTextHasProblems;
  GetPageViewServices().validateHtml = &ValidateInSourceView;
}
