// An installation folder of its own for each test (bin/, help/ with a
// welcome page, myfiles/), fresh settings, and an application object that
// runs start-up headless.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/quorin_app.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/gdi/dc.h"
#include "platform/ini/ini_file.h"
#include "support/responder_gtest.h"
#include "support/test_support.h"

namespace apptest {

// A 2 x 2 24-bit BMP: file header, info header, two padded rows.
inline std::string TinyBmp() {
  std::string b;
  auto put = [&b](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const uint32_t rowBytes = 8, pixels = 2 * rowBytes;
  b += "BM";
  put(14 + 40 + pixels, 4);
  put(0, 4);
  put(14 + 40, 4);
  put(40, 4);
  put(2, 4);
  put(2, 4);
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(pixels, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  for (int row = 0; row < 2; ++row) {
    put(0x0000FF, 3);
    put(0x00FF00, 3);
    put(0, 2);
  }
  return b;
}

// File > New's list of document kinds.
constexpr int kNewKindDialog = 30721;

// Answers File > New's list: picks the kind shown as `kind` and presses OK.
inline plat::Responder::DialogAction PickNewKind(std::string kind) {
  return [kind = std::move(kind)](plat::Dialog& d) {
    for (int i = 0; i < d.GetCount(100); ++i)
      if (d.GetLBText(100, i) == kind) d.SetCurSel(100, i);
    return plat::IDOK;
  };
}

inline const char* kWelcomePage = "<html><head><title>Welcome</title></head><body><p>Hello</p></body></html>";

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove(plat::UserSettingsPath());
    plat::ResetUserSettingsForTests();
    plat::SetScreenBitsPerPixelForTests(0);
    CQuorinApp::SetSplashMillisecondsForTests(0);
    std::filesystem::create_directories(install.path() / "bin");
    std::filesystem::create_directories(install.path() / "help");
    std::filesystem::create_directories(install.path() / "myfiles");
    pvtest::WriteFile(install / "help/welcome.htm", kWelcomePage);
  }
  void TearDown() override {
    if (app) {
      app->ExitInstance();
      app.reset();
    }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plat::SetScreenBitsPerPixelForTests(0);
  }

  // Runs start-up with these arguments; the result of InitInstance.
  bool Start(std::vector<std::string> args = {}) {
    app = std::make_unique<CQuorinApp>();
    app->SetProgramPath((install.path() / "bin/parvelle").string());
    app->SetArgumentsForTests(std::move(args));
    return app->InitInstance();
  }
  void SetSetting(const std::string& key, int value) { CQuorinApp::WriteSettingInt("Settings", key, value); }

  // Whether a main window is on screen (the framework's own query is the
  // Qt window's).
  static bool MainWindowShown() { return MainWindow() != nullptr; }
  static QMainWindow* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* main = qobject_cast<QMainWindow*>(w); main && main->isVisible()) return main;
    return nullptr;
  }
  // Top-level windows on screen other than main windows (the splash screen).
  static int OtherWindowsShown() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (!qobject_cast<QMainWindow*>(w) && w->isVisible()) ++n;
    return n;
  }
  std::vector<plat::Document*> Documents() const { return app->GetDocManager().GetDocuments(); }
  static unsigned TemplateOf(const plat::Document* doc) { return doc->GetDocTemplate()->GetResourceId(); }

  pvtest::TempDir install;
  std::unique_ptr<CQuorinApp> app;
};

// The first view of `doc` that is a V, or null.
template <class V>
V* ViewOf(plat::Document* doc) {
  for (plat::View* v : doc->GetViews())
    if (auto* view = dynamic_cast<V*>(v)) return view;
  return nullptr;
}

}  // namespace apptest
