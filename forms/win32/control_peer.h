// The Win32 side of a control: its child window, how it is made, and what
// the form asks of it (commands, keys, focus).
#pragma once

#include "forms/control.h"
#include "forms/description.h"
#include "forms/scaling.h"

#include <windows.h>

#include <string>

namespace forms {

// Arguments every control's window is created with.
struct CreateArgs {
    HWND parent = nullptr;
    int id = 0;
    ControlPlacement placement;
    std::wstring text;
    HFONT font = nullptr;
    Scaler scale;
};

// A control's child window. Its window handle belongs to its parent window,
// which destroys it together with itself; the peer only refers to it. Each
// control's file derives its own peer from this one.
class ControlPeer {
  public:
    ControlPeer() = default;
    virtual ~ControlPeer() = default;
    ControlPeer(const ControlPeer&) = delete;
    ControlPeer& operator=(const ControlPeer&) = delete;

    // Creates the window; throws forms::Error when the system refuses.
    virtual void Create(const CreateArgs& args) = 0;

    HWND handle() const { return hwnd_; }
    // The control's id in its parent's WM_COMMAND notifications.
    int id() const { return id_; }
    const ControlPlacement& placement() const { return placement_; }

    // Called by the form for WM_COMMAND notifications from this control.
    virtual void HandleCommand(WORD /*notifyCode*/) {}

    // A control with windows of its own inside (the browser) that wants the
    // keys typed there before the dialog keys see them, and hears of the
    // focus and of the frame's activation.
    virtual bool TakesKeysFirst() const { return false; }
    // Whether the window is the control's or inside it.
    virtual bool Holds(HWND window) const { return window && window == hwnd_; }
    // Offered every keyboard message while the focus is inside; true: taken.
    virtual bool TranslateKey(MSG& /*msg*/) { return false; }
    // The focus has come in by Tab or Shift+Tab.
    virtual void TabbedInto() {}
    // The focus has moved from inside to another window of the form.
    virtual void FocusLeft() {}
    // The form's window has been activated or deactivated.
    virtual void FrameActivated(bool /*active*/) {}

  protected:
    // Creates the window of the control with the window class, styles and
    // the scaled placement of the arguments, and gives it the font. param
    // is the creation parameter (a MessageTarget for our own classes).
    void CreateChild(const CreateArgs& args, const wchar_t* windowClass, DWORD style,
                     DWORD exStyle = 0, void* param = nullptr);

    HWND hwnd_ = nullptr;
    int id_ = 0;
    ControlPlacement placement_;
};

// The font of a window of our own class, kept and told as a standard control
// does for WM_SETFONT and WM_GETFONT.
class WindowFont {
  public:
    // Answers the message when it is one of the two: true, with its result.
    bool Answer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    HFONT get() const { return font_; }

  private:
    HFONT font_ = nullptr;
};

} // namespace forms
