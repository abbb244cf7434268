// The outline preferences of the image view: the two area outline colours
// as colour texts, the object outline colour choosers and the two toggles.

#include "imageeditor/image_commands.h"
#include "platform/framework/cmd_ui.h"
#include "platform/ui/responder.h"
#include "tool_test_util.h"

namespace {

class OutlinePreferencesTest : public edtest::ToolFixture {
 protected:
  void SetUp() override {
    ToolFixture::SetUp();
    MakeImage(40, 30);
  }
  // Goes through the view's command routing instead of calling a handler, so the mapping from
  // command number to handler is tested as well.
  void Run(unsigned id) { view.OnCmdMsg(id, plat::CmdPhase::Execute, nullptr); }
  // Runs the update phase, in which the view writes the check state into ui; the command itself is
  // not executed.
  int Checked(unsigned id) {
    plat::CmdUI ui(id);
    view.OnCmdMsg(id, plat::CmdPhase::Update, &ui);
    return ui.check();
  }
  // Turns a colour into a tuple, which gtest can compare and print by component.
  static std::tuple<int, int, int> Rgb(const RgbColor& c) { return {c.red, c.green, c.blue}; }
};

TEST_F(OutlinePreferencesTest, AreaOutlineColoursAreEditedAsTextsAndPicked) {
  // The answers are set up before the command runs, because the dialog and the colour chooser
  // opened from inside it are answered during Run.
  plat::Responder r;
  r.Dialog(284, [](plat::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(1496), "FFFFFF");
    EXPECT_EQ(d.GetDlgItemText(1499), "000000");
    // A leading # and lower-case digits are accepted. The digits run red, green, blue, so the blue
    // picked below appears as 0000FF.
    d.SetDlgItemText(1496, "#00ff00");
    d.ClickButton(1500);  // Pick for the second colour
    EXPECT_EQ(d.GetDlgItemText(1499), "0000FF");
    return plat::IDOK;
  });
  r.Color(plat::RGB(0, 0, 255));
  Run(ID_OUTLINE_AREA_COLORS);
  EXPECT_EQ(Rgb(view.m_antsColor1), std::make_tuple(0, 255, 0));
  EXPECT_EQ(Rgb(view.m_antsColor2), std::make_tuple(0, 0, 255));

  // Texts that are no colour keep the colours; Cancel changes nothing.
  const struct {
    const char* first;
    const char* second;
    // The first two rows end with OK and hold an empty text, five digits, a non-hex digit and an
    // unknown name. The last row holds two valid names, so only Cancel can be what keeps the
    // colours.
    int button;
  } kept[] = {{"", "12345", plat::IDOK}, {"#12345G", "nocolor", plat::IDOK}, {"red", "white", plat::IDCANCEL}};
  for (const auto& c : kept) {
    r.Dialog(284, [&](plat::Dialog& d) {
      d.SetDlgItemText(1496, c.first);
      d.SetDlgItemText(1499, c.second);
      return c.button;
    });
    Run(ID_OUTLINE_AREA_COLORS);
    EXPECT_EQ(Rgb(view.m_antsColor1), std::make_tuple(0, 255, 0)) << c.first;
    EXPECT_EQ(Rgb(view.m_antsColor2), std::make_tuple(0, 0, 255)) << c.second;
  }
  // A colour name is a colour text too.
  r.Dialog(284, [](plat::Dialog& d) {
    d.SetDlgItemText(1496, "Red");
    return plat::IDOK;
  });
  Run(ID_OUTLINE_AREA_COLORS);
  EXPECT_EQ(Rgb(view.m_antsColor1), std::make_tuple(255, 0, 0));
  EXPECT_TRUE(r.Done());
}

TEST_F(OutlinePreferencesTest, EachColourChooserSetsItsOwnColourAndCancelKeepsIt) {
  const struct {
    unsigned id;
    RgbColor CImageView::*slot;
  } cases[] = {{ID_OUTLINE_SECOND_AREA_COLOR, &CImageView::m_antsColor2},
               {ID_OUTLINE_CURRENT_COLOR, &CImageView::m_currentOutlineColor},
               {ID_OUTLINE_OTHER_COLOR, &CImageView::m_otherOutlineColor}};
  for (const auto& c : cases) {
    // Copies taken before the command runs. The view is shared by all cases, so slots set by
    // earlier cases already hold 10, 20, 30 here.
    const RgbColor others[] = {view.m_antsColor1, view.m_antsColor2, view.m_currentOutlineColor,
                               view.m_otherOutlineColor};
    plat::Responder r;
    // The first run of the command meets the Cancel and the second meets the colour, so the order
    // of these two lines matters.
    r.Cancel(plat::AskKind::Color);
    r.Color(plat::RGB(10, 20, 30));
    const RgbColor before = view.*c.slot;
    Run(c.id);
    EXPECT_EQ(Rgb(view.*c.slot), Rgb(before)) << c.id;
    Run(c.id);
    EXPECT_EQ(Rgb(view.*c.slot), std::make_tuple(10, 20, 30)) << c.id;
    // No other outline colour moved.
    const RgbColor* now[] = {&view.m_antsColor1, &view.m_antsColor2, &view.m_currentOutlineColor,
                             &view.m_otherOutlineColor};
    // The slot under test is recognised by its address, since two slots may hold equal colours.
    for (int i = 0; i < 4; ++i)
      if (now[i] != &(view.*c.slot)) {
        EXPECT_EQ(Rgb(*now[i]), Rgb(others[i])) << c.id << " " << i;
      }
  }
}

TEST_F(OutlinePreferencesTest, OutlineTogglesFlipAndShowTheirCheck) {
  for (auto [id, flag] : {std::pair{ID_OUTLINE_CURRENT, &CImageView::m_outlineCurrent},
                          std::pair{ID_OUTLINE_ALL, &CImageView::m_outlineAll}}) {
    // Both outlines start switched on. Running the command twice returns to 1, and the check mark
    // has to follow the flag.
    EXPECT_EQ(Checked(id), 1);
    Run(id);
    EXPECT_EQ(view.*flag, 0);
    EXPECT_EQ(Checked(id), 0);
    Run(id);
    EXPECT_EQ(view.*flag, 1);
  }
}

}  // namespace
