// The embedded web browser as a control of the form, over WebKitGTK.
#include "forms/gtk/browser_control_peer.h"

#include "forms/error.h"
#include "forms/gtk/control_peer.h"
#include "forms/gtk/downloads.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/page_notices.h"
#include "forms/gtk/sandbox_probe.h"
#include "forms/gtk/web_engine.h"
#include "forms/gtk/zoom_levels.h"
#include "forms/utf8.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace forms {
namespace {

// Where the program keeps its website data (cookies, local storage) and its
// cache: folders named after the program under the user's data and cache
// folders, whatever the program's file is called or where it was started.
std::string WebsiteFolder(const char* base) {
    gchar* folder = g_build_filename(base, "translator", nullptr);
    std::string path = folder;
    g_free(folder);
    return path;
}

WebKitWebContext* MakeWebContext(const WebEngine& engine) {
    const std::string data = WebsiteFolder(g_get_user_data_dir());
    const std::string cache = WebsiteFolder(g_get_user_cache_dir());
    g_mkdir_with_parents(data.c_str(), 0700);
    const ObjectRef<WebKitWebsiteDataManager> manager = AdoptRef(engine.dataManagerNew(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    WebKitWebContext* context = engine.contextNewWithDataManager(manager.get());
    // Cookies outlive the run (the service's consent choice among them), and
    // only the page's own site may set them.
    WebKitCookieManager* cookies = engine.contextGetCookieManager(context);
    gchar* cookieFile = g_build_filename(data.c_str(), "cookies.sqlite", nullptr);
    engine.cookieManagerSetPersistentStorage(cookies, cookieFile,
                                             WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    g_free(cookieFile);
    engine.cookieManagerSetAcceptPolicy(cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
    // The web processes run in WebKit's bubblewrap sandbox, which the 4.1 API
    // leaves off unless asked: the pages come from the internet. It can be
    // switched on only before the first web process starts.
    engine.contextSetSandboxEnabled(context, TRUE);
    // Every download asks the user first (downloads.h): without a handler the
    // engine writes them into the download folder unasked.
    g_signal_connect(context, "download-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* download, gpointer) {
                         TakeDownload(download);
                     }),
                     nullptr);
    return context;
}

// The program's one web context, made with its first view and kept for the
// life of the process, as the engine keeps its own.
WebKitWebContext* TheWebContext(const WebEngine& engine) {
    static WebKitWebContext* const context = MakeWebContext(engine);
    return context;
}

// The embedded web browser: a container in the form's place that gets its
// web view at the first Navigate, so that a window that never loads a page
// does not pay for the engine (the view alone costs tens of MiB, and its web
// process starts with the first load). The view always fills the container
// and is destroyed with it, and its web process with the view.
//
// Keys typed in the page are the page's: the form gives them to the view
// first (TakesKeysFirst), and the view takes the focus when it is clicked or
// tabbed into. Links and scripts that ask for a new window load here instead.
//
// A load that fails, or gets no answer in time (the engine has no time limit
// of its own), shows our own page in place of the engine's, under the failed
// address, so that Refresh tries that address again. A load cancelled by the
// next one shows nothing.
//
// When the page's web process ends (a crash, the system out of memory, a
// kill), the page comes back by itself, loaded again in a new one; when that
// ends too within a short time, our notice says so and Refresh tries again.
// The history stays with the view either way.
//
// Ctrl+plus (or Ctrl+=), Ctrl+minus, Ctrl+0 and Ctrl with the wheel zoom the
// page as browsers do, and the level holds for the pages after it.
//
// The engine, its context and the view (with no page, so the history stays
// empty) are made as soon as a lookup becomes likely, so that the first one
// does not wait for them: at the first key pressed in the window, or when the
// window shows again after it was hidden (brought back from the tray, by hand
// or by the hotkey). Never at start-up: a program that waits in the tray does
// not pay for the engine.
class BrowserPeer : public ControlPeer {
  public:
    BrowserPeer();
    ~BrowserPeer() override;
    BrowserPeer(const BrowserPeer&) = delete;
    BrowserPeer& operator=(const BrowserPeer&) = delete;

    void Create(const CreateArgs& args) override {
        // A box whose one child, the view, takes all of it: the form sizes the
        // box, the box sizes the view. Until then the empty area is a stop of the
        // tab order of its own, as the Windows build's host window is.
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
        gtk_widget_set_can_focus(box, args.placement.tabStop);
        Place(args, box);
        Connect(box, "hierarchy-changed", G_CALLBACK(&BrowserPeer::OnHierarchyChanged), this);
        WatchWindow();
    }

    // A view made before its first page has nothing to give keys to (Shift+Tab
    // would stay in it): until then the form's keys work there, as on the
    // empty area.
    bool TakesKeysFirst() const override {
        return !view_ || TheWebEngine().viewGetUri(view_) != nullptr;
    }
    // The view once made; before the first page, the empty area.
    GtkWidget* FocusWidget() const override {
        return view_                                            ? GTK_WIDGET(view_)
               : widget() && gtk_widget_get_can_focus(widget()) ? widget()
                                                                : nullptr;
    }

    WebKitWebView* View() const { return view_; }
    // The view, made at the first call; none where the sandbox cannot start.
    WebKitWebView* EnsureView();
    // A lookup is likely soon: the view is made, with no page, once the
    // event that tells it has been handled.
    void LookupLikely();

    // A new page is asked for: a time-out of the one before is forgotten.
    void Loading() {
        timedOut_ = false;
        stoppedAgain_ = false;
    }
    void SetLoadTimeout(std::chrono::milliseconds timeout) { loadTimeout_ = timeout; }

  private:
    static void OnViewDestroyed(GtkWidget* /*view*/, gpointer self) {
        auto* peer = static_cast<BrowserPeer*>(self);
        peer->view_ = nullptr;
        peer->loadTimer_.reset();
    }
    static GtkWidget* OnCreateWebView(WebKitWebView* view, WebKitNavigationAction* action,
                                      gpointer self);
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean OnLoadFailed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri,
                                 GError* error, gpointer self);
    static gboolean OnLoadTimedOut(gpointer self);
    static void OnHierarchyChanged(GtkWidget* box, GtkWidget* previous, gpointer self);
    static gboolean OnWindowKey(GtkWidget* window, GdkEventKey* event, gpointer self);
    static void OnWindowMapped(GtkWidget* window, gpointer self);
    static gboolean OnLookupLikely(gpointer self);
    void WatchWindow();
    static gboolean OnKeyPress(GtkWidget* view, GdkEventKey* event, gpointer self);
    static gboolean OnScroll(GtkWidget* view, GdkEventScroll* event, gpointer self);
    void Zoom(int direction);
    static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static void OnWebProcessTerminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer self);

    // Shows one of our pages in place of the page at the address.
    void ShowNotice(const std::string& page, const std::string& address);

    WebKitWebView* view_ = nullptr; // owned by the container
    std::chrono::milliseconds loadTimeout_{30000};
    SourceId loadTimer_;        // runs from a load's start until it commits
    bool timedOut_ = false;     // the load being stopped is stopped for want of an answer
    gint64 lastStop_ = 0;       // when the web process last ended, g_get_monotonic_time
    bool stoppedAgain_ = false; // the reload started is to make way for the notice
    double zoom_ = 1.0;         // the level the user chose, for every page
    double scrolled_ = 0.0;     // smooth scrolling with Ctrl not yet a zoom step
    bool watching_ = false;     // the window's keys and showing
    int windowShown_ = 0;       // how often the window has been mapped
    SourceId prepare_;          // the view about to be made
};

// A web process that ends this soon after the one before is not restarted
// again by itself.
constexpr gint64 kStopsInARow = 10 * G_USEC_PER_SEC;

WebKitWebView* BrowserPeer::EnsureView() {
    if (view_) {
        return view_;
    }
    GtkWidget* box = widget();
    if (!box) {
        throw Error(L"The browser has no window to show pages in");
    }
    if (!SandboxCanStart(GTK_BOX(box))) { // the notice is shown instead
        return nullptr;
    }
    const WebEngine& engine = TheWebEngine();
    WebKitWebContext* context = TheWebContext(engine);
    // Accelerated compositing off. Measured on Xvfb (no GPU) with a 22 KiB
    // result page: 239-248 MiB (PSS of this process and WebKit's) with the
    // default policy, 175 MiB without compositing, loading in 145-207 ms
    // either way; result pages have nothing that needs it.
    const ObjectRef<WebKitSettings> settings = AdoptRef(engine.settingsNewWithSettings(
        "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr));
    GtkWidget* view = GTK_WIDGET(g_object_new(engine.viewGetType(), "web-context", context,
                                              "settings", settings.get(), nullptr));
    view_ = reinterpret_cast<WebKitWebView*>(view);
    gtk_widget_set_can_focus(view, TRUE);
    Connect(view, "destroy", G_CALLBACK(&BrowserPeer::OnViewDestroyed), this);
    Connect(view, "create", G_CALLBACK(&BrowserPeer::OnCreateWebView), this);
    Connect(view, "load-changed", G_CALLBACK(&BrowserPeer::OnLoadChanged), this);
    Connect(view, "load-failed", G_CALLBACK(&BrowserPeer::OnLoadFailed), this);
    Connect(view, "key-press-event", G_CALLBACK(&BrowserPeer::OnKeyPress), this);
    Connect(view, "scroll-event", G_CALLBACK(&BrowserPeer::OnScroll), this);
    Connect(view, "decide-policy", G_CALLBACK(&BrowserPeer::OnDecidePolicy), this);
    Connect(view, "web-process-terminated", G_CALLBACK(&BrowserPeer::OnWebProcessTerminated), this);
    const bool hadFocus = gtk_widget_has_focus(box);
    gtk_widget_set_can_focus(box, FALSE); // the view takes the focus from now on
    gtk_box_pack_start(GTK_BOX(box), view, TRUE, TRUE, 0);
    gtk_widget_show(view);
    if (hadFocus) {
        gtk_widget_grab_focus(view);
    }
    return view_;
}

GtkWidget* BrowserPeer::OnCreateWebView(WebKitWebView* view, WebKitNavigationAction* action,
                                        gpointer /*self*/) {
    // No second window: what the page wanted in one loads here. A window
    // opened without an address (for a script to write into) has nothing to
    // show here, and the page stays.
    const WebEngine& engine = TheWebEngine();
    WebKitURIRequest* request = engine.navigationActionGetRequest(action);
    const char* uri = request ? engine.uriRequestGetUri(request) : nullptr;
    if (uri && *uri && std::strcmp(uri, "about:blank") != 0) {
        engine.viewLoadRequest(view, request);
    }
    return nullptr;
}

void BrowserPeer::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* peer = static_cast<BrowserPeer*>(self);
    // Only the commit ends the wait: the end of a load may be reported after
    // the start of the next one, which has its own time.
    if (event == WEBKIT_LOAD_STARTED && peer->stoppedAgain_) {
        TheWebEngine().viewStopLoading(view);
    } else if (event == WEBKIT_LOAD_STARTED) {
        peer->loadTimer_.reset(g_timeout_add(static_cast<guint>(peer->loadTimeout_.count()),
                                             &BrowserPeer::OnLoadTimedOut, peer));
    } else if (event == WEBKIT_LOAD_COMMITTED) {
        peer->loadTimer_.reset();
        if (TheWebEngine().viewGetZoomLevel(view) != peer->zoom_) {
            TheWebEngine().viewSetZoomLevel(view, peer->zoom_);
        }
    }
}

gboolean BrowserPeer::OnLoadTimedOut(gpointer self) {
    auto* peer = static_cast<BrowserPeer*>(self);
    peer->loadTimer_.forget();
    if (peer->view_ && TheWebEngine().viewIsLoading(peer->view_)) {
        // The engine reports the stop as a cancelled load, which comes to
        // OnLoadFailed as one that timed out.
        peer->timedOut_ = true;
        TheWebEngine().viewStopLoading(peer->view_);
    }
    return G_SOURCE_REMOVE;
}

gboolean BrowserPeer::OnLoadFailed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/, gchar* uri,
                                   GError* error, gpointer self) {
    auto* peer = static_cast<BrowserPeer*>(self);
    std::optional<LoadFailure> failure = error ? FailureOf(*error) : LoadFailure::Other;
    if (peer->timedOut_) {
        peer->timedOut_ = false;
        failure = LoadFailure::NoAnswer;
    }
    if (peer->stoppedAgain_) {
        peer->stoppedAgain_ = false;
        if (uri) {
            peer->ShowNotice(StoppedPage(uri), uri);
        }
        return TRUE;
    }
    if (failure && uri) {
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(peer->loadTimeout_);
        peer->ShowNotice(FailurePage(*failure, uri, error ? error->message : "",
                                     static_cast<int>(seconds.count())),
                         uri);
    }
    return TRUE; // never the engine's page
}

void BrowserPeer::OnWebProcessTerminated(WebKitWebView* view,
                                         WebKitWebProcessTerminationReason /*reason*/,
                                         gpointer self) {
    auto* peer = static_cast<BrowserPeer*>(self);
    peer->loadTimer_.reset();
    peer->timedOut_ = false;
    const gint64 now = g_get_monotonic_time();
    const bool again = peer->lastStop_ != 0 && now - peer->lastStop_ < kStopsInARow;
    peer->lastStop_ = now;
    const char* uri = TheWebEngine().viewGetUri(view);
    if (!uri || !*uri) {
        return; // nothing was shown; the next page starts a new process
    }
    // The notice takes the place of a reload stopped at its start, so that it
    // stands in the history where the page stood rather than after it.
    peer->stoppedAgain_ = again;
    TheWebEngine().viewReload(view);
}

void BrowserPeer::OnHierarchyChanged(GtkWidget* /*box*/, GtkWidget* /*previous*/, gpointer self) {
    static_cast<BrowserPeer*>(self)->WatchWindow();
}

void BrowserPeer::WatchWindow() {
    GtkWidget* window = widget() ? gtk_widget_get_toplevel(widget()) : nullptr;
    if (watching_ || !window || !GTK_IS_WINDOW(window)) {
        return;
    }
    watching_ = true;
    windowShown_ = gtk_widget_get_mapped(window) ? 1 : 0;
    Connect(window, "key-press-event", G_CALLBACK(&BrowserPeer::OnWindowKey), this);
    Connect(window, "map", G_CALLBACK(&BrowserPeer::OnWindowMapped), this);
}

gboolean BrowserPeer::OnWindowKey(GtkWidget* /*window*/, GdkEventKey* /*event*/, gpointer self) {
    static_cast<BrowserPeer*>(self)->LookupLikely();
    return FALSE; // the key goes where it goes
}

void BrowserPeer::OnWindowMapped(GtkWidget* /*window*/, gpointer self) {
    auto* peer = static_cast<BrowserPeer*>(self);
    if (++peer->windowShown_ > 1) {
        peer->LookupLikely();
    }
}

namespace {

// The browsers that exist, for AnnounceLookUp.
std::vector<BrowserPeer*>& Browsers() {
    static std::vector<BrowserPeer*> browsers;
    return browsers;
}

} // namespace

BrowserPeer::BrowserPeer() {
    Browsers().push_back(this);
}

BrowserPeer::~BrowserPeer() {
    auto& browsers = Browsers();
    browsers.erase(std::remove(browsers.begin(), browsers.end(), this), browsers.end());
}

void BrowserPeer::LookupLikely() {
    // After the key or the showing has been handled: making the view takes
    // a moment.
    if (!view_ && !prepare_) {
        prepare_.reset(g_idle_add(&BrowserPeer::OnLookupLikely, this));
    }
}

gboolean BrowserPeer::OnLookupLikely(gpointer self) {
    auto* peer = static_cast<BrowserPeer*>(self);
    peer->prepare_.forget();
    try {
        peer->EnsureView();
    } catch (const Error&) {
        // The engine could not be had now; the first page says why.
    }
    return G_SOURCE_REMOVE;
}

gboolean BrowserPeer::OnKeyPress(GtkWidget* /*view*/, GdkEventKey* event, gpointer self) {
    // Ctrl alone, or with Shift where plus needs it.
    const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    if ((modifiers & ~GDK_SHIFT_MASK) != GDK_CONTROL_MASK) {
        return FALSE;
    }
    int direction = 0;
    switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
        direction = 1;
        break;
    case GDK_KEY_minus:
    case GDK_KEY_underscore:
    case GDK_KEY_KP_Subtract:
        direction = -1;
        break;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
    case GDK_KEY_KP_Insert:
        direction = 0;
        break;
    default:
        return FALSE; // the page's
    }
    static_cast<BrowserPeer*>(self)->Zoom(direction);
    return TRUE;
}

