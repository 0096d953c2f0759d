/*
 * Writes SVG by appending markup to one string. A Picture opens the svg element when constructed
 * and closes it in finish; between the two, a Plot maps values to picture coordinates through its
 * two scales, builds each mark as a string and hands it to the picture with raw. Since elements
 * are painted in the order written, the order of the calls decides what covers what. Texts from
 * callers pass through escaped, and computed numbers through coordinate, which rounds them to
 * hundredths and refuses those that are not finite.
 */
#include "pictures/svg.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "pictures/palette.h"

namespace pic {

namespace {

const char* anchor_name(Anchor anchor) {
  switch (anchor) {
    case Anchor::kStart:
      return "start";
    case Anchor::kMiddle:
      return "middle";
    case Anchor::kEnd:
      return "end";
  }
  // Reached only by a value outside the enumeration.
  return "start";
}

// " name="value"" with the value escaped.
std::string attr(std::string_view name, std::string_view value) {
  std::string out = " ";
  out += name;
  out += "=\"";
  out += escaped(value);
  out += '"';
  return out;
}

// Going through coordinate means that a NaN or an infinity throws here instead of ending up in the
// markup.
std::string attr(std::string_view name, double value) {
  return attr(name, coordinate(value));
}

std::string title_element(std::string_view title) {
  return "<title>" + escaped(title) + "</title>";
}

// The points of a marker of half-size r around (x, y), for a polygon.
std::string marker_points(Marker marker, double x, double y, double r) {
  std::vector<std::pair<double, double>> p;
  switch (marker) {
    case Marker::kDiamond:
      p = {{x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}};
      break;
    case Marker::kTriangle:
      p = {{x, y - r}, {x + r, y + r}, {x - r, y + r}};
      break;
    case Marker::kTriangleDown:
      p = {{x - r, y - r}, {x + r, y - r}, {x, y + r}};
      break;
    case Marker::kCross: {
      // The arms are a third of the cross's width: at r = 4 they are 2.67 across. The twelve
      // corners run clockwise from the top left of the upper arm.
      const double t = r / 3;
      p = {{x - t, y - r}, {x + t, y - r}, {x + t, y - t}, {x + r, y - t},
           {x + r, y + t}, {x + t, y + t}, {x + t, y + r}, {x - t, y + r},
           {x - t, y + t}, {x - r, y + t}, {x - r, y - t}, {x - t, y - t}};
      break;
    }
    // Circle and square have no corners here: marker_markup returns them as elements of their own
    // before it asks for points.
    default:
      break;
  }
  std::string out;
  for (const auto& [px, py] : p)
    out += (out.empty() ? "" : " ") + coordinate(px) + "," + coordinate(py);
  return out;
}

// A marker of half-size r at (px, py) with class `css_class`, its title `title`.
std::string marker_markup(Marker marker, double px, double py, double r, std::string_view fill,
                          std::string_view css_class, std::string_view title) {
  // This also ends the opening tag and adds the title, so each shape below puts its own geometry
  // before it and only the closing tag after it.
  const std::string common = attr("class", css_class) + attr("fill", fill) + attr("stroke", kInk) +
                             " stroke-width=\"0.6\">" + title_element(title);
  if (marker == Marker::kCircle) {
    return "<circle" + attr("cx", px) + attr("cy", py) + attr("r", r) + common + "</circle>";
  }
  // A rect is placed by its top left corner, so it is moved by r to centre it on the point as the
  // other shapes are.
  if (marker == Marker::kSquare) {
    return "<rect" + attr("x", px - r) + attr("y", py - r) + attr("width", 2 * r) +
           attr("height", 2 * r) + common + "</rect>";
  }
  return "<polygon" + attr("points", marker_points(marker, px, py, r)) + common + "</polygon>";
}

}  // namespace

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text);
  return out;
}

