// The hotkey component on X11 against an Xvfb of the test's own, keys pressed with XTest.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "forms/error.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/look_up_command.h"
#include "forms/gtk/message_box_shower.h"
#include "hotkey/gtk/hotkey_grab.h"
#include "hotkey/hotkey_manager.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/xtest_keyboard.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using std::chrono::milliseconds;
using testsupport::PumpGtkFor;
using testsupport::PumpGtkUntil;
using testsupport::XTestKeyboard;

struct Raised {
    HotKey value;
    std::uint16_t index;
    bool operator==(const Raised& other) const {
        return value == other.value && index == other.index;
    }
};

std::ostream& operator<<(std::ostream& out, const Raised& r) {
    return out << "{0x" << std::hex << r.value << std::dec << ", id " << r.index << "}";
}

// hotkey.txt texts as users write them, the value each names, and the keys
// that press it on X.
const struct Entry {
    const char* text;
    HotKey value;
    std::initializer_list<KeySym> modifiers;
    KeySym key;
} kCatalogue[] = {
    // clang-format off
    {"Ctrl+Alt+T",           0x4000 + 0x8000 + 0x54,          {XK_Control_L, XK_Alt_L},   XK_t},
    {"ctrl + alt + space",   0x4000 + 0x8000 + 0x20,          {XK_Control_R, XK_Alt_L},   XK_space},
    {"Shift+F12",            0x2000 + 0x7B,                   {XK_Shift_L},               XK_F12},
    {"Alt+Page Up",          0x8000 + 0x21,                   {XK_Alt_L},                 XK_Prior},
    {"Ctrl+Num 0",           0x4000 + 0x60,                   {XK_Control_L},             XK_KP_Insert},
    {"Alt+Num *",            0x8000 + 0x6A,                   {XK_Alt_L},                 XK_KP_Multiply},
    {"Win+Esc",              0x10000 + 0x1B,                  {XK_Super_L},               XK_Escape},
    {"Ctrl+Shift+5",         0x4000 + 0x2000 + 0x35,          {XK_Shift_R, XK_Control_L}, XK_5},
    {"Ctrl+,",               0x4000 + 0xBC,                   {XK_Control_L},             XK_comma},
    {"Ctrl+Enter",           0x4000 + 0x0D,                   {XK_Control_L},             XK_Return},
    {"Ctrl+Alt+Shift+Win+'", 0x4000 + 0x8000 + 0x2000 + 0x10000 + 0xDE,
                             {XK_Control_L, XK_Alt_L, XK_Shift_L, XK_Super_L},            XK_apostrophe},
    // clang-format on
};

// Texts that name no hotkey.
const char* const kNoHotKey[] = {"Win", "Ctrl+Alt", "Ctrl+Foo", "T+Ctrl", ""};

class X11HotKeyManager : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay().empty())
            << "Xvfb or GTK did not start (Debian: xvfb)";
        keyboard_ = std::make_unique<XTestKeyboard>(testsupport::StartGtkOnVirtualDisplay());
        ASSERT_TRUE(keyboard_->Works()) << "no XTest";
    }

    // A manager that records what it raises.
    std::unique_ptr<THotKeyManager> Manager() {
        auto manager = std::make_unique<THotKeyManager>();
        manager->OnHotKeyPressed = [this](HotKey value, std::uint16_t index) {
            raised_.push_back({value, index});
        };
        return manager;
    }

    // Runs the main loop until a press has been raised, and a little longer
    // to catch one too many.
    std::vector<Raised> TakeRaised() {
        PumpGtkUntil([&] { return !raised_.empty(); }, milliseconds(3000));
        PumpGtkFor(milliseconds(50));
        return std::exchange(raised_, {});
    }

    // Whether nothing is raised while the main loop runs for a while.
    bool NothingRaised() {
        PumpGtkFor(milliseconds(300));
        return std::exchange(raised_, {}).empty();
    }

    // Another client on a connection of its own.
    testsupport::Connection OtherClient() const {
        return testsupport::Connection(
            XOpenDisplay(testsupport::StartGtkOnVirtualDisplay().c_str()));
    }

    std::unique_ptr<XTestKeyboard> keyboard_;
    std::vector<Raised> raised_;
};

