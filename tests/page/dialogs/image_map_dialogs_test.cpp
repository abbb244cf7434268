// The image map dialogs: the preview's pixel rules on a small picture
// (fill, scaling, inversion, the selected hotspot's colour, bounds), and the
// Map Properties dialog driven headless through its hotspots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <string>
#include <vector>

#include "imagefiles/toolkit_image.h"
#include "page/dialogs/image_map_dialogs.h"
#include "platform/ui/responder.h"
#include "support/responder_gtest.h"

namespace {

// A picture whose pixel (x, y) is blue 10x, green 100y, red 50.
std::unique_ptr<ZKTGeneric> Picture(int w, int h) {
  auto image = std::make_unique<ZKTGeneric>();
  image->Create(w, h, 24);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = image->ScanLine(h - 1 - y);  // stored bottom row first
    for (int x = 0; x < w; ++x) row[x * 3] = static_cast<uint8_t>(10 * x), row[x * 3 + 1] = static_cast<uint8_t>(100 * y), row[x * 3 + 2] = 50;
  }
  return image;
}

struct Preview {
  std::vector<uint8_t> rows;
  int width;
  const uint8_t* at(int x, int y) const { return rows.data() + (static_cast<size_t>(y) * width + x) * 3; }
  bool Grey(int x, int y) const { return at(x, y)[0] == 184 && at(x, y)[1] == 184 && at(x, y)[2] == 184; }
};

Preview Render(const CDibImage* image, int w, int h, std::vector<std::string> hotspots = {}, int selected = -1) {
  Preview p{{}, 8};
  RenderMapPreview(p.rows, 8, 8, image, w, h, hotspots, selected);
  return p;
}

// The pixels that differ between two previews.
std::vector<std::pair<int, int>> Changed(const Preview& a, const Preview& b) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (std::memcmp(a.at(x, y), b.at(x, y), 3) != 0) out.emplace_back(x, y);
  return out;
}

TEST(MapPreview, ThePictureIsScaledIntoTheCornerKeepingItsProportions) {
  const auto wide = Picture(4, 2);
  const Preview p = Render(wide.get(), 4, 2);
  // 8 x 4 of picture, a grey band below; nearest neighbour both ways.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      if (y >= 4) {
        EXPECT_TRUE(p.Grey(x, y));
        continue;
      }
      EXPECT_EQ(p.at(x, y)[0], 10 * (x / 2));
      EXPECT_EQ(p.at(x, y)[1], 100 * (y / 2));
      EXPECT_EQ(p.at(x, y)[2], 50);
    }
  const auto tall = Picture(2, 4);
  const Preview q = Render(tall.get(), 2, 4);
  EXPECT_FALSE(q.Grey(3, 7));
  EXPECT_TRUE(q.Grey(4, 0));  // the band on the right
  EXPECT_TRUE(q.Grey(7, 7));
}

TEST(MapPreview, WithoutAPictureOrOfNoSizeItStaysGreyWithoutOutlines) {
  const auto image = Picture(4, 2);
  const std::vector<std::string> rect = {"rect:0,0,2,1:0:a"};
  struct Case {
    const char* what;
    const CDibImage* image;
    int w, h;
  };
  for (const Case& c : {Case{"none", nullptr, 4, 2}, Case{"no width", image.get(), 0, 2},
                        Case{"negative height", image.get(), 4, -3}}) {
    SCOPED_TRACE(c.what);
    const Preview p = Render(c.image, c.w, c.h, rect, 0);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) EXPECT_TRUE(p.Grey(x, y));
  }
}

