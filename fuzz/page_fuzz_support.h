#pragma once
// What the page-view fuzz targets share; included by exactly one source file
// of each target.
#include <QGuiApplication>

#include <cstdlib>

#include "platform/ui/responder.h"

// Fonts need a Qt application; the offscreen platform needs no display.
inline void StartOffscreenApplication(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  // A dialog would wait forever for a click: report it as a finding instead.
  plat::Responder::UseTestRules();
}

// Font look-ups keep caches inside fontconfig for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
