#pragma once
// Moving and renaming pages of a site: every recorded page is rewritten,
// one per timer tick, so that its links and title follow the pending moves;
// when the pass ends the files are moved and the site is crawled again.

#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_identity.h"
#include "site/site_session.h"

struct SiteMove {
  std::string oldPath, newPath, oldTitle, newTitle;
  bool mayReplace = false;  // the user agreed to replace an existing file
};

// Checks the moves before a pass: a target that exists (unless the user
// agreed to replace it), or two moves to one name, gives the message to
// show; empty when the pass may start.
std::string CheckMoves(const SiteSession& s, const std::vector<SiteMove>& moves);

// Where the pending moves take `path` (itself when none does).
std::string MovedPath(const SiteSession& s, const std::string& path);

// Records the moves, queues every recorded page and starts the pass.
void StartRewritePass(SiteSession& s, void* owner, const std::vector<SiteMove>& moves);

// Rewrites the last queued page (taken from the queue) where its file is
// now, the files having moved first. Pages are written through a temporary
// file, so a failed write leaves the page as it was.
void RewritePageLinks(SiteSession& s);

// A file the pass moved: its old and new name, and the file itself (as it
// was just before the move: a rename keeps its device and number).
struct SiteMovedFile {
  std::string from, to;
  plat::FileStamp file;
};

// Moves the files of the pending moves, before any page is rewritten. When
// one cannot move, those moved before it are put back and the message to
// show is returned (what failed and why, and what was and was not done);
// empty when every file moved. `moved` receives the files that moved (and
// stayed moved).
std::string MoveFiles(SiteSession& s, std::vector<SiteMovedFile>* moved = nullptr);

// Ends the moves once every page is rewritten: the start page follows its
// move; returns the pages that could not be written (each by its new name).
std::vector<std::string> FinishMoves(SiteSession& s);

// Rewrites one page's text for the moves (the part of RewritePageLinks that
// works on text); true when anything changed.
bool RewritePageText(const SiteSession& s, const std::string& page, std::string& text);
