// The hotkey on X11 against a real X server of the test's own (Xvfb), keys pressed with XTest.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "hotkey/gtk/hotkey_grab.h"
#include "tests/native/support/virtual_display.h"

#include "hotkey/hotkey_text.h"
#include "hotkey/us_english_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using hotkey::x11::HotKeyGrab;

using testsupport::Connection;
using testsupport::VirtualDisplay;

// The next key press that reaches the connection, or none within the time.
std::optional<XKeyEvent> NextKeyPress(Display* display,
                                      std::chrono::milliseconds wait = std::chrono::seconds(3)) {
    // Events Xlib has already read sit in its queue where poll on the socket cannot see them, so
    // the queue is drained before every wait.
    const auto end = std::chrono::steady_clock::now() + wait;
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Releases and other events are consumed and dropped.
            if (event.type == KeyPress) {
                return event.xkey;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        // Waits at most the time left; on a timeout the loop reaches the deadline check and
        // returns none.
        poll(&p, 1, static_cast<int>(left.count()));
    }
}

// Parses with the US English layout, so the values match those the layout test checks.
HotKey Parse(const char* text) {
    const hotkey::UsEnglishLayout layout;
    return hotkey::ParseHotKeyText(text, layout, hotkey::TakeModifierNames(layout));
}

class X11HotKeyGrab : public ::testing::Test {
  protected:
    void SetUp() override {
        // server_ has started by now with the default screen; an empty name stops the test here.
        ASSERT_FALSE(server_.Name().empty()) << "Xvfb did not start (Debian: xvfb)";
        // Two connections: program_ holds the grabs and receives the hotkeys, keyboard_ fakes the
        // presses with XTest.
        program_ = Open();
        keyboard_ = Open();
        ASSERT_TRUE(program_ && keyboard_);
        int event = 0, error = 0, major = 0, minor = 0;
        // Without XTest on the server, Key could press nothing.
        ASSERT_TRUE(XTestQueryExtension(keyboard_.get(), &event, &error, &major, &minor));
    }

    Connection Open() const { return Connection(XOpenDisplay(server_.Name().c_str())); }

    void Key(KeySym keySym, bool down) {
        // Uses the server's current keymap; 0 means no key there produces this KeySym.
        const KeyCode keycode = XKeysymToKeycode(keyboard_.get(), keySym);
        ASSERT_NE(keycode, 0) << XKeysymToString(keySym);
        XTestFakeKeyEvent(keyboard_.get(), keycode, down ? True : False, CurrentTime);
        // Syncing makes the server handle each fake event before the next, so modifiers are down
        // when the key goes down.
        XSync(keyboard_.get(), False);
    }

    // Holds the modifiers down, presses and releases the key, lets go.
    void Press(std::initializer_list<KeySym> modifiers, KeySym keySym) {
        for (KeySym m : modifiers) {
            Key(m, true);
        }
        Key(keySym, true);
        Key(keySym, false);
        // Releases the modifiers in the reverse of their pressing order.
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
            Key(*it, false);
        }
    }

    // Switches CapsLock or NumLock, as a press and release of its key does.
    void Toggle(KeySym lock) { Press({}, lock); }

    // The locked modifiers as XKB reports them; the test expects NumLock as Mod2Mask and CapsLock
    // as LockMask.
    unsigned LockState() {
        XkbStateRec state;
        XkbGetState(keyboard_.get(), XkbUseCoreKbd, &state);
        return state.locked_mods;
    }

    // Declared first, so the server is built before the connections and destroyed after them.
    VirtualDisplay server_;
    Connection program_;
    Connection keyboard_;
};

