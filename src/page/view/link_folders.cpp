/*
 * Keeps path-to-folder answers between layout walks: BeginWalk opens a walk, Find stamps a hit
 * with that walk's number, and Add files an answer Find did not have.
 */
#include "page/view/link_folders.h"

LinkFolders::ContextCopy LinkFolders::CopyOf(const LinkContext& context) {
  ContextCopy copy;
  copy.browseMode = context.browseMode;
  copy.location = context.location;
  copy.documentPath = context.documentPath;
  copy.installFolder = context.installFolder;
  copy.translated = context.ptlLocal && context.ptlServer;
  if (copy.translated) copy.ptlLocal = *context.ptlLocal, copy.ptlServer = *context.ptlServer;
  return copy;
}

void LinkFolders::BeginWalk(const LinkContext& context) {
  ContextCopy now = CopyOf(context);
  if (!(now == context_)) {
    folders_.clear();
    context_ = std::move(now);
  }
  // A page edited link by link leaves a path behind per keystroke: those go
  // once they outnumber what the page holds.
  constexpr size_t kSlack = 256;
  // Runs before walk_ moves on, so the entries kept are those the previous walk asked for. After a
  // walk of 1000 distinct paths the limit is 2 * 1000 + 256 = 2256 entries.
  if (folders_.size() > 2 * askedThisWalk_ + kSlack)
    std::erase_if(folders_, [this](const auto& entry) { return entry.second.walk != walk_; });
  askedThisWalk_ = 0;
  ++walk_;
}

const std::string* LinkFolders::Find(std::string_view path) {
  auto it = folders_.find(path);
  if (it == folders_.end()) return nullptr;
  Folder& found = it->second;
  if (found.walk != walk_) found.walk = walk_, ++askedThisWalk_;
  return &found.folder;
}

const std::string& LinkFolders::Add(std::string_view path, std::string folder) {
  // Counts without checking for an entry, so it belongs after a Find that returned null; otherwise
  // the path is counted twice.
  ++askedThisWalk_;
  return folders_.insert_or_assign(std::string(path), Folder{std::move(folder), walk_}).first->second.folder;
}

void LinkFolders::Clear() {
  folders_.clear();
  askedThisWalk_ = 0;
}
