#pragma once
// Small rules the site views and their commands share.

#include <cctype>
#include <string>

#include "site/site_session.h"

// The extension of a path: from its last '.' when that lies after its last
// '#', upper-cased; empty when there is none.
inline std::string UpperExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t hash = path.rfind('#');
  if (dot == std::string::npos || (hash != std::string::npos && dot < hash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

inline bool IsPageExtension(const std::string& ext) { return ext == ".HTM" || ext == ".HTML"; }

// A page file that a browse view can show: a "." after the last '/' and a
// page extension.
inline bool HasPageFileName(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return IsPageExtension(UpperExtension(path));
}

inline bool IsMissing(const SiteSession& s, const std::string& link) {
  return FindStringInList(s.m_arrMissingFiles, link) >= 0;
}

inline std::string TitleOf(const SiteSession& s, const std::string& key) {
  auto it = s.m_mapTitles.find(key);
  return it == s.m_mapTitles.end() ? std::string() : it->second;
}

// A local file's path (the site's commands that change files work on these
// only; a web address is never one).
inline bool IsLocalPath(const std::string& path) { return !path.empty() && path[0] == '/'; }
