// The push button.
#pragma once

#include "forms/win32/control.h"

namespace forms {

// A push button. Its OnClick runs for a mouse click, for Space while it has
// the focus, for Enter (its own or as the window's default button) and for
// its access key.
class TButton : public Control {
  public:
    void Create(const CreateArgs& args) override;
    void HandleCommand(WORD notifyCode) override;

    // Set before Create: the window's default button.
    bool Default = false;
    std::function<void(TObject* Sender)> OnClick;
};

} // namespace forms
