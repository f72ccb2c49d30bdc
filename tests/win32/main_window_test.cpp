// The real main window, built in this process as the program builds it.
#include "forms/win32/control_peer.h"
#include "forms/win32/form_peer.h"
#include "forms/win32/radio_group_peer.h"
#include "lookup/addresses.h"
#include "tests/win32/support/box_watcher.h"
#include "tests/win32/support/keyboard.h"
#include "tests/win32/support/main_window.h"
#include "tests/win32/support/window_queries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::BoxWatcher;
using testsupport::MainWindow;
using testsupport::PressChord;
using testsupport::RectInParent;
using testsupport::WindowText;

const std::wstring Base = lookup::DictionaryBaseAddress;
const std::wstring TestTitle = L"win_main_window_test"; // from this program's file name

// Each row gives a control's expected parent, its rectangle as RectInParent reports it, and its
// window text. Panel1 and mzGecko sit on the form; every other control sits on the panel.
TEST(MainWindowLayout, ControlsSitWhereDescribed) {
    MainWindow w;
    auto& f = w.form();
    struct Case {
        const char* name;
        HWND hwnd;
        HWND parent;
        int left, top, width, height;
        const wchar_t* text;
    } cases[] = {
        {"Panel1", f.Panel1.handle(), w.handle(), 0, 0, -1, 121, L""},
        {"Label1", f.Label1.handle(), f.Panel1.handle(), 28, 44, 79, 13, L"Text to translate:"},
        {"Button1", f.Button1.handle(), f.Panel1.handle(), 8, 8, 65, 25, L"Translate"},
        {"ComboBox1", f.ComboBox1.handle(), f.Panel1.handle(), 112, 72, 225, 21,
         L"english -> german or german -> english"},
        {"RadioGroup1", f.RadioGroup1.handle(), f.Panel1.handle(), 352, 8, 161, 97,
         L"Translate from"},
        {"Editbox1", f.Editbox1.handle(), f.Panel1.handle(), 112, 40, 217, 21, L""},
        {"Button2", f.Button2.handle(), f.Panel1.handle(), 8, 72, 75, 25, L"&Close"},
        {"Button3", f.Button3.handle(), f.Panel1.handle(), 88, 8, 75, 25, L"<<<"},
        {"Button4", f.Button4.handle(), f.Panel1.handle(), 176, 8, 75, 25, L">>>"},
        {"Button5", f.Button5.handle(), f.Panel1.handle(), 264, 8, 75, 25, L"Refresh"},
        {"Button6", f.Button6.handle(), f.Panel1.handle(), 512, 24, 75, 25, L"Home"},
        {"Button7", f.Button7.handle(), f.Panel1.handle(), 512, 64, 75, 25, L"About"},
        {"mzGecko", f.mzGecko.handle(), w.handle(), 0, 121, -1, -1, L""},
    };
    // Read once before the loop. A client rectangle starts at 0,0, so right and bottom are its
    // width and height.
    RECT client;
    GetClientRect(w.handle(), &client);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsWindow(c.hwnd));
        EXPECT_EQ(GetParent(c.hwnd), c.parent);
        const RECT r = RectInParent(c.hwnd);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        // -1: spans the client area (alTop width, alClient width and height).
        EXPECT_EQ(r.right - r.left, c.width < 0 ? client.right : c.width);
        // 121 is Panel1's height, so the browser takes what is left below it: with a client area
        // 400 high, the browser is 279 high.
        EXPECT_EQ(r.bottom - r.top, c.height < 0 ? client.bottom - 121 : c.height);
        EXPECT_EQ(WindowText(c.hwnd), c.text);
    }
}

