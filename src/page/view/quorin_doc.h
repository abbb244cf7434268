#pragma once
// The page document: one per open page, shared by its page view and source
// view. The text and everything the document keeps beside it live in
// PageDocumentState; this class ties them to the framework's document.

#include <string>
#include <string_view>

#include "page/engine/page_document.h"
#include "platform/framework/document.h"

namespace plat {
class DocTemplate;
}

class CQuorinDoc : public plat::Document, public PageDocumentState {
 public:
  // `kind` says which document template made the document (the application's
  // factories pass it).
  explicit CQuorinDoc(PageDocKind kind = PageDocKind::kPage);
  ~CQuorinDoc() override;

  PageDocKind GetPageKind() const { return kind_; }

  // A new page from its skeleton; false when the frame design sheet is cancelled.
  bool OnNewDocument() override;
  // Reads and, for text, RTF and template files, converts the file.
  bool OnOpenDocument(const std::string& path, plat::OpenedBy by) override;
  // Writes the page (and its path translation list) safely; a failure is
  // shown and leaves the document modified.
  bool OnSaveDocument(const std::string& path) override;

  // Save As with the file dialog, taking the new name.
  bool SaveAs();
  // The text changed from outside the page's views (its file's links were
  // rewritten for a move, and the open page follows): one undo step; each
  // view keeps its caret at the same place in the text and lays the page
  // out again; a page without unsaved changes stays so.
  void ReplaceTextFromOutside(std::string_view text);
  // No path name; the title "WebPage".
  void MakeUntitled();
  // Points the document at another template, so a converted or test page is
  // saved as an HTML page.
  void SetDocTemplate(plat::DocTemplate* t, PageDocKind kind = PageDocKind::kPage);

 private:
  PageDocKind kind_;
};
