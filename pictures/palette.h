// The colours the pictures draw in: steps that readers with any common colour-vision
// deficiency tell apart, and that print as clearly different greys, because their
// lightness rises from one step to the next (the viridis scale at six even steps).
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace pic {

inline constexpr std::array<std::string_view, 6> kSteps = {"#440154", "#414487", "#2a788e",
                                                           "#22a884", "#7ad151", "#fde725"};

// Step `i` of `count` (0 the darkest), spread over the whole scale: 2 steps are the darkest
// and the lightest. count is 1 to kSteps.size().
inline std::string_view step(size_t i, size_t count) {
  if (count <= 1) return kSteps[0];
  return kSteps[i * (kSteps.size() - 1) / (count - 1)];
}

// The relative luminance of a colour "#rrggbb" (0 black to 1 white), as a printer in grey
// renders it.
double luminance(std::string_view colour);

}  // namespace pic
