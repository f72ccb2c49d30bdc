// The tray icon as a StatusNotifierItem of our own on the session bus.
#include "forms/gtk/status_notifier_item.h"

#include <unistd.h>

#include <atomic>

namespace forms::tray {

namespace {

// Publishes the program's tray icon as an item on the session bus. The constructor opens a private
// bus connection asynchronously. Once connected, the item serves its object, builds its menu and
// host tracker, and watches for the watcher's name. While the item is wanted it owns a bus name,
// and once it holds that name and a watcher is present it calls RegisterStatusNotifierItem,
// retrying a failed call a bounded number of times. The bus callbacks share a set of flags that
// state() reads, and a cancellable that the destructor cancels so late replies return before
// touching the freed item.
constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
// A watcher that does not answer in this time counts as none: the icon goes
// to the XEmbed tray instead of waiting for D-Bus's default of 25 seconds.
constexpr int kRegisterTimeoutMs = 5000;
// A refused registration is tried this many times in all, this far apart,
// before the item counts as unavailable.
constexpr int kRegisterAttempts = 10;
constexpr guint kRetryDelayMs = 200;

// The item's interface as hosts expect it (the StatusNotifierItem protocol,
// "StatusNotifierItem" section).
constexpr char kItemXml[] = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="OverlayIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="AttentionIconPixmap" type="a(iiay)" access="read"/>
    <property name="AttentionMovieName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewAttentionIcon"/>
    <signal name="NewOverlayIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

// The interface description, parsed once for the process.
GDBusInterfaceInfo* ItemInterfaceInfo() {
    // The node stays alive for the whole process, so the interface info looked up in it stays
    // valid; it is null if the XML fails to parse.
    static const NodeInfoPtr node(g_dbus_node_info_new_for_xml(kItemXml, nullptr));
    return node ? g_dbus_node_info_lookup_interface(node.get(), kItemInterface) : nullptr;
}

// Each item of the process gets a name of its own.
std::string NextBusName() {
    // An atomic counter keeps names distinct even when items are made on different threads: with
    // pid 4242 the first item is ...-4242-1 and the next ...-4242-2.
    static std::atomic<unsigned> next{1};
    return "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(next++);
}

// Replies to calls cancelled by the destructor carry this error; each callback checks it before it
// casts its user data back to the item.
bool Cancelled(const GError* error) {
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

GVariant* EmptyPixmaps() {
    return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
}

} // namespace

// The rowstride is used to step between source rows, which may carry padding, while the output is
// packed at width*height*4 bytes. For example, an RGB pixel 10,20,30 becomes 255,10,20,30, and an
// RGBA pixel 10,20,30,40 becomes 40,10,20,30.
std::vector<std::uint8_t> IconPixmapBytes(const GdkPixbuf* icon) {
    if (!icon || gdk_pixbuf_get_colorspace(icon) != GDK_COLORSPACE_RGB ||
        gdk_pixbuf_get_bits_per_sample(icon) != 8) {
        return {};
    }
    const int channels = gdk_pixbuf_get_n_channels(icon);
    const bool alpha = gdk_pixbuf_get_has_alpha(icon);
    // The loop reads p[3] only when alpha is set, so a channel count that disagrees with the alpha
    // flag is rejected rather than misread.
    if (channels != (alpha ? 4 : 3)) {
        return {};
    }
    const int width = gdk_pixbuf_get_width(icon);
    const int height = gdk_pixbuf_get_height(icon);
    const int stride = gdk_pixbuf_get_rowstride(icon);
    const guint8* pixels = gdk_pixbuf_read_pixels(icon);
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // The offset is computed in ptrdiff_t so that y*stride cannot overflow int on a tall
        // image.
        const guint8* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const guint8* p = row + static_cast<std::ptrdiff_t>(x) * channels;
            out.push_back(alpha ? p[3] : 0xFF);
            out.push_back(p[0]);
            out.push_back(p[1]);
            out.push_back(p[2]);
        }
    }
    return out;
}

