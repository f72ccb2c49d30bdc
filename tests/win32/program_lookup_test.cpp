// Translator.exe as a process: a lookup typed into its window reaches the
// network as the address it builds. The test prefix's proxy setting points
// the program's browser at a local server, which sees the whole address.
#include "tests/win32/support/local_http_server.h"
#include "tests/win32/support/message_pump.h"
#include "tests/win32/support/program_process.h"
#include "tests/win32/support/test_paths.h"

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
    ~ProxySetting() {
        const DWORD disable = 0;
        RegSetValueExW(key_, L"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&disable),
                       sizeof disable);
        RegDeleteValueW(key_, L"ProxyServer");
        RegDeleteValueW(key_, L"ProxyOverride");
        RegCloseKey(key_);
    }
    ProxySetting(const ProxySetting&) = delete;
    ProxySetting& operator=(const ProxySetting&) = delete;

  private:
    HKEY key_ = nullptr;
};

TEST(ProgramLookup, TypedTextReachesTheServiceAsItsQueryAddress) {
    testsupport::LocalHttpServer proxy;
    ProxySetting setting(L"127.0.0.1:" + std::to_wstring(proxy.port()));

    const std::wstring dir = testsupport::FreshTempDir(L"program-lookup");
    testsupport::ProgramProcess program(testsupport::CopyTranslatorTo(dir));
    ASSERT_TRUE(program.Started());
    const HWND window = program.WaitForWindow(L"TForm1");
    ASSERT_NE(window, nullptr);
    // Shown once every control exists.
    ASSERT_TRUE(
        testsupport::PumpMessagesUntil([&] { return IsWindowVisible(window) != FALSE; }, 10000));

    // The edit box sits in the panel beside the Translate button.
    const HWND translate = testsupport::FindChildByText(window, L"Translate");
    ASSERT_NE(translate, nullptr);
    const HWND edit = FindWindowExW(GetParent(translate), nullptr, L"Edit", nullptr);
    ASSERT_NE(edit, nullptr);
    const struct {
        const wchar_t* text;
        // Through a proxy the request names the whole address; Wine's
        // network layer writes the default port into it.
        const char* onTheWire;
    } cases[] = {
        {L"Haus", "http://dict.example:80/?search=Haus"},
        // What the system's code page cannot hold goes as UTF-8, not as "?".
        {L"\u5bb6", "http://dict.example:80/?search=%E5%AE%B6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onTheWire);
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
        PostMessageW(translate, BM_CLICK, 0, 0);
        EXPECT_TRUE(
            testsupport::PumpMessagesUntil([&] { return proxy.received(c.onTheWire); }, 10000))
            << "requests seen: " << ::testing::PrintToString(proxy.requests());
    }

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);
}

} // namespace
