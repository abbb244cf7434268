#include "site/site_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

#include "page/engine/ascii_text.h"
#include "page/engine/entities.h"
#include "page/engine/link_address.h"
#include "page/engine/paths.h"
#include "page/engine/tag_scanner.h"
#include "platform/files/whole_file.h"
#include "site/site_fetch.h"
#include "site/site_links.h"
#include "site/site_styles.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

int MoveIndex(const SiteSession& s, const std::string& path) {
  for (size_t i = 0; i < s.m_arrMoveOldPaths.size(); ++i)
    if (s.m_arrMoveOldPaths[i] == path) return static_cast<int>(i);
  return -1;
}

std::string Moved(const SiteSession& s, const std::string& path) {
  const int i = MoveIndex(s, path);
  return i >= 0 ? s.m_arrMoveNewPaths[i] : path;
}

// Gives the attributes named in `links` their new values in the tag whose
// '<' is at `pos` and whose '>' is at `gt`, changing nothing else of the
// tag: its spelling, case, spacing and quoting stay as written. A value
// written without quotes gets them only where the new one would otherwise
// end early. Returns where the tag's '>' is afterwards.
size_t ReplaceTagValues(std::string& text, size_t pos, size_t gt,
                        const std::vector<std::pair<std::string_view, std::string>>& links) {
  std::vector<std::pair<TagValueSpan, const std::string*>> spans;
  for (const auto& [attr, value] : links) {
    TagValueSpan span;
    if (!FindTagValueSpan(text.c_str(), static_cast<int>(gt) + 1, static_cast<int>(pos), attr, span)) continue;
    if (std::none_of(spans.begin(), spans.end(), [&span](const auto& e) { return e.first.from == span.from; }))
      spans.emplace_back(span, &value);
  }
  // From the last value, so that the places of the earlier ones hold.
  std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.first.from > b.first.from; });
  for (const auto& [span, value] : spans) {
    const bool bare = !span.quoted && !value->empty() && value->find_first_of(" \r\n=<>'\"") == std::string::npos;
    const std::string written = span.quoted || bare ? *value : "\"" + *value + "\"";
    text.replace(static_cast<size_t>(span.from), static_cast<size_t>(span.to - span.from), written);
    gt = gt + written.size() - static_cast<size_t>(span.to - span.from);
  }
  return gt;
}

// The title as the crawl stored it reads at `pos` (line breaks as spaces)
// and the title element goes on no further than it.
bool TitleReadsAsStored(const std::string& text, size_t pos, const std::string& stored) {
  if (stored.empty() || pos + stored.size() > text.size()) return false;
  for (size_t i = 0; i < stored.size(); ++i) {
    char c = text[pos + i];
    if (c == '<') return false;
    if (c == '\r' || c == '\n') c = ' ';
    if (c != stored[i]) return false;
  }
  return true;
}

// Links between pages of the site's folder are written relative, so they
// keep working once the site is published elsewhere.
std::string SiteFolderOf(const SiteSession& s) {
  std::string siteFolder, startFile;
  if (!IsRemoteAddress(s.m_strStartPage)) SplitPagePath(s.m_strStartPage, siteFolder, startFile);
  return siteFolder;
}

// One path of style text written anew: the text from `at`, `length` long,
// becomes `path`.
struct StyleEdit {
  size_t at = 0, length = 0;
  std::string path;
};

// The paths of the style text `css` of `holder`, which moves to
// `newHolder`, to write anew: each that names a moved file, all of them
// when the holder moves. Only the path changes; query and fragment stay.
std::vector<StyleEdit> StyleTextEdits(const SiteSession& s, std::string_view css, const std::string& holder,
                                      const std::string& newHolder) {
  std::vector<SiteTagRef> refs;
  StyleTextReferences(css, holder, refs);
  const std::string siteFolder = SiteFolderOf(s);
  std::vector<StyleEdit> edits;
  for (const SiteTagRef& ref : refs) {
    const std::string newTarget = Moved(s, ref.target);
    if (newTarget == ref.target && newHolder == holder) continue;
    // Also what would end an address written without quotes is escaped.
    edits.push_back({ref.at, ref.pathLength, MakeRelativeSiteLink(newTarget, newHolder, siteFolder, "()'\\\t\r\n")});
  }
  return edits;
}

