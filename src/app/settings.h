#pragma once
// The settings section every key of the program lives in, the custom colours
// shared by every colour chooser, and the program's own defaults that depend
// on the system (the browsers to launch).

#include <array>
#include <string>

#include "platform/gdi/geometry.h"

// The one section of the settings file the program's keys live in.
inline constexpr const char* kSettingsSection = "Settings";

// The sixteen custom colours of every colour chooser (0x00BBGGRR).
using CustomColors = std::array<plat::ColorRef, 16>;
// Fills `colors` from color_r%d, color_g%d, color_b%d (each channel's low 8
// bits), with the built-in colours where a key is missing.
void LoadCustomColors(CustomColors& colors);
// Writes the sixteen colours as color_r%d, color_g%d, color_b%d.
void SaveCustomColors(const CustomColors& colors);
// The built-in custom colours.
const CustomColors& DefaultCustomColors();

// Defaults of the browser settings: the first of the usual programs of each
// kind found on PATH (its full path), else the desktop's opener xdg-open.
std::string DefaultNavigatorPath();
std::string DefaultIExplorerPath();
