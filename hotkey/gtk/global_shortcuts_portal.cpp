// The hotkey on Wayland desktops: one shortcut bound through the desktop portal's GlobalShortcuts.
#include "hotkey/gtk/global_shortcuts_portal.h"

#include "forms/gtk/gobject_ptr.h"

#include <gio/gio.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace hotkey::portal {
namespace {

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcutsInterface[] = "org.freedesktop.portal.GlobalShortcuts";
constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";
constexpr char kSessionInterface[] = "org.freedesktop.portal.Session";
constexpr char kRegistryInterface[] = "org.freedesktop.host.portal.Registry";

using forms::ErrorPtr;
using forms::VariantPtr;
template <typename T> using ObjectPtr = forms::ObjectRef<T>;
using Subscription = forms::BusSignalSubscription;

// A token for a request or session path, new for each use in the process.
constexpr char kRequestTokenPrefix[] = "translator_request";
constexpr char kSessionTokenPrefix[] = "translator_session";
std::string NewToken(const char* prefix) {
    // One counter serves both prefixes and is incremented before use, so the first session token
    // may be translator_session1 and the next request token translator_request2; being atomic, it
    // stays unique across threads.
    static std::atomic<unsigned> count{0};
    return prefix + std::to_string(++count);
}

// The reply of an asynchronous D-Bus call and its error (one of the two).
struct CallReply {
    VariantPtr reply;
    ErrorPtr error;
};
// On failure g_dbus_connection_call_finish returns null and sets error, so callers test reply or
// error to know which case they have.
CallReply FinishCall(GObject* source, GAsyncResult* result) {
    CallReply call;
    call.reply.reset(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, call.error.Out()));
    return call;
}

// True only for the cancellation that Fail and the destructor cause; callbacks test this before
// touching their State, which may be gone by then.
bool Cancelled(const GError* error) {
    return error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

// Whole seconds print as seconds and anything else in milliseconds: 5000 ms gives "5 s", 1500 ms
// gives "1500 ms".
std::string Duration(std::chrono::milliseconds time) {
    const auto count = time.count();
    return count % 1000 == 0 ? std::to_string(count / 1000) + " s" : std::to_string(count) + " ms";
}

} // namespace

// Either sign is enough: XDG_SESSION_TYPE equal to wayland in any letter case, or a non-empty
// WAYLAND_DISPLAY. So x11 with WAYLAND_DISPLAY=wayland-0 counts as Wayland, while an empty
// WAYLAND_DISPLAY does not.
bool IsWaylandSession(const char* sessionType, const char* waylandDisplay) {
    return (sessionType != nullptr && g_ascii_strcasecmp(sessionType, "wayland") == 0) ||
           (waylandDisplay != nullptr && waylandDisplay[0] != '\0');
}

bool IsWaylandSession() {
    return IsWaylandSession(std::getenv("XDG_SESSION_TYPE"), std::getenv("WAYLAND_DISPLAY"));
}

// Holds everything the asynchronous steps share. Its address is the user data of each GLib
// callback, so it lives behind a unique_ptr and keeps one address for the object's life.
struct GlobalShortcutsPortal::State {
    // Steps only move forward, in declaration order. Done is set only by Fail and is final.
    enum class Step {
        Idle,
        Connecting,
        Registering,
        Checking,
        CreatingSession,
        Binding,
        Bound,
        Done
    };

    std::string desktopId;
    std::string trigger;
    std::function<void()> onActivated;
    std::function<void(bool, std::string)> onResult;
    PortalTimeouts timeouts;

    Step step = Step::Idle;
    // One cancellable for the asynchronous calls, so a single cancel in Fail or the destructor
    // stops every call made with it.
    ObjectPtr<GCancellable> cancellable{g_cancellable_new()};
    ObjectPtr<GDBusConnection> connection;
    forms::NameWatch portalWatch;
    Subscription activated;
    Subscription response;
    Subscription sessionClosed;
    forms::SourceId deadline;
    std::string awaited; // what did not happen when the deadline passes
    std::chrono::milliseconds awaitedFor{0};
    // The portal's unique bus name, learnt when it appeared. Each signal subscription filters on
    // it as sender, so no other client can send us Activated, Response or Closed.
    std::string portalOwner;
    // The object path where the current request's Response is awaited. It changes with each
    // request, and again when the portal answers at a path of its own.
    std::string requestPath;
    // Empty until the portal answers CreateSession, and empty again once the session is closed or
    // gone; CloseSession acts only while it is set.
    std::string session;

