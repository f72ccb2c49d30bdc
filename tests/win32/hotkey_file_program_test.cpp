// Translator.exe started beside each kind of hotkey.txt: what it says, that
// its window opens all the same, and whether it holds the combination.
#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/child_process.h"
#include "tests/win32/support/hotkey_probe.h"
#include "tests/win32/support/program_process.h"
#include "tests/win32/support/test_paths.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace {

using testsupport::ProgramProcess;
using testsupport::SeenBox;

// The valid text of the catalogue and its combination as the system knows it.
constexpr char kValid[] = "Ctrl+Shift+F9";
constexpr UINT kModifiers = MOD_CONTROL | MOD_SHIFT;
constexpr UINT kKey = VK_F9;

const std::wstring kWrongHotKeyText = L"Wrong HOTKEY defined. \r\nNO hotkey available";

// 0 when the combination is free, 1409 while somebody holds it.
std::optional<DWORD> TryRegister() {
    return testsupport::TryRegisterElsewhere(kModifiers, kKey);
}

std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

std::wstring SystemText(DWORD error) {
    wchar_t text[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, 512, nullptr);
    std::wstring result = text;
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' ||
                               result.back() == L' ' || result.back() == L'.')) {
        result.pop_back();
    }
    return result;
}

// What a start of the program showed: the message box that came before the
// window, if any (closed with OK), and the main window once it was shown.
struct StartUp {
    std::optional<SeenBox> box;
    LPCWSTR boxIcon = nullptr; // the standard icon it showed
    HWND window = nullptr;
    bool windowShown = false;
};

StartUp WatchStartUp(const ProgramProcess& program) {
    StartUp seen;
    seen.window = program.WaitForWindow(L"TForm1");
    if (!seen.window) {
        return seen;
    }
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 15000) {
        if (const HWND box = testsupport::FindMessageBox(program.Id())) {
            Sleep(50); // let it finish coming up
            seen.box = testsupport::ReadMessageBox(box);
            seen.boxIcon = testsupport::StandardIconOf(box);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
            // A box on its way out would read as empty: look again only once it is gone.
            for (int i = 0; i < 250 && IsWindow(box); ++i) {
                Sleep(20);
            }
        } else if (IsWindowVisible(seen.window)) {
            // No box later than the window.
            Sleep(300);
            if (!testsupport::FindMessageBox(program.Id())) {
                seen.windowShown = true;
                return seen;
            }
        }
        Sleep(20);
    }
    return seen;
}

enum class Box { None, WrongHotKey, ErrorBox };

TEST(HotKeyFileProgram, EachKindOfFile) {
    struct Case {
        const char* what;
        std::function<void(const std::wstring& path)> make;
        Box box;
        bool held;
    };
    const auto file = [](std::string bytes) {
        return [bytes](const std::wstring& path) {
            ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes));
        };
    };
    // The file held open for writing, with other readers admitted, while
    // the program starts.
    HANDLE writer = INVALID_HANDLE_VALUE;
    const Case cases[] = {
        {"no file", [](const std::wstring&) {}, Box::None, false},
        {"valid", file(std::string(kValid) + "\r\n"), Box::None, true},
        {"valid, later lines ignored", file(std::string(kValid) + "\nCtrl+Foo\n"), Box::None, true},
        {"invalid key name", file("Ctrl+Foo\r\n"), Box::WrongHotKey, false},
        {"empty first line", file(std::string("\r\n") + kValid + "\r\n"), Box::WrongHotKey, false},
        {"empty file", file(""), Box::WrongHotKey, false},
        {"blanks", file("   \r\n"), Box::WrongHotKey, false},
        {"UTF-8 with byte-order mark", file(std::string("\xEF\xBB\xBF") + kValid), Box::WrongHotKey,
         false},
        {"UTF-16 LE", file(Utf16Le(kValid)), Box::WrongHotKey, false},
        {"directory", [](const std::wstring& path) { CreateDirectoryW(path.c_str(), nullptr); },
         Box::None, false},
        {"held open for writing",
         [&](const std::wstring& path) {
             ASSERT_TRUE(testsupport::WriteFileBytes(path, kValid));
             writer = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
             ASSERT_NE(writer, INVALID_HANDLE_VALUE);
         },
         Box::ErrorBox, false},
    };
    ASSERT_EQ(TryRegister(), 0u) << "the combination is not free before the test";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring dir = testsupport::FreshTempDir(L"hotkey-file-" + std::to_wstring(n++));
        c.make(dir + L"hotkey.txt");
        ProgramProcess program(testsupport::CopyTranslatorTo(dir));
        ASSERT_TRUE(program.Started());
        const StartUp seen = WatchStartUp(program);
        if (writer != INVALID_HANDLE_VALUE) {
            CloseHandle(writer);
            writer = INVALID_HANDLE_VALUE;
        }
        ASSERT_NE(seen.window, nullptr);
        EXPECT_TRUE(seen.windowShown);

        switch (c.box) {
        case Box::None:
            EXPECT_FALSE(seen.box) << "box: " << testing::PrintToString(seen.box->text);
            break;
        case Box::WrongHotKey:
            ASSERT_TRUE(seen.box);
            EXPECT_EQ(seen.box->caption, L"Description");
            EXPECT_EQ(seen.box->text, kWrongHotKeyText);
            break;
        case Box::ErrorBox:
            ASSERT_TRUE(seen.box);
            EXPECT_EQ(seen.box->caption, L"Translator");
            // The system's text for the failure, with a full stop.
            EXPECT_EQ(seen.box->text, SystemText(ERROR_SHARING_VIOLATION) + L".");
            break;
        }
        if (seen.box) {
            EXPECT_EQ(seen.box->owner, seen.window);
            EXPECT_EQ(seen.boxIcon, IDI_ERROR);
            EXPECT_EQ(seen.box->buttons, std::vector<std::wstring>{L"OK"});
        }

        EXPECT_EQ(TryRegister(), c.held ? ERROR_HOTKEY_ALREADY_REGISTERED : 0u);
        PostMessageW(seen.window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(10000), 0u);
        EXPECT_EQ(TryRegister(), 0u);
    }
}

TEST(HotKeyFileProgram, SecondCopyStartsSilentlyWithoutTheHotkey) {
    const std::wstring dir = testsupport::FreshTempDir(L"hotkey-second-copy");
    ASSERT_TRUE(testsupport::WriteFileBytes(dir + L"hotkey.txt", kValid));
    const std::wstring exe = testsupport::CopyTranslatorTo(dir);
    ASSERT_EQ(TryRegister(), 0u);

    ProgramProcess first(exe);
    const StartUp firstSeen = WatchStartUp(first);
    ASSERT_TRUE(firstSeen.windowShown);
    EXPECT_FALSE(firstSeen.box);
    ASSERT_EQ(TryRegister(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));

    ProgramProcess second(exe);
    const StartUp secondSeen = WatchStartUp(second);
    ASSERT_TRUE(secondSeen.windowShown);
    EXPECT_FALSE(secondSeen.box);

    // The second copy holds nothing: with the first gone, the combination is
    // free while the second still runs.
    PostMessageW(firstSeen.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(first.WaitForExit(10000), 0u);
    EXPECT_EQ(TryRegister(), 0u);
    PostMessageW(secondSeen.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(second.WaitForExit(10000), 0u);
    EXPECT_EQ(TryRegister(), 0u);
}

} // namespace