gboolean BrowserPeer::OnScroll(GtkWidget* /*view*/, GdkEventScroll* event, gpointer self) {
    if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) {
        return FALSE;
    }
    auto* peer = static_cast<BrowserPeer*>(self);
    if (event->direction == GDK_SCROLL_UP) {
        peer->Zoom(1);
    } else if (event->direction == GDK_SCROLL_DOWN) {
        peer->Zoom(-1);
    } else if (event->direction == GDK_SCROLL_SMOOTH) {
        // A touchpad scrolls in small steps: a step of the zoom for each
        // notch's worth of them.
        peer->scrolled_ += event->delta_y;
        for (; peer->scrolled_ <= -1.0; peer->scrolled_ += 1.0) {
            peer->Zoom(1);
        }
        for (; peer->scrolled_ >= 1.0; peer->scrolled_ -= 1.0) {
            peer->Zoom(-1);
        }
    }
    return TRUE; // Ctrl with the wheel never scrolls the page
}

void BrowserPeer::Zoom(int direction) {
    zoom_ = NextZoomLevel(zoom_, direction);
    if (view_) {
        TheWebEngine().viewSetZoomLevel(view_, zoom_);
    }
}

gboolean BrowserPeer::OnDecidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer /*self*/) {
    // A page the engine cannot show is offered for saving (the engine would
    // drop it); attachments it downloads by itself, and what a page embeds
    // and cannot show stays out, as the engine decides.
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    const WebEngine& engine = TheWebEngine();
    auto* response = reinterpret_cast<WebKitResponsePolicyDecision*>(decision);
    if (engine.responseIsPage(response) && !engine.responseIsShowable(response)) {
        engine.policyDecisionDownload(decision);
        return TRUE;
    }
    return FALSE;
}

