// The page zoom's steps, as browsers take them.
#pragma once

namespace forms {

// The level one step up (direction > 0) or down (direction < 0) from the
// current one, kept within the smallest and largest step; the normal level 1.0
// for direction 0.
double NextZoomLevel(double current, int direction);

} // namespace forms
