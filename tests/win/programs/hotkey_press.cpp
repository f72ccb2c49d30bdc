// Presses a key combination through the system's input, as the user would:
// each modifier down, the key down and up, the modifiers up in reverse.
// Arguments: the virtual-key codes (decimal), modifiers first, key last.
// Exit code 0, or 2 for bad arguments.

#include <windows.h>

#include <cstdlib>
#include <vector>

namespace {

void Send(BYTE virtualKey, DWORD flags) {
    keybd_event(virtualKey, static_cast<BYTE>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)), flags,
                0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    std::vector<BYTE> keys;
    for (int i = 1; i < argc; ++i) {
        keys.push_back(static_cast<BYTE>(std::strtoul(argv[i], nullptr, 10)));
    }
    for (BYTE key : keys) {
        Send(key, 0);
    }
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        Send(*it, KEYEVENTF_KEYUP);
    }
    return 0;
}
