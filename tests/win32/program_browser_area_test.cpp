// Translator.exe as a process, with the system's browser control: typing in
// the browser area after a lookup, and the tab order through it.
#include "tests/win32/support/keyboard.h"
#include "tests/win32/support/program_process.h"
#include "tests/win32/support/test_paths.h"
#include "tests/win32/support/waiting.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using testsupport::PressChord;
using testsupport::WaitFor;

// The window with the focus in the process's GUI thread.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

class RunningProgram {
  public:
    RunningProgram()
        : program_(testsupport::CopyTranslatorTo(testsupport::FreshTempDir(L"browser-area"))) {
        window_ = program_.WaitForWindow(L"TForm1");
        if (!window_ || !WaitFor([this] { return IsWindowVisible(window_) != FALSE; }, 10000)) {
            window_ = nullptr;
            return;
        }
        translate_ = testsupport::FindChildByText(window_, L"Translate");
        about_ = testsupport::FindChildByText(window_, L"About");
        edit_ = FindWindowExW(GetParent(translate_), nullptr, L"Edit", nullptr);
        browser_ = FindWindowExW(window_, nullptr, L"TranslatorWebBrowserHost", nullptr);
    }
    ~RunningProgram() {
        if (window_ && IsWindow(window_)) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            program_.WaitForExit();
        }
    }

    bool Started() const { return window_ && translate_ && about_ && edit_ && browser_; }
    HWND window() const { return window_; }
    HWND translate() const { return translate_; }
    HWND about() const { return about_; }
    HWND browser() const { return browser_; }
    bool Running() const { return !program_.WaitForExit(0).has_value(); }

    std::wstring EditText() const {
        wchar_t text[256] = {};
        SendMessageW(edit_, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
        return text;
    }
    void LookUp(const wchar_t* text) const {
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        PostMessageW(translate_, BM_CLICK, 0, 0);
    }
    bool FocusIn(HWND expected) const {
        return WaitFor([&] { return FocusOf(window_) == expected; }, 3000);
    }
    // Presses the keys until the focus has left the browser area (a page
    // may have many links to walk through) and returns where it went.
    HWND LeaveBrowserWith(const std::vector<WORD>& keys) const {
        for (int press = 0; press < 100; ++press) {
            PressChord(keys);
            if (WaitFor([&] { return !InBrowser(FocusOf(window_)); }, 500)) {
                return FocusOf(window_);
            }
        }
        return FocusOf(window_);
    }
    bool InBrowser(HWND window) const {
        return window && (window == browser_ || IsChild(browser_, window));
    }
    bool FocusInBrowser() const {
        return WaitFor([&] { return InBrowser(FocusOf(window_)); }, 3000);
    }

  private:
    testsupport::ProgramProcess program_;
    HWND window_ = nullptr;
    HWND translate_ = nullptr;
    HWND about_ = nullptr;
    HWND edit_ = nullptr;
    HWND browser_ = nullptr;
};

TEST(ProgramBrowserArea, TypingInTheBrowserAreaNeverClosesTheProgramAndTabLeavesAlongTheOrder) {
    RunningProgram program;
    ASSERT_TRUE(program.Started());
    SetForegroundWindow(program.window());
    ASSERT_TRUE(testsupport::HoldsTheForeground(program.window()));
    program.LookUp(L"Haus"); // the control exists from here on; Translate has the focus
    ASSERT_TRUE(program.FocusIn(program.translate()));

    PressChord({VK_SHIFT, VK_TAB}); // from Translate back into the browser area
    ASSERT_TRUE(program.FocusInBrowser());
    for (const WORD letter : {'C', 'X', 'A'}) {
        PressChord({letter});
    }
    Sleep(300);
    EXPECT_TRUE(program.Running()) << "a letter typed in the page closed the program";
    EXPECT_TRUE(IsWindowVisible(program.window()));
    EXPECT_EQ(program.EditText(), L"Haus");
    EXPECT_TRUE(program.FocusInBrowser());

    // Out of the browser area along the tab order: Tab to Translate,
    // Shift+Tab to About. On Windows a page with links takes Tab to walk
    // through them first, and declines it after the last one; Wine's control
    // has no page and declines it at once.
    EXPECT_EQ(program.LeaveBrowserWith({VK_TAB}), program.translate());
    PressChord({VK_SHIFT, VK_TAB});
    ASSERT_TRUE(program.FocusInBrowser());
    EXPECT_EQ(program.LeaveBrowserWith({VK_SHIFT, VK_TAB}), program.about());
}

} // namespace
