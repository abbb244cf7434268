// What changed, as a document tells its views: a kind with a count and a
// position, rather than numbers packed into one integer.
#pragma once

namespace plat {

struct UpdateHint {
  int kind = 0;      // 0: everything may have changed; other kinds are the application's
  int count = 0;
  int position = 0;
  friend bool operator==(const UpdateHint&, const UpdateHint&) = default;
};

}  // namespace plat