StatusNotifierItem::StatusNotifierItem(GdkPixbuf* icon, std::string iconName, std::string id,
                                       std::string title, std::vector<std::string> menu)
    : icon_(icon), iconName_(std::move(iconName)), id_(std::move(id)), title_(std::move(title)),
      busName_(NextBusName()), menuLabels_(std::move(menu)), cancellable_(g_cancellable_new()) {
    // A connection of the item's own: closing it on destruction takes the
    // name off the bus at once, whatever else of the program uses the bus.
    ErrorPtr error;
    // Only the address is looked up synchronously; a null result means no session bus is known,
    // and the item stays Unavailable with no callbacks pending.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, error.Out());
    if (!address) {
        // No session bus: the tray icon does without this road.
        connectionFailed_ = true;
        return;
    }
    // The item itself is the user data and the cancellable is the destructor's; OnConnected must
    // therefore treat a cancelled result as "item gone".
    g_dbus_connection_new_for_address(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, cancellable_.get(), &StatusNotifierItem::OnConnected, this);
    g_free(address);
}

// Cancelling comes first so pending replies bail out. The retry timeout and the bus handles that
// hold this as user data are dropped before the connection is closed.
StatusNotifierItem::~StatusNotifierItem() {
    // A cancelled call still answers, later, with G_IO_ERROR_CANCELLED: the
    // handlers look at that before they touch the item.
    g_cancellable_cancel(cancellable_.get());
    StopRetrying();
    owner_.reset();
    watch_.reset();
    hosts_.reset();
    menu_.reset();
    object_.reset();
    if (connection_) {
        g_dbus_connection_close(connection_.get(), nullptr, nullptr, nullptr);
    }
}

// Cancellation is checked before self is used, because the item may already be destroyed. A failed
// connection makes state() report Unavailable, and listeners are told.
void StatusNotifierItem::OnConnected(GObject* /*source*/, GAsyncResult* result, gpointer self) {
    ErrorPtr error;
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, error.Out());
    if (Cancelled(error.get())) {
        return;
    }
    auto* item = static_cast<StatusNotifierItem*>(self);
    if (!connection) {
        item->connectionFailed_ = true;
        item->Changed();
        return;
    }
    item->Connected(connection);
}

void StatusNotifierItem::Connected(GDBusConnection* connection) {
    connection_.reset(connection);
    // The program goes on when the bus goes away; the item is then unavailable.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    // The vtable is static because GDBus keeps the pointer for as long as the object is
    // registered; it is shared by every item, and each item is told apart by its user data.
    static const GDBusInterfaceVTable vtable = {
        &StatusNotifierItem::OnMethodCall, &StatusNotifierItem::OnGetProperty, nullptr, {}};
    object_ = ObjectRegistration(
        connection, g_dbus_connection_register_object(connection, kItemPath, ItemInterfaceInfo(),
                                                      &vtable, this, nullptr, nullptr));
    menu_ = std::make_unique<TrayMenu>(connection, menuLabels_);
    // A copy of the handler is called, so it stays alive even if it reassigns OnMenuClicked while
    // running.
    menu_->OnClicked = [this](std::size_t index, guint32 time) {
        const auto onMenuClicked = OnMenuClicked;
        if (onMenuClicked) {
            onMenuClicked(index, time);
        }
    };
    // Changes in host registration feed Changed, so Shown() updates reach OnStateChanged.
    hosts_ = std::make_unique<StatusNotifierHosts>(connection, [this] { Changed(); });
    // This applies a FollowEveryDeparture choice made before the connection existed.
    hosts_->FollowEveryDeparture(followEveryDeparture_);
    watch_.reset(
        g_bus_watch_name_on_connection(connection, kWatcherName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                       &StatusNotifierItem::OnWatcherAppeared,
                                       &StatusNotifierItem::OnWatcherVanished, this, nullptr));
    // Earlier SetWanted calls did nothing because there was no connection; a pending wish to be
    // shown is acted on here.
    UpdateName();
    Changed();
}

// Setting the current value again does nothing, which avoids re-owning the name and sending a
// spurious notification.
void StatusNotifierItem::SetWanted(bool wanted) {
    if (wanted == wanted_) {
        return;
    }
    wanted_ = wanted;
    UpdateName();
    Changed();
}

// The name is owned only once the object is served, so no watcher is pointed at an object that
// does not yet exist. DO_NOT_QUEUE makes an already-held name end in OnNameLost instead of a wait.
void StatusNotifierItem::UpdateName() {
    if (!connection_ || !object_) {
        return;
    }
    if (wanted_ && !owner_) {
        nameLost_ = false;
        owner_.reset(g_bus_own_name_on_connection(
            connection_.get(), busName_.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
            &StatusNotifierItem::OnNameAcquired, &StatusNotifierItem::OnNameLost, this, nullptr));
    } else if (!wanted_ && owner_) {
        // Watchers drop an item whose name leaves the bus.
        owner_.reset();
        // Clearing nameOwned_ here stops Register and turns replies to in-flight registrations
        // into no-ops.
        nameOwned_ = false;
        SetRegistered(false);
    }
}

