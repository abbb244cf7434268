/*
 * Edits a page's properties and, in the derived dialog, its list of background sounds. Colour rows
 * are driven by one table that ties each swatch, button and edit to a member. Each sound is kept
 * as the text of its tag; the number control selects one, which is parsed into the controls, and
 * each edit of those builds the tag again. Since setting a control can raise the same
 * notifications as typing, m_bShowingEntry is raised around such writes to keep them from changing
 * or reloading entries.
 */
#include "page/dialogs/document_dialogs.h"

#include <cctype>

#include "page/dialogs/color_swatch.h"
#include "page/engine/color_text.h"
#include "page/engine/tag_scanner.h"
#include "page/engine/tag_text.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"

// The swatch defaults are what the page view shows when the body names no colour.
const CDocumentPropertiesDlg::ColorRow CDocumentPropertiesDlg::kColorRows[5] = {
    {1095, 1041, IDC_BG_COLOR, plat::RGB(192, 192, 192), &CDocumentPropertiesDlg::m_strBgColor},
    {1096, 1045, IDC_TEXT_COLOR, plat::RGB(0, 0, 0), &CDocumentPropertiesDlg::m_strTextColor},
    {1098, 1049, IDC_LINK_COLOR, plat::RGB(0, 0, 255), &CDocumentPropertiesDlg::m_strLinkColor},
    {1100, 1053, IDC_VLINK_COLOR, plat::RGB(127, 0, 127), &CDocumentPropertiesDlg::m_strVisitedLinkColor},
    {1102, 1057, IDC_ALINK_COLOR, plat::RGB(255, 0, 0), &CDocumentPropertiesDlg::m_strActiveLinkColor},
};

void CDocumentPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, IDC_BG_IMAGE, m_strBackground);
  plat::DDX_Text(dx, IDC_BASE_URL, m_strBaseUrl);
  plat::DDX_Text(dx, IDC_TITLE, m_strTitle);
  plat::DDX_Text(dx, IDC_ALINK_COLOR, m_strActiveLinkColor);
  plat::DDX_Text(dx, IDC_BG_COLOR, m_strBgColor);
  plat::DDX_Text(dx, IDC_LINK_COLOR, m_strLinkColor);
  plat::DDX_Text(dx, IDC_TEXT_COLOR, m_strTextColor);
  plat::DDX_Text(dx, IDC_VLINK_COLOR, m_strVisitedLinkColor);
}

bool CDocumentPropertiesDlg::OnInitDialog() {
  plat::Dialog::OnInitDialog();
  // Set after the base class has run, so that change notifications raised while the controls are
  // loaded are not taken for edits of a sound.
  m_bInitialized = 1;
  return true;
}

void CDocumentPropertiesDlg::OnCommand(int id, int notifyCode) {
  for (const ColorRow& row : kColorRows) {
    if (id == row.pick && notifyCode == plat::BN_CLICKED) {
      OnPick(row.edit);
      return;
    }
    if (id == row.edit && notifyCode == plat::EN_CHANGE) {
      // Only this edit is read, straight into its member; a full exchange on each keystroke is not
      // needed for the swatch to follow.
      this->*row.member = GetDlgItemText(row.edit);
      Invalidate(row.swatch);
      return;
    }
  }
  if (id == IDC_BROWSE_IMAGE && notifyCode == plat::BN_CLICKED) {
    OnBrowseImage();
    return;
  }
  plat::Dialog::OnCommand(id, notifyCode);
}

void CDocumentPropertiesDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (!item.dc) return;
  for (const ColorRow& row : kColorRows) {
    if (id != row.swatch) continue;
    const plat::ColorRef c = SwatchColorOf(this->*row.member, row.fallback);
    DrawColorSwatch(*item.dc, item.rcItem, plat::GetRValue(c), plat::GetGValue(c), plat::GetBValue(c));
  }
}