    // Members are destroyed after this body, so connection is still there for CloseSession.
    // Cancelling first makes pending calls return at their Cancelled check instead of reaching a
    // freed State.
    ~State() {
        g_cancellable_cancel(cancellable.get());
        CloseSession();
    }

    // --- The steps, in order ---

    void Start() {
        step = Step::Connecting;
        // This deadline covers only getting the bus and the portal appearing; OnPortalAppeared
        // re-arms it for the calls that follow.
        Await(timeouts.answer, "the session bus did not answer");
        g_bus_get(G_BUS_TYPE_SESSION, cancellable.get(), &State::OnBus, this);
    }

    static void OnBus(GObject*, GAsyncResult* result, gpointer self) {
        ErrorPtr error;
        ObjectPtr<GDBusConnection> bus(g_bus_get_finish(result, error.Out()));
        if (Cancelled(error.get())) {
            return;
        }
        auto& state = *static_cast<State*>(self);
        // On failure bus is null and error is set, so error->message can be read.
        if (!bus) {
            state.Fail(std::string("no session bus: ") + error->message);
            return;
        }
        // The watch first calls either OnPortalAppeared or OnPortalVanished. When the name cannot
        // be started, the vanish comes while step is still Connecting and fails with "no desktop
        // portal".
        state.connection = std::move(bus);
        // Auto-start: a desktop that offers the portal starts it on demand.
        state.portalWatch.reset(g_bus_watch_name_on_connection(
            state.connection.get(), kPortalName, G_BUS_NAME_WATCHER_FLAGS_AUTO_START,
            &State::OnPortalAppeared, &State::OnPortalVanished, self, nullptr));
    }

    static void OnPortalAppeared(GDBusConnection*, const gchar*, const gchar* owner,
                                 gpointer self) {
        auto& state = *static_cast<State*>(self);
        // An appearance after the steps have begun is ignored.
        if (state.step != Step::Connecting) {
            return;
        }
        state.portalOwner = owner;
        state.Await(state.timeouts.answer, "the desktop portal did not answer");
        // Where the portal has a registry, it learns our desktop id from it;
        // the call must come before any other to the portal. Elsewhere it
        // finds the id in the systemd scope the desktop started us in.
        state.step = Step::Registering;
        // Register takes the desktop id and an empty options dictionary (g_variant_new turns the
        // null array builder into an empty array). No reply type is given, as only success or the
        // kind of error matters.
        state.Call(kPortalPath, kRegistryInterface, "Register",
                   g_variant_new("(sa{sv})", state.desktopId.c_str(), nullptr), nullptr,
                   &State::OnRegistered);
    }

    static void OnPortalVanished(GDBusConnection*, const gchar*, gpointer self) {
        auto& state = *static_cast<State*>(self);
        // Every step but Done fails here. Idle cannot occur, because the watch exists only after
        // Start.
        switch (state.step) {
        case Step::Connecting:
            state.Fail("no desktop portal on the session bus");
            return;
        case Step::Bound:
            state.session.clear(); // went with the portal
            state.Fail("the desktop portal left the session bus");
            return;
        case Step::Done:
            return;
        default:
            state.Fail("the desktop portal left the session bus");
            return;
        }
    }

    static void OnRegistered(GObject* source, GAsyncResult* result, gpointer self) {
        const auto [reply, error] = FinishCall(source, result);
        if (Cancelled(error.get())) {
            return;
        }
        auto& state = *static_cast<State*>(self);
        // No registry (older portals) or registered already: neither stops us.
        if (error && g_error_matches(error.get(), G_IO_ERROR, G_IO_ERROR_TIMED_OUT)) {
            state.Fail("the desktop portal did not answer within " +
                       Duration(state.timeouts.answer));
            return;
        }
        state.step = Step::Checking;
        // Reading the interface's version property only tests that GlobalShortcuts exists; the
        // value is never read, and an error ends everything in OnVersion.
        state.Call(kPortalPath, "org.freedesktop.DBus.Properties", "Get",
                   g_variant_new("(ss)", kShortcutsInterface, "version"), G_VARIANT_TYPE("(v)"),
                   &State::OnVersion);
    }

