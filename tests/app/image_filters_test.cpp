// The filters in the running program: Area > Filters and Object > Filters
// through the main frame's commands, with their dialogs answered, and Edit >
// Undo after each.
#include <functional>
#include <string>
#include <vector>

#include "imageeditor/filter_command_ids.h"
#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "imagefiles/toolkit_image.h"
#include "imagefilters/dialog_support.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/command_ids.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// Runs the filter commands of the whole program on a 40 x 30 picture and on small objects laid
// over it, and compares pixels, progress texts and undo state. SetUp starts the program, wraps the
// progress callback and opens the picture; TearDown takes the wrapper out again. A test queues its
// dialog answers on a Responder, calls Send, then compares the live rows with copies taken earlier
// by Image or RowsOf. The answers must be queued first, since the dialogs run inside Send. Pixels
// are three bytes in the order blue, green, red.
class ImageFiltersTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetSetting("auto_open_welcome", 0);
    ASSERT_TRUE(Start());
    // Watch the progress texts on their way to the status bar.
    FilterServices& services = GetFilterServices();
    // The old callback is kept for two uses: the wrapper still passes its calls on to it and
    // returns its result, and TearDown puts it back.
    statusBar_ = services.progress;
    services.progress = [this](int code, const std::string* text) {
      if (code == -1 && text) texts.push_back(*text);
      return statusBar_(code, text);
    };
    // A picture whose every pixel differs.
    const auto path = install / "myfiles/picture.bmp";
    std::vector<unsigned char> pixels(40 * 30 * 3);
    std::vector<unsigned char*> rows(30);
    for (int y = 0; y < 30; ++y) {
      rows[y] = pixels.data() + y * 40 * 3;
      for (int x = 0; x < 40; ++x) {
        // Green tells the row and, within a row, red tells the column, so no two pixels are alike.
        // Nothing of these two leaves the byte range: green ends at 29 * 8 = 232 and red at 200 -
        // 117 - 29 = 54. Blue jumps unevenly, 175 at x = 5 and 192 at x = 24, which lets a flip
        // show.
        rows[y][x * 3] = static_cast<unsigned char>(x * x * 7 % 256);
        rows[y][x * 3 + 1] = static_cast<unsigned char>(y * 8);
        rows[y][x * 3 + 2] = static_cast<unsigned char>(200 - x * 3 - y);
      }
    }
    ASSERT_NE(WriteImageFile(path.string(), rows.data(), 40, 30, kFileTypeBmp, 24), 0);
    doc = dynamic_cast<CImageDoc*>(app->OpenDocumentFile(path.string()));
    ASSERT_NE(doc, nullptr);
    view = dynamic_cast<CImageView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    // The wrapper captures this fixture, so it has to be gone from the shared services before the
    // fixture is destroyed.
    GetFilterServices().progress = statusBar_;
    StartupTest::TearDown();
  }
  bool Send(unsigned id) { return app->GetMainFrame()->SendCommand(id); }
  plat::CmdUI Update(unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(view);
    return ui;
  }
  // Packs the rows without gaps, so pixel (x, y) of the picture starts at 3 * (y * 40 + x); the
  // tests index their copies that way.
  std::vector<uint8_t> Image() const {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < doc->m_imageHeight; ++y)
      bytes.insert(bytes.end(), doc->m_image[y], doc->m_image[y] + doc->m_imageWidth * 3);
    return bytes;
  }
  const uint8_t* Pixel(int x, int y) const { return doc->m_image[y] + 3 * x; }
  // Blue grows by 20 per column and green by 30 per row, so a flip in either direction changes
  // small objects. In a large one these wrap around at 256, while red stays 250 throughout.
  CLayer* AddObject(int x, int y, int w, int h, bool alpha) {
    auto* o = new CLayer(plat::Rect{x, y, x + w, y + h});
    o->AdoptRows(AllocRowBuffer(w, h, 3), alpha ? AllocRowBuffer(w, h, 1) : nullptr, w, h);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        o->m_rows[r][3 * c] = static_cast<uint8_t>(10 + c * 20);
        o->m_rows[r][3 * c + 1] = static_cast<uint8_t>(100 + r * 30);
        o->m_rows[r][3 * c + 2] = 250;
        if (alpha) o->m_alpha[r][c] = 0;
      }
    o->m_x = x, o->m_y = y;
    doc->AddLayer(o);
    // Adds to the selection instead of replacing it: three calls leave three objects for a command
    // to work on.
    view->SetCurrentObject(o);
    return o;
  }
  static std::vector<uint8_t> RowsOf(const CLayer* o) {
    std::vector<uint8_t> bytes;
    for (int r = 0; r < o->m_height; ++r) bytes.insert(bytes.end(), o->m_rows[r], o->m_rows[r] + o->m_width * 3);
    return bytes;
  }

  CImageDoc* doc = nullptr;
  CImageView* view = nullptr;
  std::vector<std::string> texts;

 private:
  filters::ProgressFn statusBar_;
};

