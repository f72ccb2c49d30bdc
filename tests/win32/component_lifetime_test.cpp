// Every wrapper that routes a window's messages to itself, destroyed in the
// order a real shutdown uses and out of it: no message may ever reach a
// wrapper that is gone. The routing's guard counts any that would.
#include "forms/application.h"
#include "forms/main_icon.h"
#include "forms/panel.h"
#include "forms/radio_group.h"
#include "forms/win32/browser_host.h"
#include "forms/win32/control_peer.h"
#include "forms/win32/tray_icon_peer.h"
#include "forms/win32/window_class.h"
#include "hotkey/hotkey_manager.h"
#include "hotkey/win32/hotkey_window.h"
#include "tests/win32/support/message_pump.h"
#include "tests/win32/support/plain_window.h"
#include "ui/unit1.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>

namespace {

enum class Order {
    WindowFirst,  // as at shutdown: the window goes, then the object that served it
    WrapperFirst, // the object goes while its window is still there
};

const char* NameOf(Order order) {
    return order == Order::WindowFirst ? "window first" : "wrapper first";
}

void Settle() {
    testsupport::PumpMessagesUntil([] { return false; }, 100);
}

// A top-level window with a child control in it, the control's wrapper held
// apart so that either can go first.
template <class Wrapper>
void ChildControl(Order order, const std::function<void(Wrapper&)>& setUp) {
    testsupport::PlainWindow parent{L"Lifetime test", 50, 50, 400, 300, true};
    auto wrapper = std::make_unique<Wrapper>();
    setUp(*wrapper);
    forms::CreateArgs args;
    args.parent = parent.hwnd;
    args.id = 100;
    args.placement = {8, 8, 160, 97};
    args.text = L"Caption";
    wrapper->peer().Create(args);
    const HWND window = wrapper->handle();
    ASSERT_TRUE(IsWindow(window));
    Settle();
    if (order == Order::WindowFirst) {
        DestroyWindow(parent.hwnd);
        wrapper.reset();
    } else {
        wrapper.reset();
        DestroyWindow(parent.hwnd);
    }
    Settle();
    EXPECT_FALSE(IsWindow(window));
}

void Panel(Order order) {
    ChildControl<forms::TPanel>(order, [](forms::TPanel&) {});
}

void RadioGroup(Order order) {
    ChildControl<forms::TRadioGroup>(order, [](forms::TRadioGroup& group) {
        group.Items = {L"one", L"two", L"three"};
        group.InitialIndex = 2;
    });
}

void BrowserHost(Order order) {
    testsupport::PlainWindow parent{L"Lifetime test", 50, 50, 400, 300, true};
    auto host = std::make_unique<forms::BrowserHost>();
    host->Create(parent.hwnd, 100, RECT{0, 0, 400, 200});
    host->Navigate(L"about:blank"); // the control inside exists from here on
    const HWND window = host->handle();
    Settle();
    if (order == Order::WindowFirst) {
        DestroyWindow(parent.hwnd);
        host.reset();
    } else {
        host.reset();
        DestroyWindow(parent.hwnd);
    }
    Settle();
    EXPECT_FALSE(IsWindow(window));
}

void TrayIcon(Order order) {
    auto main =
        std::make_unique<testsupport::PlainWindow>(L"Lifetime test", 50, 50, 400, 300, true);
    const forms::MainIcon icon;
    auto tray =
        std::make_unique<forms::TrayIcon>(main->hwnd, forms::TrayIconSettings{icon.handle()});
    ShowWindow(main->hwnd, SW_MINIMIZE); // the icon and its window come now
    Settle();
    const HWND callbackWindow = tray->peer().CallbackWindow();
    ASSERT_TRUE(IsWindow(callbackWindow));
    if (order == Order::WindowFirst) {
        main.reset();
        tray.reset();
    } else {
        tray.reset();
        main.reset();
    }
    Settle();
    EXPECT_FALSE(IsWindow(callbackWindow));
}

void HotKeyWindow(Order order) {
    auto manager = std::make_unique<THotKeyManager>();
    const HWND window = hotkey::HotKeyWindowOf(manager->system());
    ASSERT_TRUE(IsWindow(window));
    if (order == Order::WindowFirst) {
        DestroyWindow(window);
        Settle();
    }
    manager.reset();
    Settle();
    EXPECT_FALSE(IsWindow(window));
}

void Form(Order order) {
    HWND window = nullptr;
    {
        forms::Application application;
        application.CreateForm(ui::Form1);
        window = ui::Form1->handle();
        application.ShowMainForm();
        Settle();
        if (order == Order::WindowFirst) {
            // The application destroys the form; the form's window goes
            // before the controls and components that serve it.
        } else {
            DestroyWindow(window); // and the form object afterwards
            Settle();
        }
    }
    Settle();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(ui::Form1, nullptr);
}

TEST(ComponentLifetime, NoMessageReachesAWrapperThatIsGone) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    const struct {
        const char* wrapper;
        void (*run)(Order);
    } cases[] = {
        {"panel", &Panel},
        {"radio group", &RadioGroup},
        {"browser host", &BrowserHost},
        {"tray icon's window", &TrayIcon},
        {"hotkey window", &HotKeyWindow},
        {"form", &Form},
    };
    for (const auto& c : cases) {
        for (const Order order : {Order::WindowFirst, Order::WrapperFirst}) {
            SCOPED_TRACE(testing::Message() << c.wrapper << ", " << NameOf(order));
            const std::size_t strayBefore = forms::StrayMessageCount();
            c.run(order);
            EXPECT_EQ(forms::StrayMessageCount(), strayBefore);
        }
    }
    OleUninitialize();
}

} // namespace