void CDocumentPropertiesDlg::OnPick(int editId) {
  for (const ColorRow& row : kColorRows) {
    if (row.edit != editId) continue;
    // The other fields are read as well, since the UpdateData(false) after a successful pick
    // rewrites them all from their members.
    if (!UpdateData(true)) return;
    if (!PickColorText(this->*row.member)) return;
    UpdateData(false);
    Invalidate(row.swatch);
  }
}

void CDocumentPropertiesDlg::OnBrowseImage() {
  // The current name is passed by reference to the member, so the exchange inside
  // BrowseForLinkedFile refreshes it before the file dialog uses it.
  const std::string chosen = BrowseForLinkedFile(
      *this, m_pView, "GIF Files (*.gif)|*.gif|JPEG Files(*.jpg)|*.jpg|All Files (*.*)|*.*||", m_strBackground);
  if (chosen.empty()) return;
  m_strBackground = chosen;
  UpdateData(false);
}

std::string BuildSoundEntry(const std::string& file, int mode, const std::string& count) {
  std::string entry = "<bgsound src=\"" + PageValue(file) + "\"";
  // Playing once writes no loop attribute, and neither does a mode of -1, when no choice was made.
  if (mode == kPlayCount) entry += " loop=" + PageValue(count);
  else if (mode == kPlayInfinite) entry += " loop=infinite";
  return entry + ">";
}

// Turns an entry back into control values, the reverse of BuildSoundEntry. A loop of "INFINITE"
// gives infinite play, "3" gives count mode with "3", and "1" gives once with an empty count, so
// building the entry again drops that loop. A loop attribute with an empty value ends up in count
// mode with an empty count.
void ReadSoundEntry(const std::string& entry, std::string& file, int& mode, std::string& count) {
  std::string name, attrs;
  ParseTag(entry.c_str(), static_cast<int>(entry.size()), 0, name, attrs);
  file.clear();
  count.clear();
  mode = kPlayOnce;
  file = TypedAttributeValue(attrs, "src");
  if (!HasAttribute(attrs, "loop")) return;
  const std::string loop = TypedAttributeValue(attrs, "loop");
  std::string lower = loop;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "infinite") mode = kPlayInfinite;
  else if (loop != "1") mode = kPlayCount, count = loop;
}

void CInternetExplorerDocumentPropertiesDlg::DoDataExchange(plat::DataExchange& dx) {
  CDocumentPropertiesDlg::DoDataExchange(dx);
  plat::DDX_Text(dx, IDC_SOUND_FILE, m_strSoundFile);
  plat::DDX_Text(dx, IDC_SOUND_NUMBER, m_strSoundNumber);
  plat::DDX_Text(dx, IDC_COUNT, m_strPlayCount);
  plat::DDX_Radio(dx, IDC_PLAY_ONCE, m_nPlayMode);
}

bool CInternetExplorerDocumentPropertiesDlg::OnInitDialog() {
  m_bShowingEntry = true;  // loading the controls is no edit of the entry
  CDocumentPropertiesDlg::OnInitDialog();
  m_bShowingEntry = false;
  SetSoundRange();
  SetRange(IDC_COUNT_SPIN, 1, 9999);
  return true;
}

