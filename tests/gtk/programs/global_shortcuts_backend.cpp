// A desktop's global-shortcuts backend for tests: binds what it is asked, records it, and presses
// shortcuts when the test says so.
//
// global_shortcuts_backend BUS-NAME
//
// Owns BUS-NAME on the session bus, serves org.freedesktop.impl.portal.GlobalShortcuts at
// /org/freedesktop/portal/desktop for the portal's front end, and prints "ready" when the name is
// its own. The test drives it through the control interface at the same path:
// - Sessions() -> a(os): each session made, its handle and the app id the front end gave;
// - Bindings() -> a(osss): each shortcut asked for, its session, id, description and preferred
//   trigger;
// - ClosedSessions() -> ao: the sessions closed, in order;
// - Activate(o session, s id): the shortcut is pressed: Activated, then Deactivated;
// - Behave(b answerSessions, u bindResponse, s triggerDescription): whether CreateSession is
//   answered at all (else never), the response to BindShortcuts, and the trigger the desktop
//   reports.
// It ends on SIGTERM or SIGINT.
#include <gio/gio.h>
#include <glib-unix.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The shortcuts interface, the control interface and every session's Close are all served by this
// one process; the first two sit together at this path.
constexpr char kPath[] = "/org/freedesktop/portal/desktop";
constexpr char kShortcutsInterface[] = "org.freedesktop.impl.portal.GlobalShortcuts";
constexpr char kControlInterface[] = "example.brindeltovik.Translator.ShortcutsBackendDouble";

// GDBus dispatches only the methods, signals and properties declared here, and it checks each
// incoming call's arguments against the declared in-args, so the handlers below can unpack
// parameters with fixed formats.
constexpr char kIntrospection[] = R"xml(<node>
  <interface name="org.freedesktop.impl.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="o" name="handle" direction="in"/>
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="s" name="app_id" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" name="handle" direction="in"/>
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a(sa{sv})" name="shortcuts" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
    <method name="ListShortcuts">
      <arg type="o" name="handle" direction="in"/>
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="u" name="response" direction="out"/>
      <arg type="a{sv}" name="results" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <signal name="Deactivated">
      <arg type="o" name="session_handle"/>
      <arg type="s" name="shortcut_id"/>
      <arg type="t" name="timestamp"/>
      <arg type="a{sv}" name="options"/>
    </signal>
    <signal name="ShortcutsChanged">
      <arg type="o" name="session_handle"/>
      <arg type="a(sa{sv})" name="shortcuts"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.impl.portal.Session">
    <method name="Close"/>
    <signal name="Closed"/>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="example.brindeltovik.Translator.ShortcutsBackendDouble">
    <method name="Sessions"><arg type="a(os)" direction="out"/></method>
    <method name="Bindings"><arg type="a(osss)" direction="out"/></method>
    <method name="ClosedSessions"><arg type="ao" direction="out"/></method>
    <method name="Activate">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="s" name="shortcut_id" direction="in"/>
    </method>
    <method name="EndSession">
      <arg type="o" name="session_handle" direction="in"/>
    </method>
    <method name="Behave">
      <arg type="b" name="answer_sessions" direction="in"/>
      <arg type="u" name="bind_response" direction="in"/>
      <arg type="s" name="trigger_description" direction="in"/>
    </method>
  </interface>
</node>)xml";

// Lets a unique_ptr release a GObject such as the bus connection with g_object_unref when it goes
// out of scope.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T> using ObjectPtr = std::unique_ptr<T, ObjectUnref>;

struct NodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};

struct LoopUnref {
    void operator()(GMainLoop* loop) const { g_main_loop_unref(loop); }
};

// One CreateSession call as the front end made it: the session's object path and the app id it
// passed.
struct Session {
    std::string handle;
    std::string appId;
    // Id of the Session object exported at the handle; 0 once the session is closed, by Close or
    // by EndSession, or before it is registered.
    guint registration = 0;
};

struct Binding {
    std::string session;
    std::string id;
    std::string description;
    // The preferred_trigger the caller asked for, or empty when it gave none; the trigger reported
    // back comes from triggerDescription instead.
    std::string trigger;
};

