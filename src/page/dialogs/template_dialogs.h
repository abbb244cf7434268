#pragma once
// The description and picture of a page template before it is written.

#include <string>

#include "page/engine/text_import.h"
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

// The value of one text placeholder of a page template.
class CTemplateTextReplacementDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 281;
  static constexpr int IDC_PROMPT = 1479, IDC_REPLACEMENT = 1480;
  explicit CTemplateTextReplacementDlg(plat::Window* parent = nullptr);
  void DoDataExchange(plat::DataExchange& dx) override;

  std::string m_strReplacement;
  std::string m_strPrompt;  // shown in place of the template's own "Your name"
};

// The template loader's questions through the program's dialogs: a text
// placeholder through the replacement dialog, a file placeholder through the
// open dialog with the placeholder's filter.
class DialogTemplatePrompter : public TemplatePrompter {
 public:
  bool AskText(const std::string& prompt, std::string& answer) override;
  bool AskFile(const std::string& filter, std::string& path) override;
};
