// The program's declaration that it is DPI-aware, over stand-ins for the
// system's three ways of making it. (Wine reports every process as aware of
// each monitor's resolution from the start, so the system's own answer
// cannot show here whether the program declared anything; on Windows a
// program without a manifest starts unaware.)
#include "forms/win32/dpi_awareness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the stand-ins were called with, and how they answer.
std::vector<std::string> called;
bool contextTakes = true;
bool shellTakes = true;
bool awareTakes = true;

BOOL WINAPI SetContext(DPI_AWARENESS_CONTEXT context) {
    called.push_back(context == DPI_AWARENESS_CONTEXT_SYSTEM_AWARE ? "context: system aware"
                                                                   : "context: other");
    return contextTakes;
}

HRESULT WINAPI SetShellAwareness(int awareness) {
    called.push_back(awareness == 1 ? "shell: system aware" : "shell: other");
    return shellTakes ? S_OK : E_ACCESSDENIED;
}

BOOL WINAPI SetAware() {
    called.push_back("aware");
    return awareTakes;
}

TEST(DpiAwareness, TheNewestWayThatExistsAndTakesItDeclaresSystemAwareness) {
    struct Case {
        const char* system;
        bool hasContext, hasShell, hasAware;
        bool contextTakes, shellTakes, awareTakes;
        std::vector<std::string> calls;
        bool declared;
    };
    // clang-format off
    const Case cases[] = {
        {"Windows 10 1703 and later", true,  true,  true,  true,  true,  true,
         {"context: system aware"}, true},
        {"context refused",           true,  true,  true,  false, true,  true,
         {"context: system aware", "shell: system aware"}, true},
        {"Windows 8.1",               false, true,  true,  true,  true,  true,
         {"shell: system aware"}, true},
        {"Windows 7",                 false, false, true,  true,  true,  true,
         {"aware"}, true},
        {"every way refused",         true,  true,  true,  false, false, false,
         {"context: system aware", "shell: system aware", "aware"}, false},
        {"no way at all",             false, false, false, true,  true,  true,
         {}, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        called.clear();
        contextTakes = c.contextTakes;
        shellTakes = c.shellTakes;
        awareTakes = c.awareTakes;
        forms::DpiAwarenessCalls calls;
        calls.setProcessContext = c.hasContext ? &SetContext : nullptr;
        calls.setProcessAwareness = c.hasShell ? &SetShellAwareness : nullptr;
        calls.setProcessAware = c.hasAware ? &SetAware : nullptr;
        EXPECT_EQ(forms::DeclareSystemDpiAwareness(calls), c.declared);
        EXPECT_EQ(called, c.calls);
    }
}

TEST(DpiAwareness, ThisSystemOffersAWay) {
    const forms::DpiAwarenessCalls calls = forms::SystemDpiAwarenessCalls();
    EXPECT_NE(calls.setProcessContext, nullptr);
    EXPECT_NE(calls.setProcessAware, nullptr);
}

} // namespace
