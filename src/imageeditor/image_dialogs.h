#pragma once
// The image document's own dialogs: the size and colour of a new image, and
// the save dialog with its colour-depth choice.

#include <string>

#include "platform/gdi/geometry.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"

class CNewImageDlg : public plat::Dialog {
 public:
  CNewImageDlg() : plat::Dialog(187) {}
  int m_Width = 0;
  int m_Height = 0;
  plat::ColorRef m_Color = plat::RGB(255, 128, 0);

  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;
};

// The filter of the image save dialog; its index chooses type and depth.
inline constexpr const char* kImageSaveFilter =
    "BMP Files (*.bmp)|*.bmp|EPS Files (*.eps)|*.eps|GIF Files (*.gif)|*.gif|Interlaced GIF Files (*.gif)|*.gif|"
    "JPG Files (*.jpg)|*.jpg|PCX Files (*.pcx)|*.pcx|TGA Files (*.tga)|*.tga|TIF Files (*.tif)|*.tif||";

// The extension a saved file of this type gets, e.g. ".BMP"; ".GIF" for
// types the save dialog does not offer.
const char* ImageSaveExtension(int fileType);

// What the user is told when a typed name's extension is of a type the
// editor does not write (e.g. "pic.png"): the name and the types it writes.
std::string UnsavableNameMessage(const std::string& path);

class CFileSaveWith256Color : public plat::FileDialog {
 public:
  explicit CFileSaveWith256Color(const std::string& fileName);
  // 0 = "256", 1 = "Millions".
  int m_nColors = 1;

  // The filter index that shows a document of this type.
  void PresetFilterIndex(int fileType, bool interlaced);
  // Makes the chosen name and type agree, so that a file's contents never
  // contradict its name: a typed extension of a save type chooses that type
  // (the filter index follows it); a name without one gets the chosen
  // type's extension. Returns the name to write, or "" when the name's
  // extension is of a type the editor does not write.
  std::string MatchNameAndType(const std::string& path);
  // Type, depth and interlacing from the chosen filter and depth.
  void ApplyChoice(int* fileType, int* bitsPerPixel, int* interlaced) const;
  // A name typed without an extension takes the chosen type's, as the
  // editor writes it ("BMP").
  std::string ExtensionForChoice() const override;

  bool OnInitDialog() override;
  void OnCommand(int id, int notifyCode) override;
  void OnDestroy() override;
};
