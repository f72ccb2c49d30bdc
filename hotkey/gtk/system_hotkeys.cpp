// The system's side of the hotkey component on X11: key grabs on the root
// window over a connection of its own, watched from the GLib main loop.
#include "hotkey/system_hotkeys.h"

#include "forms/error.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/x11_connection.h"
#include "hotkey/gtk/hotkey_grab.h"
#include "hotkey/hotkey_text.h"
#include "hotkey/us_english_layout.h"

#include <X11/Xlib.h>
#include <glib.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace hotkey {

// The connection, its grabs and the main loop's watch on it. A held
// combination is reported once for each press the server sends, auto-repeat
// included. When the keyboard mapping changes, every hotkey is grabbed again
// on its key's new keycode.
struct SystemHotKeys::Native {
    explicit Native(PressSink sink) : pressed(std::move(sink)) {}

    void ReadEvents();
    void GrabAgain();

    PressSink pressed;
    std::vector<HotKey> registered; // in the order they were registered
    // Declared in the order they are made; they go in the reverse one.
    forms::XConnection display;
    std::optional<x11::HotKeyGrab> grab;
    forms::SourcePtr source;
};

namespace {

// Dispatches the connection's events from the GLib main loop. Xlib reads
// events into its own queue during any request that waits for a reply (the
// grabs' XSync among them), and the socket then shows nothing more to read:
// the source therefore asks XPending, which counts those too, rather than
// waiting for the socket alone.
struct EventSource {
    GSource base;
    SystemHotKeys::Native* owner;

    static gboolean Prepare(GSource* source, gint* timeout) {
        *timeout = -1;
        return XPending(Of(source).owner->display.get()) > 0;
    }
    static gboolean Check(GSource* source) { return XPending(Of(source).owner->display.get()) > 0; }
    static gboolean Dispatch(GSource* source, GSourceFunc /*callback*/, gpointer /*data*/) {
        Of(source).owner->ReadEvents();
        return G_SOURCE_CONTINUE;
    }
    static EventSource& Of(GSource* source) { return *reinterpret_cast<EventSource*>(source); }

    static GSource* New(SystemHotKeys::Native& owner) {
        static GSourceFuncs funcs = {Prepare, Check, Dispatch, nullptr, nullptr, nullptr};
        GSource* source = g_source_new(&funcs, sizeof(EventSource));
        Of(source).owner = &owner;
        return source;
    }
};

} // namespace

// Reads every event waiting, then reports the presses of grabbed hotkeys in
// the order they came. The source is not dispatched again while a press is
// being handled (GLib does not recurse into a source), so presses that come
// meanwhile wait on the connection.
void SystemHotKeys::Native::ReadEvents() {
    std::vector<HotKey> presses;
    while (XPending(display.get()) > 0) {
        XEvent event;
        XNextEvent(display.get(), &event);
        if (event.type == KeyPress) {
            if (const HotKey value = grab->HotKeyOf(event.xkey); value != 0) {
                presses.push_back(value);
            }
        } else if (event.type == MappingNotify) {
            // Every client gets these, asked for or not. Xlib's idea of
            // which keycode has which KeySym is a copy that only this
            // brings up to date.
            XRefreshKeyboardMapping(&event.xmapping);
            if (event.xmapping.request != MappingPointer) {
                GrabAgain();
            }
        }
    }
    for (const HotKey value : presses) {
        pressed(value);
    }
}

// The grabs hold keycodes: after the keyboard mapping changed, a hotkey's
// key may have another one, or none.
void SystemHotKeys::Native::GrabAgain() {
    // A hotkey whose key kept its keycode keeps its grab: let go and grabbed
    // again, it would miss a press that comes in between. The first press
    // from another keyboard device (XTest's too) brings such a notice just
    // before its key events.
    std::vector<HotKey> moved;
    for (const HotKey value : registered) {
        if (!grab->OnItsKeycode(value)) {
            moved.push_back(value);
        }
    }
    for (const HotKey value : moved) {
        grab->Ungrab(value);
    }
    for (const HotKey value : moved) {
        grab->Grab(value);
    }
}

SystemHotKeys::SystemHotKeys(PressSink pressed)
    : native_(std::make_unique<Native>(std::move(pressed))) {
    Native& n = *native_;
    n.display = forms::OpenGtkXDisplay();
    if (!n.display) {
        // A display's name is ASCII (host:number.screen).
        const std::string name = XDisplayName(forms::GtkXDisplayName());
        throw forms::Error(L"Cannot connect to the X display \"" +
                           std::wstring(name.begin(), name.end()) + L"\" for the hotkey");
    }
    n.grab.emplace(n.display.get());
    n.source.reset(EventSource::New(n));
    g_source_set_name(n.source.get(), "THotKeyManager");
    g_source_add_unix_fd(n.source.get(), ConnectionNumber(n.display.get()), G_IO_IN);
    g_source_attach(n.source.get(), nullptr);
}

SystemHotKeys::~SystemHotKeys() {
    // No press is reported from here on; the grab lets go of what is left.
    native_->source.reset();
}

HotKey SystemHotKeys::Parse(const std::string& text) const {
    // Windows' US English key names, so that one hotkey file reads the same
    // on every system.
    const UsEnglishLayout layout;
    return ParseHotKeyText(text, layout, TakeModifierNames(layout));
}

bool SystemHotKeys::Register(HotKey value, std::uint16_t /*id*/) {
    if (!native_->grab->Grab(value)) {
        return false;
    }
    native_->registered.push_back(value);
    return true;
}

void SystemHotKeys::Unregister(HotKey value, std::uint16_t /*id*/) noexcept {
    Native& n = *native_;
    n.grab->Ungrab(value);
    n.registered.erase(std::remove(n.registered.begin(), n.registered.end(), value),
                       n.registered.end());
}

} // namespace hotkey