// One round of the area test: the command, the dialog it opens, the answer whose return value
// closes that dialog, and the single progress text expected. The check gets the pixel now, the
// same pixel before, and the whole original for looking up pixels elsewhere.
struct AreaCase {
  const char* name;
  unsigned id;
  int dialog;  // 0: none
  std::function<int(plat::Dialog&)> answer;
  std::string progress;
  // Checks the pixel at (x, y) of the box 5..24 x 5..19 against the original.
  std::function<void(const uint8_t* now, const uint8_t* before, const std::vector<uint8_t>& original)> check;
};

TEST_F(ImageFiltersTest, AreaFiltersChangeTheSelectedBoxAndUndo) {
  auto ok = [](plat::Dialog&) { return plat::IDOK; };
  const std::vector<AreaCase> cases = {
      {"gray-scale", ID_AREA_GRAYSCALE, 0, nullptr, "Grayscaling area",
       [](auto now, auto, auto&) { EXPECT_TRUE(now[0] == now[1] && now[1] == now[2]); }},
      {"tint", ID_AREA_TINT, 0, nullptr, "Recoloring area",
       [](auto now, auto before, auto&) { EXPECT_NE(std::vector<uint8_t>(now, now + 3), std::vector<uint8_t>(before, before + 3)); }},
      {"flip horizontally", ID_AREA_FLIP_HORIZONTAL, 0, nullptr, "Flipping Horizontally area",
       [](auto now, auto, auto& original) { EXPECT_EQ(now[0], original[3 * (10 * 40 + 24)]); }},
      {"flip vertically", ID_AREA_FLIP_VERTICAL, 0, nullptr, "Flipping Vertically area",
       [](auto now, auto, auto& original) { EXPECT_EQ(now[1], original[3 * (14 * 40 + 5) + 1]); }},
      {"posterize", ID_AREA_POSTERIZE, 135, [](plat::Dialog& d) { d.ClickButton(1014); return plat::IDOK; },
       "Posterizing area", [](auto now, auto, auto&) {
         for (int c = 0; c < 3; ++c) EXPECT_TRUE(now[c] == 0 || now[c] == 255);
       }},
      {"sharpen", ID_AREA_SHARPEN, 136, [](plat::Dialog& d) { d.UserType(1022, "10"); return plat::IDOK; },
       "Sharpening area", [](auto now, auto before, auto&) { EXPECT_NE(now[0], before[0]); }},
      {"blur", ID_AREA_BLUR, 137, ok, "Blurring area",
       [](auto now, auto before, auto&) { EXPECT_NEAR(now[1], before[1], 2); }},
      {"fill", ID_AREA_FILL, 138, ok, "Filling area",
       [](auto now, auto, auto&) { EXPECT_EQ(std::vector<uint8_t>(now, now + 3), (std::vector<uint8_t>{0, 0, 255})); }},
      {"adjust color", ID_AREA_ADJUST_COLOR, 139, [](plat::Dialog& d) { d.UserType(1072, "100"); return plat::IDOK; },
       "Adjusting color area", [](auto now, auto before, auto&) {
         // Red at (5, 10) starts at 200 - 15 - 10 = 175, and the 100 typed drives it to the
         // ceiling of 255. Green has to keep its 80.
         EXPECT_EQ(now[2], 255);
         EXPECT_EQ(now[1], before[1]);
       }},
  };
  view->BeginAreaUndo();
  view->Area().ReplaceAreaWithBox(5, 5, 24, 19);
  const std::vector<uint8_t> original = Image();
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Update(c.id).enabled());
    texts.clear();
    {
      plat::Responder r;
      if (c.dialog) r.Dialog(c.dialog, c.answer);
      EXPECT_TRUE(Send(c.id));
      EXPECT_TRUE(r.Done());
    }
    EXPECT_EQ(texts, std::vector<std::string>{c.progress});
    // Pixel (5, 10) sits on the left edge of the box. A horizontal flip brings it column 5 + 24 -
    // 5 = 24, a vertical one row 5 + 19 - 10 = 14. Blurring hardly moves its green, which is
    // constant along a row and climbs evenly by 8 per row.
    c.check(Pixel(5, 10), original.data() + 3 * (10 * 40 + 5), original);
    // Outside the box nothing changed.
    EXPECT_EQ(std::vector<uint8_t>(Pixel(4, 10), Pixel(4, 10) + 3),
              std::vector<uint8_t>(original.begin() + 3 * (10 * 40 + 4), original.begin() + 3 * (10 * 40 + 5)));
    EXPECT_EQ(Update(plat::ID_EDIT_UNDO).text(), "&Undo Image Operation");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(Send(plat::ID_EDIT_UNDO));
    // The comparison covers the whole picture, as the next round is measured against the same
    // original.
    EXPECT_EQ(Image(), original);
  }
}

