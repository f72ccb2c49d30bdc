// WebKitGTK, opened when the first page is asked for.
#include "forms/gtk/web_engine.h"

#include "forms/error.h"
#include "forms/gtk/system_error.h"

#include <dlfcn.h>

#include <string>

namespace forms {
namespace {

class Loader {
  public:
    // RTLD_LAZY binds the library's own calls at first use, and RTLD_GLOBAL makes its symbols
    // visible to libraries loaded after it.
    Loader() : library_(dlopen(kWebEngineLibrary, RTLD_LAZY | RTLD_GLOBAL)) {
        // Opens the library once and resolves its functions one by one; any failure throws through
        // Fail. No destructor calls dlclose, so the functions it finds stay valid after the Loader
        // is gone.
        if (!library_) {
            Fail();
        }
    }
    // Function is deduced from the member passed in, so dlsym's void* is cast to exactly the
    // pointer type that member declares. A symbol that is not found throws, so a returned
    // WebEngine has no null member.
    template <class Function> void Find(Function& function, const char* name) {
        function = reinterpret_cast<Function>(dlsym(library_, name));
        if (!function) {
            Fail();
        }
    }

  private:
    // dlerror gives the text of the last dlopen or dlsym failure, or null when it has none; the
    // library's name stands in then.
    [[noreturn]] static void Fail() {
        const char* reason = dlerror();
        throw Error(SystemErrorText(L"The web engine could not be loaded",
                                    reason ? reason : kWebEngineLibrary));
    }
    void* library_;
};

// Fills the members in order; the first missing function throws, and the ones after it are not
// looked up. e{} starts every member null.
WebEngine Load() {
    Loader loader;
    WebEngine e{};
    loader.Find(e.dataManagerNew, "webkit_website_data_manager_new");
    loader.Find(e.contextNewWithDataManager, "webkit_web_context_new_with_website_data_manager");
    loader.Find(e.contextGetCookieManager, "webkit_web_context_get_cookie_manager");
    loader.Find(e.cookieManagerSetPersistentStorage,
                "webkit_cookie_manager_set_persistent_storage");
    loader.Find(e.cookieManagerSetAcceptPolicy, "webkit_cookie_manager_set_accept_policy");
    loader.Find(e.viewGetType, "webkit_web_view_get_type");
    loader.Find(e.contextSetSandboxEnabled, "webkit_web_context_set_sandbox_enabled");
    loader.Find(e.settingsNewWithSettings, "webkit_settings_new_with_settings");
    loader.Find(e.viewLoadUri, "webkit_web_view_load_uri");
    loader.Find(e.viewLoadRequest, "webkit_web_view_load_request");
    loader.Find(e.viewCanGoBack, "webkit_web_view_can_go_back");
    loader.Find(e.viewCanGoForward, "webkit_web_view_can_go_forward");
    loader.Find(e.viewGoBack, "webkit_web_view_go_back");
    loader.Find(e.viewGoForward, "webkit_web_view_go_forward");
    loader.Find(e.viewGetUri, "webkit_web_view_get_uri");
    loader.Find(e.viewReload, "webkit_web_view_reload");
    loader.Find(e.viewStopLoading, "webkit_web_view_stop_loading");
    loader.Find(e.viewGetZoomLevel, "webkit_web_view_get_zoom_level");
    loader.Find(e.viewSetZoomLevel, "webkit_web_view_set_zoom_level");
    loader.Find(e.viewIsLoading, "webkit_web_view_is_loading");
    loader.Find(e.viewLoadAlternateHtml, "webkit_web_view_load_alternate_html");
    loader.Find(e.downloadSetDestination, "webkit_download_set_destination");
    loader.Find(e.downloadSetAllowOverwrite, "webkit_download_set_allow_overwrite");
    loader.Find(e.downloadGetDestination, "webkit_download_get_destination");
    loader.Find(e.downloadGetWebView, "webkit_download_get_web_view");
    loader.Find(e.downloadCancel, "webkit_download_cancel");
    loader.Find(e.responseIsShowable, "webkit_response_policy_decision_is_mime_type_supported");
    loader.Find(e.responseIsPage, "webkit_response_policy_decision_is_main_frame_main_resource");
    loader.Find(e.policyDecisionDownload, "webkit_policy_decision_download");
    loader.Find(e.navigationActionGetRequest, "webkit_navigation_action_get_request");
    loader.Find(e.uriRequestGetUri, "webkit_uri_request_get_uri");
    return e;
}

} // namespace

// A static whose initialiser throws counts as not initialised, so the next call runs Load again;
// the first load that succeeds is kept for the life of the process.
const WebEngine& TheWebEngine() {
    // A failed load throws and is tried again at the next page.
    static const WebEngine engine = Load();
    return engine;
}

} // namespace forms
