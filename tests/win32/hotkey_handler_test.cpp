// The hotkey handler inside the real main window of this process, with the
// hotkey read from a hotkey.txt beside this program, and the target and the
// key presses in other processes: what the browser is handed, the copy by
// our own focused edit box, and a hotkey value that is not ours.

#include "forms/win32/clipboard.h"
#include "hotkey/win32/hotkey_window.h"
#include "lookup/query_address.h"
#include "tests/win32/support/child_process.h"
#include "tests/win32/support/clipboard_content.h"
#include "tests/win32/support/hotkey_road.h"
#include "tests/win32/support/main_window.h"
#include "tests/win32/support/test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::MainWindow;

class HotKeyHandler : public testing::Test {
  protected:
    void SetUp() override {
        const HANDLE file =
            CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        const std::string line = testsupport::kRoadHotKeyText;
        WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        CloseHandle(file);
        window_ = std::make_unique<MainWindow>();
        ASSERT_EQ(window_->form().hotKey(), testsupport::kRoadHotKeyValue);
    }
    void TearDown() override {
        window_.reset();
        DeleteFileW(path_.c_str());
    }

    // Presses the hotkey from another process while our messages flow.
    void PressHotKey() {
        testsupport::ChildProcess presser(
            testsupport::PressKeysCommand({VK_CONTROL, VK_MENU, 'T'}));
        ASSERT_TRUE(presser.Started());
        window_->PumpUntil([&] { return presser.ExitCode().has_value(); }, 10000);
    }

    MainWindow& w() { return *window_; }

  private:
    const std::wstring path_ = testsupport::ExeDir() + L"hotkey.txt";
    std::unique_ptr<MainWindow> window_;
};

TEST_F(HotKeyHandler, SelectionOfAnotherProgramIsLookedUpWithTheWindowsPairAndDirection) {
    // French, out of German.
    w().form().ComboBox1.SetItemIndex(1);
    w().form().RadioGroup1.SetItemIndex(1);
    ASSERT_TRUE(testsupport::SetClipboardUnicodeText(L"stale"));
    testsupport::SelectionTarget target(L"Haus", [this] { w().Pump(10); });
    ASSERT_EQ(GetForegroundWindow(), target.window());
    PressHotKey();
    ASSERT_TRUE(w().PumpUntil([&] { return !w().navigations.empty(); }, 5000));
    w().Pump(200);
    EXPECT_EQ(w().navigations, std::vector<std::wstring>{*lookup::QueryAddressFor(1, 1, L"Haus")});
    EXPECT_EQ(w().form().Editbox1.Text(), L"Haus");
    EXPECT_EQ(GetForegroundWindow(), w().handle());
}

TEST_F(HotKeyHandler, PressesThatComeTogetherRunOneAfterTheOtherInOrder) {
    // Auto-repeat or quick presses: the hotkey messages queue up while the
    // first run waits for the copy and lets our messages flow.
    auto& manager = w().form().HotKeyManager1;
    int runs = 0;
    int depth = 0;
    int deepest = 0;
    const auto handler = manager.OnHotKeyPressed;
    manager.OnHotKeyPressed = [&](HotKey hotKey, std::uint16_t index) {
        ++runs;
        deepest = std::max(deepest, ++depth);
        handler(hotKey, index);
        --depth;
    };
    ASSERT_TRUE(testsupport::SetClipboardUnicodeText(L"stale"));
    testsupport::SelectionTarget target(L"Haus", [this] { w().Pump(10); });
    ASSERT_EQ(GetForegroundWindow(), target.window());
    const DWORD clipboardBefore = GetClipboardSequenceNumber();
    for (int i = 0; i < 3; ++i) {
        PostMessageW(hotkey::HotKeyWindowOf(manager.system()), WM_HOTKEY, 1,
                     MAKELPARAM(MOD_CONTROL | MOD_ALT, 'T'));
    }
    ASSERT_TRUE(w().PumpUntil([&] { return runs == 3 && depth == 0; }, 10000));
    EXPECT_EQ(deepest, 1) << "a run started inside another";
    // Each run sent its own copy keystroke and took the copy it caused.
    EXPECT_GE(GetClipboardSequenceNumber() - clipboardBefore, 3u);
    EXPECT_EQ(w().navigations,
              std::vector<std::wstring>(3, *lookup::QueryAddressFor(0, 2, L"Haus")));
    EXPECT_EQ(w().form().Editbox1.Text(), L"Haus");
}

TEST_F(HotKeyHandler, OurOwnFocusedEditBoxCarriesTheCopyOut) {
    auto& editbox = w().form().Editbox1;
    editbox.SetText(L"Wort");
    SetFocus(editbox.handle());
    SendMessageW(editbox.handle(), EM_SETSEL, 0, -1);
    ASSERT_EQ(GetForegroundWindow(), w().handle());
    ASSERT_TRUE(testsupport::SetClipboardUnicodeText(L"stale"));
    PressHotKey();
    ASSERT_TRUE(w().PumpUntil([&] { return !w().navigations.empty(); }, 5000));
    EXPECT_EQ(editbox.Text(), L"Wort");
    EXPECT_EQ(w().navigations, std::vector<std::wstring>{*lookup::QueryAddressFor(0, 2, L"Wort")});
}

TEST_F(HotKeyHandler, AnotherHotKeyValueDoesNothing) {
    auto& editbox = w().form().Editbox1;
    editbox.SetText(L"Wort");
    SetFocus(editbox.handle());
    SendMessageW(editbox.handle(), EM_SETSEL, 0, -1);
    ASSERT_TRUE(testsupport::SetClipboardUnicodeText(L"stale"));
    for (HotKey other :
         {0u, testsupport::kRoadHotKeyValue + 1, testsupport::kRoadHotKeyValue ^ 0x2000u}) {
        w().form().HotKeyManager1HotKeyPressed(other, 1);
    }
    // A copy keystroke would have made our own edit box copy by now.
    w().Pump(300);
    EXPECT_EQ(forms::ReadClipboardText(nullptr), L"stale");
    EXPECT_EQ(editbox.Text(), L"Wort");
    EXPECT_TRUE(w().navigations.empty());
}

} // namespace
