// The system-wide hotkey component on X11.
#include "hotkey/gtk/hotkey_manager.h"

#include "forms/error.h"
#include "forms/gtk/error_boundary.h"
#include "forms/gtk/x11_connection.h"
#include "hotkey/hotkey_text.h"
#include "hotkey/us_english_layout.h"
#include "hotkey/gtk/hotkey_grab.h"

#include <X11/Xlib.h>
#include <glib.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

// Ids above this belong to shared libraries on Windows (RegisterHotKey's
// rule); the same range here keeps the ids alike on both systems.
constexpr std::uint16_t kLastApplicationId = 0xBFFF;

} // namespace

// Dispatches the connection's events from the GLib main loop. Xlib reads
// events into its own queue during any request that waits for a reply (the
// grabs' XSync among them), and the socket then shows nothing more to read:
// the source therefore asks XPending, which counts those too, rather than
// waiting for the socket alone.
struct THotKeyManager::EventSource {
    GSource base;
    THotKeyManager* owner;
    Display* display;

    static gboolean Prepare(GSource* source, gint* timeout) {
        *timeout = -1;
        return XPending(Of(source).display) > 0;
    }
    static gboolean Check(GSource* source) { return XPending(Of(source).display) > 0; }
    static gboolean Dispatch(GSource* source, GSourceFunc /*callback*/, gpointer /*data*/) {
        Of(source).owner->ReadEvents();
        return G_SOURCE_CONTINUE;
    }
    static EventSource& Of(GSource* source) { return *reinterpret_cast<EventSource*>(source); }

    static GSource* New(THotKeyManager& owner, Display* display) {
        static GSourceFuncs funcs = {Prepare, Check, Dispatch, nullptr, nullptr, nullptr};
        GSource* source = g_source_new(&funcs, sizeof(EventSource));
        Of(source).owner = &owner;
        Of(source).display = display;
        return source;
    }
};

struct THotKeyManager::Connection {
    struct SourceDestroyer {
        void operator()(GSource* source) const {
            g_source_destroy(source);
            g_source_unref(source);
        }
    };

    // Declared in the order they are made; they go in the reverse one.
    forms::XConnection display;
    std::optional<hotkey::x11::HotKeyGrab> grab;
    std::unique_ptr<GSource, SourceDestroyer> source;
};

THotKeyManager::THotKeyManager() : connection_(std::make_unique<Connection>()) {
    Connection& c = *connection_;
    c.display = forms::OpenGtkXDisplay();
    if (!c.display) {
        // A display's name is ASCII (host:number.screen).
        const std::string name = XDisplayName(forms::GtkXDisplayName());
        throw forms::Error(L"Cannot connect to the X display \"" +
                           std::wstring(name.begin(), name.end()) + L"\" for the hotkey");
    }
    c.grab.emplace(c.display.get());
    c.source.reset(EventSource::New(*this, c.display.get()));
    g_source_set_name(c.source.get(), "THotKeyManager");
    g_source_add_unix_fd(c.source.get(), ConnectionNumber(c.display.get()), G_IO_IN);
    g_source_attach(c.source.get(), nullptr);
}

THotKeyManager::~THotKeyManager() {
    connection_->source.reset();
    for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it) {
        connection_->grab->Ungrab(it->value);
    }
    registrations_.clear();
}

HotKey THotKeyManager::ParseHotKeyText(const std::string& text, bool /*localized*/) const {
    const hotkey::UsEnglishLayout layout;
    return hotkey::ParseHotKeyText(text, layout, hotkey::TakeModifierNames(layout));
}

std::uint16_t THotKeyManager::RegisterGlobalHotKey(HotKey value) {
    if (nextId_ > kLastApplicationId) {
        return 0;
    }
    // Windows refuses a combination registered already; so does this.
    const bool registered =
        std::any_of(registrations_.begin(), registrations_.end(),
                    [value](const Registration& r) { return r.value == value; });
    if (registered || !connection_->grab->Grab(value)) {
        return 0;
    }
    const std::uint16_t id = nextId_++;
    registrations_.push_back({value, id});
    return id;
}

void THotKeyManager::ReadEvents() {
    Display* display = connection_->display.get();
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == KeyPress) {
            Queue(connection_->grab->HotKeyOf(event.xkey));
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
    if (!raising_) {
        RaisePending();
    }
}

// Queues a press of a registered hotkey (0: no hotkey of ours).
void THotKeyManager::Queue(HotKey value) {
    if (value == 0) {
        return;
    }
    for (const Registration& r : registrations_) {
        if (r.value == value) {
            pending_.push_back({value, r.id});
            return;
        }
    }
}

// The grabs hold keycodes: after the keyboard mapping changed, a hotkey's
// key may have another one, or none.
void THotKeyManager::GrabAgain() {
    for (const Registration& r : registrations_) {
        connection_->grab->Ungrab(r.value);
    }
    for (const Registration& r : registrations_) {
        connection_->grab->Grab(r.value);
    }
}

// Raises the pending presses one after the other. The source is not
// dispatched again while a handler runs (GLib does not recurse into a
// source), so presses that come meanwhile wait on the connection and are
// raised after it, in order. An error that escapes a handler is shown before
// the next press is raised.
void THotKeyManager::RaisePending() {
    raising_ = true;
    while (!pending_.empty()) {
        const Press press = pending_.front();
        pending_.pop_front();
        // The handler may be replaced meanwhile: it runs from a copy.
        const auto handler = OnHotKeyPressed;
        if (handler) {
            forms::Guarded([&] { handler(press.value, press.index); });
        }
    }
    raising_ = false;
}
