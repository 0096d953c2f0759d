// The pictures of the reports as inline SVG, written through a few primitives over a plot's
// two scales: axes with ticks, bars, bands, rules, points, lines and labels. A report lays
// its pictures out with these and writes no markup of its own. Every picture and every mark
// carries a <title>, so that a reader who cannot see it hears what it shows; every mark has a
// class (bar, band, rule, point, line, tick) that the print style and the tests look for.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pic {

// `text` (UTF-8) as XML character data or an attribute value: &, <, >, " and ' as
// references, and the control characters XML does not allow (all below 32 but tab, line
// feed and carriage return) left out.
std::string escaped(std::string_view text);

// escaped(text) appended to `out`.
void append_escaped(std::string& out, std::string_view text);

// A picture coordinate as written: fixed with at most two decimals, no trailing zeros
// ("12.5", "-3", "0").
std::string coordinate(double value);
// coordinate(value) appended to `out`.
void append_coordinate(std::string& out, double value);

// A linear map of the values from `low` to `high` onto the picture coordinates from `from`
// to `to` (for a y axis, `from` is the bottom: picture coordinates run downwards). low and
// high must differ.
class Scale {
 public:
  Scale(double low, double high, double from, double to);
  double operator()(double value) const { return from_ + (value - low_) * factor_; }
  double low() const { return low_; }
  double high() const { return high_; }

 private:
  double low_, high_, from_, factor_;
};

// A tick of an axis: its value and the text beside it.
struct Tick {
  double value;
  std::string label;
};

// Ticks from `low` to `high` every `step`, each labelled with its value (whole numbers, or
// with `decimals` decimals).
std::vector<Tick> ticks(double low, double high, double step, int decimals = 0);

// Ticks for the values from `low` to `high` at a round step (1, 2 or 5 times a power of ten)
// that gives about `count` of them, the last at or above `high`: a scale to the last tick
// holds every value; steps of at least 1 when `whole` (counts). A high not above low is
// taken as low + 1.
std::vector<Tick> nice_ticks(double low, double high, int count = 5, bool whole = false);

// The shapes a point may have, so that a point's kind shows without its colour too.
enum class Marker { kCircle, kSquare, kDiamond, kTriangle, kTriangleDown, kCross };

enum class Anchor { kStart, kMiddle, kEnd };

// Where a bar's number stands: above it, above it turned upright (for narrow bars), or
// after its end (for a horizontal bar).
enum class BarLabel { kAbove, kAboveTurned, kAfter };

// The ink of the text, the axes and the outlines.
inline constexpr std::string_view kInk = "#1a1a1a";

// A line of a legend: the marker and colour of a kind of point, and what that kind is.
struct LegendEntry {
  Marker marker;
  std::string_view fill;
  std::string text;
};

// An SVG picture being written: its size in CSS pixels, its title and a longer description.
class Picture {
 public:
  Picture(double width, double height, std::string_view title, std::string_view description = "");

  double width() const { return width_; }
  double height() const { return height_; }

  // Text at picture coordinates (x, y), the baseline at y; `size` in pixels; bold when
  // `strong`.
  void text(double x, double y, std::string_view text, Anchor anchor = Anchor::kStart,
            double size = 11, bool strong = false);

  // A legend whose first line's marker stands at (x, y), a line every 14 pixels below.
  void legend(double x, double y, const std::vector<LegendEntry>& entries);

  // The SVG element, whole. The picture is not to be used after.
  std::string finish();

  // For Plot: an element written as it stands.
  void raw(std::string_view markup) { out_ += markup; }

 private:
  double width_, height_;
  std::string out_;
};

// A plot: an area of a picture with an x and a y scale, whose primitives take values.
class Plot {
 public:
  Plot(Picture& picture, Scale x, Scale y) : picture_(picture), x_(x), y_(y) {}

  const Scale& x() const { return x_; }
  const Scale& y() const { return y_; }

  // The axis line along the bottom (the y scale's low end) or the left (the x scale's low
  // end), a tick and its label at each tick, and the axis's title beside it.
  void x_axis(const std::vector<Tick>& ticks, std::string_view title);
  void y_axis(const std::vector<Tick>& ticks, std::string_view title);
  // Light lines across the plot at the y ticks, under the marks.
  void y_grid(const std::vector<Tick>& ticks);

  // A bar covering x0..x1 and y0..y1 (in values), filled with `fill` (a colour), its title
  // `title`; `label` (the number it shows) written where `place` says (after x1 for kAfter).
  // A `key` bar is outlined heavier.
  void bar(double x0, double x1, double y0, double y1, std::string_view fill,
           std::string_view title, std::string_view label, BarLabel place = BarLabel::kAbove,
           bool key = false);
  // A band across the whole height from x0 to x1, lightly filled, with `label` at its top.
  void band(double x0, double x1, std::string_view fill, std::string_view title,
            std::string_view label);
  // A vertical rule at x across the plot, dashed when `dashed`, with `label` above the plot
  // on line `row` (0 the lowest), so that two rules close together keep their labels apart.
  void rule(double x, std::string_view title, std::string_view label, bool dashed, int row = 0);
  // A point at (x, y) drawn as `marker` in `fill`, `label` beside it (to its right).
  void point(double x, double y, Marker marker, std::string_view fill, std::string_view title,
             std::string_view label);
  // A horizontal rule at y across the plot, dashed, `label` at its right end.
  void level(double y, std::string_view title, std::string_view label);
  // A line through the points in order.
  void line(const std::vector<std::pair<double, double>>& points, std::string_view title);
  // Text at a place given in values.
  void label(double x, double y, std::string_view text, Anchor anchor = Anchor::kMiddle,
             double size = 10);

 private:
  Picture& picture_;
  Scale x_, y_;
};

}  // namespace pic
