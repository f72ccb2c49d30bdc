// The single-line edit box: a standard EDIT window.
#include "forms/edit.h"

#include "forms/win32/control_peer.h"

namespace forms {
namespace {

class EditPeer final : public ControlPeer {
  public:
    void Create(const CreateArgs& args) override {
        CreateChild(args, L"EDIT", ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
        // 0 lifts the default limit of 30000 characters to the largest there is.
        SendMessageW(hwnd_, EM_SETLIMITTEXT, 0, 0);
    }
};

} // namespace

TEdit::TEdit() : Control(std::make_unique<EditPeer>()) {}

} // namespace forms
