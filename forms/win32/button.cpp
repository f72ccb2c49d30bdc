// The push button.
#include "forms/win32/button.h"

namespace forms {

void TButton::Create(const CreateArgs& args) {
    CreateChild(args, L"BUTTON", Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

void TButton::HandleCommand(WORD notifyCode) {
    if (notifyCode == BN_CLICKED && OnClick) {
        OnClick(this);
    }
}

} // namespace forms
