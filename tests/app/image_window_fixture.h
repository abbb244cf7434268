// The program started with no welcome page, ready to open images in the
// image editor; the view of an image and its commands' state.
#pragma once

#include <filesystem>

#include "imageeditor/image_doc.h"
#include "imageeditor/image_view.h"
#include "platform/framework/cmd_ui.h"
#include "startup_fixture.h"

namespace apptest {

class ImageWindowTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    SetSetting("auto_open_welcome", 0);
    ASSERT_TRUE(Start());
  }
  CImageDoc* Open(const std::filesystem::path& path) {
    return dynamic_cast<CImageDoc*>(app->OpenDocumentFile(path.string()));
  }
  static CImageView* ViewOf(CImageDoc* doc) { return dynamic_cast<CImageView*>(doc->GetFirstView()); }
  // Enabled state and text of a command as the menu would show them.
  static plat::CmdUI Update(CImageView* view, unsigned id) {
    plat::CmdUI ui(id);
    ui.DoUpdate(view);
    return ui;
  }
};

}  // namespace apptest
