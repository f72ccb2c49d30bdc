// The tray item's menu as com.canonical.dbusmenu serves it on the session bus.
#include "forms/gtk/tray_menu.h"

#include <gtk/gtk.h>

#include <memory>
#include <optional>

namespace forms::tray {

namespace {

// The name looked up in the parsed introspection data and served at kMenuPath.
constexpr char kMenuInterface[] = "com.canonical.dbusmenu";
// The version of the menu protocol served.
constexpr guint32 kProtocolVersion = 3;
// The menu's one layout.
constexpr guint32 kRevision = 1;

// GDBus checks incoming calls against these declarations before OnMethodCall runs, so the handlers
// read their parameters with the declared formats without testing the types.
constexpr char kMenuXml[] = R"xml(<node>
  <interface name="com.canonical.dbusmenu">
    <property name="Version" type="u" access="read"/>
    <property name="TextDirection" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="IconThemePath" type="as" access="read"/>
    <method name="GetLayout">
      <arg name="parentId" type="i" direction="in"/>
      <arg name="recursionDepth" type="i" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="revision" type="u" direction="out"/>
      <arg name="layout" type="(ia{sv}av)" direction="out"/>
    </method>
    <method name="GetGroupProperties">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="propertyNames" type="as" direction="in"/>
      <arg name="properties" type="a(ia{sv})" direction="out"/>
    </method>
    <method name="GetProperty">
      <arg name="id" type="i" direction="in"/>
      <arg name="name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="Event">
      <arg name="id" type="i" direction="in"/>
      <arg name="eventId" type="s" direction="in"/>
      <arg name="data" type="v" direction="in"/>
      <arg name="timestamp" type="u" direction="in"/>
    </method>
    <method name="EventGroup">
      <arg name="events" type="a(isvu)" direction="in"/>
      <arg name="idErrors" type="ai" direction="out"/>
    </method>
    <method name="AboutToShow">
      <arg name="id" type="i" direction="in"/>
      <arg name="needUpdate" type="b" direction="out"/>
    </method>
    <method name="AboutToShowGroup">
      <arg name="ids" type="ai" direction="in"/>
      <arg name="updatesNeeded" type="ai" direction="out"/>
      <arg name="idErrors" type="ai" direction="out"/>
    </method>
    <signal name="ItemsPropertiesUpdated">
      <arg name="updatedProps" type="a(ia{sv})"/>
      <arg name="removedProps" type="a(ias)"/>
    </signal>
    <signal name="LayoutUpdated">
      <arg name="revision" type="u"/>
      <arg name="parent" type="i"/>
    </signal>
    <signal name="ItemActivationRequested">
      <arg name="id" type="i"/>
      <arg name="timestamp" type="u"/>
    </signal>
  </interface>
</node>)xml";

// Parsed once, on first use, and kept for the program's life; a parse failure gives null, and
// registering the menu then fails.
GDBusInterfaceInfo* MenuInterfaceInfo() {
    static const NodeInfoPtr node(g_dbus_node_info_new_for_xml(kMenuXml, nullptr));
    return node ? g_dbus_node_info_lookup_interface(node.get(), kMenuInterface) : nullptr;
}

// Copies every string of an "as" value; "&s" only borrows, so the copies outlive the variant.
std::vector<std::string> Strings(GVariant* array) {
    std::vector<std::string> out;
    GVariantIter iter;
    g_variant_iter_init(&iter, array);
    const gchar* s = nullptr;
    while (g_variant_iter_next(&iter, "&s", &s)) {
        out.emplace_back(s);
    }
    return out;
}

// Collects the integers of an "ai" value in order.
std::vector<gint32> Ids(GVariant* array) {
    std::vector<gint32> out;
    GVariantIter iter;
    g_variant_iter_init(&iter, array);
    gint32 id = 0;
    while (g_variant_iter_next(&iter, "i", &id)) {
        out.push_back(id);
    }
    return out;
}

// Builds an "ai" value from the vector's storage; an empty vector gives an empty array.
GVariant* IdArray(const std::vector<gint32>& ids) {
    return g_variant_new_fixed_array(G_VARIANT_TYPE_INT32, ids.data(), ids.size(), sizeof(gint32));
}

// The answer for an id outside 0 to the number of labels.
void ReturnNoSuchItem(GDBusMethodInvocation* invocation, gint32 id) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_INVALID_ARGS,
                                          "No menu item %d", static_cast<int>(id));
}

} // namespace

// Method calls and property reads reach the two static callbacks with this as user data; property
// writes have no handler. If registration fails (id 0), object_ stays empty and nothing is served.
TrayMenu::TrayMenu(GDBusConnection* connection, std::vector<std::string> labels)
    : labels_(std::move(labels)) {
    static const GDBusInterfaceVTable vtable = {
        &TrayMenu::OnMethodCall, &TrayMenu::OnGetProperty, nullptr, {}};
    const guint id = g_dbus_connection_register_object(connection, kMenuPath, MenuInterfaceInfo(),
                                                       &vtable, this, nullptr, nullptr);
    if (id != 0) {
        object_ = ObjectRegistration(connection, id);
    }
}

