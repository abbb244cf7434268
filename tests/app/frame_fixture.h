// A fresh application object, clean settings and (on demand) a main frame
// for the main-frame tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/main_frame.h"
#include "app/quorin_app.h"
#include "platform/ini/ini_file.h"

// Every test starts with the saved settings file removed and a new application object. A test that
// needs a window calls MakeFrame, which first destroys an earlier frame. TearDown destroys the
// frame before the application.
class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::error_code ec;
    std::filesystem::remove(plat::UserSettingsPath(), ec);
    plat::ResetUserSettingsForTests();
    app_ = std::make_unique<CQuorinApp>();
  }
  void TearDown() override {
    DestroyFrame();
    app_.reset();
  }
  CMainFrame& MakeFrame() {
    DestroyFrame();
    frame_ = std::make_unique<CMainFrame>();
    EXPECT_TRUE(frame_->LoadFrame(IDR_MAINFRAME));
    app_->SetMainWnd(frame_.get());
    return *frame_;
  }
  void DestroyFrame() {
    if (!frame_) return;
    // Clears the application's pointer before the frame is freed, so it is not left dangling.
    if (app_ && app_->GetMainWnd() == frame_.get()) app_->SetMainWnd(nullptr);
    frame_->DestroyWindow();
    frame_.reset();
  }
  static plat::IniFile& Settings() { return plat::UserSettings(); }

  std::unique_ptr<CQuorinApp> app_;
  std::unique_ptr<CMainFrame> frame_;
};
