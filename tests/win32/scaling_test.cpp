// The main window on a screen with 120 pixels per inch: the font and then
// every position and size grow with the measured line height.
#include "forms/win32/form_peer.h"
#include "tests/win32/support/child_process.h"
#include "tests/win32/support/main_window.h"
#include "tests/win32/support/test_paths.h"
#include "tests/win32/support/window_queries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

constexpr wchar_t ChildVariable[] = L"TRANSLATOR_SCALING_REPORT";

// Sets the user's screen setting for programs started from now on, and puts
// the old one back when it goes out of scope.
class PixelsPerInch {
  public:
    explicit PixelsPerInch(DWORD value) {
        RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, &key_, nullptr);
        DWORD size = sizeof old_;
        had_ = RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr,
                                reinterpret_cast<BYTE*>(&old_), &size) == ERROR_SUCCESS;
        RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
    }
    ~PixelsPerInch() {
        if (had_) {
            RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                           sizeof old_);
        } else {
            RegDeleteValueW(key_, L"LogPixels");
        }
        RegCloseKey(key_);
    }
    PixelsPerInch(const PixelsPerInch&) = delete;
    PixelsPerInch& operator=(const PixelsPerInch&) = delete;

  private:
    HKEY key_ = nullptr;
    DWORD old_ = 0;
    bool had_ = false;
};

// In the started copy of this program: write the screen setting, the line
// height and the layout to the file the variable names.
void ReportLayout(const std::wstring& file) {
    testsupport::MainWindow w;
    auto& f = w.form();
    const HDC dc = GetDC(nullptr);
    const int ppi = GetDeviceCaps(dc, LOGPIXELSY);
    const HGDIOBJ old = SelectObject(dc, f.peer().font());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    RECT window;
    GetWindowRect(w.handle(), &window);
    std::ofstream out(std::string(file.begin(), file.end()));
    out << ppi << ' ' << tm.tmHeight << ' ' << window.right - window.left << ' '
        << window.bottom - window.top;
    for (HWND hwnd : {f.Panel1.handle(), f.Button6.handle(), f.Editbox1.handle(),
                      f.RadioGroup1.handle(), f.mzGecko.handle()}) {
        const RECT r = testsupport::RectInParent(hwnd);
        out << ' ' << r.left << ' ' << r.top << ' ' << r.right - r.left << ' ' << r.bottom - r.top;
    }
}

TEST(Scaling, At120PixelsPerInchTheWindowGrowsWithItsFont) {
    wchar_t report[MAX_PATH] = {};
    if (GetEnvironmentVariableW(ChildVariable, report, MAX_PATH)) {
        ReportLayout(report);
        return;
    }
    const std::wstring file = testsupport::FreshTempDir(L"scaling") + L"layout.txt";
    {
        PixelsPerInch setting(120);
        SetEnvironmentVariableW(ChildVariable, file.c_str());
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        const auto exit = testsupport::RunProcess(
            L"\"" + std::wstring(self) +
            L"\" --gtest_filter=Scaling.At120PixelsPerInchTheWindowGrowsWithItsFont");
        SetEnvironmentVariableW(ChildVariable, nullptr);
        ASSERT_EQ(exit, 0u);
    }
    std::ifstream in(std::string(file.begin(), file.end()));
    int ppi = 0, line = 0, width = 0, height = 0;
    ASSERT_TRUE(in >> ppi >> line >> width >> height);
    ASSERT_EQ(ppi, 120) << "the screen setting did not reach the started program";
    // The font was scaled by 120/96; its measured line height scales the rest.
    const auto s = [&](int v) { return MulDiv(v, line, 13); };
    EXPECT_GT(line, 13);
    EXPECT_EQ(width, s(606));
    EXPECT_EQ(height, s(480));
    struct Expected {
        const char* name;
        int left, top, width, height; // -1: spans the client area
    } expected[] = {
        {"Panel1", 0, 0, -1, 121},      {"Button6", 512, 24, 75, 25},
        {"Editbox1", 112, 40, 217, 21}, {"RadioGroup1", 352, 8, 161, 97},
        {"mzGecko", 0, 121, -1, -1},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        int left = 0, top = 0, w = 0, h = 0;
        ASSERT_TRUE(in >> left >> top >> w >> h);
        EXPECT_EQ(left, s(e.left));
        EXPECT_EQ(top, s(e.top));
        if (e.width >= 0) {
            EXPECT_EQ(w, s(e.width));
        }
        if (e.height >= 0) {
            EXPECT_EQ(h, s(e.height));
        }
    }
}

} // namespace