// The style text `css` with its paths written anew; true when anything changed.
bool RewriteStyleText(const SiteSession& s, std::string& css, const std::string& holder, const std::string& newHolder) {
  const std::vector<StyleEdit> edits = StyleTextEdits(s, css, holder, newHolder);
  // From the last one, so that the places of the earlier ones hold.
  for (auto e = edits.rbegin(); e != edits.rend(); ++e) css.replace(e->at, e->length, e->path);
  return !edits.empty();
}

// A style attribute's value (page text, read as characters) with its
// paths written anew as page text, the rest of it kept as written; true
// when anything changed.
bool RewriteStyleAttribute(const SiteSession& s, std::string& value, const std::string& page,
                           const std::string& newPage) {
  std::vector<size_t> storedAt;
  const std::string css = AddressCharacters(value, &storedAt);
  const std::vector<StyleEdit> edits = StyleTextEdits(s, css, page, newPage);
  for (auto e = edits.rbegin(); e != edits.rend(); ++e)
    value.replace(storedAt[e->at], storedAt[e->at + e->length] - storedAt[e->at], LinkValue(e->path));
  return !edits.empty();
}

// The <style> block whose text begins at `at` rewritten; returns where it ends.
size_t RewriteStyleBlock(const SiteSession& s, std::string& text, size_t at, const std::string& page,
                         const std::string& newPage, bool& modified) {
  const size_t end = StyleBlockEnd(text, at);
  std::string css = text.substr(at, end - at);
  if (!RewriteStyleText(s, css, page, newPage)) return end;
  text.replace(at, end - at, css);
  modified = true;
  return at + css.size();
}

bool IsStyleSheet(const SiteSession& s, const std::string& page) {
  auto it = s.m_mapPageFlags.find(page);
  return it != s.m_mapPageFlags.end() && (it->second & PAGE_FLAG_STYLE_SHEET);
}

}  // namespace

std::string MovedPath(const SiteSession& s, const std::string& path) { return Moved(s, path); }

std::string CheckMoves(const SiteSession& s, const std::vector<SiteMove>& moves) {
  for (size_t i = 0; i < moves.size(); ++i) {
    const SiteMove& m = moves[i];
    if (m.oldPath == m.newPath) continue;
    for (size_t j = 0; j < i; ++j)
      if (moves[j].newPath == m.newPath) return "Two items would be moved to " + m.newPath + ".";
    // A missing file pointed at an existing one only changes the links.
    if (Exists(m.newPath) && !m.mayReplace && Exists(m.oldPath)) return m.newPath + " already exists.";
  }
  (void)s;
  return {};
}

void StartRewritePass(SiteSession& s, void* owner, const std::vector<SiteMove>& moves) {
  s.m_arrMoveOldPaths.clear();
  s.m_arrMoveNewPaths.clear();
  s.m_arrMoveOldTitles.clear();
  s.m_arrMoveNewTitles.clear();
  s.m_arrMoveMayReplace.clear();
  s.m_arrMoveFailures.clear();
  s.m_mapRewrittenFiles.clear();
  s.m_bFilesMoved = 0;
  for (const SiteMove& m : moves) {
    s.m_arrMoveOldPaths.push_back(m.oldPath);
    s.m_arrMoveNewPaths.push_back(m.newPath);
    s.m_arrMoveOldTitles.push_back(m.oldTitle);
    s.m_arrMoveNewTitles.push_back(m.newTitle);
    s.m_arrMoveMayReplace.push_back(m.mayReplace ? 1 : 0);
  }
  s.m_arrToVisit.clear();
  for (const auto& [key, index] : s.m_mapPageLinks) s.m_arrToVisit.push_back(key);
  s.m_bRewritePass = 1;
  s.m_pOwnerView = owner;
  s.m_bWorkerDone = 1;
  s.m_bLastFetchOk = 1;
  s.m_bStop = 0;
}