    static void OnVersion(GObject* source, GAsyncResult* result, gpointer self) {
        const auto [reply, error] = FinishCall(source, result);
        if (Cancelled(error.get())) {
            return;
        }
        auto& state = *static_cast<State*>(self);
        // A missing interface or property comes back as an error, and its message goes into the
        // reason.
        if (!reply) {
            state.Fail(std::string("the desktop portal offers no global shortcuts: ") +
                       error->message);
            return;
        }
        // The portal sends Activated to us alone; only its owner may send it.
        state.activated =
            Subscription(state.connection.get(),
                         g_dbus_connection_signal_subscribe(
                             state.connection.get(), state.portalOwner.c_str(), kShortcutsInterface,
                             "Activated", kPortalPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                             &State::OnActivated, self, nullptr));
        // Set before Ask, because OnResponse and ResponsePending decide by step.
        state.step = Step::CreatingSession;
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        // session_handle_token names the session's path. It goes in the options next to the
        // handle_token that Ask adds.
        const std::string sessionToken = NewToken(kSessionTokenPrefix);
        g_variant_builder_add(&options, "{sv}", "session_handle_token",
                              g_variant_new_string(sessionToken.c_str()));
        // CreateSession has no arguments before its options, hence the empty lambda. The answer
        // must come within timeouts.answer and arrives in OnSessionAnswer.
        state.Ask(
            "CreateSession", options, [](GVariantBuilder&) {}, state.timeouts.answer);
    }

    void OnSessionAnswer(guint32 code, GVariant* results) {
        // Any response code but 0 is a refusal, and the code goes into the message, for example
        // "response 2".
        if (code != 0) {
            Fail("the desktop portal refused a session (response " + std::to_string(code) + ")");
            return;
        }
        // The handle is an object path, sent as a string by some portals.
        const VariantPtr handle(g_variant_lookup_value(results, "session_handle", nullptr));
        // The handle must be a string or object path holding a valid object path, since it becomes
        // the path of the Closed subscription, of BindShortcuts and of Close; a plain string such
        // as "abc" fails here.
        if (!handle ||
            !(g_variant_is_of_type(handle.get(), G_VARIANT_TYPE_STRING) ||
              g_variant_is_of_type(handle.get(), G_VARIANT_TYPE_OBJECT_PATH)) ||
            !g_variant_is_object_path(g_variant_get_string(handle.get(), nullptr))) {
            Fail("the desktop portal made a session without a handle");
            return;
        }
        // Set before anything else can fail, so a later Fail closes this session.
        session = g_variant_get_string(handle.get(), nullptr);
        // Subscribed before binding, so a session the desktop closes during the user's choice also
        // fails.
        sessionClosed = Subscription(
            connection.get(),
            g_dbus_connection_signal_subscribe(
                connection.get(), portalOwner.c_str(), kSessionInterface, "Closed", session.c_str(),
                nullptr, G_DBUS_SIGNAL_FLAGS_NONE, &State::OnSessionClosed, this, nullptr));
        // Set before Ask so that the Response goes to OnBindAnswer.
        step = Step::Binding;

        GVariantBuilder shortcut;
        g_variant_builder_init(&shortcut, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&shortcut, "{sv}", "description",
                              g_variant_new_string(kShortcutDescription));
        // An empty trigger sends no preferred_trigger at all.
        if (!trigger.empty()) {
            g_variant_builder_add(&shortcut, "{sv}", "preferred_trigger",
                                  g_variant_new_string(trigger.c_str()));
        }
        GVariantBuilder options;
        g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
        const std::string sessionPath = session;
        // BindShortcuts takes its arguments in this order: the session path, an array holding our
        // one shortcut (id and properties), an empty parent-window string, then the options Ask
        // appends. The lambda runs inside Ask before Ask returns, so its references to sessionPath
        // and shortcut stay valid. The wait is timeouts.choice.
        Ask(
            "BindShortcuts", options,
            [&](GVariantBuilder& arguments) {
                g_variant_builder_add(&arguments, "o", sessionPath.c_str());
                GVariantBuilder shortcuts;
                g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
                g_variant_builder_add(&shortcuts, "(sa{sv})", kShortcutId, &shortcut);
                g_variant_builder_add_value(&arguments, g_variant_builder_end(&shortcuts));
                g_variant_builder_add(&arguments, "s", "");
            },
            timeouts.choice);
    }

