// The page zoom's steps, as browsers take them.
#include "forms/gtk/zoom_levels.h"

#include <iterator>

namespace forms {
namespace {

constexpr double kLevels[] = {0.3, 0.5,  0.67, 0.8, 0.9, 1.0, 1.1,
                              1.2, 1.33, 1.5,  1.7, 2.0, 2.4, 3.0};
// Levels closer than this are the same step (a level set elsewhere may be
// off by rounding).
constexpr double kSame = 0.005;

} // namespace

double NextZoomLevel(double current, int direction) {
    if (direction > 0) {
        for (const double level : kLevels) {
            if (level > current + kSame) {
                return level;
            }
        }
        return kLevels[std::size(kLevels) - 1];
    }
    if (direction < 0) {
        for (auto level = std::rbegin(kLevels); level != std::rend(kLevels); ++level) {
            if (*level < current - kSame) {
                return *level;
            }
        }
        return kLevels[0];
    }
    return 1.0;
}

} // namespace forms