bool RewritePageText(const SiteSession& s, const std::string& page, std::string& text) {
  const std::string newPage = Moved(s, page);
  const std::string siteFolder = SiteFolderOf(s);
  const int self = MoveIndex(s, page);
  const bool newTitle = self >= 0 && s.m_arrMoveOldTitles[self] != s.m_arrMoveNewTitles[self];
  bool titleDone = false, modified = false;
  std::string name, attrs, style;
  std::vector<SiteTagRef> refs;
  size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string::npos) {
    const int end = static_cast<int>(text.size());
    int gt = ParseTag(text.c_str(), end, static_cast<int>(pos), name, attrs);
    const std::string lname = AsciiLowered(name);
    const bool closed = gt < end && gt > static_cast<int>(pos) && text[gt] == '>';
    if (!titleDone && (lname == "/head" || lname == "body")) {
      titleDone = true;
      if (newTitle) {
        const std::string element = "<title>" + s.m_arrMoveNewTitles[self] + "</title>";
        text.insert(pos, element);
        pos += element.size();
        gt += static_cast<int>(element.size());
        modified = true;
      }
    }
    if (closed) TagReferences(lname, attrs, page, refs);
    else refs.clear();
    // Every reference the crawl records follows the moves: each that names
    // a moved file, and all of them when the page itself moves.
    std::vector<std::pair<std::string_view, std::string>> links;
    for (const SiteTagRef& ref : refs) {
      if (ref.target.empty()) continue;  // an anchor or a place in the page itself
      const std::string newTarget = Moved(s, ref.target);
      if (newTarget == ref.target && newPage == page) continue;
      // Only the path changes: the query and fragment go back as written.
      links.emplace_back(ref.ref->attr,
                         LinkValue(MakeRelativeSiteLink(newTarget, newPage, siteFolder)) + ref.storedTail);
    }
    // A style attribute is style text read as characters.
    if (closed && FindListValue(attrs, "style", style) && RewriteStyleAttribute(s, style, page, newPage))
      links.emplace_back("style", style);
    if (!links.empty()) {
      pos = ReplaceTagValues(text, pos, static_cast<size_t>(gt), links) + 1;
      modified = true;
      if (lname == "style") pos = RewriteStyleBlock(s, text, pos, page, newPage, modified);
      continue;
    }
    if (closed && lname == "style") {
      pos = RewriteStyleBlock(s, text, static_cast<size_t>(gt) + 1, page, newPage, modified);
      continue;
    }
    if (closed && lname == "title") {
      size_t at = static_cast<size_t>(gt) + 1;
      while (at < text.size() && (text[at] == '\r' || text[at] == '\n')) ++at;
      titleDone = true;
      // The stored title is replaced only where the page still reads so:
      // an edited title is left alone rather than cut wrongly.
      if (newTitle && TitleReadsAsStored(text, at, s.m_arrMoveOldTitles[self])) {
        text.replace(at, s.m_arrMoveOldTitles[self].size(), s.m_arrMoveNewTitles[self]);
        modified = true;
        pos = at + s.m_arrMoveNewTitles[self].size();
        continue;
      }
    }
    const size_t next = text.find('>', pos);
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  return modified;
}

void RewritePageLinks(SiteSession& s) {
  s.m_bLastFetchOk = 0;
  if (s.m_arrToVisit.empty()) {
    s.m_bLastFetchOk = 1;
    s.m_bWorkerDone = 1;
    return;
  }
  const std::string page = s.m_arrToVisit.back();
  s.m_arrToVisit.pop_back();
  s.m_strFetchingPage = page;
  // The files have moved already: the page is read where it is now, and
  // its links are read as written for its old place.
  const std::string file = Moved(s, page);
  std::vector<uint8_t> bytes;
  if (!IsRemoteAddress(page) && !HasUrlScheme(page) &&
      plat::ReadWholeFile(file, &bytes, static_cast<size_t>(kSiteLoadSizeCap))) {
    std::string text(bytes.begin(), bytes.end());
    s.m_bLastFetchOk = 1;
    const bool changed = IsStyleSheet(s, page) ? RewriteStyleText(s, text, page, file)
                                               : RewritePageText(s, page, text);
    plat::FileWrite written;
    if (changed && !plat::WriteFileAtomically(file, std::string_view(text), 0644, false, &written))
      s.m_arrMoveFailures.push_back(file);
    else if (changed) s.m_mapRewrittenFiles[page] = written;
  }
  s.m_bWorkerDone = 1;
}

namespace {

std::string Reason(int error) { return std::strerror(error ? error : EIO); }

// Moves the file `from` to `to`, which must not exist (on another file
// system: a copy, then the original removed). False with errno on failure,
// with nothing changed.
bool MoveOneFile(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EXDEV) return false;
  std::error_code ec;
  if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) {
    errno = ec.value();
    return false;
  }
  if (!std::filesystem::remove(from, ec)) {
    const int error = ec.value();
    std::filesystem::remove(to, ec);
    errno = error;
    return false;
  }
  return true;
}

