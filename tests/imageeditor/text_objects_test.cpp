// Text objects: created by the text tool, typed and edited with the Edit
// Text keys, rendered in each style and turned, saved to an object file and
// read back.

#include <cmath>
#include <map>
#include <cstring>

#include "imageeditor/editor_services.h"
#include "imageeditor/font_dialog.h"
#include "imageeditor/object_file.h"
#include "imageeditor/image_commands.h"
#include "platform/framework/window.h"
#include "platform/ui/responder.h"
#include "imageeditor/text_render.h"
#include "imageeditor/tools.h"
#include "tool_test_util.h"

namespace {

using edtest::Bgr;

class TextObjectsTest : public edtest::ToolFixture {
 protected:
  void SetUp() override {
    ToolFixture::SetUp();
    MakeImage(400, 160);
  }
  CTextLayer* AddText(const char* typed) {
    Use(TOOL_TEXT_ADD);
    {
      plat::Responder r;
      r.Dialog(157, [](plat::Dialog&) { return plat::IDOK; });
      Down(5, 5);
    }
    auto* t = dynamic_cast<CTextLayer*>(view.GetCurrentObject());
    if (!t) return nullptr;
    for (const char* c = typed; *c; ++c) view.OnChar(static_cast<unsigned char>(*c), 1, 0);
    return t;
  }
  static int Count(const CTextLayer& t, Bgr c) {
    int n = 0;
    for (int y = 0; y < t.m_height; ++y)
      for (int x = 0; x < t.m_width; ++x)
        if (edtest::At(t.m_rows, x, y) == c) ++n;
    return n;
  }
};

constexpr Bgr kFace{0, 0, 255}, kMiddle{0, 255, 0}, kBack{255, 0, 0};

TEST_F(TextObjectsTest, TheTextToolPlacesAnObjectThatTypingFills) {
  doc.SetModifiedFlag(false);
  CTextLayer* t = AddText("Hi");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_description, "Text Object");
  EXPECT_EQ(view.m_toolNumber, TOOL_EDIT_TEXT);
  EXPECT_EQ(t->GetRect().TopLeft(), (plat::Point{5, 5}));
  EXPECT_EQ(t->m_Text, "Hi");
  EXPECT_EQ(t->m_CaretIndex, 2);
  EXPECT_GT(Count(*t, kFace), 50);
  EXPECT_GT(Count(*t, kBack), 50);
  // The box: the widths of the characters and two margins.
  const TextBox box = MeasureTextBox(*t, "Hi", 0);
  EXPECT_EQ(t->m_width, box.width);
  EXPECT_EQ(t->m_height, box.height);
  // The caret is bit 0 of the alpha bytes after the last character.
  int caret = 0;
  for (int y = 0; y < t->m_height; ++y)
    for (int x = 0; x < t->m_width; ++x) caret += t->m_alpha[y][x] & 1;
  EXPECT_EQ(caret, 2 * box.ascentHeight);
  view.OnEditUndo();  // one character typed is one undo step
  auto* back = dynamic_cast<CTextLayer*>(view.GetCurrentObject());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_Text, "H");
}

