#pragma once
// Links and anchors: links to web pages, to anchors of this page and to
// e-mail addresses, named anchors, the properties of the link at the caret
// and its removal. The histories of targets live in the settings
// (link_history.h); every command reads them before and writes them after
// its dialog, so all page views share them.

#include <string>
#include <vector>

#include "page/commands/command_context.h"

// What the anchor commands need of the view beside the page.
struct AnchorState {
  std::string pageLinkName;                     // the page as link text; empty while untitled
  const std::vector<std::string>* pageAnchors;  // named anchors found by the last layout
  std::vector<std::string>* warnedAnchors;      // names linked to before they existed
};

class CQuorinView;
// The anchor state of a page view (its page's link name from its path).
AnchorState AnchorStateOf(CQuorinView& view);

// The link text of the selection: its characters outside tags.
std::string SelectionDescription(std::string_view text, const PageRecord& page);
// True when the caret or the selection touches a link (links do not nest).
bool SelectionTouchesLink(const PageRecord& page);

void InsertLinkToWebPage(const CommandContext& ctx);
void InsertLinkToEmail(const CommandContext& ctx);
void InsertLinkToAnchor(const CommandContext& ctx, const AnchorState& anchors);
void InsertMakeAnchor(const CommandContext& ctx, const AnchorState& anchors);
// The property routine of the link at the caret (its start tag rewritten).
void EditLinkProperties(const CommandContext& ctx, const AnchorState& anchors);
// Removes the start and end tags of the link at the caret; the text stays.
void DeleteLink(const CommandContext& ctx);
