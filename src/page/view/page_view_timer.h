#pragma once
// What the page view's timer needs from outside the page view: the
// application plugs these in at start-up; a missing one is skipped.

#include <functional>
#include <string>

#include "platform/gdi/geometry.h"

class CQuorinView;
struct PageRecord;
namespace plat {
class DocTemplate;
class View;
}  // namespace plat

struct PageViewServices {
  // The template of the HTML source view (the first tick opens one beside the page).
  std::function<plat::DocTemplate*()> sourceTemplate;
  // Edit > Validate HTML of the view (the answer Yes to the load-time question).
  std::function<void(CQuorinView&)> validateHtml;
  // A fetched page arrived: the browse bar's address box shows `url`; with
  // `addToList` it joins the box's list and the list is written to the
  // settings ("BrowseURLs", "BrowseURL%d"). The bar is then shown or hidden
  // as its flag says.
  std::function<void(CQuorinView&, const std::string& url, bool addToList)> showLocation;
  // The address box of the browse bar: the selected item's text, or, unless
  // `selectedOnly`, the edit text when no item is selected.
  std::function<std::string(bool selectedOnly)> addressText;
  // The Browse Web dialog, opened with "http://"; false when cancelled.
  std::function<bool(std::string& address)> askWebAddress;
  // The template of page frames (a test view opens one more on the document).
  std::function<plat::DocTemplate*()> pageTemplate;
  // The program of a browser launch: 0 IExplorer, 1 Navigator, 2 Custom
  // (settings iexplorer_path, navigator_path, custom_path); empty: none set.
  std::function<std::string(int which)> browserProgram;
  // The show flags of the main frame's Formatting, Elements, Forms and
  // Test View Navigation bars (0 to 3): the flag, and a toggle that flips
  // it, writes it to its setting and shows or hides the bar.
  std::function<int(int bar)> barFlag;
  std::function<void(int bar)> toggleBar;
  // One timer step of the page's background sounds (browse view with focus).
  std::function<void(CQuorinView&, PageRecord&)> tickBackgroundSounds;
  // File > FTP to Server: the publishing dialog with the page's file.
  std::function<void(const std::string& path)> ftpToServer;
  // A click released on a frameset page with the caret on a frame without a
  // source or on an empty cell (`click` in page coordinates): the frame editing.
  std::function<void(CQuorinView&, plat::Point click)> editFrameClick;
};
PageViewServices& GetPageViewServices();

// Timer 1 of every page view ticks every 100 ms.
constexpr unsigned kPageViewTimerId = 1, kPageViewTimerMs = 100;
