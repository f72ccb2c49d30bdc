// Owning holders for what GLib, GIO and GTK hand out: object references,
// errors, variants, bus names and watches, object registrations, bus signal
// subscriptions, signal connections and main-loop sources. Each lets go of
// its own in its destructor.
#pragma once

#include <gio/gio.h>
#include <glib-object.h>

#include <memory>
#include <utility>

namespace forms {

// A reference to a GObject, dropped with the holder.
struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T> using ObjectRef = std::unique_ptr<T, ObjectUnref>;

// Takes over a reference the caller owns (a new object, a _finish result).
template <class T> ObjectRef<T> AdoptRef(T* object) {
    return ObjectRef<T>(object);
}
// Takes a reference of its own to an object someone else owns; a floating
// reference (a new widget) is sunk into it.
template <class T> ObjectRef<T> TakeRef(T* object) {
    return ObjectRef<T>(object ? static_cast<T*>(g_object_ref_sink(object)) : nullptr);
}

// A GError, freed with the holder. Out() is what a GLib call fills in.
class ErrorPtr {
  public:
    ErrorPtr() = default;
    explicit ErrorPtr(GError* error) : error_(error) {}
    ~ErrorPtr() { reset(); }
    ErrorPtr(ErrorPtr&& other) noexcept : error_(std::exchange(other.error_, nullptr)) {}
    ErrorPtr& operator=(ErrorPtr&& other) noexcept {
        if (this != &other) {
            reset();
            error_ = std::exchange(other.error_, nullptr);
        }
        return *this;
    }

    // The place for a call's error; what was held before is dropped.
    GError** Out() {
        reset();
        return &error_;
    }
    GError* get() const { return error_; }
    GError* operator->() const { return error_; }
    explicit operator bool() const { return error_ != nullptr; }
    void reset() {
        if (error_) {
            g_error_free(error_);
            error_ = nullptr;
        }
    }

  private:
    GError* error_ = nullptr;
};

// A GVariant reference, dropped with the holder (a floating one is sunk).
struct VariantUnref {
    void operator()(GVariant* variant) const { g_variant_unref(variant); }
};
using VariantPtr = std::unique_ptr<GVariant, VariantUnref>;

// An iterator over a GVariant's items, freed with the holder.
struct VariantIterFree {
    void operator()(GVariantIter* iter) const { g_variant_iter_free(iter); }
};
using VariantIterPtr = std::unique_ptr<GVariantIter, VariantIterFree>;

// A D-Bus interface description parsed from XML.
struct NodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};
using NodeInfoPtr = std::unique_ptr<GDBusNodeInfo, NodeInfoUnref>;

// A guint handle of GLib's (a watch, an owned name, a source), given back by
// Release with the holder. 0 is none.
template <class Release> class GlibId {
  public:
    GlibId() = default;
    explicit GlibId(guint id) : id_(id) {}
    ~GlibId() { reset(); }
    GlibId(GlibId&& other) noexcept : id_(std::exchange(other.id_, 0u)) {}
    GlibId& operator=(GlibId&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0u);
        }
        return *this;
    }

    guint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset(guint id = 0) {
        if (id_ != 0) {
            Release{}(id_);
        }
        id_ = id;
    }
    // Forgets the id without giving it back (a source that has removed itself).
    void forget() { id_ = 0; }

  private:
    guint id_ = 0;
};

struct UnwatchName {
    void operator()(guint id) const { g_bus_unwatch_name(id); }
};
struct UnownName {
    void operator()(guint id) const { g_bus_unown_name(id); }
};
struct RemoveSource {
    void operator()(guint id) const { g_source_remove(id); }
};
// g_bus_watch_name_on_connection's id.
using NameWatch = GlibId<UnwatchName>;
// g_bus_own_name_on_connection's id.
using NameOwner = GlibId<UnownName>;
// A source attached to the default main context (g_timeout_add, g_unix_signal_add).
using SourceId = GlibId<RemoveSource>;

// A GSource of our own, destroyed (taken off its context) and dropped with
// the holder.
struct SourceDestroy {
    void operator()(GSource* source) const {
        g_source_destroy(source);
        g_source_unref(source);
    }
};
using SourcePtr = std::unique_ptr<GSource, SourceDestroy>;

// A guint handle that lives on a D-Bus connection (a served object, a
// signal subscription), given back by Release with the holder, which keeps a
// reference to the connection until then.
template <class Release> class BusId {
  public:
    BusId() = default;
    BusId(GDBusConnection* connection, guint id)
        : connection_(connection ? G_DBUS_CONNECTION(g_object_ref(connection)) : nullptr), id_(id) {
    }
    ~BusId() { reset(); }
    BusId(BusId&& other) noexcept
        : connection_(std::move(other.connection_)), id_(std::exchange(other.id_, 0u)) {}
    BusId& operator=(BusId&& other) noexcept {
        if (this != &other) {
            reset();
            connection_ = std::move(other.connection_);
            id_ = std::exchange(other.id_, 0u);
        }
        return *this;
    }

    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (connection_ && id_ != 0) {
            Release{}(connection_.get(), id_);
        }
        connection_.reset();
        id_ = 0;
    }

  private:
    ObjectRef<GDBusConnection> connection_;
    guint id_ = 0;
};

struct UnregisterObject {
    void operator()(GDBusConnection* connection, guint id) const {
        g_dbus_connection_unregister_object(connection, id);
    }
};
struct UnsubscribeSignal {
    void operator()(GDBusConnection* connection, guint id) const {
        g_dbus_connection_signal_unsubscribe(connection, id);
    }
};
// An object served on a D-Bus connection, unregistered with the holder.
using ObjectRegistration = BusId<UnregisterObject>;
// A subscription to signals on a D-Bus connection, cancelled with the holder
// (GDBus calls no handler after the subscription is gone).
using BusSignalSubscription = BusId<UnsubscribeSignal>;

// A handler connected to a signal of an object, which the holder keeps a
// reference to; the handler is cut with the holder unless the object has
// cut it already (a destroyed widget drops its handlers).
class SignalConnection {
  public:
    SignalConnection() = default;
    SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data)
        : instance_(G_OBJECT(g_object_ref(instance))),
          id_(g_signal_connect(instance, signal, callback, data)) {}
    ~SignalConnection() { reset(); }
    SignalConnection(SignalConnection&& other) noexcept
        : instance_(std::move(other.instance_)), id_(std::exchange(other.id_, 0ul)) {}
    SignalConnection& operator=(SignalConnection&& other) noexcept {
        if (this != &other) {
            reset();
            instance_ = std::move(other.instance_);
            id_ = std::exchange(other.id_, 0ul);
        }
        return *this;
    }

    void reset() {
        if (instance_ && id_ != 0 && g_signal_handler_is_connected(instance_.get(), id_)) {
            g_signal_handler_disconnect(instance_.get(), id_);
        }
        instance_.reset();
        id_ = 0;
    }

  private:
    ObjectRef<GObject> instance_;
    gulong id_ = 0;
};

} // namespace forms