TEST_F(ImageFiltersTest, CancelLeavesImageAndUndoAlone) {
  const std::vector<uint8_t> original = Image();
  plat::Responder r;
  r.Dialog(138, [](plat::Dialog&) { return plat::IDCANCEL; });
  // A cancelled command still counts as handled, so Send returns true.
  EXPECT_TRUE(Send(ID_AREA_FILL));
  EXPECT_EQ(Image(), original);
  EXPECT_FALSE(Update(plat::ID_EDIT_UNDO).enabled());
}

TEST_F(ImageFiltersTest, ObjectFiltersRunOnEverySelectedObjectAndUndoRestoresThemAll) {
  EXPECT_FALSE(Update(ID_OBJECT_GRAY).enabled());
  EXPECT_FALSE(Update(ID_OBJECT_FLIP_HORIZONTAL).enabled());
  CLayer* a = AddObject(2, 2, 4, 3, true);
  CLayer* b = AddObject(10, 4, 5, 5, false);
  CLayer* c = AddObject(30, 20, 3, 3, true);
  const std::vector<std::vector<uint8_t>> before = {RowsOf(a), RowsOf(b), RowsOf(c)};
  EXPECT_TRUE(Update(ID_OBJECT_GRAY).enabled());
  EXPECT_TRUE(Send(ID_OBJECT_GRAY));
  EXPECT_EQ(texts, (std::vector<std::string>{"Grayscaling object", "Grayscaling object", "Grayscaling object"}));
  for (CLayer* o : {a, b, c}) EXPECT_EQ(o->m_rows[0][0], o->m_rows[0][2]);
  EXPECT_EQ(Update(plat::ID_EDIT_UNDO).text(), "&Undo Object Operation");
  EXPECT_TRUE(Send(plat::ID_EDIT_UNDO));
  ASSERT_EQ(doc->m_layers.GetCount(), 3);
  // The objects are fetched from the document again, so the check does not rely on a, b and c
  // outliving the undo.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RowsOf(doc->m_layers.GetAt(i)), before[static_cast<size_t>(i)]) << i;
}

