/*
 * Computes a colour's relative luminance by undoing the sRGB curve of each channel and weighting
 * the three linear values.
 */
#include "pictures/palette.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace pic {

double luminance(std::string_view colour) {
  if (colour.size() != 7 || colour[0] != '#') throw std::invalid_argument("not a #rrggbb colour");
  const auto channel = [&](size_t at) {
    unsigned value = 0;
    std::from_chars(colour.data() + at, colour.data() + at + 2, value, 16);
    const double c = value / 255.0;
    // Dark channels take the straight piece of the curve: 0a is 10/255 = 0.0392, under the limit.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

}  // namespace pic
