// The embedded web browser as a control of the form, over WebKitGTK.
#include "forms/gtk/browser_control.h"

#include "forms/error.h"
#include "forms/gtk/web_engine.h"

#include <cstring>

namespace forms {
namespace {

// The web processes of this program run in WebKit's bubblewrap sandbox, which
// the 4.1 API leaves off unless asked: the pages come from the internet. It
// can be switched on only before the first web process starts, hence before
// the first view of the program.
void SandboxWebProcesses(const WebEngine& engine) {
    static bool asked = false;
    if (asked) {
        return;
    }
    asked = true;
    WebKitWebContext* context = engine.contextGetDefault();
    if (!engine.contextGetSandboxEnabled(context)) {
        engine.contextSetSandboxEnabled(context, TRUE);
    }
}

} // namespace

void TWebBrowser::Create(const CreateArgs& args) {
    // A box whose one child, the view, takes all of it: the form sizes the
    // box, the box sizes the view. Until then the empty area is a stop of the
    // tab order of its own, as the Windows build's host window is.
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_widget_set_can_focus(box, args.placement.tabStop);
    Place(args, box);
}

WebKitWebView& TWebBrowser::EnsureView() {
    if (view_) {
        return *view_;
    }
    if (!widget_) {
        throw Error(L"The browser has no window to show pages in");
    }
    const WebEngine& engine = TheWebEngine();
    SandboxWebProcesses(engine);
    // Accelerated compositing off. Measured on Xvfb (no GPU) with a 22 KiB
    // result page: 239-248 MiB (PSS of this process and WebKit's) with the
    // default policy, 175 MiB without compositing, loading in 145-207 ms
    // either way; result pages have nothing that needs it.
    WebKitSettings* settings = engine.settingsNewWithSettings(
        "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER, nullptr);
    GtkWidget* view = engine.viewNewWithSettings(settings);
    g_object_unref(settings);
    view_ = reinterpret_cast<WebKitWebView*>(view);
    gtk_widget_set_can_focus(view, TRUE);
    Connect(view, "destroy", G_CALLBACK(OnViewDestroyed));
    Connect(view, "create", G_CALLBACK(OnCreateWebView));
    const bool hadFocus = gtk_widget_has_focus(widget_);
    gtk_widget_set_can_focus(widget_, FALSE); // the view takes the focus from now on
    gtk_box_pack_start(GTK_BOX(widget_), view, TRUE, TRUE, 0);
    gtk_widget_show(view);
    if (hadFocus) {
        gtk_widget_grab_focus(view);
    }
    return *view_;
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

void TWebBrowser::Navigate(const std::wstring& address) {
    WebKitWebView& view = EnsureView();
    TheWebEngine().viewLoadUri(&view, AddressForEngine(address).c_str());
}

void TWebBrowser::GoBack() {
    if (!view_ || !TheWebEngine().viewCanGoBack(view_)) {
        throw Error(L"There is no earlier page to go back to");
    }
    TheWebEngine().viewGoBack(view_);
}

void TWebBrowser::GoForward() {
    if (!view_ || !TheWebEngine().viewCanGoForward(view_)) {
        throw Error(L"There is no later page to go forward to");
    }
    TheWebEngine().viewGoForward(view_);
}

void TWebBrowser::Refresh() {
    // As the system's control on Windows: without a page, a refresh is an
    // error, and nothing is made for it.
    if (!view_ || !TheWebEngine().viewGetUri(view_)) {
        throw Error(L"There is no page to refresh");
    }
    TheWebEngine().viewReload(view_);
}

void TWebBrowser::OnViewDestroyed(GtkWidget* /*view*/, gpointer self) {
    static_cast<TWebBrowser*>(self)->view_ = nullptr;
}

GtkWidget* TWebBrowser::OnCreateWebView(WebKitWebView* view, WebKitNavigationAction* action,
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

} // namespace forms
