// The static text: a standard STATIC window.
#include "forms/label.h"

#include "forms/win32/control_peer.h"

namespace forms {
namespace {

class LabelPeer final : public ControlPeer {
  public:
    void Create(const CreateArgs& args) override {
        CreateArgs noFocus = args;
        noFocus.placement.tabStop = false;
        // SS_NOPREFIX: the text is shown as it stands; the label names no access key.
        CreateChild(noFocus, L"STATIC", SS_LEFT | SS_NOPREFIX);
    }
};

} // namespace

TLabel::TLabel() : Control(std::make_unique<LabelPeer>()) {}

} // namespace forms
