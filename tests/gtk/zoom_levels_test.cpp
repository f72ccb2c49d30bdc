// The page zoom's steps, as browsers take them.
#include "forms/gtk/zoom_levels.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomLevels, EachStepGoesToTheNextLevelAndStopsAtTheEnds) {
    struct Case {
        double current;
        int direction;
        double next;
    };
    // clang-format off
    const Case cases[] = {
        {1.0,   1, 1.1},  {1.1,  1, 1.2},  {2.4,  1, 3.0}, {3.0,  1, 3.0},
        {1.0,  -1, 0.9},  {0.5, -1, 0.3},  {0.3, -1, 0.3},
        {1.7,   0, 1.0},  {0.3,  0, 1.0},
        // A level between steps goes to the next step either way.
        {1.15,  1, 1.2},  {1.15, -1, 1.1},
        // A level a rounding off a step counts as that step.
        {1.0999, 1, 1.2}, {0.9001, -1, 0.8},
        // Beyond the ends.
        {5.0,  -1, 3.0},  {0.1,  1, 0.3},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(forms::NextZoomLevel(c.current, c.direction), c.next)
            << c.current << " " << c.direction;
    }
}

} // namespace
