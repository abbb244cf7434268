#pragma once
// What moves with time on a page: the clock marquees step by, the marquee
// step and the clipped drawing of marquee text, and the background sound.

#include <string_view>

#include "page/view/state/browse_state.h"
#include "platform/gdi/dc.h"

struct DrawnText;
struct PageRecord;

// The page clock (PageClockMs) as marquees read it; tests may pin it.
unsigned MarqueeClockMs();
// Pins the marquee clock to `ms` (tests); ResetMarqueeClockForTests goes back to the page clock.
void SetMarqueeClockForTests(unsigned ms);
void ResetMarqueeClockForTests();

// Moves marquee `n` one step when its delay has passed and it has loops left.
void StepMarquee(PageRecord& page, int n, unsigned now);
// Draws a run of the current marquee clipped into its box at its offset;
// false when no marquee is open.
bool DrawMarqueeText(PageRecord& page, plat::Dc& dc, int x, int top, const DrawnText& text);

// The loop count that stands for "play until stopped".
constexpr int kSoundLoopsInfinite = 29999;

// Stops the page's background sound (the view lost the focus or goes).
void StopBackgroundSound(BrowseState& browse, PageRecord& page);
