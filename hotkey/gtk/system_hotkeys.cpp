// The system's side of the hotkey component on Linux desktops: key grabs on
// the X root window over a connection of its own, watched from the GLib main
// loop; on Wayland sessions the desktop portal's global shortcuts as well; and
// the look-up command (translator --look-up-selection) taken over the session
// bus as a press from the desktop.
#include "hotkey/system_hotkeys.h"

#include "forms/error.h"
#include "forms/gtk/desktop_id.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/look_up_command.h"
#include "forms/gtk/window_front.h"
#include "forms/gtk/x11_connection.h"
#include "hotkey/gtk/global_shortcuts_portal.h"
#include "hotkey/gtk/hotkey_grab.h"
#include "hotkey/hotkey_text.h"
#include "hotkey/shortcut_trigger.h"
#include "hotkey/us_english_layout.h"

#include <X11/Xlib.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtk/gtkx.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hotkey {

// The connection, its grabs and the main loop's watch on it. A held
// combination is reported once for each press the server sends, auto-repeat
// included. When the keyboard mapping changes, every hotkey is grabbed again
// on its key's new keycode.
//
// On a Wayland session the X grab sees keys only while an X program has the
// focus, so each hotkey is bound through the portal too; registering cannot
// wait for the portal's answer: the X grab is kept until the portal reports
// the shortcut bound, then let go (a press is reported once), and taken
// again when the portal refuses or the binding goes.
//
// The first of these in the process serves the look-up command under our
// well-known name on the session bus.
struct SystemHotKeys::Native {
    explicit Native(PressSink sink) : pressed(std::move(sink)) {}
    ~Native();

    // A registered combination and what holds it.
    struct Binding {
        HotKey value = 0;
        bool xHeld = false;       // the X grab has it
        bool portalBound = false; // the portal reported it bound
        std::unique_ptr<portal::GlobalShortcutsPortal> portal;
    };
    // A look-up asked for from outside: the startup id to give the window,
    // and the X time of the user's action.
    struct LookUp {
        std::string startupId;
        guint32 time = 0;
    };

    void ReadEvents();
    void GrabAgain();
    Binding* Find(HotKey value);
    void PortalResult(HotKey value, bool bound, const std::string& why);
    void ServeCommand();
    void QueueLookUp(LookUp lookUp);
    static gboolean RunLookUp(gpointer self);

