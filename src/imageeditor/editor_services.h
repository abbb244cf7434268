// What the image editor needs of the main frame that owns the tool bars:
// the bars' visibility flags (kept by the frame, read at its creation from
// the *BarFlag settings) and the settings they are written back to. Without
// the services (tests without a frame) the editor keeps flags of its own.
#pragma once

#include <functional>
#include <string>

struct ImageEditorServices {
  // The flag of the bar with this window id (227 area, 231 object, 235 paint,
  // 233 filter, 230 context, 142 brush shapes), or null.
  std::function<int*(unsigned barId)> barFlag;
  // Writes an integer setting of section "Settings".
  std::function<void(const std::string& key, int value)> writeSetting;
  // Reads an integer setting of section "Settings", or the default.
  std::function<int(const std::string& key, int defaultValue)> readSetting;
  // Text settings of section "Settings" (the remembered face name).
  std::function<std::string(const std::string& key)> readText;
  std::function<void(const std::string& key, const std::string& value)> writeText;
};
ImageEditorServices& GetImageEditorServices();

constexpr unsigned kAreaBarId = 227, kObjectBarId = 231, kPaintBarId = 235, kFilterBarId = 233,
                   kContextBarId = 230, kShapeBarId = 142;
// The page editor's browse, form, element and format bars, hidden while an
// image view is active.
constexpr unsigned kPageEditingBarIds[] = {208, 206, 202, 198};
// The paint bar's pictures of the FG Color and BG Color buttons.
constexpr int kForegroundSwatchImage = 13, kBackgroundSwatchImage = 14;
