#pragma once
// Document Properties: the page's title, background and colours (153), and
// the variant of the Internet Explorer mode with the page's background
// sounds (196). No Parent button; nothing typed is checked.

#include <string>
#include <vector>

#include "page/dialogs/element_dialog.h"

class CDocumentPropertiesDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 153;
  enum : int {
    IDC_BG_IMAGE = 1036, IDC_BROWSE_IMAGE = 1040, IDC_BASE_URL = 1058, IDC_TITLE = 1059,
    IDC_BG_COLOR = 1094, IDC_TEXT_COLOR = 1097, IDC_LINK_COLOR = 1099, IDC_VLINK_COLOR = 1101,
    IDC_ALINK_COLOR = 1103,
  };
  explicit CDocumentPropertiesDlg(int templateId = IDD) : plat::Dialog(templateId) {}

  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

  void OnBrowseImage();
  // Pick of the colour row whose value edit is `editId`.
  void OnPick(int editId);

  std::string m_strBackground;
  std::string m_strBaseUrl;
  std::string m_strTitle;
  std::string m_strActiveLinkColor;
  std::string m_strBgColor;
  std::string m_strLinkColor;
  std::string m_strTextColor;
  std::string m_strVisitedLinkColor;
  const PageLinkContext* m_pView = nullptr;
  int m_bInitialized = 0;

  // One colour row: swatch, Pick button, value edit, the colour the swatch
  // shows while the edit holds no colour.
  struct ColorRow {
    int swatch, pick, edit;
    plat::ColorRef fallback;
    std::string CDocumentPropertiesDlg::*member;
  };
  static const ColorRow kColorRows[5];
};

// Play modes of a background sound.
enum SoundPlayMode { kPlayOnce = 0, kPlayCount = 1, kPlayInfinite = 2 };

// "<bgsound src=\"file\">" with " loop=N" (count) or " loop=infinite".
std::string BuildSoundEntry(const std::string& file, int mode, const std::string& count);
// The file, mode and count of an entry: loop "infinite" (any case) gives
// infinite, "1" once, another value that count; no loop: once, no count.
void ReadSoundEntry(const std::string& entry, std::string& file, int& mode, std::string& count);

class CInternetExplorerDocumentPropertiesDlg : public CDocumentPropertiesDlg {
 public:
  static constexpr int IDD = 196;
  enum : int {
    IDC_SOUND_NUMBER = 1177, IDC_SOUND_SPIN = 1178, IDC_SOUND_FILE = 1179, IDC_SOUND_BROWSE = 1180,
    IDC_PLAY_ONCE = 1181, IDC_PLAY_COUNT = 1182, IDC_COUNT = 1183, IDC_COUNT_SPIN = 1184,
    IDC_PLAY_INFINITE = 1185, IDC_DELETE_SOUND = 1186, IDC_ADD_BEFORE = 1187, IDC_ADD_AFTER = 1188,
  };
  CInternetExplorerDocumentPropertiesDlg() : CDocumentPropertiesDlg(IDD) {}

  void DoDataExchange(plat::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  // A sound typed where no entry holds it yet is added as shown.
  void OnOK() override;

  void OnAddBefore();
  void OnAddAfter();
  void OnDeleteSound();
  void OnBrowseSound();

  std::string m_strSoundFile;
  std::string m_strSoundNumber;
  std::string m_strPlayCount;
  int m_nPlayMode = -1;
  std::vector<std::string> m_astrSounds;

 private:
  // The current sound number shown: 0 when empty, -1 when it is no number.
  int CurrentSound() const;
  bool HasCurrentSound() const;
  // The entry the file, mode and count shown make.
  std::string ShownEntry() const;
  // The current entry from the file, mode and count shown.
  void RebuildCurrentEntry();
  // The file, mode and count of the current entry into the controls.
  void ShowCurrentEntry();
  void ClearSoundFields();
  void SetSoundRange();
  bool m_bShowingEntry = false;
};
