// The MDI child window of most documents: its title tells the page view's
// rendering mode and browse state, and it picks the shared menu that suits
// the active view.
#pragma once

#include <functional>
#include <string>

#include "platform/framework/frame_wnd.h"

namespace plat {
class Menu;
class View;
}  // namespace plat

// What the child frame reads of a page view.
struct PageViewFrameState {
  bool browseMode = false;
  int renderMode = 1;         // 1 Navigator, 2 Internet Explorer, 0 neither
  bool hasOwnText = false;    // the main page holds browse text of its own
  bool framesetPage = false;  // the main page is a frameset page
  bool docHasText = false;    // the document has page text
  std::string pageTitle;      // title of the page shown
  std::string historyEntry;   // browse history entry at the current position
  std::string location;       // current address
};

// The page and image views plug in how the frame recognises them.
struct ChildFrameServices {
  // False when `view` is not a page view; else fills `state`.
  std::function<bool(plat::View* view, PageViewFrameState& state)> describePageView;
  std::function<bool(plat::View* view)> isImageView;
};
ChildFrameServices& GetChildFrameServices();

class CChildFrame : public plat::ChildFrame {
 public:
  CChildFrame();
  void OnUpdateFrameTitle(bool addToTitle) override;
  void OnUpdateFrameMenu(bool activate) override;

  // The title the frame shows for its active view (empty: no change).
  std::string ComposeTitle() const;
  // The shared menu for the active view (null: the template's).
  plat::Menu* ChooseMenu() const;
};
