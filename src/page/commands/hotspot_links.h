#pragma once
// Image Map > Assign Link to Hotspot: the link of the selected area set to a
// web page, an anchor of the page or an e-mail address, through the link
// dialogs, which plug in here (tests answer in their place).

#include <functional>
#include <string>
#include <vector>

constexpr unsigned ID_LINK_HOTSPOT_TO_WEB_PAGE = 33136, ID_LINK_HOTSPOT_TO_ANCHOR = 33137,
                   ID_LINK_HOTSPOT_TO_EMAIL = 33138;
// The Done buttons of the web page and e-mail link dialogs: the history
// lists edited in the dialog are kept, the area is left alone.
constexpr int IDC_URL_DONE = 1266, IDC_EMAIL_DONE = 1263;

// What a link dialog is shown with and gives back.
struct HotspotLinkRequest {
  unsigned command = 0;       // one of the three ids above
  std::string target;         // URL, anchor name or address; preset: the area's href
  std::string description;    // the history's description of the preset target
  std::vector<std::string> targets, descriptions;  // the history (anchors: the page's names)
  int sortOrder = 0;
};
// Runs the dialog of the request's command and returns its result (1 OK).
using HotspotLinkDialog = std::function<int(HotspotLinkRequest&)>;
// Empty until the link dialogs are installed: the commands then beep.
HotspotLinkDialog& GetHotspotLinkDialog();
