// Help > About and Help > Credits: the picture screen held for a few seconds
// while the program takes no input.
#pragma once

// How long the About and Credits screens stay up.
constexpr int kAboutScreenMs = 7000;

// Shows the picture screen of `pictureId` (IDB_ABOUT or IDB_CREDITS) for
// kAboutScreenMs, repainting every open view before and after.
void ShowPictureScreen(int pictureId);
