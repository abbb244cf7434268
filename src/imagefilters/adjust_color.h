// Adjust Color: integer HSL, the per-channel curves the dialog's values give
// and the adjustment of one pixel in the RGB, HSL and HSC models, evenly or
// as a gradient across a region. Plain arithmetic, no window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace filters {

// Hue 0..255 (red 0, green 85, blue 170); lightness and saturation 0..255.
void RgbToHsl(int r, int g, int b, int& h, int& l, int& s);
void HslToRgb(int h, int l, int s, int& r, int& g, int& b);
int HueToChannel(int m1, int m2, int h);

// Curve exponent of a dialog value: 1 at 0, 0 at 100, 6 at -100. Values
// above 100 give negative exponents; their curves saturate.
double ChannelGamma(int value);
// min(255, trunc(256 x (i / 256)^g)), saturated into 0..255.
int PowerCurve(double g, int i);
// Pushes values away from the middle (g < 1) or pulls them towards it.
int ContrastCurve(double g, int i);

using AdjustTable = std::array<int, 256>;
void BuildAdjustTablesRgb(AdjustTable& t1, AdjustTable& t2, AdjustTable& t3, double g1, double g2, double g3);
// `shift` is a whole number of hue steps (a full turn is 256).
void BuildAdjustTablesHsl(AdjustTable& hue, AdjustTable& sat, AdjustTable& light, int shift, double gS, double gL);
void BuildAdjustTablesHsc(AdjustTable& hue, AdjustTable& sat, AdjustTable& contrast, int shift, double gS, double gC);

enum class AdjustModel { Rgb = 0, Hsl = 1, Hsc = 2 };
// How the curves vary across the region.
enum class Sweep { Evenly, Horizontal, Vertical, Circular };

// The dialog's three channel values of one side: R, G, B; H, S, L; or H, S, C.
using ChannelValues = std::array<int, 3>;

// The exponents and hue shift in force at one position.
struct AdjustCurves {
  double g[3] = {1, 1, 1};
  double shift = 0;
};
AdjustCurves CurvesOfValues(const ChannelValues& values);

// Adjusts the pixels of a region of w x h positions (an object's rows, an
// area's selection rectangle or a preview picture). Evenly and circular
// build their tables once, vertical once per row (BeginRow), horizontal and
// the inside of the circle compute each pixel directly.
class ColorAdjuster {
 public:
  ColorAdjuster(AdjustModel model, Sweep sweep, const ChannelValues& start, const ChannelValues& end, int w, int h);
  // Call before the pixels of row i.
  void BeginRow(int i);
  // `bgr` is one pixel (blue, green, red) at column x of the current row.
  void Apply(uint8_t* bgr, int x) const {
    if (rgbBytes_) {
      bgr[2] = bytes_[0][bgr[2]];
      bgr[1] = bytes_[1][bgr[1]];
      bgr[0] = bytes_[2][bgr[0]];
      return;
    }
    ApplyAt(bgr, x);
  }

 private:
  using ByteTable = std::array<uint8_t, 256>;
  void BuildTables(const AdjustCurves& curves, AdjustTable (&tables)[3]);
  template <class Table>
  void ApplyTables(const Table* tables, uint8_t* bgr) const;
  void ApplyDirect(const AdjustCurves& curves, uint8_t* bgr) const;
  void ApplyAt(uint8_t* bgr, int x) const;
  // (start x startWeight + end x endWeight) / divisor, for every exponent and the shift.
  AdjustCurves Mix(double startWeight, double endWeight, double divisor) const;

  AdjustModel model_;
  Sweep sweep_;
  AdjustCurves start_, end_;
  int w_, h_;
  int row_ = 0;
  AdjustTable tables_[3];  // evenly: start; vertical: this row; circular: end
  // The same as bytes, looked up inline while they serve every pixel (RGB,
  // evenly or vertically).
  ByteTable bytes_[3];
  bool rgbBytes_ = false;
  // Horizontal gradients over many rows: the three tables of every column,
  // built once instead of computing curves at every pixel.
  std::vector<ByteTable> columns_;
};

}  // namespace filters
