// The push button: a standard BUTTON window.
#include "forms/button.h"

#include "forms/win32/control_peer.h"

namespace forms {
namespace {

// Makes the button's BUTTON window and turns its click notifications into the button's OnClick.
class ButtonPeer final : public ControlPeer {
  public:
    explicit ButtonPeer(TButton& button) : button_(button) {}

    void Create(const CreateArgs& args) override {
        // Default is read only here, so it must be set before Create to make the window's default
        // button.
        CreateChild(args, L"BUTTON", button_.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    }

    void HandleCommand(WORD notifyCode) override {
        // Other notification codes are ignored, and a click with no OnClick set does nothing.
        if (notifyCode == BN_CLICKED && button_.OnClick) {
            button_.OnClick(&button_);
        }
    }

  private:
    TButton& button_;
};

} // namespace

TButton::TButton() : Control(std::make_unique<ButtonPeer>(*this)) {}

} // namespace forms
