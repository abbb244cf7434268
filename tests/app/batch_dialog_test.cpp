// File > Batch Convert Images in the running program: the controls added to
// the file dialog stand apart (a picture of them is kept), and converting
// one file says so in the singular.
#include <QComboBox>
#include <QImage>
#include <QRegularExpression>
#include <cstdlib>

#include "imagefiles/batch_convert.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/qt_ui.h"
#include "startup_fixture.h"

namespace apptest {
namespace {

// The responder answers the command's three prompts in order: file dialog, progress dialog,
// message box. The panel is measured and grabbed inside the first answer, and the results are
// checked after the command has returned.
TEST_F(StartupTest, BatchConvertDialogShowsEveryControlApartAndReportsOneFile) {
  SetSetting("auto_open_welcome", 0);
  ASSERT_TRUE(Start());
  const auto source = install / "myfiles/one.bmp";
  pvtest::WriteFile(source, TinyBmp());

  struct Placed {
    QString name;
    QRect rect;
  };
  std::vector<Placed> placed;
  QImage picture;
  plat::Responder r;
  r.FileOpen(source.string(), [&](plat::FileDialog& d) {
    QWidget* panel = plat::WidgetOf(d);
    ASSERT_NE(panel, nullptr);
    // Uniting with a pixel at the origin makes the size count from (0,0): controls filling 300x200
    // from (10,10) give 310x210, then 318x218 with the margin. Without it the right and bottom
    // edges would be cut off.
    panel->resize(panel->childrenRect().united(QRect(0, 0, 1, 1)).size() + QSize(8, 8));
    // Direct children share the panel's coordinates, so their rectangles compare directly; a combo
    // box's inner widgets would falsely overlap it.
    for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (QRegularExpression("^c-?\\d+$").match(w->objectName()).hasMatch() && !w->isHidden())
        placed.push_back({w->objectName(), w->geometry()});
    picture = panel->grab().toImage();
  });
  // Ticks are sent by hand until the conversion ends the dialog.
  r.Dialog(IDD_BATCH_PROGRESS, [](plat::Dialog& d) {
    while (!d.IsEnded()) d.OnTimer(1);
    return 0;
  });
  r.MessageBox(plat::IDOK);
  EXPECT_TRUE(app->GetMainFrame()->SendCommand(ID_BATCH_CONVERT));
  EXPECT_TRUE(r.Done());

  // Guards the pair check below, which would pass on an empty list.
  ASSERT_GE(placed.size(), 11u);
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_FALSE(placed[i].rect.intersects(placed[j].rect))
          << placed[i].name.toStdString() << " and " << placed[j].name.toStdString() << " overlap";
  const char* dir = std::getenv("PV_SCREENSHOT_DIR");
  const std::filesystem::path shot = (dir && *dir ? std::filesystem::path(dir) : install.path()) / "batch_convert.png";
  EXPECT_FALSE(picture.isNull());
  EXPECT_TRUE(picture.save(QString::fromStdString(shot.string())));

  ASSERT_EQ(r.asked().size(), 3u);
  EXPECT_EQ(r.asked()[0].caption, "Batch File Conversion");
  EXPECT_EQ(r.asked()[2].text, "1 file converted to GIF");
  EXPECT_TRUE(std::filesystem::exists(install / "myfiles/one.GIF"));
}

}  // namespace
}  // namespace apptest
