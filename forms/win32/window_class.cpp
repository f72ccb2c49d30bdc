// Windows whose messages go to C++ objects.
#include "forms/win32/window_class.h"

#include "forms/error_boundary.h"
#include "forms/win32/system_error.h"

#include <commctrl.h>

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_set>

namespace forms {
namespace {

// Every MessageTarget alive now. A pointer found in a window that is not in
// here belongs to an object that is gone.
struct LiveTargets {
    // Guards every insert, erase and lookup of the set, which constructors, destructors and window
    // procedures all reach.
    std::mutex mutex;
    std::unordered_set<const MessageTarget*> targets;
};

LiveTargets& Live() {
    // A function-local static is built on its first use, so a target constructed before main still
    // finds the set ready.
    static LiveTargets live;
    return live;
}

bool IsAlive(const MessageTarget* target) {
    auto& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    return live.targets.count(target) != 0;
}

// Counts each message the guard turned away; StrayMessageCount reads it.
std::atomic<std::size_t> strayMessages{0};

} // namespace

// The window procedures of the target classes and of subclassed windows.
struct Routing {
    // Routing is MessageTarget's friend, so it alone sets the private tie fields.
    static void Tie(MessageTarget* target, HWND window, MessageTarget::Tie tie) {
        target->window_ = window;
        target->tie_ = tie;
    }
    static void Untie(MessageTarget* target) {
        target->window_ = nullptr;
        target->tie_ = MessageTarget::Tie::None;
    }

    template <bool Ansi>
    static LRESULT CALLBACK ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        const auto defaultProc = Ansi ? &DefWindowProcA : &DefWindowProcW;
        // The target is stored here, so any message the window gets before WM_NCCREATE finds no
        // user data and gets the default procedure.
        if (message == WM_NCCREATE) {
            // Both CREATESTRUCT kinds hold the creation parameter first.
            auto* target = static_cast<MessageTarget*>(
                reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
            if (target) {
                SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
                Tie(target, hwnd,
                    Ansi ? MessageTarget::Tie::AnsiClass : MessageTarget::Tie::UnicodeClass);
            }
        }
        auto* target = reinterpret_cast<MessageTarget*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!target) {
            return defaultProc(hwnd, message, wParam, lParam);
        }
        // A pointer left behind by a destroyed target is cleared, so the window's later messages
        // take the plain path above and each such window is counted once.
        if (!IsAlive(target)) {
            ++strayMessages;
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            return defaultProc(hwnd, message, wParam, lParam);
        }
        // The user data is cleared before the handler runs, so messages sent while it handles
        // WM_NCDESTROY go to the default procedure; the handler may destroy the target, hence the
        // check before Untie.
        if (message == WM_NCDESTROY) {
            // The last message: the object hears it, then the tie is gone.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            const LRESULT result = Guarded(
                [&] { return target->HandleMessage(hwnd, message, wParam, lParam); }, LRESULT{0});
            if (IsAlive(target)) {
                Untie(target);
            }
            return result;
        }
        // When HandleMessage throws, Guarded shows the error and the message gets the result 0.
        return Guarded([&] { return target->HandleMessage(hwnd, message, wParam, lParam); },
                       LRESULT{0});
    }

    // A subclass's id is its target, so that several targets can watch one window.
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR) {
        // Subclass passes the target's own address as the subclass id.
        auto* target = reinterpret_cast<MessageTarget*>(id);
        if (!IsAlive(target)) {
            ++strayMessages;
            RemoveWindowSubclass(hwnd, &SubclassProc, id);
            return DefSubclassProc(hwnd, message, wParam, lParam);
        }
        if (message == WM_NCDESTROY) {
            const LRESULT result = Guarded(
                [&] { return target->HandleMessage(hwnd, message, wParam, lParam); }, LRESULT{0});
            // During the handler the target may have subclassed another window; it is detached
            // only while still tied to this one.
            if (IsAlive(target) && target->window_ == hwnd) {
                target->Detach();
            }
            return result;
        }
        return Guarded([&] { return target->HandleMessage(hwnd, message, wParam, lParam); },
                       LRESULT{0});
    }
};

// From here until its destructor, any pointer to this object stored in a window is found alive.
MessageTarget::MessageTarget() {
    auto& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    live.targets.insert(this);
}

MessageTarget::~MessageTarget() {
    // Detaching before leaving the set ends the window's reference while the object still counts
    // as alive.
    Detach();
    auto& live = Live();
    const std::lock_guard<std::mutex> lock(live.mutex);
    live.targets.erase(this);
}

void MessageTarget::Detach() noexcept {
    if (!window_) {
        return;
    }
    // A handle of a window already destroyed gets no calls, but the fields are reset all the same.
    if (IsWindow(window_)) {
        if (tie_ == Tie::Subclass) {
            RemoveWindowSubclass(window_, &Routing::SubclassProc, reinterpret_cast<UINT_PTR>(this));
        } else if (GetWindowLongPtrW(window_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        }
    }
    Routing::Untie(this);
}

void MessageTarget::Subclass(HWND window) {
    // An object serves one window at a time, so any earlier tie ends first.
    Detach();
    if (!SetWindowSubclass(window, &Routing::SubclassProc, reinterpret_cast<UINT_PTR>(this), 0)) {
        ThrowLastError(L"Cannot watch the window's messages");
    }
    // Tied only once the system has accepted the subclass; on failure the object stays untied.
    Routing::Tie(this, window, Tie::Subclass);
}

LRESULT MessageTarget::DefaultHandling(HWND hwnd, UINT message, WPARAM wParam,
                                       LPARAM lParam) const {
    // Untied and Unicode-class objects both get DefWindowProcW.
    switch (tie_) {
    case Tie::Subclass:
        return DefSubclassProc(hwnd, message, wParam, lParam);
    case Tie::AnsiClass:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case Tie::UnicodeClass:
    case Tie::None:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

const wchar_t* TargetWindowClass(const wchar_t* name, HBRUSH background, UINT classStyle,
                                 HICON icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // A class already registered in this process is returned as it is: the background, style and
    // icon of the first registration stay, and these arguments go unused.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &existing)) {
        return name;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &Routing::ClassProc<false>;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    if (!RegisterClassExW(&wc)) {
        // The code is read before the message string is built, since building it could change the
        // thread's last error.
        const DWORD code = GetLastError();
        ThrowSystemError(L"Cannot register the window class " + std::wstring(name), code);
    }
    return name;
}

const char* TargetWindowClassA(const char* name) {
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &existing)) {
        return name;
    }
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Routing::ClassProc<true>;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    if (!RegisterClassExA(&wc)) {
        const DWORD code = GetLastError();
        ThrowSystemError(
            L"Cannot register the window class " + std::wstring(name, name + lstrlenA(name)), code);
    }
    return name;
}

std::size_t StrayMessageCount() noexcept {
    return strayMessages;
}

} // namespace forms
