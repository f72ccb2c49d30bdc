// A program whose main window cannot be made shows the standard error box
// with no owner and the program's title, and ends with exit code 1.
#include "forms/error_text.h"
#include "forms/win32/system_error.h"
#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/child_process.h"
#include "tests/win32/support/test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// What a failing start showed: its box (closed with OK) and its exit code.
struct FailedStart {
    std::optional<testsupport::SeenBox> box;
    LPCWSTR boxIcon = nullptr; // the standard icon it showed
    std::optional<DWORD> exitCode;
};

FailedStart Start(const std::wstring& failure) {
    FailedStart seen;
    testsupport::ChildProcess program(L"\"" + testsupport::ExeDir() + L"failing_start.exe\" " +
                                      failure);
    if (!program.Started()) {
        return seen;
    }
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 15000 && !program.ExitCode()) {
        if (const HWND box = testsupport::FindMessageBox(program.Id())) {
            Sleep(50); // let it finish coming up
            seen.box = testsupport::ReadMessageBox(box);
            seen.boxIcon = testsupport::StandardIconOf(box);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
            break;
        }
        Sleep(20);
    }
    while (GetTickCount() - start < 20000 && !program.ExitCode()) {
        Sleep(20);
    }
    seen.exitCode = program.ExitCode();
    return seen;
}

// The box's text for a control's window the system refuses: Windows reports
// an unknown window class as ERROR_CANNOT_FIND_WND_CLASS, Wine as
// ERROR_CLASS_DOES_NOT_EXIST.
std::vector<std::wstring> UnknownClassTexts() {
    std::vector<std::wstring> texts;
    for (const DWORD code : {ERROR_CANNOT_FIND_WND_CLASS, ERROR_CLASS_DOES_NOT_EXIST}) {
        texts.push_back(
            forms::ErrorBoxText(forms::SystemErrorText(L"Cannot create a control's window", code)));
    }
    return texts;
}

TEST(StartupFailure, TheErrorBoxShowsWhatFailedAndTheProgramEndsWithOne) {
    const struct {
        const char* failure;
        std::vector<std::wstring> boxTexts; // one of these
    } cases[] = {
        {"control", UnknownClassTexts()},
        {"component", {L"The component could not be made."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "failing " << c.failure);
        const FailedStart seen = Start(std::wstring(c.failure, c.failure + std::strlen(c.failure)));
        ASSERT_TRUE(seen.box.has_value()) << "no error box";
        // The application title from the file name failing_start.exe.
        EXPECT_EQ(seen.box->caption, L"failing_start");
        EXPECT_NE(std::find(c.boxTexts.begin(), c.boxTexts.end(), seen.box->text), c.boxTexts.end())
            << testing::PrintToString(seen.box->text);
        EXPECT_EQ(seen.box->owner, nullptr);
        EXPECT_EQ(seen.boxIcon, IDI_ERROR);
        EXPECT_EQ(seen.box->buttons, std::vector<std::wstring>{L"OK"});
        EXPECT_EQ(seen.exitCode, std::optional<DWORD>(1));
    }
}

} // namespace
