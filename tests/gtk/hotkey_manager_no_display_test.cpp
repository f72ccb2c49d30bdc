// The hotkey component where no X display can be reached, and what its header brings along.
#include <gtest/gtest.h>

#include "forms/error.h"
#include "forms/foreground_selection.h"
#include "hotkey/hotkey_manager.h"

// The main window includes these headers before code that names
// Align::None: Xlib's macros must not come with them.
#if defined(None) || defined(Bool) || defined(Status) || defined(True) || defined(Success)
#error "Xlib's macros come with the hotkey's or the selection's header"
#endif

#include <stdlib.h>

#include <string>

namespace {

TEST(HotKeyManagerWithoutDisplay, ConstructionThrowsAnErrorNamingTheDisplay) {
    // No server listens there; GTK has opened no display in this program.
    setenv("DISPLAY", ":64999", 1);
    try {
        THotKeyManager manager;
        FAIL() << "made without a display";
    } catch (const forms::Error& error) {
        EXPECT_NE(error.message().find(L"\":64999\""), std::wstring::npos)
            << std::string(error.message().begin(), error.message().end());
    }
}

} // namespace
