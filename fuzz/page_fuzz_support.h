#pragma once
// What the page-view fuzz targets share; included by exactly one source file
// of each target.
#include <QGuiApplication>

#include <cstdlib>

#include "fuzz_input_bound.h"
#include "platform/ui/responder.h"

// The libFuzzer flags every page-view target runs with unless its command
// line names them:
// - its input bound (see each target's kMaxInput);
// - the tag, attribute and value names of the page view (page.dict), put
//   into inputs whole instead of found a byte at a time;
// - a feature counts as rare for the entropic schedule until seen in 32
//   inputs, not 255: a layout touches thousands of features, and libFuzzer
//   looks each one up in its list of rare features after every input, a
//   list that stays long at 255 (a seventh of the CPU went there);
// - the corpus folder is not read again every second for inputs other
//   processes put there: one process fuzzes each target, and the listing
//   stats every file of a grown corpus (ten thousand and more) each time,
//   5 % of the CPU. Runs that share a folder name -reload=1.
inline void DefaultPageTargetFlags(int* argc, char*** argv, size_t maxLen) {
  DefaultMaxLen(argc, argv, maxLen);
  DefaultFlag(argc, argv, "-dict=", PV_PAGE_FUZZ_DICT);
  DefaultFlag(argc, argv, "-entropic_feature_frequency_threshold=", "32");
  DefaultFlag(argc, argv, "-reload=", "0");
}

// A page's images and frames may name web addresses, which the view fetches:
// every fetch goes to a proxy on the loopback that no one serves, so a fuzz
// run never reaches (or looks up) another host, and fails fast instead.
inline void KeepFetchesOnLoopback() {
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
    setenv(name, "http://127.0.0.1:9", 1);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
}

// Fonts need a Qt application; the offscreen platform needs no display.
inline void StartOffscreenApplication(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  KeepFetchesOnLoopback();
  static QGuiApplication* app = new QGuiApplication(*argc, *argv);
  (void)app;
  // A dialog would wait forever for a click: report it as a finding instead.
  plat::Responder::UseTestRules();
}

// Font look-ups keep caches inside fontconfig for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