// All the double's state, shared by every D-Bus handler through the user-data pointer; main keeps
// it on its stack for the whole run.
struct Backend {
    std::unique_ptr<GDBusNodeInfo, NodeInfoUnref> node;
    ObjectPtr<GDBusConnection> connection;
    // Loop on the default main context, which is also where g_unix_signal_add in main attaches its
    // sources.
    std::unique_ptr<GMainLoop, LoopUnref> loop{g_main_loop_new(nullptr, FALSE)};
    std::vector<guint> registrations;
    std::vector<Session> sessions;
    std::vector<Binding> bindings;
    std::vector<std::string> closed;
    // CreateSession calls held unanswered; each is answered with an error at the end.
    std::vector<GDBusMethodInvocation*> held;
    // Changed only through Behave: whether CreateSession replies, the response code BindShortcuts
    // gives (0 answers with the bound shortcuts), and the trigger text put on every shortcut
    // returned.
    bool answerSessions = true;
    guint32 bindResponse = 0;
    std::string triggerDescription = "Ctrl+Shift+Y";
    // Source of the signal timestamps; Emit pre-increments it, so the first Activate sends
    // Activated at 1001 and Deactivated at 1002.
    guint64 clock = 1000;

    // The body runs before any member is destroyed, so the connection is still alive for these
    // replies and unregistrations.
    ~Backend() {
        // Returning an error consumes each held invocation, so the front end gets a failure rather
        // than waiting for a reply that never comes.
        for (GDBusMethodInvocation* invocation : held) {
            g_dbus_method_invocation_return_dbus_error(
                invocation, "org.freedesktop.DBus.Error.Failed", "the backend ended");
        }
        // Closed sessions have registration 0 and were already unregistered, so only the open ones
        // are dropped here.
        for (const Session& session : sessions) {
            if (session.registration != 0) {
                g_dbus_connection_unregister_object(connection.get(), session.registration);
            }
        }
        for (guint id : registrations) {
            g_dbus_connection_unregister_object(connection.get(), id);
        }
    }

    // Matches by handle whether or not the session is closed. The pointer points into sessions, so
    // it is valid only until the next CreateSession appends to the vector.
    Session* Find(const char* handle) {
        for (Session& session : sessions) {
            if (session.handle == handle) {
                return &session;
            }
        }
        return nullptr;
    }

    // Builds the a(sa{sv}) list of the session's bindings in the order they were bound, each with
    // its description and the current triggerDescription; a session with no bindings gives an
    // empty list.
    GVariant* ShortcutsOf(const std::string& session) const {
        GVariantBuilder shortcuts;
        g_variant_builder_init(&shortcuts, G_VARIANT_TYPE("a(sa{sv})"));
        for (const Binding& binding : bindings) {
            if (binding.session != session) {
                continue;
            }
            GVariantBuilder properties;
            g_variant_builder_init(&properties, G_VARIANT_TYPE_VARDICT);
            g_variant_builder_add(&properties, "{sv}", "description",
                                  g_variant_new_string(binding.description.c_str()));
            g_variant_builder_add(&properties, "{sv}", "trigger_description",
                                  g_variant_new_string(triggerDescription.c_str()));
            g_variant_builder_add(&shortcuts, "(sa{sv})", binding.id.c_str(), &properties);
        }
        return g_variant_builder_end(&shortcuts);
    }

    // Wraps the list as the results dictionary {"shortcuts": ...} that BindShortcuts and
    // ListShortcuts return with response 0.
    GVariant* Results(const std::string& session) const {
        GVariantBuilder results;
        g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
        g_variant_builder_add(&results, "{sv}", "shortcuts", ShortcutsOf(session));
        return g_variant_builder_end(&results);
    }

    // A null destination broadcasts the signal from the shortcuts object; the a{sv} options are
    // always empty.
    void Emit(const char* signal, const char* session, const char* id) {
        g_dbus_connection_emit_signal(connection.get(), nullptr, kPath, kShortcutsInterface, signal,
                                      g_variant_new("(osta{sv})", session, id, ++clock, nullptr),
                                      nullptr);
    }

    void CreateSession(GVariant* parameters, GDBusMethodInvocation* invocation);
    void BindShortcuts(GVariant* parameters, GDBusMethodInvocation* invocation);
    void Control(const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation);
};

// --- Sessions: org.freedesktop.impl.portal.Session at each session's handle ---