// Copies runs of ordinary characters whole and stops only at one to replace or drop. For "a<b" it
// appends "a" at i = 1, then the reference, sets start to 2, and the append after the loop adds
// "b".
void append_escaped(std::string& out, std::string_view text) {
  size_t start = 0;  // the first character not yet appended
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* reference = c == '&'    ? "&amp;"
                            : c == '<'  ? "&lt;"
                            : c == '>'  ? "&gt;"
                            : c == '"'  ? "&quot;"
                            : c == '\'' ? "&#39;"
                                        : nullptr;
    // Without the cast, the bytes of a UTF-8 character would be negative where char is signed,
    // count as below 32 and be dropped.
    const bool dropped = static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\n' && c != '\r';
    if (reference == nullptr && !dropped) continue;
    out.append(text, start, i - start);
    if (reference != nullptr) out += reference;
    // Moving past the character leaves it out of the next run, which is all that dropping it
    // takes.
    start = i + 1;
  }
  out.append(text, start, text.size() - start);
}

std::string coordinate(double value) {
  std::string out;
  append_coordinate(out, value);
  return out;
}

void append_coordinate(std::string& out, double value) {
  if (!std::isfinite(value)) throw std::invalid_argument("a coordinate that is not a number");
  // A small negative value rounds to minus zero: -0.001 would be written "-0". Minus zero equals
  // 0, so the test in the call below swaps in a plain 0.0.
  const double rounded = std::round(value * 100) / 100;
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded,
                                    std::chars_format::fixed, 2);
  // The two decimals are still there, so removing zeros stops at the point at the latest and never
  // eats into the whole part: "12.50" becomes "12.5", and "100.00" becomes "100." and then "100".
  std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  while (text.back() == '0') text.remove_suffix(1);
  if (text.back() == '.') text.remove_suffix(1);
  out += text;
}

// The factor is pixels per unit of value and is negative when the coordinates run against the
// values: Scale(0, 50, 200, 100) has -2, which puts 10 at 200 - 20 = 180.
Scale::Scale(double low, double high, double from, double to)
    : low_(low), high_(high), from_(from), factor_((to - from) / (high - low)) {
  // The factor has been divided by zero by now, but the throw keeps such a scale from ever being
  // used.
  if (!(high != low)) throw std::invalid_argument("a scale whose two ends are the same");
}

// Ticks are multiples of the step, counted from zero and not from low: from -0.95 to 1 by 0.5 they
// are -0.5, 0, 0.5 and 1. The step must be above zero.
std::vector<Tick> ticks(double low, double high, double step, int decimals) {
  std::vector<Tick> out;
  // The 1e-9 keeps an end that is a multiple of the step but for rounding: 0.3 / 0.1 comes out
  // just under 3, and floor alone would lose the last tick.
  const long first = std::lround(std::ceil(low / step - 1e-9));
  const long last = std::lround(std::floor(high / step + 1e-9));
  // Multiplying a whole number each time keeps rounding errors from adding up along the axis.
  for (long i = first; i <= last; ++i) {
    const double value = static_cast<double>(i) * step;
    char label[64];
    std::snprintf(label, sizeof label, "%.*f", decimals, value == 0 ? 0.0 : value);
    out.push_back({value, label});
  }
  return out;
}

// For 0 to 23 and a count of 5 the rough step is 4.6, its power of ten 1 and the step 5, which
// gives the six ticks 0 to 25. The count is a wish: rounding the step and widening the ends change
// it.
std::vector<Tick> nice_ticks(double low, double high, int count, bool whole) {
  // Written as a negation so that a high that is NaN is replaced too.
  if (!(high > low)) high = low + 1;
  double rough = (high - low) / std::max(1, count);
  if (whole) rough = std::max(rough, 1.0);
  // The largest power of ten not above the rough step, so one of the multiples up to 10 reaches
  // it: 12800 has the power 10000 and takes the step 20000.
  const double power = std::pow(10, std::floor(std::log10(rough)));
  double step = power;
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    step = m * power;
    if (step >= rough) break;
  }
  // Just enough decimals to show the step: 0.2 needs one, 0.05 two. The 1e-9 keeps a logarithm a
  // hair above a whole number from adding a decimal.
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  // Both ends move outwards to a multiple of the step: -0.3 to 0.7 at 0.2 becomes -0.4 to 0.8.
  const double first = std::floor(low / step + 1e-9) * step;
  const double last = std::ceil(high / step - 1e-9) * step;
  return ticks(first, last, step, decimals);
}

