// The hotkey end to end: the real Translator.exe with a hotkey.txt, a program
// in front with a selected text, and the hotkey pressed from a third process.

#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/child_process.h"
#include "tests/win32/support/clipboard_content.h"
#include "tests/win32/support/hotkey_road.h"
#include "tests/win32/support/test_paths.h"
#include "tests/win32/support/window_queries.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::BoxWatcher;
using testsupport::ClassOf;
using testsupport::PressRoadHotKey;
using testsupport::SelectionTarget;
using testsupport::WaitFor;

// Put on the clipboard before each press, so a lookup that reads the clipboard without a fresh
// copy shows this text instead of the selection.
const wchar_t kStaleClipboard[] = L"stale clipboard";

// Called for every descendant of the window; keeps those whose class is EDIT, compared ignoring
// case, and returns TRUE so enumeration goes through all of them.
BOOL CALLBACK CollectEdits(HWND child, LPARAM lParam) {
    if (CompareStringOrdinal(ClassOf(child).c_str(), -1, L"EDIT", -1, TRUE) == CSTR_EQUAL) {
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(child);
    }
    return TRUE;
}

// Translator.exe copied into a folder of its own with a hotkey.txt, started
// and shown.
class Translator {
  public:
    // Copies the executable next to a fresh hotkey.txt holding hotKeyLine as raw bytes, starts it,
    // waits up to 15 s for a visible TForm1 and then picks the edit box.
    explicit Translator(const std::wstring& name,
                        const std::string& hotKeyLine = testsupport::kRoadHotKeyText) {
        const std::wstring dir = testsupport::FreshTempDir(name);
        const std::wstring exe = dir + L"Translator.exe";
        // The copy is made so the program finds this folder's hotkey.txt beside its own
        // executable.
        CopyFileW((testsupport::ExeDir() + L"Translator.exe").c_str(), exe.c_str(), FALSE);
        const HANDLE file = CreateFileW((dir + L"hotkey.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, hotKeyLine.data(), static_cast<DWORD>(hotKeyLine.size()), &written,
                  nullptr);
        CloseHandle(file);
        // The path is quoted because the temporary folder may contain spaces.
        process_ = std::make_unique<testsupport::ChildProcess>(L"\"" + exe + L"\"");
        WaitFor(
            [this] {
                // Queried again on each poll because the window may not exist yet on the first
                // tries.
                window_ = testsupport::FindTopWindow(process_->Id(), L"TForm1");
                return window_ != nullptr && IsWindowVisible(window_);
            },
            15000);
        // The edit box is the one edit control in the panel.
        std::vector<HWND> edits;
        EnumChildWindows(window_, &CollectEdits, reinterpret_cast<LPARAM>(&edits));
        for (HWND e : edits) {
            // Only an edit whose parent's parent is the main window counts, that is, one inside a
            // panel placed directly on the form; if several match, the last one wins.
            if (GetParent(GetParent(e)) == window_) {
                edit_ = e;
            }
        }
    }
    // Posts the close without waiting for it; the child process object is released right after.
    ~Translator() {
        if (window_) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
        }
    }

    bool Started() const { return window_ != nullptr && edit_ != nullptr; }
    HWND window() const { return window_; }
    DWORD processId() const { return process_->Id(); }

    std::wstring EditText() const {
        wchar_t text[1024] = {};
        DWORD_PTR ignored = 0;
        // With SMTO_ABORTIFHUNG and a 3 s limit, a hung program cannot block the test; on a
        // timeout the zeroed buffer gives an empty text.
        SendMessageTimeoutW(edit_, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                            SMTO_ABORTIFHUNG, 3000, &ignored);
        return text;
    }
    void SetEditText(const std::wstring& text) const {
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }

    // Minimises it, which sends it to the tray.
    bool ToTray() const {
        ShowWindow(window_, SW_MINIMIZE);
        // A hidden window is taken as the sign that it went to the tray.
        return WaitFor([this] { return !IsWindowVisible(window_); }, 5000);
    }

    bool InFrontAndRestored() const {
        return GetForegroundWindow() == window_ && IsWindowVisible(window_) && !IsIconic(window_);
    }

  private:
    std::unique_ptr<testsupport::ChildProcess> process_;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
};