TEST_F(X11HotKeyManager, HotKeyFileTextsNameTheirHotKeysInEitherMode) {
    const auto manager = Manager();
    for (const Entry& e : kCatalogue) {
        EXPECT_EQ(manager->ParseHotKeyText(e.text, true), e.value) << e.text;
        EXPECT_EQ(manager->ParseHotKeyText(e.text, false), e.value) << e.text;
    }
    for (const char* text : kNoHotKey) {
        EXPECT_EQ(manager->ParseHotKeyText(text, true), 0u) << '"' << text << '"';
    }
}

TEST_F(X11HotKeyManager, EachPressRaisesItsHotKeyOnceWithEveryStateOfCapsLockAndNumLock) {
    const auto manager = Manager();
    std::vector<std::uint16_t> ids;
    for (const Entry& e : kCatalogue) {
        const std::uint16_t id = manager->RegisterGlobalHotKey(e.value);
        ASSERT_NE(id, 0) << e.text;
        for (std::uint16_t earlier : ids) {
            ASSERT_NE(id, earlier) << e.text;
        }
        ids.push_back(id);
    }

    const struct {
        const char* what;
        std::vector<KeySym> locks;
        unsigned state;
    } lockStates[] = {
        // clang-format off
        {"no lock",  {},                          0},
        {"CapsLock", {XK_Caps_Lock},              LockMask},
        {"NumLock",  {XK_Num_Lock},               Mod2Mask},
        {"both",     {XK_Caps_Lock, XK_Num_Lock}, LockMask | Mod2Mask},
        // clang-format on
    };
    for (const auto& locks : lockStates) {
        SCOPED_TRACE(locks.what);
        for (KeySym lock : locks.locks) {
            keyboard_->Press({}, lock);
        }
        ASSERT_EQ(keyboard_->LockedModifiers(), locks.state);
        for (size_t i = 0; i < std::size(kCatalogue); ++i) {
            const Entry& e = kCatalogue[i];
            keyboard_->Press(e.modifiers, e.key);
            const std::vector<Raised> raised = TakeRaised();
            EXPECT_EQ(raised, (std::vector<Raised>{{e.value, ids[i]}})) << e.text;
        }
        for (KeySym lock : locks.locks) {
            keyboard_->Press({}, lock);
        }
    }

    // Near misses raise nothing.
    keyboard_->Press({XK_Control_L}, XK_t);
    keyboard_->Press({XK_Control_L, XK_Alt_L, XK_Shift_L}, XK_t);
    keyboard_->Press({}, XK_F12);
    EXPECT_TRUE(NothingRaised());
}

TEST_F(X11HotKeyManager, HeldHotKeyRaisesOnceForEachPressTheServerRepeats) {
    const auto manager = Manager();
    const HotKey ctrlAltT = manager->ParseHotKeyText("Ctrl+Alt+T", true);
    const std::uint16_t id = manager->RegisterGlobalHotKey(ctrlAltT);
    ASSERT_NE(id, 0);
    // Repeats after 100 ms, every 50 ms; the key held for 400 ms or a little more.
    ASSERT_TRUE(XkbSetAutoRepeatRate(keyboard_->display(), XkbUseCoreKbd, 100, 50));
    XSync(keyboard_->display(), False);
    keyboard_->Key(XK_Control_L, true);
    keyboard_->Key(XK_Alt_L, true);
    const auto down = std::chrono::steady_clock::now();
    keyboard_->Key(XK_t, true);
    PumpGtkFor(milliseconds(400));
    keyboard_->Key(XK_t, false);
    const auto held =
        std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - down);
    keyboard_->Key(XK_Alt_L, false);
    keyboard_->Key(XK_Control_L, false);
    PumpGtkFor(milliseconds(200));
    const std::vector<Raised> raised = std::exchange(raised_, {});
    std::printf("    held %lld ms: raised %zu times\n", static_cast<long long>(held.count()),
                raised.size());
    // The press and one repeat for each 50 ms after the first 100 ms.
    EXPECT_GE(raised.size(), 3u);
    EXPECT_LE(raised.size(), static_cast<size_t>(held.count() / 50 + 1));
    for (const Raised& r : raised) {
        EXPECT_EQ(r, (Raised{ctrlAltT, id}));
    }
}

