// Tries to register a system-wide hotkey for this process and gives it up
// again. Arguments: the modifier flags and the virtual-key code (decimal).
// Exit code: 0 when the registration succeeded, else the system's error code
// (1409 when another program holds the combination); 2 for bad arguments.

#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        return 2;
    }
    const UINT modifiers = static_cast<UINT>(std::strtoul(argv[1], nullptr, 10));
    const UINT virtualKey = static_cast<UINT>(std::strtoul(argv[2], nullptr, 10));
    if (!RegisterHotKey(nullptr, 1, modifiers, virtualKey)) {
        return static_cast<int>(GetLastError());
    }
    UnregisterHotKey(nullptr, 1);
    return 0;
}