TEST_F(X11HotKeyGrab, HotKeyArrivesWithEveryStateOfCapsLockAndNumLock) {
    const struct {
        const char* text;
        std::initializer_list<KeySym> modifiers;
        KeySym key;
    } cases[] = {
        {"Ctrl+Alt+T", {XK_Control_L, XK_Alt_L}, XK_t},
        {"Shift+F12", {XK_Shift_L}, XK_F12},
        {"Alt+Page Up", {XK_Alt_L}, XK_Prior},
        // The numeric pad's 0, which is Insert while NumLock is off.
        {"Ctrl+Num 0", {XK_Control_R}, XK_KP_Insert},
        {"Win+Esc", {XK_Super_L}, XK_Escape},
        {"Ctrl+Shift+Enter", {XK_Shift_R, XK_Control_L}, XK_Return},
        {"Ctrl+Alt+Shift+Win+'", {XK_Control_L, XK_Alt_L, XK_Shift_L, XK_Super_L}, XK_apostrophe},
    };
    // One grab object holds all seven hotkeys at once.
    HotKeyGrab grab(program_.get());
    for (const auto& c : cases) {
        // Checking the parse first keeps a bad text from being reported as a failed grab of 0.
        ASSERT_NE(Parse(c.text), 0u) << c.text;
        ASSERT_TRUE(grab.Grab(Parse(c.text))) << c.text;
    }

    const struct {
        const char* what;
        std::initializer_list<KeySym> locks;
        unsigned state;
    } lockStates[] = {
        {"no lock", {}, 0},
        {"NumLock", {XK_Num_Lock}, Mod2Mask},
        {"CapsLock", {XK_Caps_Lock}, LockMask},
        {"both", {XK_Num_Lock, XK_Caps_Lock}, Mod2Mask | LockMask},
    };
    // Each state is switched on, checked, used for every hotkey, then toggled back so the next
    // state starts with no lock.
    for (const auto& locks : lockStates) {
        for (KeySym lock : locks.locks) {
            Toggle(lock);
        }
        ASSERT_EQ(LockState(), locks.state) << locks.what;
        for (const auto& c : cases) {
            Press(c.modifiers, c.key);
            const std::optional<XKeyEvent> event = NextKeyPress(program_.get());
            ASSERT_TRUE(event) << c.text << ", " << locks.what;
            // The press carries the lock bits, so the grab covered that state, and HotKeyOf must
            // still map it to the hotkey.
            EXPECT_EQ(event->state & (LockMask | Mod2Mask), locks.state)
                << c.text << ", " << locks.what;
            EXPECT_EQ(grab.HotKeyOf(*event), Parse(c.text)) << c.text << ", " << locks.what;
        }
        for (KeySym lock : locks.locks) {
            Toggle(lock);
        }
    }
}

TEST_F(X11HotKeyGrab, OnlyTheExactModifiersSetItOff) {
    HotKeyGrab grab(program_.get());
    ASSERT_TRUE(grab.Grab(Parse("Ctrl+Alt+T")));
    // None of these may arrive: the next press seen is the hotkey's.
    Press({XK_Control_L}, XK_t);
    Press({XK_Alt_L}, XK_t);
    Press({}, XK_t);
    Press({XK_Control_L, XK_Alt_L, XK_Shift_L}, XK_t);
    Press({XK_Control_L, XK_Alt_L, XK_Super_L}, XK_t);
    Press({XK_Control_L, XK_Alt_L}, XK_y);
    Press({XK_Control_L, XK_Alt_L}, XK_t);
    const std::optional<XKeyEvent> event = NextKeyPress(program_.get());
    ASSERT_TRUE(event);
    EXPECT_EQ(grab.HotKeyOf(*event), Parse("Ctrl+Alt+T"));
    // Nothing more arrives within 100 ms: exactly one press was grabbed.
    EXPECT_FALSE(NextKeyPress(program_.get(), std::chrono::milliseconds(100)));

    // The same press on another window, or its release, is no hotkey.
    XKeyEvent other = *event;
    // Only the window differs from the grabbed press, and HotKeyOf must reject it.
    other.window = other.window + 1;
    EXPECT_EQ(grab.HotKeyOf(other), 0u);
    XKeyEvent release = *event;
    release.type = KeyRelease;
    EXPECT_EQ(grab.HotKeyOf(release), 0u);
}

TEST_F(X11HotKeyGrab, KeyRepeatsArriveAsFurtherPresses) {
    HotKeyGrab grab(program_.get());
    ASSERT_TRUE(grab.Grab(Parse("Ctrl+Alt+T")));
    // Repeats after 50 ms, every 20 ms; the key held for 300 ms.
    ASSERT_TRUE(XkbSetAutoRepeatRate(keyboard_.get(), XkbUseCoreKbd, 50, 20));
    XSync(keyboard_.get(), False);
    Key(XK_Control_L, true);
    Key(XK_Alt_L, true);
    Key(XK_t, true);
    usleep(300 * 1000);
    Key(XK_t, false);
    Key(XK_Alt_L, false);
    Key(XK_Control_L, false);
    int presses = 0;
    // Reads presses until none arrives for 200 ms; each repeat must map to the same hotkey.
    while (const std::optional<XKeyEvent> event =
               NextKeyPress(program_.get(), std::chrono::milliseconds(200))) {
        EXPECT_EQ(grab.HotKeyOf(*event), Parse("Ctrl+Alt+T"));
        ++presses;
    }
    EXPECT_GE(presses, 3);
}

// Two grab objects on separate connections stand for two copies of the program; X lets one client
// alone grab a key with given modifiers.
TEST_F(X11HotKeyGrab, SecondCopyCannotGrabAHotKeyThatIsHeld) {
    HotKeyGrab first(program_.get());
    ASSERT_TRUE(first.Grab(Parse("Ctrl+Alt+T")));
    const Connection secondDisplay = Open();
    HotKeyGrab second(secondDisplay.get());
    EXPECT_FALSE(second.Grab(Parse("Ctrl+Alt+T")));
    // Another hotkey is free.
    EXPECT_TRUE(second.Grab(Parse("Ctrl+Alt+Y")));

    Press({XK_Control_L, XK_Alt_L}, XK_t);
    const std::optional<XKeyEvent> event = NextKeyPress(program_.get());
    ASSERT_TRUE(event);
    EXPECT_EQ(first.HotKeyOf(*event), Parse("Ctrl+Alt+T"));
    // The press went only to the first copy's connection.
    EXPECT_FALSE(NextKeyPress(secondDisplay.get(), std::chrono::milliseconds(100)));
}

