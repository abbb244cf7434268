#pragma once
// Moving and renaming pages of a site: every recorded page is rewritten,
// one per timer tick, so that its links and title follow the pending moves;
// when the pass ends the files are moved and the site is crawled again.

#include <string>
#include <utility>
#include <vector>

#include "site/site_session.h"

struct SiteMove {
  std::string oldPath, newPath, oldTitle, newTitle;
  bool mayReplace = false;  // the user agreed to replace an existing file
};

// Checks the moves before a pass: a target that exists (unless the user
// agreed to replace it), or two moves to one name, gives the message to
// show; empty when the pass may start.
std::string CheckMoves(const SiteSession& s, const std::vector<SiteMove>& moves);

// Records the moves, queues every recorded page and starts the pass.
void StartRewritePass(SiteSession& s, void* owner, const std::vector<SiteMove>& moves);

// Rewrites the last queued page (taken from the queue). Pages are written
// through a temporary file, so a failed write leaves the page as it was.
void RewritePageLinks(SiteSession& s);

// Moves the files of the pending moves; returns the ones that failed.
// `moved` receives each file that moved, as (old path, new path).
std::vector<std::string> FinishMoves(SiteSession& s,
                                     std::vector<std::pair<std::string, std::string>>* moved = nullptr);

// Rewrites one page's text for the moves (the part of RewritePageLinks that
// works on text); true when anything changed.
bool RewritePageText(const SiteSession& s, const std::string& page, std::string& text);
