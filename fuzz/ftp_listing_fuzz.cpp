// Feeds arbitrary bytes to the FTP listing readers (both formats) and the
// feature check: every outcome must be a clean list, and no entry may have
// an empty name or a negative size.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/net/ftp_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool mlsd : {true, false}) {
    for (const plat::FtpListEntry& entry : plat::ParseFtpListing(text, mlsd)) {
      if (entry.name.empty() || entry.size < 0 || (entry.isFolder && entry.size != 0)) {
        std::fprintf(stderr, "bad FTP listing entry\n");
        std::abort();
      }
      plat::IsSafeLocalName(entry.name);
    }
  }
  plat::FeaturesOfferMlsd(text);
  return 0;
}
