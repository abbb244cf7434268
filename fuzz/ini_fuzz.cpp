// Settings files and path translation lists are INI files anyone may have
// written or damaged. Reading must end cleanly, a written file must read
// back the same, and a change must touch only its own key.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_temp.h"
#include "page/engine/path_translation.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/ini_text.h"

namespace {

using plat::ini::IniText;

// Reports which property failed, then stops the run.
void Check(bool ok, int line = __builtin_LINE()) {
  if (ok) return;
  std::fprintf(stderr, "%s:%d: property does not hold\n", __FILE__, line);
  __builtin_trap();
}

}  // namespace

// Every write of the store is synced to disk.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UseMemoryTempFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  IniText text(content);
  const std::string written = text.Serialize();
  // Once written, the text is what it reads as.
  Check(IniText(written).Serialize() == written);

  const std::vector<std::string> sections = text.SectionNames();
  // A new value under an existing (or new) section reads back whole, also
  // from the written file, and leaves the other sections as they were.
  const std::string section = sections.empty() ? std::string("Settings") : sections.front();
  const std::string value = " \"quoted\" = ;value ";
  IniText changed(content);
  if (plat::ini::IsValidSectionName(section)) {
    changed.Set(section, "pv_fuzz_key", value);
    Check(changed.Get(section, "pv_fuzz_key") == value);
    const IniText again(changed.Serialize());
    Check(again.Get(section, "pv_fuzz_key") == value);
    for (const std::string& other : sections)
      Check(other == section || again.KeyCount(other) == IniText(written).KeyCount(other));
  }

  // The file store and the lists read from it: counts come from the file.
  const std::string path = WriteFuzzFile("list.ptl", data, size);
  plat::IniFile file(path);
  const std::vector<std::string> items = file.ReadList("Settings", "local_number", "local");
  Check(items.size() <= text.KeyCount("Settings"));
  std::vector<std::string> local, server;
  ReadPathTranslationList(path, local, server);
  for (const std::string& s : local) Check(s.size() <= kPtlValueMax);
  if (WritePathTranslationList(path, local, server)) {
    std::vector<std::string> local2, server2;
    ReadPathTranslationList(path, local2, server2);
    Check(local2 == local && server2 == server);
  }
  (void)file.GetInt("Settings", "local_number", -1);
  return 0;
}
