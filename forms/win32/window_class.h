// Windows whose messages go to C++ objects: the routing every wrapper of ours
// uses, the error boundary each routed message passes, and the guard that
// keeps a message from ever reaching an object that is gone.
#pragma once

#include <windows.h>

#include <cstddef>

namespace forms {

// An object that a window's messages go to. It is tied to one window at a
// time, in one of two ways:
//   - a window of a class from TargetWindowClass / TargetWindowClassA,
//     created with the object as its creation parameter (the object is
//     stored in the window's user data at WM_NCCREATE);
//   - a window made by someone else, whose messages it sees first once it
//     has subclassed that window (Subclass).
// Either tie ends when the window is destroyed or when the object is: the
// destructor detaches from a window that is still there, which from then on
// gets the default handling. Whatever HandleMessage lets escape is shown in
// the standard error box (forms/error_boundary.h).
class MessageTarget {
  public:
    MessageTarget(const MessageTarget&) = delete;
    MessageTarget& operator=(const MessageTarget&) = delete;

  protected:
    MessageTarget();
    virtual ~MessageTarget();

    virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // What a message gets when HandleMessage does not take it: the default
    // window procedure of the class's character set, or the window's own
    // procedure for a subclassed window.
    LRESULT DefaultHandling(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) const;

    // Sees the messages of a window made by someone else before its own
    // procedure does. Throws forms::Error when the system refuses.
    void Subclass(HWND window);
    // Ends the tie now; a class whose members serve the window calls this
    // first in its destructor.
    void Detach() noexcept;

    // The window tied to this object; null before and after.
    HWND TiedWindow() const noexcept { return window_; }

  private:
    enum class Tie { None, UnicodeClass, AnsiClass, Subclass };
    friend struct Routing;

    HWND window_ = nullptr;
    Tie tie_ = Tie::None;
};

// Registers (once per process) a Unicode window class whose messages go to
// the MessageTarget passed as the creation parameter, and returns its name.
// Throws forms::Error when the class cannot be registered.
const wchar_t* TargetWindowClass(const wchar_t* name, HBRUSH background, UINT classStyle = 0,
                                 HICON icon = nullptr);
// The same as an ANSI window class, whose default handling is DefWindowProcA.
const char* TargetWindowClassA(const char* name);

// How many messages have reached an object that was already destroyed since
// the program started; the guard hands them to the default handling instead.
// Zero in a sound program: tests watch it.
std::size_t StrayMessageCount() noexcept;

} // namespace forms