// Reads the number from the control, not from m_strSoundNumber, which can lag behind typing.
// Spaces are skipped wherever they stand, so "1 2" reads as 12.
int CInternetExplorerDocumentPropertiesDlg::CurrentSound() const {
  const std::string text = GetDlgItemText(IDC_SOUND_NUMBER);
  int n = 0;
  for (char c : text) {
    if (c == ' ') continue;
    // The limit is tested before the multiplication, so n cannot overflow: "1234567" has reached
    // 123456 when its last digit comes and gives -1.
    if (c < '0' || c > '9' || n > 100000) return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool CInternetExplorerDocumentPropertiesDlg::HasCurrentSound() const {
  const int n = CurrentSound();
  // Entries are numbered from 1; a true result makes CurrentSound() - 1 a valid index, which the
  // callers rely on.
  return n >= 1 && n <= static_cast<int>(m_astrSounds.size());
}

void CInternetExplorerDocumentPropertiesDlg::SetSoundRange() {
  // The upper bound stays at 1 for an empty list, so the range never runs backwards.
  SetRange(IDC_SOUND_SPIN, 1, std::max<int>(1, static_cast<int>(m_astrSounds.size())));
}

// Reads the controls themselves, so it is right inside a change notification, before any exchange
// has updated the members.
std::string CInternetExplorerDocumentPropertiesDlg::ShownEntry() const {
  int mode = kPlayOnce;
  if (IsDlgButtonChecked(IDC_PLAY_COUNT) == plat::BST_CHECKED) mode = kPlayCount;
  if (IsDlgButtonChecked(IDC_PLAY_INFINITE) == plat::BST_CHECKED) mode = kPlayInfinite;
  return BuildSoundEntry(GetDlgItemText(IDC_SOUND_FILE), mode, GetDlgItemText(IDC_COUNT));
}

void CInternetExplorerDocumentPropertiesDlg::RebuildCurrentEntry() {
  // Without the m_bShowingEntry test, loading an entry would damage it: the file name is set
  // first, and its notification would store the new file with the previous entry's mode and count.
  if (!m_bInitialized || m_bShowingEntry || !HasCurrentSound()) return;
  m_astrSounds[CurrentSound() - 1] = ShownEntry();
}

void CInternetExplorerDocumentPropertiesDlg::ShowCurrentEntry() {
  // While the number is empty, invalid or past the end, the controls keep what they show.
  if (!HasCurrentSound()) return;
  ReadSoundEntry(m_astrSounds[CurrentSound() - 1], m_strSoundFile, m_nPlayMode, m_strPlayCount);
  m_strSoundNumber = std::to_string(CurrentSound());
  m_bShowingEntry = true;
  SetDlgItemText(IDC_SOUND_FILE, m_strSoundFile);
  SetDlgItemText(IDC_COUNT, m_strPlayCount);
  CheckRadioButton(IDC_PLAY_ONCE, IDC_PLAY_INFINITE,
                   m_nPlayMode == kPlayCount ? IDC_PLAY_COUNT
                   : m_nPlayMode == kPlayInfinite ? IDC_PLAY_INFINITE : IDC_PLAY_ONCE);
  m_bShowingEntry = false;
}

void CInternetExplorerDocumentPropertiesDlg::ClearSoundFields() {
  m_strSoundFile.clear();
  m_strPlayCount.clear();
  m_nPlayMode = kPlayOnce;
}

void CInternetExplorerDocumentPropertiesDlg::OnCommand(int id, int notifyCode) {
  if (notifyCode == plat::EN_CHANGE && (id == IDC_SOUND_FILE || id == IDC_COUNT)) {
    RebuildCurrentEntry();
    return;
  }
  if (notifyCode == plat::EN_CHANGE && id == IDC_SOUND_NUMBER) {
    // A new number moves to another entry. Nothing has to be stored first, because the entry being
    // left was updated at each edit.
    if (m_bInitialized && !m_bShowingEntry) ShowCurrentEntry();
    return;
  }
  if (notifyCode == plat::BN_CLICKED) {
    switch (id) {
      case IDC_PLAY_ONCE:
      case IDC_PLAY_COUNT:
      case IDC_PLAY_INFINITE: RebuildCurrentEntry(); return;
      case IDC_ADD_BEFORE: OnAddBefore(); return;
      case IDC_ADD_AFTER: OnAddAfter(); return;
      case IDC_DELETE_SOUND: OnDeleteSound(); return;
      case IDC_SOUND_BROWSE: OnBrowseSound(); return;
      default: break;
    }
  }
  CDocumentPropertiesDlg::OnCommand(id, notifyCode);
}

void CInternetExplorerDocumentPropertiesDlg::OnOK() {
  // The entry shown follows every edit; a file typed before any entry was
  // made for it (the page's first sound, or a number past the last) would
  // otherwise be dropped without a word.
  if (!GetDlgItemText(IDC_SOUND_FILE).empty() && !HasCurrentSound()) {
    if (CurrentSound() < 0) {
      plat::MessageBox("Please enter an integer.", plat::ApplicationTitle(), plat::MB_OK | plat::MB_ICONEXCLAMATION);
      SetFocus(IDC_SOUND_NUMBER);
      return;
    }
    // The sound goes to the end whatever number was typed: with two entries and the number 7 it
    // becomes entry 3, and the number is corrected to 3.
    m_astrSounds.push_back(ShownEntry());
    m_bShowingEntry = true;
    SetDlgItemText(IDC_SOUND_NUMBER, std::to_string(m_astrSounds.size()));
    m_bShowingEntry = false;
  }
  CDocumentPropertiesDlg::OnOK();
}

void CInternetExplorerDocumentPropertiesDlg::OnAddBefore() {
  if (!HasCurrentSound()) {
    plat::Beep();
    return;
  }
  const int n = CurrentSound();
  // Read before the members are changed below, because UpdateData(false) writes every exchanged
  // field back, including a title or colour just typed.
  UpdateData(true);
  // The new entry takes number n and the old one moves up: adding before 2 in A, B gives A, new, B
  // with 2 selected. The bare tag holds the place until the first edit rebuilds it.
  m_astrSounds.insert(m_astrSounds.begin() + (n - 1), "<bgsound>");
  m_strSoundNumber = std::to_string(n);
  ClearSoundFields();
  SetSoundRange();
  m_bShowingEntry = true;
  UpdateData(false);
  m_bShowingEntry = false;
}

void CInternetExplorerDocumentPropertiesDlg::OnAddAfter() {
  const int n = CurrentSound();
  const int count = static_cast<int>(m_astrSounds.size());
  // An empty number counts as 0: "after nothing" appends the first sound.
  if (n < 0 || n > count) {
    plat::Beep();
    return;
  }
  UpdateData(true);
  // Number n is also the index just past entry n, so adding after 1 in A, B gives A, new, B and
  // selects 2. With 0 the new entry goes to the front.
  m_astrSounds.insert(m_astrSounds.begin() + n, "<bgsound>");
  m_strSoundNumber = std::to_string(n + 1);
  ClearSoundFields();
  SetSoundRange();
  m_bShowingEntry = true;
  UpdateData(false);
  m_bShowingEntry = false;
}

void CInternetExplorerDocumentPropertiesDlg::OnDeleteSound() {
  if (!HasCurrentSound()) {
    plat::Beep();
    return;
  }
  int n = CurrentSound();
  UpdateData(true);
  m_astrSounds.erase(m_astrSounds.begin() + (n - 1));
  SetSoundRange();
  ClearSoundFields();
  // The number stays, so the following entry moves into view. Deleting the last of three selects
  // 2; deleting the sole entry gives 0, shown as an empty number.
  if (n > static_cast<int>(m_astrSounds.size())) n = static_cast<int>(m_astrSounds.size());
  m_strSoundNumber = n >= 1 ? std::to_string(n) : std::string();
  m_bShowingEntry = true;
  UpdateData(false);
  m_bShowingEntry = false;
  // Fills in the entry now selected; with an empty list it returns at once and the fields stay
  // cleared.
  ShowCurrentEntry();
}

void CInternetExplorerDocumentPropertiesDlg::OnBrowseSound() {
  if (!HasCurrentSound()) {
    plat::Beep();
    return;
  }
  plat::FileDialog files(true, "wav", m_strSoundFile, plat::OFN_HIDEREADONLY,
                         "WAV Files (*.wav)|*.wav|All Files (*.*)|*.*||");
  if (files.DoModal() != plat::IDOK) return;
  // A sound is played from where it lies: the full path, not made relative.
  m_bShowingEntry = true;
  SetDlgItemText(IDC_SOUND_FILE, files.GetPathName());
  m_bShowingEntry = false;
  // The flag has to be down again by now, as RebuildCurrentEntry returns early while it is set.
  // The entry is thus rebuilt once, and the exchange after it brings the members into line.
  RebuildCurrentEntry();
  UpdateData(true);
}
