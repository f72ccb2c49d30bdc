// The hotkey text against the system's own key names. Under Wine these are
// Windows' names only in a process without an X display (with one, Wine
// gives X names such as "Control" and "Prior"): CTest starts this program
// without DISPLAY.

#include "hotkey/hotkey_text.h"
#include "hotkey/win32/startup_modifier_names.h"
#include "hotkey/win32/win32_keyboard_layout.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// CTest runs this program without DISPLAY; with one the names are X's.
class SystemKeyboardLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(GetEnvironmentVariableW(L"DISPLAY", nullptr, 0), 0u)
            << "run this program without DISPLAY, as CTest does";
    }
};

TEST_F(SystemKeyboardLayout, ModifierNamesTakenAtStartUp) {
    const hotkey::LayoutModifierNames& names = hotkey::StartupModifierNames();
    EXPECT_EQ(names.shift, "Shift");
    EXPECT_EQ(names.ctrl, "Ctrl");
    EXPECT_EQ(names.alt, "Alt");
}

TEST_F(SystemKeyboardLayout, KeyNames) {
    const struct {
        std::uint8_t virtualKey;
        const char* name;
    } cases[] = {
        {0x08, "Backspace"}, {0x0D, "Enter"}, {0x11, "Ctrl"},   {0x20, "Space"}, {0x21, "Page Up"},
        {0x24, "Home"},      {0x25, "Left"},  {0x2E, "Delete"}, {0x41, "A"},     {0x35, "5"},
        {0x60, "Num 0"},     {0x7B, "F12"},   {0x0A, ""},
    };
    const hotkey::Win32KeyboardLayout layout;
    for (const auto& c : cases) {
        EXPECT_EQ(layout.KeyName(c.virtualKey), c.name) << std::hex << int(c.virtualKey);
    }
}

TEST_F(SystemKeyboardLayout, WordsCompareIgnoringCase) {
    const hotkey::Win32KeyboardLayout layout;
    EXPECT_TRUE(layout.SameWordIgnoringCase("ctrl", "Ctrl"));
    EXPECT_TRUE(layout.SameWordIgnoringCase("PAGE UP", "Page Up"));
    EXPECT_TRUE(layout.SameWordIgnoringCase("", ""));
    EXPECT_FALSE(layout.SameWordIgnoringCase("Ctr", "Ctrl"));
    EXPECT_FALSE(layout.SameWordIgnoringCase("Page  Up", "Page Up"));
    EXPECT_FALSE(layout.SameWordIgnoringCase("", "Ctrl"));
}

TEST_F(SystemKeyboardLayout, HotKeyTexts) {
    const struct {
        const char* text;
        HotKey value;
    } cases[] = {
        {"Ctrl+Alt+T", 0x4000 + 0x8000 + 0x54},
        {"ctrl + alt + t", 0x4000 + 0x8000 + 0x54},
        {"Shift+Win+5", 0x2000 + 0x10000 + 0x35},
        {"Ctrl+Alt+F12", 0x4000 + 0x8000 + 0x7B},
        {"Alt+page up", 0x8000 + 0x21},
        {"Ctrl+Num 0", 0x4000 + 0x60},
        {"Ctrl+Enter", 0x4000 + 0x0D},
        {"Ctrl+Backspace", 0x4000 + 0x08},
        {"Ctrl+Space", 0x4000 + 0x20},
        {"Ctrl+ctrl", 0x4000 + 0x11},
        {"Ctrl+Shift", 0},
        {"T+Ctrl", 0},
        {"Ctrl+Foo", 0},
        {"Ctrl+12", 0},
        {"", 0},
    };
    const hotkey::Win32KeyboardLayout layout;
    for (const auto& c : cases) {
        EXPECT_EQ(hotkey::ParseHotKeyText(c.text, layout, hotkey::StartupModifierNames()), c.value)
            << c.text;
    }
}

} // namespace