TEST_F(X11HotKeyGrab, FailedGrabLetsGoOfTheStatesItGot) {
    // Another client holds the hotkey with CapsLock on only: the other three
    // states are free, and a failed grab must not keep them.
    const Connection other = Open();
    const KeyCode t = XKeysymToKeycode(other.get(), XK_t);
    // Grabs Ctrl+Alt+T on the root with CapsLock locked only, so HotKeyGrab finds one of its lock
    // states taken.
    XGrabKey(other.get(), t, ControlMask | Mod1Mask | LockMask, DefaultRootWindow(other.get()),
             True, GrabModeAsync, GrabModeAsync);
    XSync(other.get(), False);

    HotKeyGrab grab(program_.get());
    EXPECT_FALSE(grab.Grab(Parse("Ctrl+Alt+T")));
    // Nothing of the failed grab comes to it.
    Press({XK_Control_L, XK_Alt_L}, XK_t);
    // Had the failed grab kept its no-lock state, this press would reach program_.
    EXPECT_FALSE(NextKeyPress(program_.get(), std::chrono::milliseconds(200)));

    XUngrabKey(other.get(), t, ControlMask | Mod1Mask | LockMask, DefaultRootWindow(other.get()));
    XSync(other.get(), False);
    // A new client can grab every state only if the failed grab kept none of them.
    const Connection thirdDisplay = Open();
    HotKeyGrab third(thirdDisplay.get());
    EXPECT_TRUE(third.Grab(Parse("Ctrl+Alt+T")));
}

TEST_F(X11HotKeyGrab, HotKeyLetGoCanBeGrabbedBySecondCopy) {
    // Letting go by Ungrab and by destroying the object must each free every state.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "ungrabbed");
        auto first = std::make_unique<HotKeyGrab>(program_.get());
        ASSERT_TRUE(first->Grab(Parse("Ctrl+Alt+T")));
        const Connection secondDisplay = Open();
        HotKeyGrab second(secondDisplay.get());
        ASSERT_FALSE(second.Grab(Parse("Ctrl+Alt+T")));

        if (destroy) {
            first.reset();
        } else {
            first->Ungrab(Parse("Ctrl+Alt+T"));
        }
        ASSERT_TRUE(second.Grab(Parse("Ctrl+Alt+T")));
        Press({XK_Control_L, XK_Alt_L}, XK_t);
        const std::optional<XKeyEvent> event = NextKeyPress(secondDisplay.get());
        ASSERT_TRUE(event);
        EXPECT_EQ(second.HotKeyOf(*event), Parse("Ctrl+Alt+T"));
        if (first) {
            // The first object, alive after Ungrab, no longer claims the press.
            EXPECT_EQ(first->HotKeyOf(*event), 0u);
        }
        EXPECT_FALSE(NextKeyPress(program_.get(), std::chrono::milliseconds(100)));
    }
}

TEST_F(X11HotKeyGrab, KeysThatCannotBeGrabbed) {
    HotKeyGrab grab(program_.get());
    // Codes without a KeySym.
    EXPECT_FALSE(grab.Grab(0x4000 + 0x07));
    EXPECT_FALSE(grab.Grab(0x4000 + 0xFF));
    // Shift and Left Shift are the same key of X's keyboard: only one
    // hotkey of ours can have it with the same modifiers.
    ASSERT_TRUE(grab.Grab(0x4000 + 0x10));
    // Grabbing a hotkey the same object already holds succeeds again.
    EXPECT_TRUE(grab.Grab(0x4000 + 0x10));
    // Left Shift (0xA0) with Ctrl takes the same X key and modifiers as Ctrl+Shift (0x10), already
    // held, so it is refused; with Alt it is free.
    EXPECT_FALSE(grab.Grab(0x4000 + 0xA0));
    EXPECT_TRUE(grab.Grab(0x8000 + 0xA0));
    // Letting go of the refused one leaves the first grabbed.
    grab.Ungrab(0x4000 + 0xA0);
    // The Ungrab of the refused hotkey must not release Ctrl+Shift: this press still arrives and
    // maps to 0x10.
    Press({XK_Control_L}, XK_Shift_L);
    const std::optional<XKeyEvent> event = NextKeyPress(program_.get());
    ASSERT_TRUE(event);
    EXPECT_EQ(grab.HotKeyOf(*event), 0x4000u + 0x10);
}

} // namespace
