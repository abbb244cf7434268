#include "page/engine/page_document.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "page/engine/ascii_text.h"
#include "page/engine/page_file.h"
#include "page/engine/path_translation.h"

namespace {

// The list's path comes from the page itself; a saved page writes only a
// file named as a list, never some other file the page happens to name.
bool NamesListFile(const std::string& path) {
  constexpr std::string_view kExt = ".ptl";
  return path.size() > kExt.size() && EqualsNoCase(std::string_view(path).substr(path.size() - kExt.size()), kExt);
}

}  // namespace

PageDocServices& GetPageDocServices() {
  static PageDocServices services;
  return services;
}

PageDocumentState::~PageDocumentState() {
  ClearImageCache();
  FreeText();
}

void PageDocumentState::FreeText() {
  delete[] m_pText;
  m_pText = nullptr;
  m_nLength = 0;
  m_nCapacity = 0;
}

void PageDocumentState::SetText(std::string_view text, int capacity) {
  const int length = static_cast<int>(text.size());
  capacity = std::max(capacity, PageCapacityFor(length));
  char* buffer = new char[static_cast<size_t>(capacity)]();
  std::memcpy(buffer, text.data(), text.size());
  buffer[length] = '\0';
  delete[] m_pText;
  m_pText = buffer;
  m_nLength = length;
  m_nCapacity = capacity;
}

void PageDocumentState::ReserveText(int needed) {
  if (m_pText && needed <= m_nCapacity) return;
  // Half as much again as the buffer held, at least: a page that grows edit
  // by edit (pastes, typing) is moved to a new buffer a few times, not at
  // every edit that outgrows it. Whole steps, as always.
  constexpr long long kLargest = std::numeric_limits<int>::max() / kTextStep * kTextStep;
  const long long grown = m_pText ? m_nCapacity + m_nCapacity / 2LL : 0;
  const long long wanted = std::max<long long>({needed, grown, kTextStep});
  const int capacity = static_cast<int>(std::min((wanted + kTextStep - 1) / kTextStep * kTextStep, kLargest));
  // Only the text and its NUL are written: the rest needs no clearing.
  char* buffer = new char[static_cast<size_t>(capacity)];
  if (m_pText) std::memcpy(buffer, m_pText, static_cast<size_t>(m_nLength));
  buffer[m_pText ? m_nLength : 0] = '\0';
  delete[] m_pText;
  m_pText = buffer;
  m_nCapacity = capacity;
}

std::unique_ptr<char[]> PageDocumentState::TakeText() {
  std::unique_ptr<char[]> text(m_pText);
  m_pText = nullptr;
  m_nLength = 0;
  m_nCapacity = 0;
  return text;
}

void PageDocumentState::ClearImageCache() { DocImageCache.clear(); }

void PageDocumentState::FindPathTranslationFile(const char* text, int length) {
  m_strPtlPath = ::FindPathTranslationFile(text, length);
}

bool PageDocumentState::LoadPage(const std::string& raw, const std::string& filePath, PageDocKind kind) {
  FreeText();
  PageImport import = PageImport::kNone;
  if (kind == PageDocKind::kText) import = PageImport::kText;
  else if (kind == PageDocKind::kRtf) import = PageImport::kRtf;
  else if (kind == PageDocKind::kTemplate) import = PageImport::kTemplate;
  const bool converted = import != PageImport::kNone;
  // Converters pass a template's text through as it is; every result keeps
  // its characters as entities.
  if (converted) SetText(FileBytesToPageText(ConvertImportedFile(import, raw, GetPageDocServices().templatePrompter)), 0);
  else SetText(FileBytesToPageText(raw), 0);
  if (converted) m_bConverted = 1;

  FindPathTranslationFile(m_pText, m_nLength);
  m_strPtlFolder = PageFolderOf(filePath);
  m_strPtlPath = ResolvePtlPath(m_strPtlFolder, m_strPtlPath);
  if (!m_strPtlPath.empty()) ReadPathTranslationList(m_strPtlPath, m_PtlLocal, m_PtlServer);

  const PageDocServices& services = GetPageDocServices();
  if (services.validateOnLoad && services.validate && services.validate(m_pText, m_nLength)) m_bValidationErrors = 1;
  return converted;
}

std::optional<std::string> PageDocumentState::PrepareSave() {
  if (!m_pText) return std::nullopt;
  if (NamesListFile(m_strPtlPath) && IsPtlPathInside(m_strPtlFolder, m_strPtlPath))
    WritePathTranslationList(m_strPtlPath, m_PtlLocal, m_PtlServer);
  ApplyPageByteRule(m_pText, m_nLength);
  return PageFileBytes(m_pText, m_nLength, GetPageDocServices().addMadeBy);
}

bool PageDocumentState::NewPage(PageDocKind kind, bool& modified) {
  modified = false;
  FreeText();
  if (kind == PageDocKind::kSource) return true;  // a source view's document has no text of its own
  if (kind == PageDocKind::kFramePage) {
    int two = -1, three = -1;
    const auto& choose = GetPageDocServices().chooseFrameDesign;
    if (choose && !choose(two, three)) return false;
    SetText(FramePageSkeleton(two, three), kTextStep);
    // A design the user chose is a change to keep; the default skeleton,
    // made when no frames wizard is there to ask, is a new page like any other.
    modified = static_cast<bool>(choose);
    return true;
  }
  SetText(NewPageText(), kTextStep);
  if (kind == PageDocKind::kTestPage) m_bTestPage = 1;
  return true;
}
