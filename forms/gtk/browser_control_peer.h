// The GTK side of the embedded web browser, for tests: its web view and how
// an address reaches the engine.
#pragma once

#include "forms/browser_control.h"

#include <webkit2/webkit2.h>

#include <chrono>
#include <string>

namespace forms {

// The browser's web view, once the first Navigate has made it; nullptr before.
WebKitWebView* ViewOf(const TWebBrowser& browser);

// The address as the engine gets it: UTF-8, with blanks and control
// characters (which its parser would drop) percent-encoded.
std::string AddressForEngine(const std::wstring& address);

// How long a load may go on without the server's first answer before it is
// given up and the failure page shows (30 s unless set here, for tests).
void SetLoadTimeout(TWebBrowser& browser, std::chrono::milliseconds timeout);

// A lookup is about to come (the hotkey has been pressed, its selection is
// being read): every browser that has no view yet makes it now, so that the
// engine is up when the page is asked for.
void AnnounceLookUp();

} // namespace forms