    void OnBindAnswer(guint32 code, GVariant* results) {
        // Code 1 is taken as the user declining; any other nonzero code is reported with its
        // number.
        if (code == 1) {
            Fail("the shortcut was declined");
            return;
        }
        if (code != 0) {
            Fail("the desktop portal did not bind the shortcut (response " + std::to_string(code) +
                 ")");
            return;
        }
        // The reply lists the bound shortcuts, and ours counts only if its id is kShortcutId. A
        // missing list, or one of another type, leaves found false.
        const VariantPtr shortcuts(
            g_variant_lookup_value(results, "shortcuts", G_VARIANT_TYPE("a(sa{sv})")));
        std::string what;
        bool found = false;
        if (shortcuts) {
            GVariantIter iter;
            g_variant_iter_init(&iter, shortcuts.get());
            const gchar* id = nullptr;
            GVariant* properties = nullptr;
            // &s borrows id from the list, while @a{sv} hands over a new reference to properties;
            // owned takes it for this pass, so a continue does not leak it.
            while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
                const VariantPtr owned(properties);
                if (g_strcmp0(id, kShortcutId) != 0) {
                    continue;
                }
                found = true;
                // A non-empty trigger_description goes into the report: "Ctrl+Alt+T" gives "bound
                // to Ctrl+Alt+T", and none gives just "bound".
                const gchar* description = nullptr;
                if (g_variant_lookup(properties, "trigger_description", "&s", &description) &&
                    description[0] != '\0') {
                    what = description;
                }
            }
        }
        if (!found) {
            Fail("the desktop bound no shortcut");
            return;
        }
        // Set to Bound before reporting, so activations are accepted and a later vanish or Closed
        // counts as losing the binding.
        step = Step::Bound;
        deadline.reset();
        // The last thing here: the callback may destroy us.
        const auto report = onResult;
        if (report) {
            report(true, what.empty() ? std::string("bound") : "bound to " + what);
        }
    }

    static void OnActivated(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                            const gchar*, GVariant* parameters, gpointer self) {
        auto& state = *static_cast<State*>(self);
        // Activations before binding or after Done are dropped, as are ones with an unexpected
        // signature; the type check keeps the g_variant_get below from meeting a mismatch.
        if (state.step != Step::Bound ||
            !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(osta{sv})"))) {
            return;
        }
        const gchar* sessionPath = nullptr;
        const gchar* id = nullptr;
        g_variant_get(parameters, "(&o&st@a{sv})", &sessionPath, &id, nullptr, nullptr);
        // Only a press of our shortcut in the current session counts. sessionPath and id are
        // borrowed from parameters.
        if (state.session == sessionPath && g_strcmp0(id, kShortcutId) == 0) {
            const auto activate = state.onActivated; // may destroy us
            if (activate) {
                activate();
            }
        }
    }

    // The desktop ended the session: the shortcut is gone.
    static void OnSessionClosed(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                const gchar*, GVariant*, gpointer self) {
        auto& state = *static_cast<State*>(self);
        state.session.clear(); // closed already
        state.Fail("the desktop closed the session");
    }

    // --- Calls and requests ---

    // A method call of the portal with a bounded wait for its reply.
    void Call(const char* path, const char* interface, const char* method, GVariant* parameters,
              const GVariantType* replyType, GAsyncReadyCallback done) {
        // The D-Bus timeout is timeouts.answer in milliseconds (5000 by default). When it passes,
        // the call fails with G_IO_ERROR_TIMED_OUT, which OnRegistered tells apart from other
        // errors.
        g_dbus_connection_call(connection.get(), kPortalName, path, interface, method, parameters,
                               replyType, G_DBUS_CALL_FLAGS_NONE,
                               static_cast<gint>(timeouts.answer.count()), cancellable.get(), done,
                               this);
    }

    // A request of the portal: the method's arguments (from addArguments)
    // and then its options with our handle token; the answer comes in the
    // request's Response signal, awaited for `wait`.
    template <typename AddArguments>
    void Ask(const char* method, GVariantBuilder& options, AddArguments addArguments,
             std::chrono::milliseconds wait) {
        // Each request gets a fresh token, so its Response path differs from that of any earlier
        // request.
        const std::string token = NewToken(kRequestTokenPrefix);
        g_variant_builder_add(&options, "{sv}", "handle_token",
                              g_variant_new_string(token.c_str()));
        // The request's path is known before the call: listen first, so the
        // answer cannot come before we do.
        std::string sender = g_dbus_connection_get_unique_name(connection.get()) + 1;
        // The request path uses our unique name without its leading colon and with dots made
        // underscores: ":1.42" with token translator_request3 gives
        // /org/freedesktop/portal/desktop/request/1_42/translator_request3.
        for (char& c : sender) {
            if (c == '.') {
                c = '_';
            }
        }
        ListenForResponse(std::string(kPortalPath) + "/request/" + sender + "/" + token);
        GVariantBuilder arguments;
        // Arguments come first and options last, matching the order of the method's signature.
        g_variant_builder_init(&arguments, G_VARIANT_TYPE_TUPLE);
        addArguments(arguments);
        g_variant_builder_add_value(&arguments, g_variant_builder_end(&options));
        // The deadline for the Response starts before the call, so it also bounds the wait for the
        // call's own reply.
        Await(wait, std::string("the desktop portal did not answer ") + method);
        // The call's reply is the request's object path, handled in OnRequestMade; the answer
        // itself comes through the subscription.
        g_dbus_connection_call(connection.get(), kPortalName, kPortalPath, kShortcutsInterface,
                               method, g_variant_builder_end(&arguments), G_VARIANT_TYPE("(o)"),
                               G_DBUS_CALL_FLAGS_NONE, static_cast<gint>(timeouts.answer.count()),
                               cancellable.get(), &State::OnRequestMade, this);
    }

    void ListenForResponse(std::string path) {
        // Stored first because the subscription below reads its c_str(). The new subscription then
        // takes the place of the one held in response.
        requestPath = std::move(path);
        response = Subscription(connection.get(),
                                g_dbus_connection_signal_subscribe(
                                    connection.get(), portalOwner.c_str(), kRequestInterface,
                                    "Response", requestPath.c_str(), nullptr,
                                    G_DBUS_SIGNAL_FLAGS_NONE, &State::OnResponse, this, nullptr));
    }

    static void OnRequestMade(GObject* source, GAsyncResult* result, gpointer self) {
        const auto [reply, error] = FinishCall(source, result);
        if (Cancelled(error.get())) {
            return;
        }
        auto& state = *static_cast<State*>(self);
        if (!reply) {
            state.Fail(std::string("the desktop portal refused the request: ") + error->message);
            return;
        }
        const gchar* handle = nullptr;
        g_variant_get(reply.get(), "(&o)", &handle);
        // The path ends in our token (this request's or, when the answer
        // came first, the one before) unless the portal ignored the token, as
        // portals before the token did: then the answer comes at its path.
        const char* last = std::strrchr(handle, '/');
        // ours holds when the last path segment starts with our request prefix, as in
        // .../request/1_42/translator_request3. A path ending in another name means the portal
        // chose its own.
        const bool ours = last != nullptr && g_str_has_prefix(last + 1, kRequestTokenPrefix);
        // ResponsePending is false once a Response has already moved the step on, or Fail has
        // ended it; then nothing needs listening.
        if (!ours && state.ResponsePending()) {
            state.ListenForResponse(handle);
        }
    }

    bool ResponsePending() const { return step == Step::CreatingSession || step == Step::Binding; }

    static void OnResponse(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                           GVariant* parameters, gpointer self) {
        auto& state = *static_cast<State*>(self);
        // A Response of the wrong signature is ignored and leaves the subscription and deadline in
        // place.
        if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ua{sv})"))) {
            return;
        }
        // Always overwritten, as the type was checked above.
        guint32 code = 2;
        GVariant* rawResults = nullptr;
        g_variant_get(parameters, "(u@a{sv})", &code, &rawResults);
        const VariantPtr results(rawResults);
        // Both are cleared before dispatch, because OnSessionAnswer goes on to Ask for binding.
        // That Ask sets a new subscription and deadline, which clearing afterwards would drop.
        state.response.reset(); // a request answers once
        state.deadline.reset();
        if (state.step == Step::CreatingSession) {
            state.OnSessionAnswer(code, results.get());
        } else if (state.step == Step::Binding) {
            state.OnBindAnswer(code, results.get());
        }
    }

    // --- Ends ---

    // Fails unless the step in progress ends within `wait`, saying `what`
    // did not happen.
    void Await(std::chrono::milliseconds wait, std::string what) {
        awaited = std::move(what);
        awaitedFor = wait;
        // g_timeout_add takes milliseconds as a guint, so a timeouts.choice of 60000 fires one
        // minute later. From here on, deadline holds this new source.
        deadline.reset(g_timeout_add(static_cast<guint>(wait.count()), &State::OnDeadline, this));
    }
    static gboolean OnDeadline(gpointer self) {
        auto& state = *static_cast<State*>(self);
        // This source ends by returning G_SOURCE_REMOVE, so deadline forgets it first, and Fail's
        // deadline.reset() then has nothing to act on.
        state.deadline.forget();
        state.Fail(state.awaited + " within " + Duration(state.awaitedFor));
        return G_SOURCE_REMOVE;
    }

    // Stops every step in progress, closes the session and reports.
    void Fail(std::string why) {
        // Fail runs at most once: later calls return here, so a failure is reported only once.
        if (step == Step::Done) {
            return;
        }
        step = Step::Done;
        // Cancelling makes pending calls return at their Cancelled check. The resets below end the
        // signals, the timer and the name watch, so none of them calls into a failed State.
        g_cancellable_cancel(cancellable.get());
        activated.reset();
        response.reset();
        sessionClosed.reset();
        deadline.reset();
        portalWatch.reset();
        CloseSession();
        const auto report = onResult; // the last thing: it may destroy us
        if (report) {
            report(false, std::move(why));
        }
    }

    void CloseSession() {
        // connection is null when the bus never came, and session is empty when none was made or
        // it is gone already. No cancellable is passed, so the cancel in Fail and in the
        // destructor does not stop this Close.
        if (connection && !session.empty()) {
            // No reply wanted; the portal also closes it when we leave the bus.
            g_dbus_connection_call(connection.get(), kPortalName, session.c_str(),
                                   kSessionInterface, "Close", nullptr, nullptr,
                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
        }
        // Cleared so that SessionHandle() reads empty and a second call sends nothing.
        session.clear();
    }
};

GlobalShortcutsPortal::GlobalShortcutsPortal(std::string desktopId, std::string trigger,
                                             std::function<void()> onActivated,
                                             std::function<void(bool, std::string)> onResult,
                                             PortalTimeouts timeouts)
    : state_(std::make_unique<State>()) {
    state_->desktopId = std::move(desktopId);
    state_->trigger = std::move(trigger);
    state_->onActivated = std::move(onActivated);
    state_->onResult = std::move(onResult);
    state_->timeouts = timeouts;
}

GlobalShortcutsPortal::~GlobalShortcutsPortal() = default;

void GlobalShortcutsPortal::Start() {
    // Only a call while Idle starts the steps; later calls, including ones after a failure, do
    // nothing.
    if (state_->step == State::Step::Idle) {
        state_->Start();
    }
}

// Returns a reference into the State. It is empty before the session answer and after the session
// is closed or lost.
const std::string& GlobalShortcutsPortal::SessionHandle() const {
    return state_->session;
}

} // namespace hotkey::portal
