// libcurl's process-wide start, done once before the first handle.
#pragma once

namespace plat {
void CurlGlobalInit();
}