TEST(MapPreview, OutlinesInvertThePixelsUnderThem) {
  const auto image = Picture(4, 2);
  const Preview plain = Render(image.get(), 4, 2);
  using Points = std::vector<std::pair<int, int>>;
  struct Case {
    const char* hotspot;
    Points inverted;  // in row order
  };
  const Case cases[] = {
      // Mapped to x 0..4, y 0..2: top and bottom between the sides, the sides whole.
      {"rect:0,0,2,1:0:a", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      {"RECTANGLE:2,1,0,0:0:a", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {4, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}},
      // Three lines; the corners where two lines meet are inverted twice.
      {"poly:0,0,3,0,3,1:0:a", {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {5, 2}}},
      {"polygon:0,0,3,0,3,1:0:a", {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {2, 1}, {3, 1}, {4, 1}, {6, 1}, {5, 2}}},
      // Coordinates far outside are held to the picture's edge.
      {"rect:-5,-5,2000000000,2000000000:0:a", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                                 {0, 1}, {7, 1}, {0, 2}, {7, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3},
                                                 {4, 3}, {5, 3}, {6, 3}, {7, 3}}},
      {"star:0,0,2,1:0:a", {}},
      // A circle squeezed to a line or a point by the scaling.
      {"circle:1,-5,1:0:a", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {"circle:90,60,15:0:a", {{7, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hotspot);
    const Preview p = Render(image.get(), 4, 2, {c.hotspot});
    Points got;
    for (auto [x, y] : Changed(plain, p)) {
      got.emplace_back(x, y);
      EXPECT_EQ(p.at(x, y)[0], static_cast<uint8_t>(plain.at(x, y)[0] + 128));
      EXPECT_EQ(p.at(x, y)[1], static_cast<uint8_t>(plain.at(x, y)[1] + 128));
      EXPECT_EQ(p.at(x, y)[2], static_cast<uint8_t>(plain.at(x, y)[2] + 128));
    }
    std::sort(got.begin(), got.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    EXPECT_EQ(got, c.inverted);
  }
}

TEST(MapPreview, TheSelectedHotspotIsGreenAndACircleStaysInItsBox) {
  const auto image = Picture(8, 8);  // one preview pixel a picture pixel
  const Preview plain = Render(image.get(), 8, 8);
  const Preview p = Render(image.get(), 8, 8, {"rect:0,0,1,1:0:a", "circle:4,4,2:9:b"}, 1);
  // The circle's box is x 2..6, y 2..6: its four extreme points are on it,
  // its corners are not, and the selected outline's green is 64.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{4, 2}, {2, 4}, {6, 4}, {4, 6}}) {
    EXPECT_EQ(p.at(x, y)[1], 64) << x << "," << y;
    EXPECT_EQ(p.at(x, y)[0], static_cast<uint8_t>(plain.at(x, y)[0] + 128)) << x << "," << y;
  }
  for (auto [x, y] : Changed(plain, Render(image.get(), 8, 8, {"circle:4,4,2:9:b"}))) {
    EXPECT_TRUE(x >= 2 && x <= 6 && y >= 2 && y <= 6) << x << "," << y;
    EXPECT_FALSE((x == 2 || x == 6) && (y == 2 || y == 6)) << x << "," << y;
  }
  // The rectangle is not selected: its green is inverted.
  EXPECT_EQ(p.at(0, 1)[1], static_cast<uint8_t>(plain.at(0, 1)[1] + 128));
  // The same outline twice gives the picture back.
  EXPECT_TRUE(Changed(plain, Render(image.get(), 8, 8, {"rect:0,0,2,1:0:a", "rect:0,0,2,1:5:b"})).empty());
}

TEST(MapPreview, ACachedSizeLargerThanThePictureReadsOnlyItsPixels) {
  const auto image = Picture(2, 2);
  const Preview p = Render(image.get(), 100000, 1, {"poly:0,0,99999,0:0:a"});
  EXPECT_FALSE(p.Grey(7, 0));
  EXPECT_TRUE(p.Grey(0, 1));  // sh is at least one row, the rest grey
}

// The dialog as its caller fills it: three hotspots, the first one shown.
void Fill(CMapPropertiesDlg& dlg) {
  dlg.m_astrHotspots = {"rect:1,1,9,9:40:a.htm", "circle:20,20,5:90:b.htm", "poly:1,2,3,4:150:c.htm"};
  dlg.m_strNumber = "1";
  dlg.m_strShape = "rect", dlg.m_strCoords = "1,1,9,9", dlg.m_strLink = "a.htm";
  dlg.m_strCount = "of 3";
  dlg.m_strMapName = "m";
}

TEST(MapPropertiesDialog, TypingANumberShowsThatHotspotAndEditsGoIntoItsEntry) {
  CMapPropertiesDlg dlg;
  Fill(dlg);
  plat::Responder r;
  r.Dialog(185, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1337), "m");
    EXPECT_EQ(d.GetDlgItemText(1328), "of 3");
    d.UserType(1139, "2");
    EXPECT_EQ(d.GetDlgItemText(1141), "circle");
    EXPECT_EQ(d.GetDlgItemText(1142), "20,20,5");
    EXPECT_EQ(d.GetDlgItemText(1143), "b.htm");
    // A number out of the list shows nothing new.
    for (const char* n : {"0", "9"}) {
      d.UserType(1139, n);
      EXPECT_EQ(d.GetDlgItemText(1142), "20,20,5") << n;
    }
    d.UserType(1139, "2");
    d.UserType(1142, "21,21,6");
    d.UserType(1143, "new.htm");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_TRUE(r.Done());
  // Shape and offset stay; coords and link are the typed ones; others untouched.
  EXPECT_EQ(dlg.m_astrHotspots,
            (std::vector<std::string>{"rect:1,1,9,9:40:a.htm", "circle:21,21,6:90:new.htm", "poly:1,2,3,4:150:c.htm"}));
}

TEST(MapPropertiesDialog, DeletingHotspotsShowsTheNeighbourAndEmptiesTheFieldsAtTheEnd) {
  CMapPropertiesDlg dlg;
  Fill(dlg);
  plat::Responder r;
  r.Dialog(185, [](plat::Dialog& d) {
    d.UserType(1139, "3");
    d.ClickButton(1325);  // the last one: the one before it is shown
    EXPECT_EQ(d.GetDlgItemText(1139), "2");
    EXPECT_EQ(d.GetDlgItemText(1141), "circle");
    EXPECT_EQ(d.GetDlgItemText(1328), "of 2");
    d.UserType(1139, "1");
    d.ClickButton(1325);  // the first: the next moves up into its place
    EXPECT_EQ(d.GetDlgItemText(1139), "1");
    EXPECT_EQ(d.GetDlgItemText(1143), "b.htm");
    d.ClickButton(1325);  // the only one left
    for (int id : {1139, 1141, 1142, 1143, 1328}) EXPECT_EQ(d.GetDlgItemText(id), "") << id;
    d.ClickButton(1325);  // nothing left to delete
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_TRUE(dlg.m_astrHotspots.empty());
}

TEST(MapPropertiesDialog, DeleteMapAndImagePropertiesEndTheDialogWithTheirIds) {
  struct Case {
    int button;
    size_t left;
  };
  for (const Case& c : {Case{1326, 0}, Case{1028, 3}}) {
    CMapPropertiesDlg dlg;
    Fill(dlg);
    plat::Responder r;
    r.Dialog(185, [&c](plat::Dialog& d) {
      d.ClickButton(c.button);
      return 0;
    });
    EXPECT_EQ(dlg.DoModal(), c.button);
    EXPECT_EQ(dlg.m_astrHotspots.size(), c.left);
  }
}

TEST(ImageMapDialog, TheNameTypedIsRead) {
  CImageMapDlg dlg;
  plat::Responder r;
  r.Dialog(184, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetFocusId(), 1137);
    d.SetDlgItemText(1137, "#map1");
    return plat::IDOK;
  });
  EXPECT_EQ(dlg.DoModal(), plat::IDOK);
  EXPECT_EQ(dlg.m_strMapName, "#map1");
}

}  // namespace