void BrowserPeer::ShowNotice(const std::string& page, const std::string& address) {
    if (view_) {
        TheWebEngine().viewLoadAlternateHtml(view_, page.c_str(), address.c_str(), nullptr);
    }
}

BrowserPeer& PeerOf(const TWebBrowser& browser) {
    return static_cast<BrowserPeer&>(browser.peer());
}

} // namespace

WebKitWebView* ViewOf(const TWebBrowser& browser) {
    return PeerOf(browser).View();
}

void SetLoadTimeout(TWebBrowser& browser, std::chrono::milliseconds timeout) {
    PeerOf(browser).SetLoadTimeout(timeout);
}

std::string AddressForEngine(const std::wstring& address) {
    // The engine's address parser drops blanks and control characters at
    // either end and tabs and line breaks anywhere (the URL Standard's
    // parsing does); written as escapes they reach the service as typed.
    std::string out;
    for (const char c : ToUtf8(address)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

void AnnounceLookUp() {
    for (BrowserPeer* browser : Browsers()) {
        browser->LookupLikely();
    }
}

TWebBrowser::TWebBrowser() : Control(std::make_unique<BrowserPeer>()) {}

void TWebBrowser::Navigate(const std::wstring& address) {
    BrowserPeer& peer = PeerOf(*this);
    if (WebKitWebView* view = peer.EnsureView()) {
        peer.Loading();
        TheWebEngine().viewLoadUri(view, AddressForEngine(address).c_str());
    }
}

void TWebBrowser::GoBack() {
    WebKitWebView* view = PeerOf(*this).View();
    if (!view || !TheWebEngine().viewCanGoBack(view)) {
        throw Error(L"There is no earlier page to go back to");
    }
    PeerOf(*this).Loading();
    TheWebEngine().viewGoBack(view);
}

void TWebBrowser::GoForward() {
    WebKitWebView* view = PeerOf(*this).View();
    if (!view || !TheWebEngine().viewCanGoForward(view)) {
        throw Error(L"There is no later page to go forward to");
    }
    PeerOf(*this).Loading();
    TheWebEngine().viewGoForward(view);
}

void TWebBrowser::Refresh() {
    // As the system's control on Windows: without a page, a refresh is an
    // error, and nothing is made for it.
    WebKitWebView* view = PeerOf(*this).View();
    if (!view || !TheWebEngine().viewGetUri(view)) {
        throw Error(L"There is no page to refresh");
    }
    PeerOf(*this).Loading();
    TheWebEngine().viewReload(view);
}

} // namespace forms