TEST_F(ImageFiltersTest, EveryObjectFilterChangesTheObjectAndUndoes) {
  struct Case {
    unsigned id;
    int dialog;
    std::function<int(plat::Dialog&)> answer;
  };
  auto typed = [](int edit, const char* text) {
    // Holds only the pointer to the text, which has to outlive the case table; string literals do.
    return [edit, text](plat::Dialog& d) {
      d.UserType(edit, text);
      return plat::IDOK;
    };
  };
  const std::vector<Case> cases = {
      {ID_OBJECT_ADJUST_COLOR, 139, typed(1073, "-60")},
      {ID_OBJECT_FILL, 138, typed(1045, "40")},
      {ID_OBJECT_TINT, 0, nullptr},
      {ID_OBJECT_GRAY, 0, nullptr},
      {ID_OBJECT_FLIP_HORIZONTAL, 0, nullptr},
      {ID_OBJECT_FLIP_VERTICAL, 0, nullptr},
      {ID_OBJECT_POSTERIZE, 135, [](plat::Dialog&) { return plat::IDOK; }},
      {ID_OBJECT_SHARPEN, 136, typed(1022, "10")},
      {ID_OBJECT_BLUR, 137, [](plat::Dialog&) { return plat::IDOK; }},
      {ID_OBJECT_ADJUST_TRANSPARENCY, 147, typed(1095, "50")},
  };
  AddObject(3, 3, 5, 4, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    CLayer* o = doc->m_layers.GetAt(0);
    const std::vector<uint8_t> rows = RowsOf(o);
    // Takes 20 bytes from the first row on, so the alpha rows must lie back to back in memory.
    const std::vector<uint8_t> alpha(o->m_alpha[0], o->m_alpha[0] + 5 * 4);
    {
      plat::Responder r;
      if (c.dialog) r.Dialog(c.dialog, c.answer);
      EXPECT_TRUE(Send(c.id));
    }
    // Filters may touch the colours, the alpha or both; a change in either is enough.
    const bool changed = RowsOf(o) != rows || std::vector<uint8_t>(o->m_alpha[0], o->m_alpha[0] + 20) != alpha;
    EXPECT_TRUE(changed);
    EXPECT_TRUE(Send(plat::ID_EDIT_UNDO));
    o = doc->m_layers.GetAt(0);
    EXPECT_EQ(RowsOf(o), rows);
    EXPECT_EQ(std::vector<uint8_t>(o->m_alpha[0], o->m_alpha[0] + 20), alpha);
    EXPECT_EQ(o->m_flags & (OBJ_FLIPPED_H | OBJ_FLIPPED_V), 0);
    // The object fetched after the undo is made current again, so the next command finds a
    // selection.
    view->SetCurrentObject(o);
  }
}

TEST_F(ImageFiltersTest, AnObjectWithItsOwnOriginalRowsIsFilteredInBoth) {
  CLayer* o = AddObject(3, 3, 4, 2, true);
  o->Resample(8, 6);  // working rows of their own, the originals kept
  // If both pointers named one buffer, the checks below would look at the same pixels.
  ASSERT_NE(o->m_rows, o->m_origRows);
  plat::Responder r;
  r.Dialog(135, [](plat::Dialog& d) { d.ClickButton(1014); return plat::IDOK; });
  EXPECT_TRUE(Send(ID_OBJECT_POSTERIZE));
  // The filter reports once for the working rows and once for the originals.
  EXPECT_EQ(texts, (std::vector<std::string>{"Posterizing object", "Posterizing object"}));
  EXPECT_EQ(o->m_rows[5][7 * 3 + 1], 255);      // 160 with 2 levels
  EXPECT_EQ(o->m_origRows[1][3 * 3 + 1], 255);  // the same pixel of the originals
  EXPECT_EQ(o->m_origRows[0][0], 0);            // 10 with 2 levels
}

TEST_F(ImageFiltersTest, ObjectFlipTwiceRestoresTheObjectAndItsFlag) {
  CLayer* o = AddObject(3, 3, 4, 2, true);
  const std::vector<uint8_t> before = RowsOf(o);
  EXPECT_EQ(Update(ID_OBJECT_FLIP_HORIZONTAL).check(), 0);
  EXPECT_TRUE(Send(ID_OBJECT_FLIP_HORIZONTAL));
  EXPECT_TRUE(o->m_flags & OBJ_FLIPPED_H);
  EXPECT_EQ(Update(ID_OBJECT_FLIP_HORIZONTAL).check(), 1);
  // Column 0 now holds what column 3 had, blue 10 + 3 * 20 = 70.
  EXPECT_EQ(o->m_rows[0][0], before[3 * 3]);
  // The original rows stay as they were.
  EXPECT_EQ(o->m_origRows[0][0], before[0]);
  EXPECT_TRUE(Send(ID_OBJECT_FLIP_HORIZONTAL));
  EXPECT_FALSE(o->m_flags & OBJ_FLIPPED_H);
  EXPECT_EQ(RowsOf(o), before);
  EXPECT_TRUE(Send(ID_OBJECT_FLIP_VERTICAL));
  EXPECT_EQ(o->m_rows[0][1], before[4 * 3 + 1]);
  EXPECT_EQ(texts.back(), "Flipping object vertically");
}

