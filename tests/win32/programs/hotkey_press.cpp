// Presses a key combination through the system's input, as the user would:
// each modifier down, the key down and up, the modifiers up in reverse.
// Arguments: the virtual-key codes (decimal), modifiers first, key last;
// an optional first argument --hold-ms=N keeps the modifiers down for N ms
// after the key is released, as a user who lets go late.
// Exit code 0, or 2 for bad arguments.

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Send(BYTE virtualKey, DWORD flags) {
    keybd_event(virtualKey, static_cast<BYTE>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)), flags,
                0);
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    unsigned long holdMs = 0;
    constexpr char kHold[] = "--hold-ms=";
    if (argc > 1 && std::strncmp(argv[1], kHold, sizeof kHold - 1) == 0) {
        holdMs = std::strtoul(argv[1] + sizeof kHold - 1, nullptr, 10);
        first = 2;
    }
    if (argc - first < 1) {
        return 2;
    }
    std::vector<BYTE> keys;
    for (int i = first; i < argc; ++i) {
        keys.push_back(static_cast<BYTE>(std::strtoul(argv[i], nullptr, 10)));
    }
    for (BYTE key : keys) {
        Send(key, 0);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        Send(*it, KEYEVENTF_KEYUP);
        if (it == keys.rbegin() && holdMs > 0) {
            Sleep(static_cast<DWORD>(holdMs));
        }
    }
    return 0;
}
