#pragma once
// The folder each link path of a page names, kept from walk to walk.
// Resolving a path costs more than laying out its link, and every layout of
// a page meets the same few thousand links again: an answer is reused for as
// long as the link context it was worked out in stays the same.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "page/engine/paths.h"

class LinkFolders {
 public:
  // Before a walk: every answer goes when the walk's link context differs
  // from the one they were worked out in, and the answers no walk met lately
  // go once they outnumber the last walk's.
  void BeginWalk(const LinkContext& context);
  // The folder `path` names, when known (null: not yet).
  const std::string* Find(std::string_view path);
  // Keeps the folder `path` names.
  const std::string& Add(std::string_view path, std::string folder);
  void Clear();
  size_t Size() const { return folders_.size(); }

 private:
  // What of a LinkContext a resolved path depends on, by value.
  struct ContextCopy {
    bool browseMode = false, translated = false;
    std::string location, documentPath, installFolder;
    std::vector<std::string> ptlLocal, ptlServer;
    bool operator==(const ContextCopy&) const = default;
  };
  static ContextCopy CopyOf(const LinkContext& context);

  // Looked up by a view of the link's bytes: no copy of the path per link.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
  };
  struct Folder {
    std::string folder;
    uint32_t walk = 0;  // the last walk that asked for it
  };
  std::unordered_map<std::string, Folder, PathHash, std::equal_to<>> folders_;
  ContextCopy context_;
  uint32_t walk_ = 0;
  size_t askedThisWalk_ = 0;  // distinct paths the walk under way asked for
};
