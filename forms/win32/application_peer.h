// The Win32 side of the application object: OLE for the GUI thread and the
// handling of each message of the loop.
#pragma once

#include "forms/application.h"

#include <ole2.h>
#include <windows.h>

namespace forms {

// OLE for the GUI thread, for as long as it lives: a single-threaded COM
// apartment plus what the browser control needs beyond COM (the OLE
// clipboard it copies a page's text with, drag and drop out of a page, in-place
// activation), which the platform documents as needing OleInitialize.
class OleApartment {
  public:
    OleApartment() : initialised_(SUCCEEDED(OleInitialize(nullptr))) {}
    ~OleApartment() {
        if (initialised_) {
            OleUninitialize();
        }
    }
    OleApartment(const OleApartment&) = delete;
    OleApartment& operator=(const OleApartment&) = delete;

  private:
    bool initialised_;
};

class ApplicationPeer {
  public:
    // Handles one message the way the loop does: the main form's dialog keys
    // first (mainForm may be null), then the window's procedure.
    static void HandleMessage(MSG& msg, TForm* mainForm);

  private:
    OleApartment ole_;
};

} // namespace forms