TEST_F(X11HotKeyManager, CombinationHeldElsewhereIsRefusedSilently) {
    const auto first = Manager();
    const HotKey ctrlAltT = first->ParseHotKeyText("Ctrl+Alt+T", true);
    const HotKey ctrlAltY = first->ParseHotKeyText("Ctrl+Alt+Y", true);
    const HotKey shiftF5 = first->ParseHotKeyText("Shift+F5", true);

    // Another client holds Shift+F5 (with NumLock on only, as a grab of its own may).
    const testsupport::Connection other = OtherClient();
    const KeyCode f5 = XKeysymToKeycode(other.get(), XK_F5);
    XGrabKey(other.get(), f5, ShiftMask | Mod2Mask, DefaultRootWindow(other.get()), True,
             GrabModeAsync, GrabModeAsync);
    XSync(other.get(), False);
    EXPECT_EQ(first->RegisterGlobalHotKey(shiftF5), 0);

    const std::uint16_t id = first->RegisterGlobalHotKey(ctrlAltT);
    ASSERT_NE(id, 0);
    // The same combination twice, and a second copy of the program.
    EXPECT_EQ(first->RegisterGlobalHotKey(ctrlAltT), 0);
    const auto second = Manager();
    EXPECT_EQ(second->RegisterGlobalHotKey(ctrlAltT), 0);
    EXPECT_NE(second->RegisterGlobalHotKey(ctrlAltY), 0);

    // The holder of a combination alone hears it.
    keyboard_->Press({XK_Control_L, XK_Alt_L}, XK_t);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{ctrlAltT, id}}));
    keyboard_->Press({XK_Shift_L}, XK_F5);
    EXPECT_TRUE(NothingRaised());
}

TEST_F(X11HotKeyManager, PressesDuringAHandlerAreRaisedAfterItInOrder) {
    const auto manager = Manager();
    const HotKey first = manager->ParseHotKeyText("Ctrl+Alt+T", true);
    const HotKey second = manager->ParseHotKeyText("Ctrl+Alt+Y", true);
    ASSERT_NE(manager->RegisterGlobalHotKey(first), 0);
    ASSERT_NE(manager->RegisterGlobalHotKey(second), 0);
    std::vector<std::string> log;
    manager->OnHotKeyPressed = [&](HotKey value, std::uint16_t) {
        const std::string name = value == first ? "T" : "Y";
        log.push_back("begin " + name);
        if (log.size() == 1) {
            // Two more presses while this one waits with events flowing.
            keyboard_->Press({XK_Control_L, XK_Alt_L}, XK_y);
            keyboard_->Press({XK_Control_L, XK_Alt_L}, XK_t);
            PumpGtkFor(milliseconds(300));
        }
        log.push_back("end " + name);
    };
    keyboard_->Press({XK_Control_L, XK_Alt_L}, XK_t);
    PumpGtkUntil([&] { return log.size() >= 6; }, milliseconds(3000));
    PumpGtkFor(milliseconds(50));
    EXPECT_EQ(log, (std::vector<std::string>{"begin T", "end T", "begin Y", "end Y", "begin T",
                                             "end T"}));
}

// The error boxes shown, instead of showing them.
std::vector<std::string> g_boxes;
void RecordBox(const forms::MessageBoxCall& call) {
    g_boxes.push_back(call.text);
}

TEST_F(X11HotKeyManager, ErrorOfAHandlerIsShownAndTheNextPressStillRaised) {
    forms::SetMessageBoxShower(&RecordBox);
    struct Restore {
        ~Restore() {
            forms::SetMessageBoxShower(nullptr);
            g_boxes.clear();
        }
    } restore;
    const auto manager = Manager();
    const HotKey ctrlAltT = manager->ParseHotKeyText("Ctrl+Alt+T", true);
    ASSERT_NE(manager->RegisterGlobalHotKey(ctrlAltT), 0);
    int calls = 0;
    manager->OnHotKeyPressed = [&](HotKey, std::uint16_t) {
        if (++calls == 1) {
            throw forms::Error(L"Nothing to look up");
        }
    };
    // Both presses wait on the connection when the first is raised.
    keyboard_->Press({XK_Control_L, XK_Alt_L}, XK_t);
    keyboard_->Press({XK_Control_L, XK_Alt_L}, XK_t);
    PumpGtkUntil([&] { return calls >= 2; }, milliseconds(3000));
    PumpGtkFor(milliseconds(50));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"Nothing to look up."});
}

