// The static text.
#include "forms/win32/label.h"

namespace forms {

void TLabel::Create(const CreateArgs& args) {
    CreateArgs noFocus = args;
    noFocus.placement.tabStop = false;
    // SS_NOPREFIX: the text is shown as it stands; the label names no access key.
    CreateChild(noFocus, L"STATIC", SS_LEFT | SS_NOPREFIX);
}

} // namespace forms
