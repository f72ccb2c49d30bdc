// The system-wide hotkey component.
#include "hotkey/win32/hotkey_manager.h"

#include "forms/win32/system_error.h"
#include "hotkey/hotkey_text.h"
#include "hotkey/win32/startup_modifier_names.h"
#include "hotkey/win32/win32_keyboard_layout.h"

#include <algorithm>

namespace {

constexpr char kWindowClass[] = "THotKeyManagerWindow";

// Ids above this belong to shared libraries (RegisterHotKey's rule).
constexpr std::uint16_t kLastApplicationId = 0xBFFF;

// Posted to the hidden window to raise the presses that came while a handler
// was running, once it has ended by an error.
constexpr UINT kRaisePending = WM_APP + 1;

} // namespace

THotKeyManager::THotKeyManager() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // An ANSI window: every message ends at DefWindowProcA.
    window_ =
        CreateWindowExA(0, forms::TargetWindowClassA(kWindowClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                        nullptr, instance, static_cast<forms::MessageTarget*>(this));
    if (window_ == nullptr) {
        forms::ThrowLastError(L"Cannot create the hotkey window");
    }
}

THotKeyManager::~THotKeyManager() {
    for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it) {
        UnregisterHotKey(window_, it->id);
    }
    registrations_.clear();
    DestroyWindow(window_);
}

HotKey THotKeyManager::ParseHotKeyText(const std::string& text, bool /*localized*/) const {
    return hotkey::ParseHotKeyText(text, hotkey::Win32KeyboardLayout(),
                                   hotkey::StartupModifierNames());
}

std::uint16_t THotKeyManager::RegisterGlobalHotKey(HotKey value) {
    if (nextId_ > kLastApplicationId) {
        return 0;
    }
    const std::uint16_t id = nextId_;
    if (!RegisterHotKey(window_, id, hotkey::ModifierFlagsOf(value), hotkey::VirtualKeyOf(value))) {
        return 0;
    }
    ++nextId_;
    registrations_.push_back({value, id});
    return id;
}

void THotKeyManager::HandleHotKey(WPARAM wParam, LPARAM lParam) {
    if (!OnHotKeyPressed) {
        return;
    }
    const HotKey value = hotkey::HotKeyFromSystem(HIWORD(lParam), LOWORD(lParam));
    const bool registered =
        std::any_of(registrations_.begin(), registrations_.end(),
                    [value](const Registration& r) { return r.value == value; });
    if (!registered) {
        return;
    }
    pending_.push_back({value, LOWORD(wParam)});
    if (!raising_) {
        RaisePending();
    }
}

// Raises the pending presses one after the other. A press that comes while
// one of them runs joins the queue and is raised after it.
void THotKeyManager::RaisePending() {
    struct Raising {
        THotKeyManager& self;
        explicit Raising(THotKeyManager& s) : self(s) { self.raising_ = true; }
        ~Raising() {
            self.raising_ = false;
            // Ended by an error: the rest runs once the error has been shown.
            if (!self.pending_.empty()) {
                PostMessageA(self.window_, kRaisePending, 0, 0);
            }
        }
    } raising(*this);
    while (!pending_.empty()) {
        const Press press = pending_.front();
        pending_.pop_front();
        // The handler may be replaced meanwhile: it runs from a copy.
        const auto handler = OnHotKeyPressed;
        if (handler) {
            handler(press.value, press.index);
        }
    }
}

LRESULT THotKeyManager::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOTKEY) {
        HandleHotKey(wParam, lParam);
    } else if (message == kRaisePending && !raising_) {
        RaisePending();
        return 0;
    }
    return DefaultHandling(hwnd, message, wParam, lParam);
}
