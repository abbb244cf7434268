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

void PageDocumentState::TakeBuffer(char* buffer, int length, int capacity) {
  if (buffer != m_pBuffer) delete[] m_pBuffer;
  m_pBuffer = buffer;
  m_pText = buffer;
  m_nTextLength = length;
  m_nTextCapacity = capacity;
}

void PageDocumentState::FreeText() {
  if (m_pBuffer) m_Journal.RecordUnknown();
  TakeBuffer(nullptr, 0, 0);
}

void PageDocumentState::SetText(std::string_view text, int capacity) {
  const int length = static_cast<int>(text.size());
  capacity = std::max(capacity, PageCapacityFor(length));
  char* buffer = new char[static_cast<size_t>(capacity)]();
  std::memcpy(buffer, text.data(), text.size());
  buffer[length] = '\0';
  TakeBuffer(buffer, length, capacity);
  m_Journal.RecordUnknown();
}

void PageDocumentState::ReplaceText(std::string_view text) {
  if (!m_pBuffer) return SetText(text, 0);
  const TextChangeRange change = CompareTexts({m_pBuffer, static_cast<size_t>(m_nTextLength)}, text);
  ReplaceBytes(change.start, change.oldEnd - change.start,
               text.substr(static_cast<size_t>(change.start), static_cast<size_t>(change.newEnd - change.start)));
}

void PageDocumentState::ReserveText(int needed) {
  if (m_pBuffer && needed <= m_nTextCapacity) return;
  // Half as much again as the buffer held, at least: a page that grows edit
  // by edit (pastes, typing) is moved to a new buffer a few times, not at
  // every edit that outgrows it. Whole steps, as always.
  constexpr long long kLargest = std::numeric_limits<int>::max() / kTextStep * kTextStep;
  const long long grown = m_pBuffer ? m_nTextCapacity + m_nTextCapacity / 2LL : 0;
  const long long wanted = std::max<long long>({needed, grown, kTextStep});
  const int capacity = static_cast<int>(std::min((wanted + kTextStep - 1) / kTextStep * kTextStep, kLargest));
  // Only the text and its NUL are written: the rest needs no clearing.
  char* buffer = new char[static_cast<size_t>(capacity)];
  if (m_pBuffer) std::memcpy(buffer, m_pBuffer, static_cast<size_t>(m_nTextLength));
  const int length = m_pBuffer ? m_nTextLength : 0;
  buffer[length] = '\0';
  // No byte of the text changes: nothing to journal.
  TakeBuffer(buffer, length, capacity);
}

std::unique_ptr<char[]> PageDocumentState::TakeText() {
  std::unique_ptr<char[]> text(m_pBuffer);
  m_pBuffer = nullptr;
  FreeText();
  m_Journal.RecordUnknown();
  return text;
}

int PageDocumentState::RemoveBytes(int pos, int count) {
  if (!m_pBuffer || pos < 0 || pos >= m_nTextLength || count <= 0) return 0;
  count = std::min(count, m_nTextLength - pos);
  ReplaceBytes(pos, count, {});
  return count;
}

void PageDocumentState::ReplaceBytes(int pos, int count, std::string_view s) {
  const int n = static_cast<int>(s.size());
  if (count == 0 && n == 0) return;
  // Room for the text and its NUL: readers go by the length, and a NUL keeps
  // C-string readers of older code safe.
  ReserveText(m_nTextLength - count + n + 1);
  // A replacement of the same length leaves the bytes behind it where they are.
  if (n != count)
    std::memmove(m_pBuffer + pos + n, m_pBuffer + pos + count, static_cast<size_t>(m_nTextLength - pos - count));
  if (n > 0) std::memcpy(m_pBuffer + pos, s.data(), s.size());
  m_nTextLength += n - count;
  m_pBuffer[m_nTextLength] = '\0';
  m_Journal.Record(pos, count, n);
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
  // An in-place rewrite like any other change: the views laid out the bytes it cleans.
  const auto [first, end] = ApplyPageByteRule(m_pBuffer, m_nTextLength);
  m_Journal.Record(first, end - first, end - first);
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
