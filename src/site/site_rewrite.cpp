#include "site/site_rewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

std::string QuotedValue(std::string_view v) {
  std::string out;
  for (char c : v) {
    if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// "<name a="v" ...>" with the attributes named in `links` given their new values.
std::string RebuildTag(const std::string& name, const std::string& attrs,
                       const std::vector<std::pair<std::string_view, std::string>>& links) {
  std::string tag = "<" + name;
  size_t offset = 0;
  std::string_view n, v;
  while (NextListPair(attrs, offset, n, v)) {
    std::string_view value = v;
    for (const auto& [attr, link] : links)
      if (EqualsNoCase(n, attr)) value = link;
    tag += " ";
    tag += n;
    tag += "=\"";
    tag += QuotedValue(value);
    tag += "\"";
  }
  return tag + ">";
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
      const std::string tag = RebuildTag(lname, attrs, links);
      text.replace(pos, static_cast<size_t>(gt) + 1 - pos, tag);
      modified = true;
      pos += tag.size();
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
  std::vector<uint8_t> bytes;
  if (!IsRemoteAddress(page) && !HasUrlScheme(page) &&
      plat::ReadWholeFile(page, &bytes, static_cast<size_t>(kSiteLoadSizeCap))) {
    std::string text(bytes.begin(), bytes.end());
    s.m_bLastFetchOk = 1;
    const bool changed = IsStyleSheet(s, page) ? RewriteStyleText(s, text, page, Moved(s, page))
                                               : RewritePageText(s, page, text);
    if (changed && !plat::WriteFileAtomically(page, std::string_view(text)))
      s.m_arrMoveFailures.push_back(page);
  }
  s.m_bWorkerDone = 1;
}

std::vector<std::string> FinishMoves(SiteSession& s, std::vector<std::pair<std::string, std::string>>* moved) {
  std::vector<std::string> failures = std::move(s.m_arrMoveFailures);
  s.m_arrMoveFailures.clear();
  for (size_t i = 0; i < s.m_arrMoveOldPaths.size(); ++i) {
    const std::string& from = s.m_arrMoveOldPaths[i];
    const std::string& to = s.m_arrMoveNewPaths[i];
    if (from == to) continue;
    // A fixed broken link: there was no file to move.
    if (!Exists(from) && Exists(to)) continue;
    const bool mayReplace = i < s.m_arrMoveMayReplace.size() && s.m_arrMoveMayReplace[i];
    bool done = false;
    if (mayReplace || !Exists(to)) {
      plat::CreateFolders(plat::ParentFolder(to));
      // Without replacing: a file that appeared meanwhile is kept.
      done = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), mayReplace ? 0 : RENAME_NOREPLACE) == 0;
      if (!done && errno == EXDEV) {
        // Another file system: copy, then remove the original.
        std::error_code ec;
        const auto option = mayReplace ? std::filesystem::copy_options::overwrite_existing
                                       : std::filesystem::copy_options::none;
        done = std::filesystem::copy_file(from, to, option, ec) && std::filesystem::remove(from, ec);
      }
    }
    if (!done) {
      failures.push_back(from + " -> " + to);
      continue;
    }
    if (moved) moved->emplace_back(from, to);
    if (from == s.m_strStartPage) s.m_strStartPage = to;
  }
  return failures;
}
