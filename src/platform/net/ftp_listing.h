// What an FTP server says about its folders, read without trusting it: the
// lines of an MLSD or LIST answer (Unix and DOS formats) become entries,
// and the names that may go into a command or onto the local disk are told
// apart from those that may not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct FtpListEntry {
  std::string name;
  bool isFolder = false;
  int64_t size = 0;   // bytes; 0 when the line gives none
};

// One line of an MLSD answer ("type=file;size=12; name"); nullopt when it is
// not one.
std::optional<FtpListEntry> ParseMlsdLine(std::string_view line);
// One line of a LIST answer in the Unix ("-rw-r--r-- 1 u g 12 Jan 01 2020
// name") or DOS ("01-15-20  10:30AM  <DIR>  name") format; nullopt for
// "total" lines and anything else.
std::optional<FtpListEntry> ParseListLine(std::string_view line);
// Every entry of a whole answer, in the server's order, lines that are not
// entries left out.
std::vector<FtpListEntry> ParseFtpListing(std::string_view text, bool mlsd);

// True when the FEAT answer offers MLST (and so MLSD).
bool FeaturesOfferMlsd(std::string_view featAnswer);

// A name or path that can go into an FTP command: no control character
// (CR, LF, NUL or any other), since those would end the command early.
bool IsSafeFtpText(std::string_view text);
// A host name that can only name a host in the URL built from it: not
// empty, and no '@', '/', '#', '?', '\\', space or control character.
bool IsSafeFtpHost(std::string_view host);
// A name from a server listing that may become a file in a local folder:
// not empty, ".", "..", and with no '/', '\\' or control character.
bool IsSafeLocalName(std::string_view name);

}  // namespace plat