// The outer size is 606 by 480, centred on the primary screen. On a 1920 by 1080 screen that puts
// the window at left 657 and top 300, the integer halves of 1314 and 600.
TEST(MainWindowLayout, CaptionOuterSizeAndCentre) {
    MainWindow w;
    EXPECT_EQ(WindowText(w.handle()),
              L"Brindel Tovik Translator 1.03 - (c) Brindel Tovik, freeware");
    RECT r;
    GetWindowRect(w.handle(), &r);
    EXPECT_EQ(r.right - r.left, 606);
    EXPECT_EQ(r.bottom - r.top, 480);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 606) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 480) / 2);
    const LONG style = GetWindowLongW(w.handle(), GWL_STYLE);
    // Each bit is checked alone, so a failure names in hex the one that is missing: sizing frame,
    // system menu, or either caption box.
    for (LONG bit : {WS_THICKFRAME, WS_SYSMENU, WS_MINIMIZEBOX, WS_MAXIMIZEBOX}) {
        EXPECT_TRUE(style & bit) << std::hex << bit;
    }
    EXPECT_EQ(GetMenu(w.handle()), nullptr);
    // The window's font: "MS Sans Serif", a line of text 13 pixels high.
    const HFONT font =
        reinterpret_cast<HFONT>(SendMessageW(w.form().Button1.handle(), WM_GETFONT, 0, 0));
    // lfHeight is negative, which in GDI gives the character height without internal leading.
    LOGFONTW lf{};
    ASSERT_TRUE(GetObjectW(font, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(lf.lfHeight, -11);
}

// After widening to 1000 by 700, the panel and the browser stretch with the window and the panel
// keeps its height of 121. Button6 and Button7 stay at left 512 rather than following the right
// edge.
TEST(MainWindowLayout, WideningKeepsPanelControlsInPlace) {
    MainWindow w;
    SetWindowPos(w.handle(), nullptr, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER);
    // Gives the layout that the resize triggers 50 ms of message pumping before anything is
    // measured.
    w.Pump(50);
    RECT client;
    GetClientRect(w.handle(), &client);
    const RECT panel = RectInParent(w.form().Panel1.handle());
    EXPECT_EQ(panel.right - panel.left, client.right);
    EXPECT_EQ(panel.bottom - panel.top, 121);
    EXPECT_EQ(RectInParent(w.form().Button6.handle()).left, 512);
    EXPECT_EQ(RectInParent(w.form().Button7.handle()).left, 512);
    const RECT browser = RectInParent(w.form().mzGecko.handle());
    EXPECT_EQ(browser.top, 121);
    EXPECT_EQ(browser.right - browser.left, client.right);
    EXPECT_EQ(browser.bottom, client.bottom);
}

// The radio group is made of several windows: its frame and each item. Every one of them must
// carry the form peer's font, not only the outer control.
TEST(MainWindowLayout, EveryControlAnswersWithTheWindowsFontAndReadsBackItsText) {
    MainWindow w;
    auto& f = w.form();
    const struct {
        const char* name;
        HWND hwnd;
        const wchar_t* text;
    } cases[] = {
        {"Panel1", f.Panel1.handle(), L""},
        {"Label1", f.Label1.handle(), L"Text to translate:"},
        {"Button1", f.Button1.handle(), L"Translate"},
        {"ComboBox1", f.ComboBox1.handle(), L"english -> german or german -> english"},
        {"RadioGroup1", f.RadioGroup1.handle(), L"Translate from"},
        {"RadioGroup1's frame", forms::GroupBoxOf(f.RadioGroup1), L"Translate from"},
        {"RadioGroup1's item 0", f.RadioGroup1.ItemHandle(0), L"English to german"},
        {"RadioGroup1's item 2", f.RadioGroup1.ItemHandle(2), L"Auto"},
        {"Editbox1", f.Editbox1.handle(), L""},
        {"Button2", f.Button2.handle(), L"&Close"},
        {"Button7", f.Button7.handle(), L"About"},
        {"mzGecko", f.mzGecko.handle(), L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(IsWindow(c.hwnd));
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(c.hwnd, WM_GETFONT, 0, 0)), f.peer().font());
        EXPECT_EQ(WindowText(c.hwnd), c.text);
    }
    // The group's frame is a standard group box holding the items, as in a dialog.
    const HWND frame = forms::GroupBoxOf(f.RadioGroup1);
    // BS_TYPEMASK keeps only the button type bits, which for a group box equal BS_GROUPBOX.
    EXPECT_EQ(GetWindowLongW(frame, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
    EXPECT_EQ(GetParent(frame), f.RadioGroup1.handle());
    EXPECT_EQ(GetParent(f.RadioGroup1.ItemHandle(0)), f.RadioGroup1.handle());
    // The item lies wholly inside the frame exactly when their intersection equals the item's own
    // rectangle.
    RECT frameRect, itemRect, inBoth;
    GetWindowRect(frame, &frameRect);
    GetWindowRect(f.RadioGroup1.ItemHandle(1), &itemRect);
    ASSERT_TRUE(IntersectRect(&inBoth, &frameRect, &itemRect));
    EXPECT_TRUE(EqualRect(&inBoth, &itemRect));
    // Its caption changes with the group's.
    f.RadioGroup1.SetText(L"Direction");
    EXPECT_EQ(WindowText(frame), L"Direction");
}

// The state right after construction: empty text, five pairs with the first one chosen, Auto as
// the direction, and Translate both focused and the default button.
TEST(MainWindowState, StartState) {
    MainWindow w;
    auto& f = w.form();
    EXPECT_EQ(f.Editbox1.Text(), L"");
    const wchar_t* pairs[] = {
        L"english -> german or german -> english", L"frensh -> german or german -> frensh",
        L"spain   -> german or german -> spain",   L"italian-> german or german -> italian",
        L"chinese-> german or german -> chinese",
    };
    ASSERT_EQ(SendMessageW(f.ComboBox1.handle(), CB_GETCOUNT, 0, 0), 5);
    for (int i = 0; i < 5; ++i) {
        // CB_GETLBTEXT takes no length, so the buffer must hold the longest item. 128 characters
        // is well above the item texts listed above.
        wchar_t item[128] = {};
        SendMessageW(f.ComboBox1.handle(), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
        EXPECT_STREQ(item, pairs[i]);
    }
    EXPECT_EQ(f.ComboBox1.ItemIndex(), 0);
    // The two low style bits hold the combo box type, and 3 is CBS_DROPDOWNLIST, a list with no
    // editable field.
    EXPECT_EQ(GetWindowLongW(f.ComboBox1.handle(), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), 2);
    EXPECT_EQ(f.RadioGroup1.ItemText(0), L"English to german");
    EXPECT_EQ(f.RadioGroup1.ItemText(1), L"German to English");
    EXPECT_EQ(f.RadioGroup1.ItemText(2), L"Auto");
    EXPECT_EQ(GetFocus(), f.Button1.handle());
    // DM_GETDEFID returns the default push button's id in its low word. Matching Button1's id is
    // what makes Enter in the edit box translate in the Enter test below.
    EXPECT_EQ(LOWORD(SendMessageW(w.handle(), DM_GETDEFID, 0, 0)), f.Button1.peer().id());
    EXPECT_TRUE(w.navigations.empty());
}

// Starting on Button1, eleven Tab presses visit every tab stop once and end back on Button1. The
// radio group is a single stop at item 2, the item selected at the start, and neither Panel1 nor
// Label1 takes focus.
TEST(MainWindowKeys, TabWalksTheTabOrderAndWrapsAround) {
    MainWindow w;
    auto& f = w.form();
    const HWND order[] = {
        f.ComboBox1.handle(), f.RadioGroup1.ItemHandle(2), f.Editbox1.handle(), f.Button2.handle(),
        f.Button3.handle(),   f.Button4.handle(),          f.Button5.handle(),  f.Button6.handle(),
        f.Button7.handle(),   f.mzGecko.handle(),          f.Button1.handle(),
    };
    ASSERT_EQ(GetFocus(), f.Button1.handle());
    for (HWND expected : order) {
        PressChord({VK_TAB});
        // Keystrokes arrive through the input queue, so each press needs pumping. On failure, the
        // message names the window that has focus instead.
        EXPECT_TRUE(w.PumpUntil([&] { return GetFocus() == expected; }, 2000))
            << "focus on " << WindowText(GetFocus()).c_str();
    }
}

// Enter acts on the focused push button when there is one; from the edit box it falls to the
// default button.
TEST(MainWindowKeys, EnterRunsTheFocusedButtonElseTranslate) {
    MainWindow w;
    auto& f = w.form();
    f.Editbox1.SetText(L"Haus");

    // On the back button, Enter goes back: with no page yet the browser
    // reports a failure, which is shown, and nothing is looked up.
    SetFocus(f.Button3.handle());
    BoxWatcher watcher;
    PressChord({VK_RETURN});
    // The box comes from the back command's failure. The 100 ms pump afterwards confirms that no
    // lookup followed it.
    w.PumpUntil([&] { return watcher.Done(); }, 20000);
    const auto box = watcher.Wait();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, TestTitle);
    w.Pump(100);
    EXPECT_TRUE(w.navigations.empty());

    // In the edit box, Enter presses the default button: Translate.
    SetFocus(f.Editbox1.handle());
    PressChord({VK_RETURN});
    ASSERT_TRUE(w.PumpUntil([&] { return !w.navigations.empty(); }));
    EXPECT_EQ(w.navigations.front(), Base + L"/?search=Haus");
}

// Escape must neither look anything up nor close the window. Alt+C then reaches Button2 through
// the ampersand in "&Close" and sets terminated.
TEST(MainWindowKeys, EscapePressesNothingAndAltCCloses) {
    MainWindow w;
    w.form().Editbox1.SetText(L"Haus");
    SetFocus(w.form().Editbox1.handle());
    PressChord({VK_ESCAPE});
    w.Pump(200);
    EXPECT_TRUE(w.navigations.empty());
    EXPECT_FALSE(w.terminated);
    EXPECT_TRUE(IsWindowVisible(w.handle()));

    PressChord({VK_MENU, 'C'});
    EXPECT_TRUE(w.PumpUntil([&] { return w.terminated; }));
}

} // namespace