TEST_F(TextObjectsTest, ATextThatCannotFitTheImageMakesNoObject) {
  MakeImage(20, 20);
  Use(TOOL_TEXT_ADD);
  plat::Responder r;
  r.Dialog(157, [](plat::Dialog&) { return plat::IDOK; });
  Down(2, 2);
  EXPECT_EQ(doc.m_layers.GetCount(), 0);
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(TextObjectsTest, EachStyleDrawsItsPassesAndWidensTheBox) {
  CTextLayer* t = AddText("Ab");
  ASSERT_NE(t, nullptr);
  const TextBox plain = MeasureTextBox(*t, "Ab", 0);
  struct Case {
    int style;
    int extraPerChar;  // beyond the plain advance
    bool middle;       // the middle colour shows
  };
  const int m = plain.margin;
  const Case cases[] = {{0, 0, false}, {1, 4, false}, {2, 4, true}, {3, 4, true},
                        {4, 4, true},  {5, 4, true},  {6, m, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    t->m_Style = c.style;
    RenderTextObject(&view, t, 0);
    EXPECT_EQ(t->m_width, plain.width + 2 * c.extraPerChar);
    EXPECT_EQ(Count(*t, kMiddle) > 0, c.middle);
    EXPECT_GT(Count(*t, kFace), 0);
  }
  // The 3-D wash grades from the middle colour to the face colour.
  t->m_Style = 4;
  RenderTextObject(&view, t, 0);
  bool graded = false;
  for (int y = 0; y < t->m_height; ++y)
    for (int x = 0; x < t->m_width; ++x) {
      const Bgr p = edtest::At(t->m_rows, x, y);
      graded |= p.r > 0 && p.g > 0 && p.b == 0;
    }
  EXPECT_TRUE(graded);
}

TEST_F(TextObjectsTest, ATurnedTextTakesTheTurnedBox) {
  CTextLayer* t = AddText("Wide text");
  ASSERT_NE(t, nullptr);
  const int w = t->m_width, h = t->m_height;
  t->m_angle = std::acos(-1.0) / 2;
  RenderTextObject(&view, t, 0);
  EXPECT_NEAR(t->m_width, h, 4);
  EXPECT_NEAR(t->m_height, w, 4);
}

TEST_F(TextObjectsTest, EditKeysMoveTheCaretThroughLines) {
  CTextLayer* t = AddText("ab\rcdef\rg");
  ASSERT_NE(t, nullptr);
  struct Case {
    int from;
    unsigned key;
    int to;
  };
  const Case cases[] = {
      {9, plat::VK_UP, 4},     // column 1 of "g" to column 1 of "cdef"
      {7, plat::VK_UP, 2},     // column 4 stops at the end of "ab"
      {1, plat::VK_UP, 0},     // on the first line: the start
      {1, plat::VK_DOWN, 4},   // column 1 of the next line
      {6, plat::VK_DOWN, 9},   // last line shorter: its end
      {8, plat::VK_DOWN, 9},   // on the last line: the end
      {0, plat::VK_LEFT, 0},
      {9, plat::VK_RIGHT, 9},
      {3, plat::VK_RIGHT, 4},
  };
  for (const Case& c : cases) {
    t->m_CaretIndex = c.from;
    view.OnKeyDown(c.key, 1, 0);
    EXPECT_EQ(t->m_CaretIndex, c.to) << c.from << " key " << c.key;
  }
  t->m_CaretIndex = 0;
  view.OnKeyDown(plat::VK_DELETE, 1, 0);
  EXPECT_EQ(t->m_Text, "b\rcdef\rg");
  EXPECT_EQ(doc.m_layers.GetCount(), 1);  // Delete with Edit Text deletes in the text
  view.OnChar(200, 1, 0);                 // ignored
  view.OnChar(8, 1, 0);                   // nothing before the caret
  EXPECT_EQ(t = dynamic_cast<CTextLayer*>(view.GetCurrentObject()), t);
  EXPECT_EQ(t->m_Text, "b\rcdef\rg");
  view.OnChar(27, 1, 0);
  t = dynamic_cast<CTextLayer*>(view.GetCurrentObject());
  EXPECT_EQ(t->m_Text, "");
  EXPECT_EQ(t->m_CaretIndex, 0);
}

TEST_F(TextObjectsTest, SizingATextScalesItsFontAndRendersItAgain) {
  CTextLayer* t = AddText("Size");
  ASSERT_NE(t, nullptr);
  const int h = t->m_height;
  view.ApplyObjectSize(t, t->m_width * 2, h * 2);
  EXPECT_EQ(t->m_LogFont.height, 96);
  EXPECT_GT(t->m_height, h * 3 / 2);
  view.ApplyObjectSize(t, 1, 1);  // never below one pixel of font
  EXPECT_GE(t->m_LogFont.height, 1);
}

TEST_F(TextObjectsTest, StyledTurnedTextSurvivesAnObjectFile) {
  CTextLayer* t = AddText("Saved");
  ASSERT_NE(t, nullptr);
  t->m_Style = 5;
  t->m_angle = 0.3;
  RenderTextObject(&view, t, 0);
  t->m_CaretIndex = 3;
  CLayerList list;
  list.AddTail(t);
  std::vector<uint8_t> bytes = StoreObjectFile(list);
  // A caret beyond the text, as a damaged file might carry, is clamped.
  t->m_CaretIndex = 999;
  std::vector<uint8_t> far = StoreObjectFile(list);
  LayerVector out;
  ASSERT_EQ(ReadObjectFileBytes(bytes, &doc, &out), ObjectFileResult::kRead);
  ASSERT_EQ(out.size(), 1u);
  auto* back = dynamic_cast<CTextLayer*>(out[0].get());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->m_Text, "Saved");
  EXPECT_EQ(back->m_Style, 5);
  EXPECT_EQ(back->m_CaretIndex, 3);
  EXPECT_DOUBLE_EQ(back->m_angle, 0.3);
  ASSERT_EQ(back->m_width, t->m_width);
  ASSERT_EQ(back->m_height, t->m_height);
  for (int y = 0; y < t->m_height; ++y)
    EXPECT_EQ(std::memcmp(back->m_rows[y], t->m_rows[y], static_cast<size_t>(t->m_width) * 3), 0) << y;
  out.clear();
  ASSERT_EQ(ReadObjectFileBytes(far, &doc, &out), ObjectFileResult::kRead);
  EXPECT_EQ(dynamic_cast<CTextLayer*>(out[0].get())->m_CaretIndex, 5);
}

TEST_F(TextObjectsTest, TheFontDialogChangesStyleAngleAndRemembersThem) {
  std::map<std::string, int> written;
  GetImageEditorServices().writeSetting = [&](const std::string& key, int value) { written[key] = value; };
  GetImageEditorServices().readSetting = [&](const std::string& key, int fallback) {
    auto it = written.find(key);
    return it == written.end() ? fallback : it->second;
  };
  CTextLayer* t = AddText("Font");
  ASSERT_NE(t, nullptr);
  t->m_Style = 6;
  t->m_LogFont.weight = 700;
  plat::Responder r;
  r.Dialog(157, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCurSel(1137), 1);  // "Bold" for a style 6 object
    EXPECT_EQ(d.GetCount(1137), 10);
    d.UserSelect(1137, 2);            // "Shadow"
    d.SetDlgItemText(1118, "45");
    d.SetDlgItemText(1120, "-3");
    return plat::IDOK;
  });
  r.Dialog(157, [](plat::Dialog& d) {
    d.SetDlgItemText(1120, "1000");  // beyond the offsets allowed: refused, the dialog stays
    return plat::IDOK;
  });
  r.MessageBox(plat::IDOK);
  r.Dialog(157, [](plat::Dialog&) { return plat::IDCANCEL; });
  view.OnCmdMsg(ID_TEXT_FONT, plat::CmdPhase::Execute, nullptr);
  t = dynamic_cast<CTextLayer*>(view.GetCurrentObject());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->m_Style, 5);
  EXPECT_EQ(t->m_LogFont.weight, 0);
  EXPECT_EQ(t->m_ShadowX, -3);
  EXPECT_EQ(written["TextObjRotate"], 45);
  EXPECT_EQ(written["TextObjStyle"], 5);
  EXPECT_NEAR(t->m_angle, 0.785, 0.001);
  view.OnCmdMsg(ID_TEXT_FONT, plat::CmdPhase::Execute, nullptr);  // refused, then cancelled
  EXPECT_EQ(t->m_ShadowX, -3);
  EXPECT_TRUE(r.Done());
  // The next text object starts at 45 degrees.
  Use(TOOL_MOVE_OBJECT);
  CTextLayer* next = AddText("x");
  ASSERT_NE(next, nullptr);
  EXPECT_NEAR(next->m_angle, 0.785, 0.001);
  GetImageEditorServices() = {};
}