// Leaves the svg element open for finish to close. The ink set as its fill is inherited, so texts
// need no colour of their own, and a shape that must stay hollow has to say so.
Picture::Picture(double width, double height, std::string_view title, std::string_view description)
    : width_(width), height_(height) {
  out_ = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\"" + attr("width", width) +
         attr("height", height) + " viewBox=\"0 0 " + coordinate(width) + " " + coordinate(height) +
         "\" font-family=\"sans-serif\"" + attr("fill", kInk) + ">";
  out_ += title_element(title);
  if (!description.empty()) out_ += "<desc>" + escaped(description) + "</desc>";
}

void Picture::text(double x, double y, std::string_view text, Anchor anchor, double size,
                   bool strong) {
  out_ += "<text" + attr("x", x) + attr("y", y) + attr("font-size", size);
  // Start is SVG's own default and is left out.
  if (anchor != Anchor::kStart) out_ += attr("text-anchor", anchor_name(anchor));
  if (strong) out_ += " font-weight=\"bold\"";
  out_ += ">" + escaped(text) + "</text>";
}

// The marker is centred on (x, y), with its text 8 to the right and the baseline 3.5 lower, so
// that the two look level.
void Picture::legend(double x, double y, const std::vector<LegendEntry>& entries) {
  for (const LegendEntry& entry : entries) {
    out_ += marker_markup(entry.marker, x, y, 4, entry.fill, "legend", entry.text);
    text(x + 8, y + 3.5, entry.text, Anchor::kStart, 10);
    y += 14;
  }
}

std::string Picture::finish() {
  out_ += "</svg>";
  // Moves the markup out rather than copying it, which is why the picture is spent afterwards.
  return std::move(out_);
}

// Ticks reach 4 pixels below the line, their labels stand at 15 and the title at 30, so the
// picture needs that much room under the plot. The group's stroke is inherited, hence the stroke
// of none on each text, which would otherwise be outlined.
void Plot::x_axis(const std::vector<Tick>& marks, std::string_view title) {
  const double y = y_(y_.low());
  std::string out = "<g class=\"axis x\"" + attr("stroke", kInk) + "><line" +
                    attr("x1", x_(x_.low())) + attr("y1", y) + attr("x2", x_(x_.high())) +
                    attr("y2", y) + "/>";
  for (const Tick& tick : marks) {
    const double x = x_(tick.value);
    out += "<g class=\"tick\"><line" + attr("x1", x) + attr("y1", y) + attr("x2", x) +
           attr("y2", y + 4) + "/><text stroke=\"none\"" + attr("x", x) + attr("y", y + 15) +
           " font-size=\"10\" text-anchor=\"middle\">" + escaped(tick.label) + "</text></g>";
  }
  out += "<text class=\"axis-title\" stroke=\"none\"" +
         attr("x", (x_(x_.low()) + x_(x_.high())) / 2) + attr("y", y + 30) +
         " font-size=\"11\" text-anchor=\"middle\">" + escaped(title) + "</text></g>";
  picture_.raw(out);
}

