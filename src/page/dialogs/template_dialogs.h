#pragma once
// The description and picture of a page template before it is written.

#include <string>

#include "platform/ui/dialog.h"

namespace plat {
class Window;
}

class CCreateTemplateDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 282;
  static constexpr int IDC_FILENAME = 1481, IDC_DESCRIPTION1 = 1482, IDC_THUMBNAIL = 1486, IDC_BROWSE = 1487;
  static constexpr int kMaxDescription = 79;
  explicit CCreateTemplateDlg(plat::Window* parent = nullptr);
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  // Asks for the picture; the fields show the members again afterwards.
  void OnBrowse();

  std::string m_strDescription1, m_strDescription2, m_strDescription3, m_strDescription4;
  std::string m_strFileName;
  std::string m_strThumbnail;
};