TEST(HotKeyLookup, FromTheTrayOrFromBehindItComesToTheFrontWithTheSelection) {
    // One program serves both cases, so the tray case starts from where the first lookup left the
    // window, in front.
    Translator translator(L"hotkey-front");
    ASSERT_TRUE(translator.Started());
    const struct {
        const char* start;
        bool inTray;
        const wchar_t* selection;
    } cases[] = {
        {"behind the target", false, L"Haus"},
        {"in the tray", true, L"Baum"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        if (c.inTray) {
            ASSERT_TRUE(translator.ToTray());
        }
        ASSERT_TRUE(testsupport::SetClipboardUnicodeText(kStaleClipboard));
        SelectionTarget target(c.selection);
        ASSERT_EQ(GetForegroundWindow(), target.window());
        PressRoadHotKey();
        EXPECT_TRUE(WaitFor([&] { return translator.EditText() == c.selection; }, 5000))
            << "edit box holds: " << testing::PrintToString(translator.EditText());
        EXPECT_TRUE(WaitFor([&] { return translator.InFrontAndRestored(); }, 5000));
    }
}

TEST(HotKeyLookup, ModifiersHeldAfterTheHotKeyStillCopyTheSelection) {
    // The user lets go of the hotkey's modifiers late; the copy keystroke must
    // wait for them, or the target sees, say, Win+Ctrl+C and copies nothing.
    const struct {
        const char* held;
        const char* hotKeyLine;
        std::vector<BYTE> keys;
    } cases[] = {
        {"Ctrl and Alt", "Ctrl+Alt+T\r\n", {VK_CONTROL, VK_MENU, 'T'}},
        {"Shift", "Shift+F9\r\n", {VK_SHIFT, VK_F9}},
        {"Ctrl", "Ctrl+F9\r\n", {VK_CONTROL, VK_F9}},
        {"Alt", "Alt+F9\r\n", {VK_MENU, VK_F9}},
        {"Win", "Win+F9\r\n", {VK_LWIN, VK_F9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        // The case's index, 0 to 4, gives each program a folder of its own.
        Translator translator(L"hotkey-held-" + std::to_wstring(&c - cases), c.hotKeyLine);
        ASSERT_TRUE(translator.Started());
        ASSERT_TRUE(testsupport::SetClipboardUnicodeText(kStaleClipboard));
        SelectionTarget target(L"festhalten");
        ASSERT_EQ(GetForegroundWindow(), target.window());
        testsupport::PressKeys(c.keys, 200);
        EXPECT_TRUE(WaitFor([&] { return translator.EditText() == L"festhalten"; }, 5000))
            << "edit box holds: " << testing::PrintToString(translator.EditText());
    }
}

TEST(HotKeyLookup, ChineseAndMultiLineSelectionsArriveUnchanged) {
    Translator translator(L"hotkey-texts");
    ASSERT_TRUE(translator.Started());
    const struct {
        const wchar_t* escaped; // as given to the target
        const wchar_t* expected;
    } cases[] = {
        {L"\u6C49\u5B57 \u8BCD\u5178", L"\u6C49\u5B57 \u8BCD\u5178"},
        {L"first line\\nsecond line\\n", L"first line\r\nsecond line\r\n"},
        {L"  blanks kept  ", L"  blanks kept  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.expected)));
        ASSERT_TRUE(testsupport::SetClipboardUnicodeText(kStaleClipboard));
        // "\\n" in the text given to the target arrives in the edit box as CR LF.
        SelectionTarget target(c.escaped);
        ASSERT_EQ(GetForegroundWindow(), target.window());
        PressRoadHotKey();
        EXPECT_TRUE(WaitFor([&] { return translator.EditText() == c.expected; }, 5000))
            << "edit box holds: " << testing::PrintToString(translator.EditText());
        // The result is not checked; the wait only lets the window settle before the next case.
        WaitFor([&] { return translator.InFrontAndRestored(); }, 5000);
    }
}

TEST(HotKeyLookup, ClipboardHeldByAnotherProgramGivesTheErrorBoxAndChangesNothing) {
    Translator translator(L"hotkey-held-clipboard");
    ASSERT_TRUE(translator.Started());
    translator.SetEditText(L"before");
    ASSERT_TRUE(translator.ToTray());
    SelectionTarget target(L"Haus");
    // The holder keeps the clipboard open, so the program's attempt to open it fails.
    testsupport::ClipboardHolder holder;
    ASSERT_TRUE(holder.Holding());
    ASSERT_FALSE(testsupport::ClipboardCanBeOpened());

    // Limited to the program's process and set up before the press, so the box cannot be missed.
    BoxWatcher watcher(translator.processId());
    PressRoadHotKey();
    const auto box = watcher.Wait();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"Cannot open clipboard.");
    EXPECT_EQ(box->caption, L"Translator");
    EXPECT_EQ(box->buttons, std::vector<std::wstring>{L"OK"});
    // Only checks that some icon is shown, not which one.
    EXPECT_NE(box->icon, nullptr);

    // Nothing after the failed step ran: the text stays, the window stays in the tray.
    Sleep(500);
    // A second box from the same failure would be found here.
    EXPECT_EQ(testsupport::FindMessageBox(translator.processId()), nullptr);
    EXPECT_EQ(translator.EditText(), L"before");
    // Still hidden: the step that brings the window out of the tray did not run.
    EXPECT_FALSE(IsWindowVisible(translator.window()));
}

TEST(HotKeyLookup, PictureOnlyClipboardGivesTheEmptyTextBoxThenTheWindowComesToTheFront) {
    Translator translator(L"hotkey-picture");
    ASSERT_TRUE(translator.Started());
    translator.SetEditText(L"before");
    ASSERT_TRUE(translator.ToTray());
    // Nothing selected: the copy leaves the clipboard alone.
    SelectionTarget target(L"");
    ASSERT_EQ(GetForegroundWindow(), target.window());
    // Set after the target is in front; with nothing selected, the clipboard keeps only this
    // picture and no text.
    ASSERT_TRUE(testsupport::SetClipboardPictureOnly());

    BoxWatcher watcher(translator.processId());
    PressRoadHotKey();
    const auto box = watcher.Wait();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->text, L"Insert a text to translation");
    EXPECT_EQ(box->caption, L"Translator");
    // Unlike the clipboard failure, the window still comes to the front after this box.
    EXPECT_TRUE(WaitFor([&] { return translator.InFrontAndRestored(); }, 5000));
    // The edit box is emptied, so "before" is gone.
    EXPECT_EQ(translator.EditText(), L"");
}

} // namespace
