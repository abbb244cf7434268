#include "page/engine/page_document.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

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
  m_nPendingUndoSlot = -1;  // nobody reads the ring any more
  ClearImageCache();
  FreeText();
}

char* PageDocumentState::UndoBlock(int k, int length) {
  // A block the text fits in is written over: a fresh block of a page of
  // megabytes at every copy cost more than the copy, each of its memory
  // pages faulted in anew. The block made ready at idle serves first.
  if (!m_UndoText[k] || m_UndoSize[k] < length) {
    if (m_UndoSpare.valid() && m_nUndoSpareSize >= length) {
      m_UndoText[k] = m_UndoSpare.get();
      m_UndoSize[k] = m_nUndoSpareSize;
      m_nUndoSpareSize = 0;
    } else {
      // Room for the text to grow as its buffer does.
      const int size = std::max({m_nTextCapacity, length, 1});
      // The copy is written over at once: no need to clear it first.
      m_UndoText[k] = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size));
      m_UndoSize[k] = size;
    }
  }
  return m_UndoText[k].get();
}

int PageDocumentState::PendingUndoLength() const {
  if (m_nUndoDiffStart < 0) return m_nTextLength;
  return m_nTextLength - (m_nUndoDiffEnd - m_nUndoDiffStart) + static_cast<int>(m_UndoDiffBytes.size());
}

void PageDocumentState::CopyPendingUndo() {
  if (m_nPendingUndoSlot < 0) return;
  const int slotLength = PendingUndoLength();
  const int k = std::exchange(m_nPendingUndoSlot, -1);
  const int length = m_nTextLength;
  const bool edited = m_nUndoDiffStart >= 0;
  const int start = edited ? m_nUndoDiffStart : length, end = edited ? m_nUndoDiffEnd : length;
  const int kept = static_cast<int>(m_UndoDiffBytes.size());
  char* block = UndoBlock(k, slotLength);
  if (m_pBuffer && start > 0) std::memcpy(block, m_pBuffer, static_cast<size_t>(start));
  if (kept > 0) std::memcpy(block + start, m_UndoDiffBytes.data(), static_cast<size_t>(kept));
  if (m_pBuffer && end < length) std::memcpy(block + start + kept, m_pBuffer + end, static_cast<size_t>(length - end));
  m_UndoLength[k] = slotLength;
  m_nUndoDiffStart = m_nUndoDiffEnd = -1;
  std::string().swap(m_UndoDiffBytes);
}

void PageDocumentState::KeepBytesForPendingUndo(int pos, int count, int inserted) {
  const int end = pos + count;
  if (m_nUndoDiffStart < 0) {
    m_nUndoDiffStart = pos, m_nUndoDiffEnd = end;
    m_UndoDiffBytes.assign(m_pBuffer + pos, static_cast<size_t>(count));
  } else {
    // Outside the range the edits so far changed the text is still the
    // snapshot's: the range grows over the bytes between.
    if (pos < m_nUndoDiffStart) {
      m_UndoDiffBytes.insert(0, m_pBuffer + pos, static_cast<size_t>(m_nUndoDiffStart - pos));
      m_nUndoDiffStart = pos;
    }
    if (end > m_nUndoDiffEnd) {
      m_UndoDiffBytes.append(m_pBuffer + m_nUndoDiffEnd, static_cast<size_t>(end - m_nUndoDiffEnd));
      m_nUndoDiffEnd = end;
    }
  }
  m_nUndoDiffEnd += inserted - count;
}

void PageDocumentState::TakeBuffer(char* buffer, int length, int capacity) {
  if (buffer != m_pBuffer) delete[] m_pBuffer;
  m_pBuffer = buffer;
  m_pText = buffer;
  m_nTextLength = length;
  m_nTextCapacity = capacity;
}

void PageDocumentState::FreeText() {
  CopyPendingUndo();
  if (m_pBuffer) m_Journal.RecordUnknown();
  TakeBuffer(nullptr, 0, 0);
}

void PageDocumentState::SetText(std::string_view text, int capacity) {
  CopyPendingUndo();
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
  CopyPendingUndo();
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
  if (m_nPendingUndoSlot >= 0) KeepBytesForPendingUndo(pos, count, n);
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
  // A change like any other: the views laid out the bytes it cleans, and a
  // pending snapshot keeps them.
  const auto [first, end] = PageByteRuleRange(m_pText, m_nLength);
  if (end > first) {
    std::string cleaned(m_pText + first, static_cast<size_t>(end - first));
    ApplyPageByteRule(cleaned.data(), end - first);
    ReplaceBytes(first, end - first, cleaned);
  }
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