void Plot::y_axis(const std::vector<Tick>& marks, std::string_view title) {
  const double x = x_(x_.low());
  std::string out = "<g class=\"axis y\"" + attr("stroke", kInk) + "><line" + attr("x1", x) +
                    attr("y1", y_(y_.low())) + attr("x2", x) + attr("y2", y_(y_.high())) + "/>";
  for (const Tick& tick : marks) {
    const double y = y_(tick.value);
    out += "<g class=\"tick\"><line" + attr("x1", x - 4) + attr("y1", y) + attr("x2", x) +
           attr("y2", y) + "/><text stroke=\"none\"" + attr("x", x - 6) + attr("y", y + 3.5) +
           " font-size=\"10\" text-anchor=\"end\">" + escaped(tick.label) + "</text></g>";
  }
  const double middle = (y_(y_.low()) + y_(y_.high())) / 2;
  // The title stands 34 pixels left of the axis, clear of the tick labels that end at 6, and is
  // turned about its own anchor so that it reads upwards and stays centred on the axis.
  const double left = x - 34;
  out += "<text class=\"axis-title\" stroke=\"none\"" + attr("x", left) + attr("y", middle) +
         " font-size=\"11\" text-anchor=\"middle\" transform=\"rotate(-90 " + coordinate(left) +
         " " + coordinate(middle) + ")\">" + escaped(title) + "</text></g>";
  picture_.raw(out);
}

// The grid lies under the marks only if it is drawn before them.
void Plot::y_grid(const std::vector<Tick>& marks) {
  std::string out = "<g class=\"grid\" stroke=\"#d0d0d0\" stroke-width=\"0.5\">";
  for (const Tick& tick : marks) {
    const double y = y_(tick.value);
    out += "<line" + attr("x1", x_(x_.low())) + attr("y1", y) + attr("x2", x_(x_.high())) +
           attr("y2", y) + "/>";
  }
  picture_.raw(out + "</g>");
}

void Plot::bar(double x0, double x1, double y0, double y1, std::string_view fill,
               std::string_view title, std::string_view label, BarLabel place, bool key) {
  // The ends are sorted because a y scale usually runs downwards and a rect may not have a
  // negative size. On Scale(0, 20, 250, 50) a bar from 0 to 12 runs from 250 to 130, so its top is
  // 130 and its height 120.
  const double left = std::min(x_(x0), x_(x1));
  const double right = std::max(x_(x0), x_(x1));
  const double top = std::min(y_(y0), y_(y1));
  const double bottom = std::max(y_(y0), y_(y1));
  std::string out = "<rect class=\"bar\"" + attr("x", left) + attr("y", top) +
                    attr("width", right - left) + attr("height", bottom - top) +
                    attr("fill", fill) + attr("stroke", kInk) +
                    attr("stroke-width", key ? 2 : 0.5) + ">" + title_element(title) + "</rect>";
  if (!label.empty()) {
    if (place == BarLabel::kAfter) {
      out += "<text class=\"value\"" + attr("x", x_(x1) + 3) + attr("y", (top + bottom) / 2 + 3.5) +
             " font-size=\"10\">" + escaped(label) + "</text>";
    } else if (place == BarLabel::kAboveTurned) {
      // Turned upright, the text has its baseline on its right side; 3 pixels right of the middle
      // centres the small digits over the bar.
      const double x = (left + right) / 2 + 3;
      const double y = top - 3;
      out += "<text class=\"value\"" + attr("x", x) + attr("y", y) +
             " font-size=\"8\" transform=\"rotate(-90 " + coordinate(x) + " " + coordinate(y) +
             ")\">" + escaped(label) + "</text>";
    } else {
      out += "<text class=\"value\"" + attr("x", (left + right) / 2) + attr("y", top - 3) +
             " font-size=\"10\" text-anchor=\"middle\">" + escaped(label) + "</text>";
    }
  }
  picture_.raw(out);
}

