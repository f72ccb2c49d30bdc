// The single-line edit box.
#include "forms/win32/edit.h"

namespace forms {

void TEdit::Create(const CreateArgs& args) {
    CreateChild(args, L"EDIT", ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
    // 0 lifts the default limit of 30000 characters to the largest there is.
    SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);
}

} // namespace forms