// Id 0 is the root and ids 1 to N are the labels in order: with two labels 0, 1 and 2 exist, while
// -1 and 3 do not.
bool TrayMenu::Exists(gint32 id) const {
    return id >= 0 && static_cast<std::size_t>(id) <= labels_.size();
}

// The properties of an item, all of them or the ones named. The root only
// says that it holds a menu; an entry has its label and is shown and enabled.
GVariant* TrayMenu::Properties(gint32 id, const std::vector<std::string>& names) const {
    GVariantBuilder builder;
    g_variant_builder_init(&builder, G_VARIANT_TYPE_VARDICT);
    // An empty list of names asks for every property.
    const auto wanted = [&](const char* name) {
        if (names.empty()) {
            return true;
        }
        for (const std::string& n : names) {
            if (n == name) {
                return true;
            }
        }
        return false;
    };
    if (id == 0) {
        if (wanted("children-display")) {
            g_variant_builder_add(&builder, "{sv}", "children-display",
                                  g_variant_new_string("submenu"));
        }
    } else {
        // Entry id n is label n-1; every caller checks Exists before this.
        const std::string& label = labels_[static_cast<std::size_t>(id - 1)];
        if (wanted("type")) {
            g_variant_builder_add(&builder, "{sv}", "type", g_variant_new_string("standard"));
        }
        if (wanted("label")) {
            g_variant_builder_add(&builder, "{sv}", "label", g_variant_new_string(label.c_str()));
        }
        if (wanted("enabled")) {
            g_variant_builder_add(&builder, "{sv}", "enabled", g_variant_new_boolean(TRUE));
        }
        if (wanted("visible")) {
            g_variant_builder_add(&builder, "{sv}", "visible", g_variant_new_boolean(TRUE));
        }
    }
    // Returns a floating variant, taken by the caller's "@" format or by g_variant_ref_sink.
    return g_variant_builder_end(&builder);
}

// An item and its children down to the depth asked for (-1: all of them).
GVariant* TrayMenu::Layout(gint32 id, gint32 depth, const std::vector<std::string>& names) const {
    GVariantBuilder children;
    g_variant_builder_init(&children, G_VARIANT_TYPE("av"));
    // Only the root has children. Depth 0 gives the root alone, -1 stays -1 at every level, and a
    // positive depth counts down: GetLayout(0, 1, []) gives the root and each entry, every entry
    // with an empty child list.
    if (id == 0 && depth != 0) {
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            g_variant_builder_add(
                &children, "v",
                Layout(static_cast<gint32>(i + 1), depth < 0 ? depth : depth - 1, names));
        }
    }
    // The "@a{sv}" takes the floating properties, and the children builder is ended into the "av".
    return g_variant_new("(i@a{sv}av)", id, Properties(id, names), &children);
}

