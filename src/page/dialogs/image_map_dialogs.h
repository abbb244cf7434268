#pragma once
// The two dialogs of image maps: the name of a new map, and the hotspot
// editor of an image's map with its preview, where the hotspots are drawn
// over a small copy of the picture by inverting pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"

class CDibImage;

class CImageMapDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 184;
  static constexpr int IDC_MAP_NAME = 1137;
  CImageMapDlg() : plat::Dialog(IDD) {}
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;

  std::string m_strMapName;
};

// Renders the preview of a map: every byte light grey (184), the picture
// scaled into the top-left corner keeping its proportions, then each
// hotspot's outline inverted (the selected one with green 64). `rows` is
// width x height blue-green-red pixels, top row first. Without a picture
// (or one of no pixels) the preview stays grey and no outline is drawn.
constexpr uint8_t kMapPreviewGrey = 184;
void RenderMapPreview(std::vector<uint8_t>& rows, int width, int height, const CDibImage* image, int imageWidth,
                      int imageHeight, const std::vector<std::string>& hotspots, int selected);

class CMapPropertiesDlg : public plat::Dialog {
 public:
  static constexpr int IDD = 185;
  static constexpr int IDC_PREVIEW = 1138, IDC_NUMBER = 1139, IDC_SPIN = 1140, IDC_SHAPE = 1141,
                       IDC_COORDS = 1142, IDC_LINK = 1143, IDC_DELETE_HOTSPOT = 1325, IDC_DELETE_MAP = 1326,
                       IDC_COUNT = 1328, IDC_MAP_NAME = 1337, IDC_IMAGE_PROPERTIES = 1028;
  CMapPropertiesDlg() : plat::Dialog(IDD) {}
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange& dx) override;
  void OnCommand(int id, int notifyCode) override;
  void OnDrawItem(int id, plat::DrawItemStruct& item) override;

  void OnChangeNumber();
  void OnChangeHotspot();
  void OnDeleteHotspot();

  // The preview as it would be drawn on a button of this size: made at the
  // first drawing, rendered again when a change asked for it.
  const std::vector<uint8_t>& PreviewRows(int width, int height);

  std::string m_strCoords, m_strLink, m_strNumber, m_strCount, m_strShape, m_strMapName;
  std::vector<std::string> m_astrHotspots;  // "shape:coords:offset:href", the dialog's own copy
  int m_bReady = 0;
  std::vector<uint8_t> m_PreviewRows;
  int m_nPreviewWidth = 0, m_nPreviewHeight = 0;
  int m_bRedraw = 1;
  const CDibImage* m_pImage = nullptr;  // owned by the document's image cache
  int m_nImageWidth = 0, m_nImageHeight = 0;

 private:
  // The members written to the controls; the change notifications that
  // writing sends are not taken as the user's edits (they would read
  // fields not yet written and store them into the shown hotspot).
  void ShowMembers();
  // The controls read into the members; false (the members shown again) when
  // a field was refused.
  bool ReadControls();
  int ShownIndex() const;
  void Redraw();
  int writing_ = 0;
};
