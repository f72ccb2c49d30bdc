// The hotkey component where no X display can be reached.
#include <gtest/gtest.h>

#include "forms/error.h"
#include "hotkey/x11/hotkey_manager.h"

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