void OnSessionCall(GDBusConnection*, const gchar*, const gchar* path, const gchar*, const gchar*,
                   GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
    // Only Close is declared on the Session interface, so every call that reaches here is a Close
    // of the session at path.
    auto& backend = *static_cast<Backend*>(data);
    Session* session = backend.Find(path);
    // A second Close, or a Close of an unknown path, still succeeds but records nothing, so closed
    // lists each session once.
    if (session != nullptr && session->registration != 0) {
        backend.closed.push_back(session->handle);
        g_dbus_connection_unregister_object(backend.connection.get(),
                                            std::exchange(session->registration, 0));
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// Answers the version property of both interfaces, which is the only property either declares.
GVariant* OnGetVersion(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GError**, gpointer) {
    return g_variant_new_uint32(1);
}

const GDBusInterfaceVTable kSessionVTable = {OnSessionCall, OnGetVersion, nullptr, {}};

// Exports the session object before it decides whether to answer, so a session held unanswered
// still shows in Sessions() and can be closed.
void Backend::CreateSession(GVariant* parameters, GDBusMethodInvocation* invocation) {
    const gchar* sessionHandle = nullptr;
    const gchar* appId = nullptr;
    g_variant_get(parameters, "(&o&o&s@a{sv})", nullptr, &sessionHandle, &appId, nullptr);
    Session session{sessionHandle, appId, 0};
    GError* error = nullptr;
    session.registration = g_dbus_connection_register_object(
        connection.get(), sessionHandle,
        g_dbus_node_info_lookup_interface(node.get(), "org.freedesktop.impl.portal.Session"),
        &kSessionVTable, this, nullptr, &error);
    // Registration fails when the handle is already exported, for example a second CreateSession
    // with the same handle; the caller gets that error and nothing is recorded.
    if (session.registration == 0) {
        g_dbus_method_invocation_take_error(invocation, error);
        return;
    }
    sessions.push_back(std::move(session));
    // With answerSessions false the invocation is kept, unreplied, until the backend ends.
    if (!answerSessions) {
        held.push_back(invocation);
        return;
    }
    // A null a{sv} argument to g_variant_new gives an empty dictionary, so this is response 0 with
    // no results.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(ua{sv})", 0u, nullptr));
}

// Records every asked shortcut under its session, then replies either with the Behave-set response
// code and no results or with response 0 and the session's full list.
void Backend::BindShortcuts(GVariant* parameters, GDBusMethodInvocation* invocation) {
    const gchar* sessionHandle = nullptr;
    GVariant* asked = nullptr;
    // The @ formats hand back new references to the shortcut array and to each property dictionary
    // below, which is why both are unreffed.
    g_variant_get(parameters, "(&o&o@a(sa{sv})&s@a{sv})", nullptr, &sessionHandle, &asked, nullptr,
                  nullptr);
    // An unknown session handle records nothing and gets response 2 with empty results; a session
    // that was closed is still found and bound.
    if (Find(sessionHandle) == nullptr) {
        g_variant_unref(asked);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ua{sv})", 2u, nullptr));
        return;
    }
    GVariantIter iter;
    g_variant_iter_init(&iter, asked);
    const gchar* id = nullptr;
    GVariant* properties = nullptr;
    while (g_variant_iter_next(&iter, "(&s@a{sv})", &id, &properties)) {
        Binding binding{sessionHandle, id, {}, {}};
        const gchar* text = nullptr;
        if (g_variant_lookup(properties, "description", "&s", &text)) {
            binding.description = text;
        }
        if (g_variant_lookup(properties, "preferred_trigger", "&s", &text)) {
            binding.trigger = text;
        }
        g_variant_unref(properties);
        bindings.push_back(std::move(binding));
    }
    g_variant_unref(asked);
    // A non-zero response still leaves the shortcuts recorded, so Bindings() shows them even
    // though the caller was refused.
    if (bindResponse != 0) {
        g_dbus_method_invocation_return_value(invocation,
                                              g_variant_new("(ua{sv})", bindResponse, nullptr));
        return;
    }
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(u@a{sv})", 0u, Results(sessionHandle)));
}

void Backend::Control(const gchar* method, GVariant* parameters,
                      GDBusMethodInvocation* invocation) {
    const std::string name = method;
    if (name == "Sessions") {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("a(os)"));
        for (const Session& session : sessions) {
            g_variant_builder_add(&list, "(os)", session.handle.c_str(), session.appId.c_str());
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(os))", &list));
    } else if (name == "Bindings") {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("a(osss)"));
        for (const Binding& binding : bindings) {
            g_variant_builder_add(&list, "(osss)", binding.session.c_str(), binding.id.c_str(),
                                  binding.description.c_str(), binding.trigger.c_str());
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(osss))", &list));
    } else if (name == "ClosedSessions") {
        GVariantBuilder list;
        g_variant_builder_init(&list, G_VARIANT_TYPE("ao"));
        for (const std::string& handle : closed) {
            g_variant_builder_add(&list, "o", handle.c_str());
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(ao)", &list));
    } else if (name == "Activate") {
        const gchar* session = nullptr;
        const gchar* id = nullptr;
        g_variant_get(parameters, "(&o&s)", &session, &id);
        Emit("Activated", session, id);
        Emit("Deactivated", session, id);
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "EndSession") {
        const gchar* handle = nullptr;
        g_variant_get(parameters, "(&o)", &handle);
        Session* session = Find(handle);
        if (session != nullptr && session->registration != 0) {
            g_dbus_connection_emit_signal(connection.get(), nullptr, handle,
                                          "org.freedesktop.impl.portal.Session", "Closed", nullptr,
                                          nullptr);
            g_dbus_connection_unregister_object(connection.get(),
                                                std::exchange(session->registration, 0));
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    } else if (name == "Behave") {
        gboolean answer = TRUE;
        const gchar* description = nullptr;
        // Writes the response code straight into bindResponse; the trigger text is copied because
        // the &s string belongs to parameters.
        g_variant_get(parameters, "(bu&s)", &answer, &bindResponse, &description);
        answerSessions = answer != FALSE;
        triggerDescription = description;
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }
}

// Serves both interfaces at kPath. The control interface is checked first; on the shortcuts
// interface ListShortcuts is the only method left after CreateSession and BindShortcuts.
void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar* interface,
            const gchar* method, GVariant* parameters, GDBusMethodInvocation* invocation,
            gpointer data) {
    auto& backend = *static_cast<Backend*>(data);
    const std::string name = method;
    if (g_strcmp0(interface, kControlInterface) == 0) {
        backend.Control(method, parameters, invocation);
    } else if (name == "CreateSession") {
        backend.CreateSession(parameters, invocation);
    } else if (name == "BindShortcuts") {
        backend.BindShortcuts(parameters, invocation);
    } else { // ListShortcuts
        const gchar* session = nullptr;
        g_variant_get(parameters, "(&o&o)", nullptr, &session);
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(u@a{sv})", 0u, backend.Results(session)));
    }
}

