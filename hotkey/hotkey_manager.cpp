#include "hotkey/hotkey_manager.h"

#include "forms/error.h"
#include "hotkey/hotkey_text.h"
#include "hotkey/startup_modifier_names.h"
#include "hotkey/win32_keyboard_layout.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr char kWindowClass[] = "THotKeyManagerWindow";

// Ids above this belong to shared libraries (RegisterHotKey's rule).
constexpr std::uint16_t kLastApplicationId = 0xBFFF;

std::wstring LastErrorText() {
    return L"Cannot create the hotkey window (system error " + std::to_wstring(GetLastError()) +
           L")";
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC windowProc) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw forms::Error(LastErrorText());
    }
}

} // namespace

THotKeyManager::THotKeyManager() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterWindowClass(instance, &WindowProc);
    window_ = CreateWindowExA(0, kWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                              nullptr);
    if (window_ == nullptr) {
        throw forms::Error(LastErrorText());
    }
    // Until this is stored the window procedure only does the default handling.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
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
    if (registered) {
        OnHotKeyPressed(value, LOWORD(wParam));
    }
}

LRESULT CALLBACK THotKeyManager::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    auto* self = reinterpret_cast<THotKeyManager*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && message == WM_HOTKEY) {
        // Errors stop here: they must not unwind through the system's frames.
        try {
            self->HandleHotKey(wParam, lParam);
        } catch (const std::exception& error) {
            if (self->OnError) {
                self->OnError(error);
            }
        } catch (...) {
            if (self->OnError) {
                self->OnError(std::runtime_error("Unknown error in the hotkey handler"));
            }
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
