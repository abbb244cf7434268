// Small pieces several subsystems share: repainting every open view, sorting
// an index list by the strings it selects, and the "Browse Web" dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "page/dialogs/link_dialogs.h"  // SortIndexByStrings
#include "platform/ui/dialog.h"

namespace plat {
class Window;
}

// Repaints at once every view of the page, text, frame-page, source, image
// and other editing templates. `window` is not read.
void RedrawAllViews(plat::Window* window = nullptr);


// Asks for the address of a web page; after OK `m_strUrl` holds the text as
// typed.
class CBrowseWebDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 251;
  static constexpr int IDC_URL = 1349;
  explicit CBrowseWebDlg(plat::Window* parent = nullptr);
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;

  std::string m_strUrl;
};
