// The Win32 side of a form: its top-level window with the dialog keys and
// the layout of its controls.
#pragma once

#include "forms/description.h"
#include "forms/form.h"
#include "forms/scaling.h"
#include "forms/win32/control_peer.h"
#include "forms/win32/gdi_handles.h"
#include "forms/win32/window_class.h"

#include <windows.h>

#include <string>
#include <vector>

namespace forms {

class Application;

// The form's top-level window. It works the dialog keys (Tab, the arrow keys,
// Enter for the focused or the default button, access keys) and keeps
// alTop/alClient children laid out on resizing. Keys typed inside a control
// that takes keys first (the browser) go to that control before anything
// else; what it declines goes on as in a dialog, except that a character
// typed without Alt is never an access key there.
class FormPeer final : private MessageTarget {
  public:
    // Creates the window (hidden, centred on the screen) with its font;
    // throws forms::Error when it cannot be made.
    FormPeer(Application& owner, const FormDescription& description);
    ~FormPeer() override;

    void DestroyHandle() noexcept;
    HWND handle() const { return hwnd_; }
    HFONT font() const { return font_.get(); }
    const Scaler& scale() const { return scale_; }

    // Creates a control inside parent (the form's window or a container
    // control's) and takes it into the form's command routing and layout.
    void AddControl(ControlPeer& control, HWND parent, const ControlPlacement& placement,
                    const std::wstring& text);
    void SetDefaultButton(const ControlPeer& button) { defaultButtonId_ = button.id(); }

    // Lets a message reach the dialog keys; false when it was not for them.
    bool PreTranslateMessage(MSG& msg);

  private:
    void CreateFormWindow(const FormDescription& description);
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void AlignControls();
    void NoticeFocusChange();
    void SyncDefaultButtonWithFocus(HWND focus);
    ControlPeer* ControlHolding(HWND window) const;
    HWND FocusNextTabStop(HWND from, bool backwards);
    void FocusByTab(HWND from, bool backwards);
    HWND FindControl(int id) const;
    void FocusFirstControl();

    Application& app_;
    HWND hwnd_ = nullptr;
    UniqueFont font_;
    Scaler scale_;
    std::vector<ControlPeer*> controls_;
    int nextId_ = 100;
    int defaultButtonId_ = 0;
    HWND lastFocus_ = nullptr;
    HWND syncedFocus_ = nullptr; // the focus when the default button was last matched to it
};

} // namespace forms