TEST_F(X11HotKeyManager, DestroyedManagerFreesItsCombinations) {
    auto manager = Manager();
    const HotKey ctrlAltT = manager->ParseHotKeyText("Ctrl+Alt+T", true);
    const HotKey winEsc = manager->ParseHotKeyText("Win+Esc", true);
    ASSERT_NE(manager->RegisterGlobalHotKey(ctrlAltT), 0);
    ASSERT_NE(manager->RegisterGlobalHotKey(winEsc), 0);
    manager.reset();

    const testsupport::Connection other = OtherClient();
    hotkey::x11::HotKeyGrab grab(other.get());
    EXPECT_TRUE(grab.Grab(ctrlAltT));
    EXPECT_TRUE(grab.Grab(winEsc));
    // Nothing of the manager is left to raise anything.
    keyboard_->Press({XK_Control_L, XK_Alt_L}, XK_t);
    EXPECT_TRUE(NothingRaised());
}

// Sets the KeySyms of one keycode, as a keyboard layout switch does.
void MapKeycode(Display* display, unsigned keycode, std::vector<KeySym> keySyms) {
    XChangeKeyboardMapping(display, static_cast<int>(keycode), static_cast<int>(keySyms.size()),
                           keySyms.data(), 1);
    XSync(display, False);
}

// A keycode with no KeySym on this keyboard.
unsigned FreeKeycode(Display* display) {
    int min = 0, max = 0;
    XDisplayKeycodes(display, &min, &max);
    for (int keycode = max; keycode >= min; --keycode) {
        if (XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0) == NoSymbol) {
            return static_cast<unsigned>(keycode);
        }
    }
    return 0;
}

TEST_F(X11HotKeyManager, HotKeyFollowsItsKeyToAnotherKeycode) {
    Display* keyboard = keyboard_->display();
    const unsigned oldKeycode = XKeysymToKeycode(keyboard, XK_t);
    const unsigned newKeycode = FreeKeycode(keyboard);
    ASSERT_NE(oldKeycode, 0u);
    ASSERT_NE(newKeycode, 0u);
    struct RestoreT {
        Display* display;
        unsigned oldKeycode, newKeycode;
        ~RestoreT() {
            MapKeycode(display, newKeycode, {NoSymbol, NoSymbol});
            MapKeycode(display, oldKeycode, {XK_t, XK_T});
        }
    } restore{keyboard, oldKeycode, newKeycode};

    const auto manager = Manager();
    const HotKey ctrlAltT = manager->ParseHotKeyText("Ctrl+Alt+T", true);
    const std::uint16_t id = manager->RegisterGlobalHotKey(ctrlAltT);
    ASSERT_NE(id, 0);

    // T moves to the free keycode; its old key types a y.
    MapKeycode(keyboard, newKeycode, {XK_t, XK_T});
    MapKeycode(keyboard, oldKeycode, {XK_y, XK_Y});
    PumpGtkFor(milliseconds(300));

    keyboard_->PressKeycode({XK_Control_L, XK_Alt_L}, newKeycode);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{ctrlAltT, id}}));
    keyboard_->PressKeycode({XK_Control_L, XK_Alt_L}, oldKeycode);
    EXPECT_TRUE(NothingRaised());
    // The old keycode is free for others.
    const testsupport::Connection other = OtherClient();
    hotkey::x11::HotKeyGrab grab(other.get());
    EXPECT_TRUE(grab.Grab(manager->ParseHotKeyText("Ctrl+Alt+Y", true)));

    // With T on no key at all, the hotkey cannot be registered anew.
    MapKeycode(keyboard, newKeycode, {NoSymbol, NoSymbol});
    PumpGtkFor(milliseconds(300));
    const auto later = Manager();
    EXPECT_EQ(later->RegisterGlobalHotKey(manager->ParseHotKeyText("Shift+T", true)), 0);
}