// Unlike bar, this does not sort its ends: x0 must map to the left of x1, and the y scale's high
// end above its low end.
void Plot::band(double x0, double x1, std::string_view fill, std::string_view title,
                std::string_view label) {
  const double left = x_(x0);
  const double top = y_(y_.high());
  std::string out = "<rect class=\"band\"" + attr("x", left) + attr("y", top) +
                    attr("width", x_(x1) - left) + attr("height", y_(y_.low()) - top) +
                    attr("fill", fill) + " fill-opacity=\"0.22\">" + title_element(title) +
                    "</rect>";
  out += "<text class=\"band-label\"" + attr("x", (left + x_(x1)) / 2) + attr("y", top + 12) +
         " font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\">" + escaped(label) +
         "</text>";
  picture_.raw(out);
}

// The line reaches 4 pixels above the plot. The label's baseline is 7 above it on row 0 and 11
// more for each further row, so row 1 stands at 18.
void Plot::rule(double x, std::string_view title, std::string_view label, bool dashed, int row) {
  const double px = x_(x);
  std::string out = "<line class=\"rule\"" + attr("x1", px) + attr("y1", y_(y_.low())) +
                    attr("x2", px) + attr("y2", y_(y_.high()) - 4) + attr("stroke", kInk) +
                    " stroke-width=\"1.5\"" + (dashed ? " stroke-dasharray=\"4 3\"" : "") + ">" +
                    title_element(title) + "</line>";
  out += "<text class=\"rule-label\"" + attr("x", px) + attr("y", y_(y_.high()) - 7 - 11 * row) +
         " font-size=\"10\" text-anchor=\"middle\">" + escaped(label) + "</text>";
  picture_.raw(out);
}

void Plot::point(double x, double y, Marker marker, std::string_view fill, std::string_view title,
                 std::string_view label) {
  const double px = x_(x);
  const double py = y_(y);
  constexpr double r = 4;
  std::string out = marker_markup(marker, px, py, r, fill, "point", title);
  if (!label.empty()) {
    // With r = 4 the label starts 5.5 pixels right of the centre, clear of the marker, and its
    // baseline is 3 above it.
    out += "<text class=\"point-label\"" + attr("x", px + r + 1.5) + attr("y", py - r + 1) +
           " font-size=\"8\">" + escaped(label) + "</text>";
  }
  picture_.raw(out);
}

void Plot::level(double y, std::string_view title, std::string_view label) {
  const double py = y_(y);
  std::string out = "<line class=\"level\"" + attr("x1", x_(x_.low())) + attr("y1", py) +
                    attr("x2", x_(x_.high())) + attr("y2", py) + attr("stroke", kInk) +
                    " stroke-width=\"0.8\" stroke-dasharray=\"3 3\">" + title_element(title) +
                    "</line>";
  // The label stands outside the plot, so the picture needs a margin on its right.
  out += "<text class=\"level-label\"" + attr("x", x_(x_.high()) + 3) + attr("y", py + 3.5) +
         " font-size=\"9\">" + escaped(label) + "</text>";
  picture_.raw(out);
}

void Plot::line(const std::vector<std::pair<double, double>>& points, std::string_view title) {
  // Without the fill of none, the polyline would inherit the picture's ink and be filled as a
  // shape.
  std::string out = "<polyline class=\"line\" fill=\"none\"" + attr("stroke", kInk) +
                    " stroke-width=\"1\" points=\"";
  // Room for about 12 characters a point; together with appending in place, this spares a long
  // line many small allocations.
  out.reserve(out.size() + points.size() * 12);
  bool first = true;
  for (const auto& [x, y] : points) {
    if (!first) out += ' ';
    first = false;
    append_coordinate(out, x_(x));
    out += ',';
    append_coordinate(out, y_(y));
  }
  picture_.raw(out + "\">" + title_element(title) + "</polyline>");
}

// Only the place goes through the scales; the size stays in pixels.
void Plot::label(double x, double y, std::string_view text, Anchor anchor, double size) {
  picture_.text(x_(x), y_(y), text, anchor, size);
}

}  // namespace pic
