// WebKitGTK, opened when the first page is asked for.
#pragma once

// The engine's types and constants only: its functions are called through
// WebEngine, never by name, so that the program does not load the library at
// start-up.
#include <webkit2/webkit2.h>

namespace forms {

// The engine's functions the browser uses, from the library opened at the
// first page. Loading WebKitGTK with the libraries it brings costs about 32 MiB
// (PSS, 24 MiB of them private) and part of the start-up, measured on a bare
// GTK window; a program that waits in the tray for its hotkey should not pay
// that before its first lookup.
struct WebEngine {
    decltype(&webkit_website_data_manager_new) dataManagerNew;
    decltype(&webkit_web_context_new_with_website_data_manager) contextNewWithDataManager;
    decltype(&webkit_web_context_get_cookie_manager) contextGetCookieManager;
    decltype(&webkit_cookie_manager_set_persistent_storage) cookieManagerSetPersistentStorage;
    decltype(&webkit_cookie_manager_set_accept_policy) cookieManagerSetAcceptPolicy;
    decltype(&webkit_web_view_get_type) viewGetType;
    decltype(&webkit_web_context_set_sandbox_enabled) contextSetSandboxEnabled;
    decltype(&webkit_settings_new_with_settings) settingsNewWithSettings;
    decltype(&webkit_web_view_load_uri) viewLoadUri;
    decltype(&webkit_web_view_load_request) viewLoadRequest;
    decltype(&webkit_web_view_can_go_back) viewCanGoBack;
    decltype(&webkit_web_view_can_go_forward) viewCanGoForward;
    decltype(&webkit_web_view_go_back) viewGoBack;
    decltype(&webkit_web_view_go_forward) viewGoForward;
    decltype(&webkit_web_view_get_uri) viewGetUri;
    decltype(&webkit_web_view_reload) viewReload;
    decltype(&webkit_web_view_stop_loading) viewStopLoading;
    decltype(&webkit_web_view_get_zoom_level) viewGetZoomLevel;
    decltype(&webkit_web_view_set_zoom_level) viewSetZoomLevel;
    decltype(&webkit_web_view_is_loading) viewIsLoading;
    decltype(&webkit_web_view_load_alternate_html) viewLoadAlternateHtml;
    decltype(&webkit_download_set_destination) downloadSetDestination;
    decltype(&webkit_download_set_allow_overwrite) downloadSetAllowOverwrite;
    decltype(&webkit_download_get_destination) downloadGetDestination;
    decltype(&webkit_download_get_web_view) downloadGetWebView;
    decltype(&webkit_download_cancel) downloadCancel;
    decltype(&webkit_response_policy_decision_is_mime_type_supported) responseIsShowable;
    decltype(&webkit_response_policy_decision_is_main_frame_main_resource) responseIsPage;
    decltype(&webkit_policy_decision_download) policyDecisionDownload;
    decltype(&webkit_navigation_action_get_request) navigationActionGetRequest;
    decltype(&webkit_uri_request_get_uri) uriRequestGetUri;
};

// The library's name as the system's loader knows it.
constexpr char kWebEngineLibrary[] = "libwebkit2gtk-4.1.so.0";

// The engine, opened at the first call and kept for the life of the process
// (the library starts threads of its own and cannot be unloaded). Throws
// forms::Error with the loader's reason when it cannot be opened.
const WebEngine& TheWebEngine();

} // namespace forms
