// The system's side of the hotkey component on Windows: RegisterHotKey for a
// hidden message window, whose WM_HOTKEY messages report the presses.
#include "hotkey/system_hotkeys.h"
#include "hotkey/win32/hotkey_window.h"

#include "forms/win32/system_error.h"
#include "forms/win32/window_class.h"
#include "hotkey/hotkey_text.h"
#include "hotkey/win32/startup_modifier_names.h"
#include "hotkey/win32/win32_keyboard_layout.h"

#include <windows.h>

#include <utility>

namespace hotkey {
namespace {

constexpr char kWindowClass[] = "THotKeyManagerWindow";

} // namespace

// The hidden message window the hotkeys are registered for.
struct SystemHotKeys::Native final : private forms::MessageTarget {
    explicit Native(PressSink sink) : pressed(std::move(sink)) {
        // An ANSI window: every message ends at DefWindowProcA.
        window = CreateWindowExA(0, forms::TargetWindowClassA(kWindowClass), "", 0, 0, 0, 0, 0,
                                 HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                                 static_cast<forms::MessageTarget*>(this));
        if (window == nullptr) {
            forms::ThrowLastError(L"Cannot create the hotkey window");
        }
    }
    ~Native() override { DestroyWindow(window); }

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOTKEY) {
            // lParam: the modifiers in its low word, the virtual key in its high word.
            pressed(HotKeyFromSystem(HIWORD(lParam), LOWORD(lParam)));
        }
        return DefaultHandling(hwnd, message, wParam, lParam);
    }

    PressSink pressed;
    HWND window = nullptr;
};

SystemHotKeys::SystemHotKeys(PressSink pressed)
    : native_(std::make_unique<Native>(std::move(pressed))) {}

SystemHotKeys::~SystemHotKeys() = default;

// Both modes of the text use the keyboard layout active for the calling
// thread and the layout's modifier names taken at start-up.
HotKey SystemHotKeys::Parse(const std::string& text) const {
    return ParseHotKeyText(text, Win32KeyboardLayout(), StartupModifierNames());
}

bool SystemHotKeys::Register(HotKey value, std::uint16_t id) {
    return RegisterHotKey(native_->window, id, ModifierFlagsOf(value), VirtualKeyOf(value)) !=
           FALSE;
}

void SystemHotKeys::Unregister(HotKey /*value*/, std::uint16_t id) noexcept {
    UnregisterHotKey(native_->window, id);
}

HWND HotKeyWindowOf(const SystemHotKeys& system) {
    return system.native().window;
}

} // namespace hotkey