// Counts the requests of one kind that any client makes, as the X server
// sees them (the RECORD extension), from the moment it is made.
class RequestCounter {
  public:
    RequestCounter(const std::string& displayName, unsigned char request)
        : control_(XOpenDisplay(displayName.c_str())), data_(XOpenDisplay(displayName.c_str())) {
        int major = 0, minor = 0;
        if (!control_ || !data_ || !XRecordQueryVersion(control_.get(), &major, &minor)) {
            return;
        }
        XRecordRange* range = XRecordAllocRange();
        range->core_requests.first = request;
        range->core_requests.last = request;
        XRecordClientSpec clients = XRecordAllClients;
        context_ = XRecordCreateContext(control_.get(), 0, &clients, 1, &range, 1);
        XFree(range);
        XSync(control_.get(), False);
        works_ =
            context_ != 0 && XRecordEnableContextAsync(data_.get(), context_, &RequestCounter::Note,
                                                       reinterpret_cast<XPointer>(this));
    }
    ~RequestCounter() {
        if (context_ != 0) {
            XRecordDisableContext(control_.get(), context_);
            XRecordFreeContext(control_.get(), context_);
            XSync(control_.get(), False);
        }
    }
    bool Works() const { return works_; }
    // The requests counted so far, once the server has sent what it recorded
    // up to now.
    int Count() {
        XSync(control_.get(), False);
        XRecordProcessReplies(data_.get());
        return count_;
    }

  private:
    static void Note(XPointer self, XRecordInterceptData* data) {
        if (data->category == XRecordFromClient) {
            ++reinterpret_cast<RequestCounter*>(self)->count_;
        }
        XRecordFreeData(data);
    }

    testsupport::Connection control_, data_;
    XRecordContext context_ = 0;
    bool works_ = false;
    int count_ = 0;
};

TEST_F(X11HotKeyManager, AMappingNoticeThatLeavesTheKeyInPlaceNeverLetsTheHotKeyGo) {
    // The first press from another keyboard device (any XTest press among
    // them) brings every client such a notice just before its key events: a
    // hotkey let go and grabbed again meanwhile would miss that very press.
    Display* keyboard = keyboard_->display();
    const unsigned freeKeycode = FreeKeycode(keyboard);
    ASSERT_NE(freeKeycode, 0u);
    struct RestoreKeycode {
        Display* display;
        unsigned keycode;
        ~RestoreKeycode() { MapKeycode(display, keycode, {NoSymbol, NoSymbol}); }
    } restore{keyboard, freeKeycode};

    const auto manager = Manager();
    const HotKey ctrlAltT = manager->ParseHotKeyText("Ctrl+Alt+T", true);
    const std::uint16_t id = manager->RegisterGlobalHotKey(ctrlAltT);
    ASSERT_NE(id, 0);
    PumpGtkFor(milliseconds(100));

    RequestCounter ungrabs(testsupport::StartGtkOnVirtualDisplay(), X_UngrabKey);
    ASSERT_TRUE(ungrabs.Works()) << "no RECORD extension";
    MapKeycode(keyboard, freeKeycode, {XK_F24, XK_F24});
    PumpGtkFor(milliseconds(300));
    EXPECT_EQ(ungrabs.Count(), 0) << "the hotkey was let go on a notice that did not move its key";

    keyboard_->Press({XK_Control_L, XK_Alt_L}, XK_t);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{ctrlAltT, id}}));
}

// Sets the keyboard layout of the whole display, as a desktop's layout switch does.
bool SetLayout(const std::string& layout) {
    const std::string command =
        "setxkbmap -display " + testsupport::StartGtkOnVirtualDisplay() + " " + layout;
    return std::system(command.c_str()) == 0;
}

