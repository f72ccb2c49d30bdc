// The base of the form's controls: a native window or widget made from a row
// of the window's description.
#pragma once

#include "forms/description.h"
#include "forms/native.h"
#include "forms/object.h"

#include <memory>
#include <string>

namespace forms {

// The platform's side of a control: its native window or widget, how it is
// made, and what the platform's form asks of it (keys, focus, commands).
// Declared in forms/<platform>/control_peer.h; each control's own peer
// derives from it in the control's file.
class ControlPeer;

// A control of a form. The form makes its native window or widget when the
// control is added to it (TForm::AddControl); the parent window or container
// destroys it together with itself.
class Control : public TObject {
  public:
    ~Control() override;

    // The control's outermost window or widget; nullptr before it is made.
    NativeWindow handle() const;
    const ControlPlacement& placement() const;

    // The text the control shows (caption, label, contents or picked item).
    std::wstring Text() const;
    void SetText(const std::wstring& text);

    // The platform's side, for the platform's form and for tests.
    ControlPeer& peer() const { return *peer_; }

  protected:
    explicit Control(std::unique_ptr<ControlPeer> peer);

  private:
    std::unique_ptr<ControlPeer> peer_;
};

} // namespace forms
