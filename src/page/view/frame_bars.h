#pragma once
// The main frame's bars as the page and source views set them when they
// become active: window ids of the bars and of the Formatting bar's two boxes.

namespace plat {
class MainFrame;
class View;
}  // namespace plat

constexpr unsigned kFormatBarId = 198, kElementBarId = 202, kFormBarId = 206, kBrowseBarId = 208;
// The image editor's bars: context, area selection, objects, paint, filter, shapes.
constexpr unsigned kImageEditorBarIds[] = {230, 227, 231, 235, 233, 142};
constexpr unsigned kFontSizeBoxId = 1092, kParaStyleBoxId = 1093;

// The main frame of the view's child frame; null outside one.
plat::MainFrame* MainFrameOfView(plat::View& view);
// Shows or hides a bar of the main frame (nothing when it has no such bar).
void ShowFrameBar(plat::MainFrame& main, unsigned barId, bool visible);
// Hides a bar of the main frame keeping its row, greyed (see MainFrame::KeepControlBarRow).
void KeepFrameBarRow(plat::MainFrame& main, unsigned barId);
// The Formatting bar's font size and paragraph style boxes on or off.
void EnableTextStyleBoxes(plat::MainFrame& main, bool enable);
