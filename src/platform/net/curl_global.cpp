/*
 * Runs libcurl's global start once, however many threads ask for it.
 */
#include "platform/net/curl_global.h"

#include <curl/curl.h>

#include <mutex>

namespace plat {

void CurlGlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace plat