    PressSink pressed;
    // Declared in the order they are made; they go in the reverse one.
    forms::XConnection display;
    std::optional<x11::HotKeyGrab> grab;
    std::vector<Binding> registered; // in the order they were registered
    forms::SourcePtr source;
    std::deque<LookUp> lookUps; // asked for, not yet run
    forms::SourceId lookUpSource;
    forms::ObjectRegistration commandObject;
    forms::NameOwner commandName;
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
//
// The key press's time is the time of the user's action that the road a
// press starts answers (forms/gtk/window_front.h).
void SystemHotKeys::Native::ReadEvents() {
    struct Press {
        HotKey value;
        Time time;
    };
    std::vector<Press> presses;
    while (XPending(display.get()) > 0) {
        XEvent event;
        XNextEvent(display.get(), &event);
        if (event.type == KeyPress) {
            if (const HotKey value = grab->HotKeyOf(event.xkey); value != 0) {
                presses.push_back({value, event.xkey.time});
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
    for (const Press& press : presses) {
        const forms::UserActionTime time(static_cast<guint32>(press.time));
        pressed(press.value);
    }
}

// The grabs hold keycodes: after the keyboard mapping changed, a hotkey's
// key may have another one, or none.
void SystemHotKeys::Native::GrabAgain() {
    // A hotkey whose key kept its keycode keeps its grab: let go and grabbed
    // again, it would miss a press that comes in between. The first press
    // from another keyboard device (XTest's too) brings such a notice just
    // before its key events.
    std::vector<Binding*> moved;
    for (Binding& binding : registered) {
        if (binding.xHeld && !grab->OnItsKeycode(binding.value)) {
            moved.push_back(&binding);
        }
    }
    for (const Binding* binding : moved) {
        grab->Ungrab(binding->value);
    }
    for (Binding* binding : moved) {
        binding->xHeld = grab->Grab(binding->value);
    }
}

SystemHotKeys::Native::Binding* SystemHotKeys::Native::Find(HotKey value) {
    const auto it = std::find_if(registered.begin(), registered.end(),
                                 [value](const Binding& b) { return b.value == value; });
    return it == registered.end() ? nullptr : &*it;
}

// Bound: the portal reports the presses now, and the X grab goes. Not bound
// (refused, no portal, or the binding gone): the X grab holds the hotkey
// again, where it can.
void SystemHotKeys::Native::PortalResult(HotKey value, bool bound, const std::string& why) {
    Binding* binding = Find(value);
    if (binding == nullptr) {
        return;
    }
    binding->portalBound = bound;
    if (bound) {
        if (binding->xHeld) {
            grab->Ungrab(value);
            binding->xHeld = false;
        }
        return;
    }
    std::fprintf(stderr,
                 "Translator: the desktop's global shortcuts do not take the hotkey (%s); it "
                 "works while an X program has the focus\n",
                 why.c_str());
    std::fflush(stderr);
    if (!binding->xHeld) {
        binding->xHeld = grab->Grab(value);
    }
}

namespace {

// The process's server of the look-up command, if any.
SystemHotKeys::Native* commandServer = nullptr;

constexpr char kCommandXml[] = "<node>"
                               "  <interface name='example.brindeltovik.Translator'>"
                               "    <method name='LookUpSelection'>"
                               "      <arg type='s' name='startup_id' direction='in'/>"
                               "    </method>"
                               "  </interface>"
                               "</node>";

GDBusInterfaceInfo* CommandInterface() {
    static const forms::NodeInfoPtr node(
        g_dbus_node_info_new_for_xml(kCommandXml, nullptr));
    return node ? g_dbus_node_info_lookup_interface(node.get(), forms::kCommandInterface) : nullptr;
}

// LookUpSelection(startup_id): answered at once; the look-up runs from the
// main loop after, so that the command ends without waiting for it.
void OnCommandCall(GDBusConnection* /*connection*/, const gchar* /*sender*/, const gchar* /*path*/,
                   const gchar* /*interface*/, const gchar* method, GVariant* parameters,
                   GDBusMethodInvocation* invocation, gpointer self) {
    if (g_strcmp0(method, forms::kCommandMethod) != 0) {
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "No method %s", method);
        return;
    }
    const gchar* startupId = nullptr;
    g_variant_get(parameters, "(&s)", &startupId);
    std::string id = startupId;
    g_dbus_method_invocation_return_value(invocation, nullptr);
    auto& native = *static_cast<SystemHotKeys::Native*>(self);
    const guint32 time = forms::StartupIdTime(id);
    native.QueueLookUp({std::move(id), time});
}

void OnBusAcquired(GDBusConnection* connection, const gchar* /*name*/, gpointer self) {
    static const GDBusInterfaceVTable vtable = {OnCommandCall, nullptr, nullptr, {}};
    auto& native = *static_cast<SystemHotKeys::Native*>(self);
    native.commandObject = forms::ObjectRegistration(
        connection,
        g_dbus_connection_register_object(connection, forms::kCommandObjectPath, CommandInterface(),
                                          &vtable, self, nullptr, nullptr));
}

// The main window (not a dialog, a tray icon's plug or an offscreen one)
// gets the startup id: the desktop ties its raising to the launch the id
// names, and GTK ends the launch's feedback once the window is shown. GTK
// stamps a hidden window with the id's time only; the id itself goes on a
// shown one, so the road gives it again once it has run.
void GiveStartupId(const std::string& startupId) {
    if (startupId.empty()) {
        return;
    }
    const std::unique_ptr<GList, void (*)(GList*)> windows(gtk_window_list_toplevels(),
                                                           g_list_free);
    for (GList* item = windows.get(); item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL && !GTK_IS_PLUG(window) &&
            !GTK_IS_OFFSCREEN_WINDOW(window) && gtk_window_get_transient_for(window) == nullptr &&
            gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_NORMAL &&
            gtk_widget_get_realized(GTK_WIDGET(window))) {
            gtk_window_set_startup_id(window, startupId.c_str());
        }
    }
}

} // namespace

// Takes our name on the session bus, unless another copy has it (the
// command then goes there) or this process serves it already.
void SystemHotKeys::Native::ServeCommand() {
    if (commandServer != nullptr) {
        return;
    }
    commandServer = this;
    commandName.reset(g_bus_own_name(G_BUS_TYPE_SESSION, forms::kCommandBusName,
                                     G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE, OnBusAcquired, nullptr,
                                     nullptr, this, nullptr));
}

SystemHotKeys::Native::~Native() {
    if (commandServer == this) {
        commandServer = nullptr;
    }
}

void SystemHotKeys::Native::QueueLookUp(LookUp lookUp) {
    lookUps.push_back(std::move(lookUp));
    if (!lookUpSource) {
        lookUpSource.reset(g_idle_add(RunLookUp, this));
    }
}

// Runs one asked-for look-up as a press from the desktop (hotkey value 0:
// the manager raises it for the hotkey the program has), with the startup
// id's time as the time of the user's action.
gboolean SystemHotKeys::Native::RunLookUp(gpointer self) {
    auto& native = *static_cast<Native*>(self);
    const LookUp lookUp = std::move(native.lookUps.front());
    native.lookUps.pop_front();
    const bool more = !native.lookUps.empty();
    if (!more) {
        native.lookUpSource.forget();
    }
    // The press may end the program: nothing of native is used after it.
    GiveStartupId(lookUp.startupId);
    {
        const forms::UserActionTime time(lookUp.time);
        native.pressed(0);
    }
    GiveStartupId(lookUp.startupId);
    return more ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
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
    n.ServeCommand();
    // The command found no copy running and started this one: the look-up
    // runs once the main loop does, after the window is made.
    if (const auto time = forms::TakeLookUpAtStart()) {
        n.QueueLookUp({std::string(), *time});
    }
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

// The X grab decides, on every session: a combination another program holds
// (another copy among them) is refused. On a Wayland session the portal is
// asked too, and its answer comes later.
bool SystemHotKeys::Register(HotKey value, std::uint16_t /*id*/) {
    Native& n = *native_;
    if (!n.grab->Grab(value)) {
        return false;
    }
    Native::Binding binding;
    binding.value = value;
    binding.xHeld = true;
    const std::string trigger = ShortcutTriggerOf(value);
    if (portal::IsWaylandSession() && !trigger.empty()) {
        Native* self = &n;
        binding.portal = std::make_unique<portal::GlobalShortcutsPortal>(
            forms::kDesktopId, trigger,
            [self, value] {
                // The portal's press carries no X time.
                const forms::UserActionTime time(0);
                self->pressed(value);
            },
            [self, value](bool bound, std::string why) { self->PortalResult(value, bound, why); });
    }
    n.registered.push_back(std::move(binding));
    if (n.registered.back().portal) {
        n.registered.back().portal->Start();
    }
    return true;
}

void SystemHotKeys::Unregister(HotKey value, std::uint16_t /*id*/) noexcept {
    Native& n = *native_;
    const auto it = std::find_if(n.registered.begin(), n.registered.end(),
                                 [value](const Native::Binding& b) { return b.value == value; });
    if (it == n.registered.end()) {
        return;
    }
    if (it->xHeld) {
        n.grab->Ungrab(value);
    }
    n.registered.erase(it);
}

} // namespace hotkey