const GDBusInterfaceVTable kVTable = {OnCall, OnGetVersion, nullptr, {}};

// The test waits for this line; main exports both objects before it asks for the name, so
// everything is callable once "ready" is printed.
void OnNameAcquired(GDBusConnection*, const gchar*, gpointer) {
    std::printf("ready\n");
    std::fflush(stdout);
}

// Also called when the name cannot be taken at all; the loop ends and main returns.
void OnNameLost(GDBusConnection*, const gchar* name, gpointer data) {
    std::fprintf(stderr, "global_shortcuts_backend: %s is not ours\n", name);
    g_main_loop_quit(static_cast<Backend*>(data)->loop.get());
}

gboolean OnSignal(gpointer data) {
    g_main_loop_quit(static_cast<Backend*>(data)->loop.get());
    // The source is kept so that main's g_source_remove after the loop finds it still attached.
    return G_SOURCE_CONTINUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: global_shortcuts_backend BUS-NAME\n");
        return 2;
    }
    // Declared before the loop runs and outliving it, since every handler and signal source holds
    // its address.
    Backend backend;
    GError* error = nullptr;
    // If the XML fails to parse, no connection is opened and error holds the parse failure, so the
    // check below reports either step.
    backend.node.reset(g_dbus_node_info_new_for_xml(kIntrospection, &error));
    backend.connection.reset(backend.node ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)
                                          : nullptr);
    if (!backend.connection) {
        std::fprintf(stderr, "global_shortcuts_backend: %s\n", error->message);
        g_error_free(error);
        return 1;
    }
    // Both interfaces share one vtable and one user-data pointer; OnCall tells them apart by
    // interface name.
    for (const char* interface : {kShortcutsInterface, kControlInterface}) {
        const guint id = g_dbus_connection_register_object(
            backend.connection.get(), kPath,
            g_dbus_node_info_lookup_interface(backend.node.get(), interface), &kVTable, &backend,
            nullptr, &error);
        if (id == 0) {
            std::fprintf(stderr, "global_shortcuts_backend: %s\n", error->message);
            g_error_free(error);
            return 1;
        }
        backend.registrations.push_back(id);
    }
    // Signals are hooked before the name is owned, so a SIGTERM sent right after "ready" ends the
    // loop cleanly and the destructor answers held calls.
    const guint sigterm = g_unix_signal_add(SIGTERM, OnSignal, &backend);
    const guint sigint = g_unix_signal_add(SIGINT, OnSignal, &backend);
    const guint owner =
        g_bus_own_name_on_connection(backend.connection.get(), argv[1], G_BUS_NAME_OWNER_FLAGS_NONE,
                                     OnNameAcquired, OnNameLost, &backend, nullptr);
    // Runs until SIGTERM, SIGINT or the loss of the name; the name is then released and the signal
    // sources removed before the backend is destroyed.
    g_main_loop_run(backend.loop.get());
    g_bus_unown_name(owner);
    g_source_remove(sigint);
    g_source_remove(sigterm);
    return 0;
}