TEST_F(ImageFiltersTest, TransparencyGivesAnObjectWithoutAlphaItsLevel) {
  CLayer* o = AddObject(3, 3, 4, 2, false);
  plat::Responder r;
  r.Dialog(147, [](plat::Dialog& d) {
    d.UserType(1095, "50");
    return plat::IDOK;
  });
  EXPECT_TRUE(Send(ID_OBJECT_ADJUST_TRANSPARENCY));
  ASSERT_NE(o->m_alpha, nullptr);
  EXPECT_EQ(o->m_origAlpha, o->m_alpha);
  EXPECT_EQ(o->m_alpha[1][3], 0x3F);
  EXPECT_TRUE(Send(plat::ID_EDIT_UNDO));
  // Undo returns the object to no alpha at all, not to a buffer of opaque values.
  EXPECT_EQ(doc->m_layers.GetAt(0)->m_alpha, nullptr);
}

TEST_F(ImageFiltersTest, StampTilesTheCurrentObjectIntoTheSelection) {
  EXPECT_FALSE(Update(ID_AREA_STAMP_INTO_SELECTION).enabled());
  CLayer* o = AddObject(30, 25, 3, 2, true);
  // This makes object pixel (1, 0) transparent; in the first tile it falls on (5, 6).
  o->m_alpha[0][1] = 0x80;
  view->BeginAreaUndo();
  view->Area().ReplaceAreaWithBox(4, 6, 12, 9);
  const std::vector<uint8_t> original = Image();
  EXPECT_TRUE(Update(ID_AREA_STAMP_INTO_SELECTION).enabled());
  EXPECT_TRUE(Send(ID_AREA_STAMP_INTO_SELECTION));
  EXPECT_EQ(texts, std::vector<std::string>{"Tiling object"});
  EXPECT_EQ(std::vector<uint8_t>(Pixel(4, 6), Pixel(4, 6) + 3), std::vector<uint8_t>(o->m_rows[0], o->m_rows[0] + 3));
  // Tiles start at the corner of the box and repeat every 3 columns and 2 rows, so (4 + 3, 6 + 2)
  // shows the first object pixel again.
  EXPECT_EQ(std::vector<uint8_t>(Pixel(7, 8), Pixel(7, 8) + 3), std::vector<uint8_t>(o->m_rows[0], o->m_rows[0] + 3));
  // Under the transparent object pixel the image stays.
  EXPECT_EQ(Pixel(5, 6)[0], original[3 * (6 * 40 + 5)]);
  EXPECT_TRUE(Send(plat::ID_EDIT_UNDO));
  EXPECT_EQ(Image(), original);
}

TEST_F(ImageFiltersTest, ObjectPreviewShowsTheObjectOverTheImage) {
  AddObject(0, 0, 40, 30, true);
  plat::Responder r;
  r.Dialog(136, [](plat::Dialog& d) {
    auto& dlg = static_cast<CFilterPreviewDlg&>(d);
    auto dc = plat::MakeMemoryDc();
    dc->SelectBitmap(plat::Bitmap(80, 80));
    plat::DrawItemStruct item;
    item.dc = dc.get();
    item.rcItem = {0, 0, 80, 80};
    // The preview is drawn by a direct call into a memory bitmap; m_Preview is read only after
    // that.
    dlg.OnDrawItem(1023, item);
    EXPECT_EQ(dlg.m_ForObject, 1);
    EXPECT_EQ(dlg.m_Preview[0][2], 250);  // the object's red, not the image's
    EXPECT_EQ(dlg.m_Preview[79][0], 192);  // below the 80 x 60 sample: grey
    return plat::IDCANCEL;
  });
  EXPECT_TRUE(Send(ID_OBJECT_SHARPEN));
}

}  // namespace
}  // namespace apptest
