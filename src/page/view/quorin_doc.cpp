#include "page/view/quorin_doc.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>
#include <limits>

#include "page/engine/page_file.h"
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

bool CQuorinDoc::OnOpenDocument(const std::string& path) {
  if (!plat::Document::OnOpenDocument(path)) return false;
  std::string raw;
  bool tooLarge = false;
  if (!ReadWholeFile(path, kMaxPageFile, raw, tooLarge)) {
    plat::MessageBox(tooLarge ? "The file " + path + " is too large to open as a page."
                              : "Unable to open the file " + path + ".",
                     "ERROR", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  // A file no template claims comes to the page template last of all; when
  // it is not text (a picture, a program) it must not be opened, and so can
  // never be saved over.
  const plat::DocTemplate* t = GetDocTemplate();
  if (kind_ == PageDocKind::kPage && !(t && t->ClaimsExtension(path)) && LooksLikeBinaryFile(raw)) {
    plat::MessageBox("The file " + path + " is not a Web page or a text file and cannot be opened.", "ERROR",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  if (LoadPage(raw, path, kind_)) MakeUntitled();
  return true;
}

bool CQuorinDoc::OnSaveDocument(const std::string& path) {
  const auto bytes = PrepareSave();
  if (bytes && !plat::WriteFileAtomically(path, std::string_view(*bytes))) {
    // The system's reason tells a read-only file from a full disk.
    const std::string reason = std::strerror(errno ? errno : EIO);
    plat::MessageBox("Unable to save the file " + path + ".\n" + reason + ".", "ERROR",
                     plat::MB_OK | plat::MB_ICONEXCLAMATION);
    return false;
  }
  return plat::Document::OnSaveDocument(path);
}

bool CQuorinDoc::SaveAs() { return DoSave("", true); }

void CQuorinDoc::MakeUntitled() {
  SetPathName("", false);
  SetTitle("WebPage");
}

void CQuorinDoc::SetDocTemplate(plat::DocTemplate* t, PageDocKind kind) {
  plat::Document::SetDocTemplate(t);
  kind_ = kind;
}
