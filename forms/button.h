// The push button.
#pragma once

#include "forms/control.h"

#include <functional>

namespace forms {

// A push button. Its OnClick runs for a mouse click, for Space while it has
// the focus, for Enter (its own or as the window's default button) and for
// its access key (the letter after "&" in its text, with Alt).
class TButton : public Control {
  public:
    TButton();

    // Set before the button is added to the form: the window's default button.
    bool Default = false;
    std::function<void(TObject* Sender)> OnClick;
};

} // namespace forms
