/*
 * Asks for the size and colour of a new image, and for the name, type and colour depth of an image
 * to be saved. CImageDoc::DoSave drives the save dialog in a fixed order: PresetFilterIndex before
 * it is shown, MatchNameAndType on the typed path, then ApplyChoice to read the result. They share
 * the filter index, which counts from 1, and the tables it indexes must keep the order of
 * kImageSaveFilter. The depth choice travels separately in m_nColors.
 */
#include "imageeditor/image_dialogs.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "imageeditor/image_doc.h"
#include "imagefiles/toolkit_image.h"
#include "platform/gdi/dc.h"
#include "platform/ui/message_box.h"
#include "platform/ui/notify_codes.h"

namespace {
constexpr int kColorsCombo = 1397;
constexpr int kColorButton = 1002;
}  // namespace

void CNewImageDlg::DoDataExchange(plat::DataExchange& dx) {
  plat::DDX_Text(dx, 1000, m_Width);
  // The range is tested only when values go from the controls into the members. While the dialog
  // is being filled, a width of 0, the member's default, must pass without a message.
  if (dx.m_bSaveAndValidate && (m_Width < 1 || m_Width > kMaxNewImageSide)) {
    plat::MessageBox("Please enter an integer between 1 and 9999.", "", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    dx.Fail();
  }
  plat::DDX_Text(dx, 1001, m_Height);
  if (dx.m_bSaveAndValidate && (m_Height < 1 || m_Height > kMaxNewImageSide)) {
    plat::MessageBox("Please enter an integer between 1 and 9999.", "", plat::MB_OK | plat::MB_ICONEXCLAMATION);
    dx.Fail();
  }
}

void CNewImageDlg::OnCommand(int id, int notifyCode) {
  if (id == kColorButton && notifyCode == plat::BN_CLICKED) {
    std::array<plat::ColorRef, 16> custom{};
    plat::ColorRef chosen = m_Color;
    if (plat::ChooseColor(chosen, custom)) {
      m_Color = chosen;
      Invalidate(kColorButton);
    }
    return;
  }
  plat::Dialog::OnCommand(id, notifyCode);
}

void CNewImageDlg::OnDrawItem(int id, plat::DrawItemStruct& item) {
  if (id == kColorButton && item.dc) item.dc->FillSolidRect(item.rcItem, m_Color);
}

CFileSaveWith256Color::CFileSaveWith256Color(const std::string& fileName)
    : plat::FileDialog(false, {}, fileName, plat::OFN_OVERWRITEPROMPT | plat::OFN_HIDEREADONLY, kImageSaveFilter) {
  SetTemplate(265);
}

// GIF is the one type with two filters, 3 plain and 4 interlaced, so it needs the flag too. An
// unknown type leaves the index as it was.
void CFileSaveWith256Color::PresetFilterIndex(int fileType, bool interlaced) {
  switch (fileType) {
    case kFileTypeBmp: m_filterIndex = 1; break;
    case kFileTypeEps: m_filterIndex = 2; break;
    case kFileTypeGif: m_filterIndex = interlaced ? 4 : 3; break;
    case kFileTypeJpeg: m_filterIndex = 5; break;
    case kFileTypePcx: m_filterIndex = 6; break;
    case kFileTypeTga: m_filterIndex = 7; break;
    case kFileTypeTiff: m_filterIndex = 8; break;
    default: break;
  }
}

namespace {

// Each filter's type; the index is the filter index - 1.
constexpr int kFilterTypes[] = {kFileTypeBmp, kFileTypeEps,  kFileTypeGif, kFileTypeGif,
                                kFileTypeJpeg, kFileTypePcx, kFileTypeTga, kFileTypeTiff};

// The type of a file name's extension; 0 when it names none of the save types.
int SaveTypeOfExtension(std::string ext) {
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".jpeg") return kFileTypeJpeg;
  if (ext == ".tiff") return kFileTypeTiff;
  for (int type : kFilterTypes) {
    std::string known = ImageSaveExtension(type);
    std::transform(known.begin(), known.end(), known.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == known) return type;
  }
  return 0;
}

// Where a path's extension begins (its dot), or npos when its name has
// none (a name that only begins with a dot has none).
size_t ExtensionDot(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // The dot must lie behind the last slash and not directly after it. In "a.b/pic" the dot is at 1
  // and the slash at 3, so there is no extension; in "dir/pic.gif" the dot at 7 is past 3 + 1 and
  // counts.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? dot : std::string::npos;
}

}  // namespace