TEST_F(X11HotKeyManager, HotKeyFollowsItsKeyWhenTheLayoutChanges) {
    Display* keyboard = keyboard_->display();
    ASSERT_TRUE(SetLayout("us"));
    XSync(keyboard, False);
    const unsigned yKeycode = XKeysymToKeycode(keyboard, XK_y);
    const unsigned zKeycode = XKeysymToKeycode(keyboard, XK_z);
    ASSERT_NE(yKeycode, 0u);
    ASSERT_NE(zKeycode, 0u);
    const auto manager = Manager();
    const HotKey ctrlAltZ = manager->ParseHotKeyText("Ctrl+Alt+Z", true);
    const std::uint16_t id = manager->RegisterGlobalHotKey(ctrlAltZ);
    ASSERT_NE(id, 0);

    // The German layout has Z where the US layout has Y, and the other way round.
    struct RestoreLayout {
        ~RestoreLayout() { SetLayout("us"); }
    } restore;
    ASSERT_TRUE(SetLayout("de"));
    PumpGtkFor(milliseconds(300));
    keyboard_->PressKeycode({XK_Control_L, XK_Alt_L}, yKeycode);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{ctrlAltZ, id}}));
    keyboard_->PressKeycode({XK_Control_L, XK_Alt_L}, zKeycode);
    EXPECT_TRUE(NothingRaised());
}

// The owner of the look-up command's name on the test's session bus, or empty.
std::string CommandOwner() {
    const forms::ObjectRef<GDBusConnection> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    const forms::VariantPtr reply(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "GetNameOwner", g_variant_new("(s)", forms::kCommandBusName), G_VARIANT_TYPE("(s)"),
        G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr));
    const gchar* owner = nullptr;
    if (reply) {
        g_variant_get(reply.get(), "(&s)", &owner);
    }
    return owner ? owner : "";
}

// Sends the look-up command to whoever serves it (this process: the call
// must not wait, so that the main loop can answer it).
void SendLookUp() {
    const forms::ObjectRef<GDBusConnection> bus(
        g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    g_dbus_connection_call(bus.get(), forms::kCommandBusName, forms::kCommandObjectPath,
                           forms::kCommandInterface, forms::kCommandMethod,
                           g_variant_new("(s)", ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                           nullptr, nullptr);
}

// The look-up command is a press from the desktop with no key of ours: the
// manager raises it as a press of the first hotkey registered; with none, as
// a press of the first one asked for (another program holds it), id 0, or as
// (0, 0) when none was asked for: the program's handler, which compares the
// hotkey it read, runs its road in every case.
TEST_F(X11HotKeyManager, ALookUpFromTheDesktopIsRaisedAsThePressOfTheFirstHotKeyOrOfNone) {
    const struct {
        const char* what;
        std::vector<const char*> hotKeys;
        bool firstHeldElsewhere;
        std::size_t raisedFor; // the index in hotKeys, or none
    } cases[] = {
        {"no hotkey", {}, false, SIZE_MAX},
        {"one hotkey", {"Shift+F12"}, false, 0},
        {"two hotkeys", {"Ctrl+Alt+T", "Shift+F12"}, false, 0},
        {"a hotkey another program holds", {"Shift+F5"}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto manager = Manager();
        const testsupport::Connection other = OtherClient();
        if (c.firstHeldElsewhere) {
            const KeyCode f5 = XKeysymToKeycode(other.get(), XK_F5);
            for (const unsigned lock : {0u, unsigned{Mod2Mask}, unsigned{LockMask}}) {
                XGrabKey(other.get(), f5, ShiftMask | lock, DefaultRootWindow(other.get()), True,
                         GrabModeAsync, GrabModeAsync);
            }
            XSync(other.get(), False);
        }
        std::vector<Raised> registered;
        for (const char* text : c.hotKeys) {
            const HotKey value = manager->ParseHotKeyText(text, true);
            registered.push_back({value, manager->RegisterGlobalHotKey(value)});
            if (c.firstHeldElsewhere && registered.size() == 1) {
                ASSERT_EQ(registered.back().index, 0);
            } else {
                ASSERT_NE(registered.back().index, 0);
            }
        }
        ASSERT_TRUE(PumpGtkUntil([] { return !CommandOwner().empty(); }, milliseconds(3000)))
            << "the manager does not serve the look-up command";
        SendLookUp();
        const Raised expected = c.raisedFor == SIZE_MAX ? Raised{0, 0} : registered[c.raisedFor];
        EXPECT_EQ(TakeRaised(), std::vector<Raised>{expected});
        manager.reset();
        // The name goes with the manager, for the next one to take.
        EXPECT_TRUE(PumpGtkUntil([] { return CommandOwner().empty(); }, milliseconds(3000)));
    }
}

} // namespace
