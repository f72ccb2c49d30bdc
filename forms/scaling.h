// Scaling positions and sizes with the measured height of a line of text.
#pragma once

namespace forms {

// Positions and sizes are described at 96 pixels per inch, where a line of
// text in the window's font is 13 pixels high. On a screen with another
// setting they are scaled by the ratio of the measured line height to 13.
class Scaler {
  public:
    Scaler() = default;
    Scaler(int measuredLineHeight, int describedLineHeight)
        : num_(measuredLineHeight), den_(describedLineHeight) {}

    int operator()(int value) const {
        // Round half away from zero, as MulDiv does.
        const long long scaled = static_cast<long long>(value) * num_;
        return static_cast<int>(scaled >= 0 ? (scaled + den_ / 2) / den_
                                            : -((-scaled + den_ / 2) / den_));
    }
    int num() const { return num_; }
    int den() const { return den_; }

  private:
    int num_ = 1;
    int den_ = 1;
};

} // namespace forms