// Owning the name starts a fresh count of attempts before registering.
void StatusNotifierItem::OnNameAcquired(GDBusConnection*, const gchar*, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->nameOwned_ = true;
    item->nameLost_ = false;
    item->StopRetrying();
    item->Register();
}

void StatusNotifierItem::OnNameLost(GDBusConnection*, const gchar*, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->nameOwned_ = false;
    item->nameLost_ = true;
    item->SetRegistered(false);
    item->Changed();
}

// A newly appeared watcher starts clean: an earlier watcher's refusal, registration and retry
// count no longer apply.
void StatusNotifierItem::OnWatcherAppeared(GDBusConnection*, const gchar*, const gchar*,
                                           gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->watcherKnown_ = true;
    item->watcherPresent_ = true;
    item->refused_ = false;
    item->registered_ = false;
    item->StopRetrying();
    item->Register();
    item->Changed();
}

// A pending retry is dropped. Any reply still in flight is ignored by OnRegistered, because
// watcherPresent_ is now false.
void StatusNotifierItem::OnWatcherVanished(GDBusConnection*, const gchar*, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->watcherKnown_ = true;
    item->watcherPresent_ = false;
    item->StopRetrying();
    item->SetRegistered(false);
    item->Changed();
}

// Each call raises registration_, so older replies become stale: if call 3 is in flight when the
// watcher reappears and call 4 is sent, the reply to 3 is dropped. A pending retry_ blocks a
// second concurrent call.
void StatusNotifierItem::Register() {
    if (!wanted_ || !nameOwned_ || !watcherPresent_ || !connection_ || retry_) {
        return;
    }
    ++registration_;
    ++attempts_;
    // The reply tells which registration it answers: one for a watcher that
    // has gone since is stale.
    g_dbus_connection_call(connection_.get(), kWatcherName, kWatcherPath, kWatcherName,
                           "RegisterStatusNotifierItem", g_variant_new("(s)", busName_.c_str()),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, kRegisterTimeoutMs, cancellable_.get(),
                           &StatusNotifierItem::OnRegistered,
                           new std::pair<StatusNotifierItem*, unsigned>(this, registration_));
}

// Taking the heap pair back into a unique_ptr frees it on every return path, the cancelled one
// included.
void StatusNotifierItem::OnRegistered(GObject* source, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<std::pair<StatusNotifierItem*, unsigned>> call(
        static_cast<std::pair<StatusNotifierItem*, unsigned>*>(data));
    ErrorPtr error;
    const VariantPtr reply(
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, error.Out()));
    if (Cancelled(error.get())) {
        return;
    }
    StatusNotifierItem* item = call->first;
    if (call->second != item->registration_ || !item->wanted_ || !item->nameOwned_ ||
        !item->watcherPresent_) {
        return;
    }
    // attempts_ counts calls since the last StopRetrying. Calls 1 to 9 failing each schedule a
    // retry 200 ms later, and a 10th failure is final.
    if (!reply && item->attempts_ < kRegisterAttempts) {
        // status-notifier-watcher takes its name before it serves its object:
        // a registration sent as soon as the name appears can fail with
        // UnknownObject (seen on Debian 12's watcher). Try again a little later.
        item->retry_.reset(g_timeout_add(kRetryDelayMs, &StatusNotifierItem::OnRetry, item));
        return;
    }
    // A null reply here means the last allowed attempt failed, which state() reports as
    // Unavailable.
    item->refused_ = reply == nullptr;
    item->SetRegistered(reply != nullptr);
    item->Changed();
}

void StatusNotifierItem::StopRetrying() {
    retry_.reset();
    attempts_ = 0;
}

// Returning G_SOURCE_REMOVE already destroys the source, so the handle is forgotten rather than
// reset. It is cleared before Register, which refuses to send while retry_ is set.
gboolean StatusNotifierItem::OnRetry(gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    item->retry_.forget(); // the source goes as this returns
    item->Register();
    return G_SOURCE_REMOVE;
}

void StatusNotifierItem::SetRegistered(bool registered) {
    registered_ = registered;
}