const char* ImageSaveExtension(int fileType) {
  switch (fileType) {
    case kFileTypeBmp: return ".BMP";
    case kFileTypeEps: return ".EPS";
    case kFileTypeJpeg: return ".JPG";
    case kFileTypePcx: return ".PCX";
    case kFileTypeTga: return ".TGA";
    case kFileTypeTiff: return ".TIF";
    default: return ".GIF";
  }
}

std::string CFileSaveWith256Color::ExtensionForChoice() const {
  const int index = m_filterIndex < 1 || m_filterIndex > 8 ? 3 : m_filterIndex;
  return ImageSaveExtension(kFilterTypes[index - 1]) + 1;  // without the dot
}

std::string CFileSaveWith256Color::MatchNameAndType(const std::string& path) {
  if (m_filterIndex < 1 || m_filterIndex > 8) m_filterIndex = 3;
  const size_t dot = ExtensionDot(path);
  if (dot == std::string::npos) return path + ImageSaveExtension(kFilterTypes[m_filterIndex - 1]);
  const int typed = SaveTypeOfExtension(path.substr(dot));
  if (!typed) return {};
  // Types are compared, not indexes, so a .gif name keeps filter 4 and stays interlaced. When they
  // differ, the first filter of the typed type is taken: with JPG chosen, "pic.gif" is found at
  // position 2 and the index becomes 3, plain GIF.
  if (typed != kFilterTypes[m_filterIndex - 1])
    m_filterIndex = static_cast<int>(std::find(std::begin(kFilterTypes), std::end(kFilterTypes), typed) -
                                     std::begin(kFilterTypes)) + 1;
  return path;
}

std::string UnsavableNameMessage(const std::string& path) {
  const size_t dot = ExtensionDot(path);
  std::string type = dot != std::string::npos ? path.substr(dot + 1) : "";
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
  return "The image cannot be saved as \"" + path + "\": the image editor does not write " + type +
         " files.\nIt writes BMP, EPS, GIF, JPG, PCX, TGA and TIF files. End the name with one of their "
         "extensions, or with none to take the type chosen in the dialog.";
}

void CFileSaveWith256Color::ApplyChoice(int* fileType, int* bitsPerPixel, int* interlaced) const {
  // The depth choice matters only for the rows with bits 0: BMP, PCX and TIF. With "256" chosen,
  // BMP gets 8 bits while JPG stays at 24.
  const int chosenDepth = m_nColors == 1 ? 24 : 8;
  struct Row {
    int type, bits;  // bits 0: by the depth choice
  };
  static constexpr Row rows[] = {{kFileTypeBmp, 0},  {kFileTypeEps, 24}, {kFileTypeGif, 8}, {kFileTypeGif, 8},
                                 {kFileTypeJpeg, 24}, {kFileTypePcx, 0}, {kFileTypeTga, 24}, {kFileTypeTiff, 0}};
  if (m_filterIndex < 1 || m_filterIndex > 8) return;
  const Row& r = rows[m_filterIndex - 1];
  *fileType = r.type;
  *bitsPerPixel = r.bits ? r.bits : chosenDepth;
  // Other types leave the flag alone, so a document saved as JPG still remembers its interlacing
  // for a later GIF.
  if (m_filterIndex == 3) *interlaced = 0;
  if (m_filterIndex == 4) *interlaced = 1;
}

bool CFileSaveWith256Color::OnInitDialog() {
  // The order of the strings gives m_nColors its meaning, 0 for 256 and 1 for millions; swapping
  // them would reverse the depth in ApplyChoice.
  ResetContent(kColorsCombo);
  AddString(kColorsCombo, "256");
  AddString(kColorsCombo, "Millions");
  SetCurSel(kColorsCombo, m_nColors);
  return plat::FileDialog::OnInitDialog();
}

void CFileSaveWith256Color::OnCommand(int id, int notifyCode) {
  if (id == kColorsCombo && notifyCode == plat::CBN_SELCHANGE) {
    m_nColors = GetCurSel(kColorsCombo);
    return;
  }
  plat::FileDialog::OnCommand(id, notifyCode);
}

void CFileSaveWith256Color::OnDestroy() {
  // Takes a last reading of the list, since DoSave uses m_nColors after DoModal has returned. A
  // negative index means no selection and leaves the earlier choice in place.
  const int sel = GetCurSel(kColorsCombo);
  if (sel >= 0) m_nColors = sel;
}