// The folders above `file` that are not there yet, the deepest first.
std::vector<std::string> MissingFoldersOf(const std::string& file) {
  std::vector<std::string> missing;
  for (std::string folder = plat::ParentFolder(file); !Exists(folder);) {
    missing.push_back(folder);
    const std::string parent = plat::ParentFolder(folder);
    if (parent == folder || parent == ".") break;
    folder = parent;
  }
  return missing;
}

// One move done by MoveFiles, kept until every move is done so that all
// can be taken back.
struct DoneMove {
  std::string from, to;
  std::string aside;  // the file it replaces, set aside until the moves are kept
  std::vector<std::string> newFolders;
};

// A file about to be replaced gets a free name beside itself.
bool SetAside(const std::string& path, std::string& aside) {
  for (int n = 0; n < 100; ++n) {
    aside = path + ".replaced-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EEXIST) break;
  }
  aside.clear();
  return false;
}

// Does one move; on failure `error` tells why and nothing is changed.
bool DoMove(DoneMove& m, bool mayReplace, int& error) {
  struct stat st;
  if (::lstat(m.to.c_str(), &st) == 0) {
    // A folder is never replaced by a file.
    error = !mayReplace ? EEXIST : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (error || !SetAside(m.to, m.aside)) {
      if (!error) error = errno;
      return false;
    }
  }
  m.newFolders = MissingFoldersOf(m.to);
  errno = 0;
  const bool done = plat::CreateFolders(plat::ParentFolder(m.to)) && MoveOneFile(m.from, m.to);
  if (done) return true;
  error = errno ? errno : ENOTDIR;
  for (const std::string& folder : m.newFolders) ::rmdir(folder.c_str());
  if (!m.aside.empty()) ::rename(m.aside.c_str(), m.to.c_str());
  return false;
}

// Takes a done move back: the file to its old name, the replaced file and
// the folders as they were. False when the file cannot go back.
bool UndoMove(const DoneMove& m) {
  if (!MoveOneFile(m.to, m.from)) return false;
  if (!m.aside.empty()) ::rename(m.aside.c_str(), m.to.c_str());
  for (const std::string& folder : m.newFolders) ::rmdir(folder.c_str());
  return true;
}

}  // namespace

std::string MoveFiles(SiteSession& s, std::vector<SiteMovedFile>* moved) {
  std::vector<DoneMove> done;
  std::string failure;
  for (size_t i = 0; i < s.m_arrMoveOldPaths.size() && failure.empty(); ++i) {
    DoneMove m{s.m_arrMoveOldPaths[i], s.m_arrMoveNewPaths[i], {}, {}};
    if (m.from == m.to) continue;
    // A fixed broken link: there is no file to move.
    if (!Exists(m.from) && Exists(m.to)) continue;
    const plat::FileStamp file = plat::StampOfFile(m.from);
    int error = 0;
    if (!DoMove(m, i < s.m_arrMoveMayReplace.size() && s.m_arrMoveMayReplace[i], error)) {
      failure = m.from + " -> " + m.to + ": " + Reason(error);
      break;
    }
    done.push_back(std::move(m));
    if (moved) moved->push_back({done.back().from, done.back().to, file});
  }
  if (failure.empty()) {
    for (const DoneMove& m : done)
      if (!m.aside.empty()) ::unlink(m.aside.c_str());
    return {};
  }
  // One move failed: those done before it are taken back, the last first,
  // so that no page is rewritten for a move that did not happen.
  if (moved) moved->clear();
  std::string notBack;
  for (auto m = done.rbegin(); m != done.rend(); ++m) {
    if (UndoMove(*m)) continue;
    notBack += "\n" + m->from + " -> " + m->to + ": " + Reason(errno);
    if (moved) moved->push_back({m->from, m->to, plat::StampOfFile(m->to)});
  }
  std::string text = "These files could not be moved:\n" + failure;
  if (!notBack.empty()) return text + "\nThese files were moved and could not be put back:" + notBack + "\nNo page was changed.";
  return text + "\nNo file was moved and no page was changed.";
}

std::vector<std::string> FinishMoves(SiteSession& s) {
  std::vector<std::string> failures = std::move(s.m_arrMoveFailures);
  s.m_arrMoveFailures.clear();
  s.m_strStartPage = Moved(s, s.m_strStartPage);
  return failures;
}
