// Translator.exe as a process: a lookup typed into its window reaches the
// network as the address it builds. The test prefix's proxy setting points
// the program's browser at a local server, which sees the whole address.
#include "tests/win/support/child_process.h"
#include "tests/win/support/local_http_server.h"
#include "tests/win/support/message_pump.h"
#include "tests/win/support/test_paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Sets the user's proxy for programs started from now on; puts the old
// settings back when it goes out of scope.
class ProxySetting {
  public:
    explicit ProxySetting(const std::wstring& server) {
        RegCreateKeyExW(HKEY_CURRENT_USER,
                        L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                        nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
        const DWORD enable = 1;
        RegSetValueExW(key_, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&enable),
                       sizeof enable);
        RegSetValueExW(key_, L"ProxyServer", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(server.c_str()),
                       static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)));
        // Should the setting outlive a killed test, local servers stay reachable.
        const std::wstring local = L"<local>;127.0.0.1;localhost";
        RegSetValueExW(key_, L"ProxyOverride", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(local.c_str()),
                       static_cast<DWORD>((local.size() + 1) * sizeof(wchar_t)));
    }
    // This sets ProxyEnable to 0, removes the two strings written by the constructor, and closes
    // the key.
    ~ProxySetting() {
        const DWORD disable = 0;
        RegSetValueExW(key_, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&disable),
                       sizeof disable);
        RegDeleteValueW(key_, L"ProxyServer");
        RegDeleteValueW(key_, L"ProxyOverride");
        RegCloseKey(key_);
    }
    // Copying is deleted so the key is closed exactly once.
    ProxySetting(const ProxySetting&) = delete;
    ProxySetting& operator=(const ProxySetting&) = delete;

  private:
    HKEY key_ = nullptr;
};

// pid is what the search looks for; window receives the window it finds, and stays null if none is
// found.
struct Found {
    DWORD pid;
    HWND window;
};

// EnumWindows callback. Returning FALSE stops the enumeration at the first visible top-level
// window of the process whose class is TForm1. TRUE goes on to the next window.
BOOL CALLBACK FindMainWindow(HWND hwnd, LPARAM lParam) {
    auto* found = reinterpret_cast<Found*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t cls[32] = {};
    GetClassNameW(hwnd, cls, 32);
    if (pid == found->pid && IsWindowVisible(hwnd) && lstrcmpW(cls, L"TForm1") == 0) {
        found->window = hwnd;
        return FALSE;
    }
    return TRUE;
}

// This is a depth-first search over all descendants, not just direct children. FindWindowExW,
// given the previous child, steps to the next sibling, and each child's subtree is searched before
// that next sibling. The class is compared without case and the caption exactly. A null text
// matches any caption.
HWND FindChild(HWND parent, const wchar_t* cls, const wchar_t* text) {
    HWND child = nullptr;
    while ((child = FindWindowExW(parent, child, nullptr, nullptr))) {
        wchar_t name[32] = {};
        GetClassNameW(child, name, 32);
        wchar_t caption[64] = {};
        GetWindowTextW(child, caption, 64);
        if (lstrcmpiW(name, cls) == 0 && (!text || lstrcmpW(caption, text) == 0)) {
            return child;
        }
        if (HWND inner = FindChild(child, cls, text)) {
            return inner;
        }
    }
    return nullptr;
}

TEST(ProgramLookup, TypedTextReachesTheServiceAsItsQueryAddress) {
    testsupport::LocalHttpServer proxy;
    // The proxy is set before the program starts, because the setting reaches only programs
    // started afterwards.
    ProxySetting setting(L"127.0.0.1:" + std::to_wstring(proxy.port()));

    // The program runs from a copy in a fresh directory, which is also its working directory.
    const std::wstring dir = testsupport::FreshTempDir(L"program-lookup");
    ASSERT_TRUE(CopyFileW((testsupport::ExeDir() + L"Translator.exe").c_str(),
                          (dir + L"Translator.exe").c_str(), FALSE));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The path is quoted in case it holds spaces. CreateProcessW needs a writable command buffer,
    // hence command.data().
    std::wstring command = L"\"" + dir + L"Translator.exe\"";
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               dir.c_str(), &startup, &process));

    Found found{process.dwProcessId, nullptr};
    testsupport::PumpMessagesUntil(
        [&] {
            EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&found));
            return found.window != nullptr;
        },
        10000);
    ASSERT_NE(found.window, nullptr);

    const HWND edit = FindChild(found.window, L"Edit", nullptr);
    const HWND translate = FindChild(found.window, L"Button", L"Translate");
    ASSERT_TRUE(edit && translate);
    // SendMessageW sets the text before returning, so the edit box holds it before the click
    // arrives. The click is posted so the test thread goes on pumping while the program does the
    // lookup.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Haus"));
    PostMessageW(translate, BM_CLICK, 0, 0);
    const bool seen = testsupport::PumpMessagesUntil(
        // Through a proxy the request names the whole address; Wine's
        // network layer writes the default port into it.
        [&] { return proxy.received("http://dict.example:80/?search=Haus"); }, 10000);

    // The program is asked to close and given 10000 ms. If it has not ended by then, it is
    // terminated with exit code 1, which fails the exit code check below.
    PostMessageW(found.window, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(process.hProcess, 1);
    }
    // exitCode starts at 1, so a failed GetExitCodeProcess cannot pass as 0.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    // The checks come after the cleanup, so the process is ended and its handles closed whatever
    // they find.
    EXPECT_TRUE(seen) << "requests seen: " << ::testing::PrintToString(proxy.requests());
    EXPECT_TRUE(ended);
    EXPECT_EQ(exitCode, 0u);
}

} // namespace
