// Blocking work (network calls) run on a worker thread while the window
// goes on painting, for command handlers that need the result before they
// go on. User input waits until the work is over, so no second command can
// start on the same data meanwhile.
#pragma once

#include <functional>

namespace plat {

// Runs `work` on a new thread and returns when it has ended.
void RunOffUiThread(const std::function<void()>& work);

}  // namespace plat