TEST_F(TextObjectsTest, TheFontDialogListsFacesAndTheirSizesAndKeepsTheFaceAcrossScalableOnly) {
  CTextLayer* t = AddText("Face");
  ASSERT_NE(t, nullptr);
  plat::Responder r;
  r.Dialog(157, [](plat::Dialog& d) {
    const int faces = d.GetCount(1136);
    EXPECT_GT(faces, 0);
    const int serif = d.FindStringExact(1136, -1, "Liberation Serif");
    EXPECT_GE(serif, 0);
    d.UserSelect(1136, serif);
    // A scalable face lists the sixteen standard sizes once.
    EXPECT_EQ(d.GetCount(1138), 16);
    EXPECT_EQ(d.GetLBText(1138, 15), "72");
    d.UserSelect(1138, 8);  // 20
    d.ClickButton(1111);    // Scalable Fonts Only off: raster faces may join
    EXPECT_GE(d.GetCount(1136), faces);
    d.ClickButton(1111);  // and on again: the chosen face stays
    EXPECT_EQ(d.GetCount(1136), faces);
    EXPECT_EQ(d.GetDlgItemText(1136), "Liberation Serif");
    d.UserSelect(1137, 1);  // "Bold"
    return plat::IDOK;
  });
  view.OnCmdMsg(ID_TEXT_FONT, plat::CmdPhase::Execute, nullptr);
  t = dynamic_cast<CTextLayer*>(view.GetCurrentObject());
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->m_LogFont.faceName.data(), "Liberation Serif");
  EXPECT_EQ(t->m_LogFont.height, 20);
  EXPECT_EQ(t->m_LogFont.weight, 700);
  EXPECT_EQ(t->m_Style, 6);
}

