// The 23 document templates: created in one order (so that the templates
// that borrow a menu find it made), added to the document manager in
// another, which is the order of the File Open list and of the search for
// the template that claims a file's extension.
#include <map>

#include "app/child_frame.h"
#include "app/quorin_app.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "library/gif_anim_lib.h"
#include "library/thumb_doc.h"
#include "page/view/quorin_doc.h"
#include "page/source/source_view.h"
#include "page/view/quorin_view.h"
#include "platform/framework/doc_template.h"
#include "site/site_map_doc.h"

namespace {

using TemplatePtr = std::unique_ptr<plat::DocTemplate>;

TemplatePtr MakePageTemplate(unsigned id, PageDocKind kind, plat::DocTemplate::ViewFactory view) {
  return std::make_unique<plat::DocTemplate>(
      id, [kind] { return std::unique_ptr<plat::Document>(new CQuorinDoc(kind)); },
      [] { return std::unique_ptr<plat::ChildFrame>(new CChildFrame); }, std::move(view));
}

void BorrowMenuAndAccel(plat::DocTemplate& borrower, const plat::DocTemplate& lender) {
  borrower.SetSharedMenu(lender.GetMenu());
  borrower.SetSharedAccelTable(lender.GetAccelTable());
}

}  // namespace

// A new page view takes what the settings say of new views: the rendering
// mode (Internet Explorer for default_browser 1, else Navigator) and the
// caret colour; and where the help pages lie.
CQuorinView* CQuorinApp::NewPageView() const {
  auto* view = new CQuorinView;
  ViewOptions options = ViewOptionsFromSettings(m_nDefaultBrowser, m_nCursorR, m_nCursorG, m_nCursorB);
  options.installFolder = GetInstallFolder();
  view->Configure(options);
  return view;
}

void CQuorinApp::CreateDocTemplates() {
  std::map<unsigned, TemplatePtr> made;
  auto keep = [&made](TemplatePtr t, plat::DocTemplate*& member) {
    member = t.get();
    made[t->GetResourceId()] = std::move(t);
  };

  auto sourceView = [] { return std::unique_ptr<plat::View>(new CSourceView); };
  auto pageView = [this] { return std::unique_ptr<plat::View>(NewPageView()); };
  keep(MakePageTemplate(130, PageDocKind::kSource, sourceView), m_pSourceTemplate);
  keep(MakePageTemplate(129, PageDocKind::kPage, pageView), m_pPageTemplate);
  keep(MakePageTemplate(168, PageDocKind::kText, pageView), m_pTextTemplate);
  keep(MakePageTemplate(189, PageDocKind::kTestPage, pageView), m_pTestPageTemplate);
  keep(MakePageTemplate(191, PageDocKind::kRtf, pageView), m_pRtfTemplate);
  keep(MakePageTemplate(266, PageDocKind::kTemplate, pageView), m_pTemTemplate);
  keep(MakePageTemplate(153, PageDocKind::kFramePage, pageView), m_pFramePageTemplate);
  for (plat::DocTemplate* t : {m_pTextTemplate, m_pTestPageTemplate, m_pRtfTemplate})
    BorrowMenuAndAccel(*t, *m_pPageTemplate);

  using ImageTemplate = plat::DocTemplate;
  auto image = [](unsigned id) { return ImageTemplate::Make<CImageDoc, CChildFrame, CImageView>(id); };
  keep(image(139), m_pImageTemplate);
  // The image editor writes EPS files, and takes ".jpeg" and ".tiff" as
  // names of its JPG and TIF types; no template of its own claims them, so
  // without these they would open as pages.
  m_pImageTemplate->SetMoreExtensions({".EPS", ".JPEG", ".TIFF"});
  plat::DocTemplate** imageKinds[] = {&m_pBmpTemplate, &m_pGifTemplate, &m_pJpgTemplate,
                                      &m_pPcdTemplate, &m_pPcxTemplate, &m_pTgaTemplate,
                                      &m_pTifTemplate, &m_pWmfTemplate};
  const unsigned imageIds[] = {140, 143, 142, 144, 145, 141, 146, 147};
  for (size_t i = 0; i < std::size(imageIds); ++i) {
    keep(image(imageIds[i]), *imageKinds[i]);
    (*imageKinds[i])->SetSharedMenu(m_pImageTemplate->GetMenu());
  }

  keep(plat::DocTemplate::Make<CThumbDoc, CSplitterFrame, CThumbView>(159), m_pThumbTemplate);
  keep(plat::DocTemplate::Make<CThumbDoc, CChildFrame, CReportView>(257), m_pReportTemplate);
  keep(plat::DocTemplate::Make<CSiteMapDoc, CSiteSplitterFrame, CSiteMapView>(194), m_pSiteTreeTemplate);
  keep(plat::DocTemplate::Make<CSiteMapDoc, CChildFrame, CSiteListView>(200), m_pSiteListTemplate);
  keep(plat::DocTemplate::Make<CSiteMapDoc, CChildFrame, CSiteDetailView>(268), m_pSiteDetailTemplate);
  keep(plat::DocTemplate::Make<CGifAnimLib, CAnimSplitterFrame, CGifListView>(236), m_pAnimLibTemplate);
  keep(plat::DocTemplate::Make<CGifAnimLib, CChildFrame, CAnimView>(250), m_pAnimViewTemplate);

  for (unsigned id : {129u, 168u, 191u, 153u, 266u, 140u, 143u, 142u, 144u, 145u, 141u, 146u, 147u, 139u,
                      159u, 257u, 236u, 250u, 189u, 194u, 200u, 268u, 130u})
    AddDocTemplate(std::move(made.at(id)));
}