void TrayMenu::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                            const gchar* method, GVariant* parameters,
                            GDBusMethodInvocation* invocation, gpointer self) {
    auto* menu = static_cast<TrayMenu*>(self);
    const std::string name = method;
    if (name == "GetLayout") {
        gint32 parent = 0;
        gint32 depth = 0;
        GVariant* properties = nullptr;
        // "@as" gives an owned reference, released by held on every return path.
        g_variant_get(parameters, "(ii@as)", &parent, &depth, &properties);
        const VariantPtr held(properties);
        if (!menu->Exists(parent)) {
            ReturnNoSuchItem(invocation, parent);
            return;
        }
        // The revision is always kRevision; unknown parents were answered with an error above.
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(u@(ia{sv}av))", kRevision,
                                      menu->Layout(parent, depth, Strings(properties))));
    } else if (name == "GetGroupProperties") {
        GVariant* ids = nullptr;
        GVariant* properties = nullptr;
        g_variant_get(parameters, "(@ai@as)", &ids, &properties);
        const VariantPtr heldIds(ids);
        const VariantPtr heldProperties(properties);
        std::vector<gint32> asked = Ids(ids);
        // Fills in 0 to N by asking Exists until it fails.
        if (asked.empty()) {
            // No ids: every item.
            for (gint32 id = 0; menu->Exists(id); ++id) {
                asked.push_back(id);
            }
        }
        const std::vector<std::string> names = Strings(properties);
        GVariantBuilder builder;
        g_variant_builder_init(&builder, G_VARIANT_TYPE("a(ia{sv})"));
        // Ids that do not exist are left out of the answer, not reported as errors.
        for (gint32 id : asked) {
            if (menu->Exists(id)) {
                g_variant_builder_add(&builder, "(i@a{sv})", id, menu->Properties(id, names));
            }
        }
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(a(ia{sv}))", &builder));
    } else if (name == "GetProperty") {
        gint32 id = 0;
        const gchar* property = nullptr;
        g_variant_get(parameters, "(i&s)", &id, &property);
        // g_variant_ref_sink takes the floating dictionary so that held releases it; an unknown id
        // gives null and the error below.
        const VariantPtr properties(menu->Exists(id) ? g_variant_ref_sink(menu->Properties(id, {}))
                                                     : nullptr);
        // Null when the item has no such property, such as "label" asked of the root.
        GVariant* value =
            properties ? g_variant_lookup_value(properties.get(), property, nullptr) : nullptr;
        if (!value) {
            g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR,
                                                  G_DBUS_ERROR_INVALID_ARGS,
                                                  "No property %s of menu item %d", property, id);
            return;
        }
        const VariantPtr held(value);
        // The "(v)" value holds its own reference; held releases the one lookup returned.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(v)", value));
    } else if (name == "Event") {
        gint32 id = 0;
        const gchar* event = nullptr;
        GVariant* data = nullptr;
        guint32 time = 0;
        g_variant_get(parameters, "(i&svu)", &id, &event, &data, &time);
        const VariantPtr heldData(data);
        if (!menu->Exists(id)) {
            ReturnNoSuchItem(invocation, id);
            return;
        }
        // Only "clicked" on an entry acts; other events, and any event on the root, get an empty
        // answer and nothing else.
        const bool clicked = g_strcmp0(event, "clicked") == 0 && id != 0;
        // Answer first: the entry's action may destroy the menu.
        g_dbus_method_invocation_return_value(invocation, nullptr);
        if (clicked) {
            menu->Clicked(id, time);
        }
    } else if (name == "EventGroup") {
        GVariantIter* iter = nullptr;
        // The iterator is owned by events; each data variant is released within its iteration.
        g_variant_get(parameters, "(a(isvu))", &iter);
        const VariantIterPtr events(iter);
        std::vector<gint32> errors;
        std::optional<std::pair<gint32, guint32>> click;
        gint32 id = 0;
        const gchar* event = nullptr;
        GVariant* data = nullptr;
        guint32 time = 0;
        while (g_variant_iter_next(events.get(), "(i&svu)", &id, &event, &data, &time)) {
            const VariantPtr heldData(data);
            if (!menu->Exists(id)) {
                // Unknown ids are collected and sent back as idErrors; later clicks after the
                // first are ignored.
                errors.push_back(id);
            } else if (g_strcmp0(event, "clicked") == 0 && id != 0 && !click) {
                // One click is answered: its action may end the menu.
                click = std::make_pair(id, time);
            }
        }
        // The reply goes out before the click's action runs, for the same reason as in Event.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(@ai)", IdArray(errors)));
        if (click) {
            menu->Clicked(click->first, click->second);
        }
    } else if (name == "AboutToShow") {
        gint32 id = 0;
        g_variant_get(parameters, "(i)", &id);
        if (!menu->Exists(id)) {
            ReturnNoSuchItem(invocation, id);
            return;
        }
        // The menu never changes: nothing to fetch again.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", FALSE));
    } else if (name == "AboutToShowGroup") {
        // No item ever needs an update, so the first array is always empty; only unknown ids come
        // back, in the second.
        GVariant* ids = nullptr;
        g_variant_get(parameters, "(@ai)", &ids);
        const VariantPtr held(ids);
        std::vector<gint32> errors;
        for (gint32 id : Ids(ids)) {
            if (!menu->Exists(id)) {
                errors.push_back(id);
            }
        }
        g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(@ai@ai)", IdArray({}), IdArray(errors)));
    } else {
        // Any other method name gets the unknown-method error.
        g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD,
                                              "No method %s", method);
    }
}

GVariant* TrayMenu::OnGetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                  const gchar* property, GError** error, gpointer) {
    const std::string name = property;
    if (name == "Version") {
        return g_variant_new_uint32(kProtocolVersion);
    }
    if (name == "TextDirection") {
        // Follows GTK's default text direction, so a right-to-left locale gives "rtl".
        return g_variant_new_string(gtk_widget_get_default_direction() == GTK_TEXT_DIR_RTL ? "rtl"
                                                                                           : "ltr");
    }
    if (name == "Status") {
        return g_variant_new_string("normal");
    }
    if (name == "IconThemePath") {
        // An empty list: the menu has no icon theme path of its own.
        return g_variant_new_strv(nullptr, 0);
    }
    // Any other property name sets an unknown-property error and returns null.
    g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
    return nullptr;
}

void TrayMenu::Clicked(gint32 id, guint32 time) {
    // OnClicked may destroy the menu: it runs from a copy.
    const auto onClicked = OnClicked;
    if (onClicked) {
        // Menu ids start at 1 for the first label, so id 1 reaches the callback as index 0.
        onClicked(static_cast<std::size_t>(id - 1), time);
    }
}

} // namespace forms::tray
