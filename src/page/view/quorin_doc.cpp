#include "page/view/quorin_doc.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>
#include <limits>

#include "page/editing/primitives.h"
#include "page/editing/undo.h"
#include "page/engine/page_file.h"
#include "page/view/quorin_view.h"
#include "platform/files/whole_file.h"
#include "platform/framework/doc_template.h"
#include "platform/ui/message_box.h"

namespace {

// Pages are addressed with int offsets, and a byte of a file may become an
// eight-byte entity ("&Agrave;"); larger files are refused before anything
// is allocated for them.
constexpr long long kMaxPageFile = (std::numeric_limits<int>::max() - 64) / 8;

bool ReadWholeFile(const std::string& path, long long limit, std::string& bytes, bool& tooLarge) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  tooLarge = !ec && static_cast<long long>(size) > limit;
  if (tooLarge) return false;
  return plat::ReadWholeFile(path, &bytes, static_cast<size_t>(limit));
}

// The place in `after` of offset `pos` in `before`, where `after` is
// `before` with tags (and a few words of the head) rewritten: behind the
// common tail it moves with the tail; elsewhere it keeps as many characters
// outside tags behind it.
int SamePlaceAfterRewrite(std::string_view before, std::string_view after, int pos) {
  if (pos < 0) return pos;
  size_t tail = 0;
  while (tail < before.size() && tail < after.size() && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  const size_t at = std::min(static_cast<size_t>(pos), before.size());
  if (at >= before.size() - tail) return static_cast<int>(after.size() - (before.size() - at));
  // Characters outside tags at `at` and behind it.
  auto textFrom = [](std::string_view t, size_t from) {
    size_t n = 0;
    bool inTag = false;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '<') inTag = true;
      if (!inTag && i >= from) ++n;
      if (t[i] == '>') inTag = false;
    }
    return n;
  };
  const size_t behind = textFrom(before, at);
  size_t left = textFrom(after, 0);
  bool inTag = false;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] == '<') inTag = true;
    if (!inTag) {
      if (left <= behind) return static_cast<int>(i);
      --left;
    }
    if (after[i] == '>') inTag = false;
  }
  return static_cast<int>(after.size());
}

}  // namespace

CQuorinDoc::CQuorinDoc(PageDocKind kind) : kind_(kind) {}

CQuorinDoc::~CQuorinDoc() = default;

bool CQuorinDoc::OnNewDocument() {
  if (!plat::Document::OnNewDocument()) return false;
  bool modified = false;
  if (!NewPage(kind_, modified)) return false;
  if (modified) SetModifiedFlag(true);
  return true;
}

bool CQuorinDoc::OnOpenDocument(const std::string& path, plat::OpenedBy by) {
  if (!plat::Document::OnOpenDocument(path, by)) return false;
  std::string raw;
  bool tooLarge = false;
  if (!ReadWholeFile(path, kMaxPageFile, raw, tooLarge)) {
    plat::MessageBox(tooLarge ? "The file " + path + " is too large to open as a page."
                              : "Unable to open the file " + path + ".",
                     "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  // A file that is not text (a picture, a program, random bytes), whatever
  // its name says, must not be opened as a page: its first save would
  // rewrite every byte of it.
  if (kind_ == PageDocKind::kPage && LooksLikeBinaryFile(raw)) {
    plat::MessageBox("The file " + path + " is not a Web page or a text file and cannot be opened.", "ERROR",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  if (LoadPage(raw, path, kind_)) MakeUntitled();
  return true;
}

bool CQuorinDoc::OnSaveDocument(const std::string& path) {
  const auto bytes = PrepareSave();
  plat::FileWrite write;
  const bool written = !bytes || plat::WriteFileAtomically(path, std::string_view(*bytes), 0644, false, &write);
  if (bytes) NoteSaveWrite(write);
  if (!written) {
    // The system's reason tells a read-only file from a full disk.
    const std::string reason = std::strerror(errno ? errno : EIO);
    plat::MessageBox("Unable to save the file " + path + ".\n" + reason + ".", "ERROR",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  return plat::Document::OnSaveDocument(path);
}

bool CQuorinDoc::SaveAs() { return DoSave("", true); }

void CQuorinDoc::ReplaceTextFromOutside(std::string_view text) {
  if (!m_pText || text == std::string_view(m_pText, static_cast<size_t>(m_nLength))) return;
  std::vector<CQuorinView*> views;
  for (plat::View* v : GetViews())
    if (auto* page = dynamic_cast<CQuorinView*>(v)) views.push_back(page);
  const bool wasModified = IsModified();
  const std::string before(m_pText, static_cast<size_t>(m_nLength));
  if (!views.empty()) views.front()->SaveUndoSnapshot();
  ReplaceText(text);
  NoteTextChanged(*this, wasModified);
  if (!wasModified) NoteTextSaved(*this);
  for (CQuorinView* view : views) {
    PageRecord& page = view->m_Page;
    page.m_nCaret = SamePlaceAfterRewrite(before, text, page.m_nCaret);
    page.m_nSelEnd = SamePlaceAfterRewrite(before, text, page.m_nSelEnd);
    ClampSelection(page, m_nLength);
  }
  if (views.empty()) UpdateAllViews(nullptr);
  else views.front()->UpdateAllViewsFull();
}

void CQuorinDoc::MakeUntitled() {
  SetPathName("", false);
  SetTitle("WebPage");
}

void CQuorinDoc::SetDocTemplate(plat::DocTemplate* t, PageDocKind kind) {
  plat::Document::SetDocTemplate(t);
  kind_ = kind;
}