// Ctrl+click on the foreground button picks an object of the image as the
// face pattern; the pattern is drawn, kept through an object file, and
// "Current Pattern" later changes only its method.
TEST_F(TextObjectsTest, APatternPickedWithCtrlClickPaintsTheFaceAndSurvivesAnObjectFile) {
  constexpr Bgr kYellow{0, 255, 255}, kMagenta{255, 0, 255};
  CTextLayer* t = AddText("HIM");
  ASSERT_NE(t, nullptr);
  t->m_Style = 0;
  CLayer* stripes = edtest::SolidObject(300, 100, 2, 1, kYellow, 0);
  stripes->m_rows[0][3] = kMagenta.b, stripes->m_rows[0][4] = kMagenta.g, stripes->m_rows[0][5] = kMagenta.r;
  stripes->m_description = "stripes";
  doc.AddLayer(stripes);
  view.SetCurrentObject(t);
  auto ctrlClick = [](plat::Dialog& d, int button) {
    plat::SetKeyStateForTests(false, true);
    d.ClickButton(button);
    plat::SetKeyStateForTests(false, false);
  };
  plat::Responder r;
  r.Dialog(157, [&](plat::Dialog& d) {
    ctrlClick(d, 1124);
    return plat::IDOK;
  });
  r.Dialog(158, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCount(1080), 3);
    EXPECT_EQ(d.GetLBText(1080, 0), "Current Pattern");
    EXPECT_NE(d.GetLBText(1080, 2).find("<stripes>"), std::string::npos);
    EXPECT_EQ(d.GetCheckedRadioButton(1016, 1019), 1018);  // no pattern yet: Stretch character
    d.UserSelect(1080, 2);
    d.ClickButton(1016);  // Tile
    return plat::IDOK;
  });
  view.OnCmdMsg(ID_TEXT_FONT, plat::CmdPhase::Execute, nullptr);
  t = dynamic_cast<CTextLayer*>(view.GetCurrentObject());
  ASSERT_NE(t, nullptr);
  ASSERT_NE(t->m_FacePattern, nullptr);
  EXPECT_TRUE(t->m_flags & OBJ_TEXT_FACE_PATTERN);
  EXPECT_EQ(t->m_FacePattern->m_flags & OBJ_PATTERN_METHODS, OBJ_PATTERN_TILE);
  EXPECT_EQ(Count(*t, kFace), 0);
  EXPECT_GT(Count(*t, kYellow), 0);
  EXPECT_GT(Count(*t, kMagenta), 0);
  // The face is drawn from the pattern alone: its two colours and the background.
  for (int y = 0; y < t->m_height; ++y)
    for (int x = 0; x < t->m_width; ++x) {
      const Bgr p = edtest::At(t->m_rows, x, y);
      EXPECT_TRUE(p == kYellow || p == kMagenta || p == kBack) << x << "," << y;
    }

  CLayerList list;
  list.AddTail(t);
  LayerVector out;
  ASSERT_EQ(ReadObjectFileBytes(StoreObjectFile(list), &doc, &out), ObjectFileResult::kRead);
  auto* back = dynamic_cast<CTextLayer*>(out.at(0).get());
  ASSERT_NE(back, nullptr);
  ASSERT_NE(back->m_FacePattern, nullptr);
  EXPECT_EQ(back->m_MiddlePattern, nullptr);
  EXPECT_TRUE(back->m_flags & OBJ_TEXT_FACE_PATTERN);
  EXPECT_EQ(back->m_FacePattern->m_flags & OBJ_PATTERN_METHODS, OBJ_PATTERN_TILE);
  EXPECT_EQ(edtest::At(back->m_FacePattern->m_rows, 1, 0), kMagenta);
  RenderTextObject(nullptr, back, 0);
  RenderTextObject(nullptr, t, 0);
  for (int y = 0; y < t->m_height; ++y)
    EXPECT_EQ(std::memcmp(back->m_rows[y], t->m_rows[y], static_cast<size_t>(t->m_width) * 3), 0) << y;

  // "Current Pattern" with Stretch Full keeps the pattern and changes its method.
  r.Dialog(157, [&](plat::Dialog& d) {
    ctrlClick(d, 1124);
    return plat::IDOK;
  });
  r.Dialog(158, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetCheckedRadioButton(1016, 1019), 1016);
    d.ClickButton(1017);
    return plat::IDOK;
  });
  view.OnCmdMsg(ID_TEXT_FONT, plat::CmdPhase::Execute, nullptr);
  ASSERT_NE(t->m_FacePattern, nullptr);
  EXPECT_EQ(t->m_FacePattern->m_flags & OBJ_PATTERN_METHODS, OBJ_PATTERN_STRETCH_FULL);
  EXPECT_EQ(edtest::At(t->m_FacePattern->m_rows, 1, 0), kMagenta);
  // A plain colour chosen for the button turns the pattern off.
  r.Dialog(157, [](plat::Dialog& d) {
    d.ClickButton(1124);
    return plat::IDOK;
  });
  r.Color(plat::RGB(0, 255, 0));
  view.OnCmdMsg(ID_TEXT_FONT, plat::CmdPhase::Execute, nullptr);
  EXPECT_FALSE(t->m_flags & OBJ_TEXT_FACE_PATTERN);
  EXPECT_EQ(Count(*t, kYellow), 0);
  EXPECT_TRUE(r.Done());
}

TEST(TextEffects, TheEffectListShowsEachStyleAndWeight) {
  const struct {
    int style, weight, index;
  } cases[] = {{0, 0, 0}, {6, 700, 1}, {6, 0, 1}, {5, 0, 2}, {5, 700, 3}, {3, 0, 4},
               {4, 700, 7}, {2, 0, 8}, {2, 700, 9}, {1, 0, 0}, {9, 700, 1}};
  for (const auto& c : cases) EXPECT_EQ(EffectIndexOf(c.style, c.weight), c.index) << c.style << "/" << c.weight;
}

}  // namespace