// The checks run in order: a failed connection is final; without a connection or a first answer
// from the watch the item is Pending; then a missing watcher, a refusal or a lost name make it
// Unavailable; otherwise it waits for the reply.
StatusNotifierItem::State StatusNotifierItem::state() const {
    if (connectionFailed_) {
        return State::Unavailable;
    }
    if (!connection_ || !watcherKnown_) {
        return State::Pending;
    }
    if (!watcherPresent_ || refused_ || nameLost_) {
        return State::Unavailable;
    }
    return registered_ ? State::Registered : State::Pending;
}

// Both conditions are needed: a registered item is shown only once the watcher reports a host.
bool StatusNotifierItem::Shown() const {
    return state() == State::Registered && hosts_ && hosts_->HostRegistered();
}

// The setting is stored so that Connected can hand it to hosts_, which does not exist before the
// connection.
void StatusNotifierItem::FollowEveryDeparture(bool follow) {
    followEveryDeparture_ = follow;
    if (hosts_) {
        hosts_->FollowEveryDeparture(follow);
    }
}

void StatusNotifierItem::Changed() {
    if (OnStateChanged) {
        OnStateChanged();
    }
}

// Every method, ContextMenu and Scroll included, gets an empty reply. OnActivate is copied so the
// callable outlives a handler that destroys the item or reassigns the member.
void StatusNotifierItem::OnMethodCall(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                      const gchar* method, GVariant*,
                                      GDBusMethodInvocation* invocation, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    // Answer first: the action may destroy the item.
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if ((g_strcmp0(method, "Activate") == 0 || g_strcmp0(method, "SecondaryActivate") == 0) &&
        item->OnActivate) {
        const auto onActivate = item->OnActivate;
        onActivate();
    }
}

// An unknown name yields null, which becomes a DBus UnknownProperty error for the caller.
GVariant* StatusNotifierItem::OnGetProperty(GDBusConnection*, const gchar*, const gchar*,
                                            const gchar*, const gchar* property, GError** error,
                                            gpointer self) {
    GVariant* value = static_cast<StatusNotifierItem*>(self)->Property(property);
    if (!value) {
        g_set_error(error, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_PROPERTY, "No property %s", property);
    }
    return value;
}

// Each branch returns a new floating GVariant for GDBus to consume; names not handled here return
// null.
GVariant* StatusNotifierItem::Property(const std::string& name) const {
    if (name == "Category") {
        return g_variant_new_string("ApplicationStatus");
    }
    if (name == "Id") {
        return g_variant_new_string(id_.c_str());
    }
    if (name == "Title") {
        return g_variant_new_string(title_.c_str());
    }
    if (name == "Status") {
        return g_variant_new_string("Active");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconName") {
        return g_variant_new_string(iconName_.c_str());
    }
    if (name == "IconThemePath" || name == "OverlayIconName" || name == "AttentionIconName" ||
        name == "AttentionMovieName") {
        return g_variant_new_string("");
    }
    // An unusable pixbuf gives an empty array rather than an error. Otherwise the result is one
    // (width, height, bytes) entry.
    if (name == "IconPixmap") {
        const std::vector<std::uint8_t> bytes = IconPixmapBytes(icon_);
        if (bytes.empty()) {
            return EmptyPixmaps();
        }
        // g_variant_new_fixed_array copies the bytes, so the local vector may go out of scope.
        GVariant* data = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, bytes.data(), bytes.size(),
                                                   sizeof(std::uint8_t));
        GVariant* pixmap = g_variant_new("(ii@ay)", gdk_pixbuf_get_width(icon_),
                                         gdk_pixbuf_get_height(icon_), data);
        return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), &pixmap, 1);
    }
    if (name == "OverlayIconPixmap" || name == "AttentionIconPixmap") {
        return EmptyPixmaps();
    }
    if (name == "ToolTip") {
        // The title, without an icon of its own and without a text under it.
        return g_variant_new("(s@a(iiay)ss)", "", EmptyPixmaps(), title_.c_str(), "");
    }
    if (name == "ItemIsMenu") {
        return g_variant_new_boolean(FALSE);
    }
    if (name == "Menu") {
        // "/" tells hosts there is no menu while the TrayMenu does not yet serve its object.
        return g_variant_new_object_path(menu_ && menu_->Served() ? TrayMenu::kMenuPath : "/");
    }
    return nullptr;
}

} // namespace forms::tray
