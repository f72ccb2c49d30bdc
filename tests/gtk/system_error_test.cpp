// The one form of a system error's text on GTK: "what failed: the system's text".
#include "forms/error.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/system_error.h"
#include "forms/utf8.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

using forms::SystemErrorText;

TEST(SystemError, TheTextNamesWhatFailedThenTheSystemsText) {
    // Each case names what it shows, printed when it fails; the UTF-8 case checks that the
    // system's multi-byte text is widened to a single character.
    const struct {
        const char* what;
        std::wstring whatFailed;
        std::string systemText;
        std::wstring expected;
    } cases[] = {
        {"both", L"The icon could not be loaded", "Unrecognized image file format",
         L"The icon could not be loaded: Unrecognized image file format"},
        {"the system's text alone (the hotkey file's boxes)", L"", "Permission denied",
         L"Permission denied"},
        {"what failed alone when the system says nothing", L"The web engine could not be loaded",
         "", L"The web engine could not be loaded"},
        {"the system's text is UTF-8", L"Read", "Keine Berechtigung f\xC3\xBCr x",
         L"Read: Keine Berechtigung f\u00FCr x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemErrorText(c.whatFailed, c.systemText), c.expected) << c.what;
    }
}

// The message of the error the call throws.
template <class Call> std::wstring Thrown(Call call) {
    // Only forms::Error is caught; any other exception leaves the test, and a call that returns
    // adds a failure and yields an empty message.
    try {
        call();
    } catch (const forms::Error& error) {
        return error.message();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

TEST(SystemError, TheThrowersGiveTheSystemsTextForErrnoAndForGLibErrors) {
    // An empty what-failed gives the system's text alone, widened from g_strerror's UTF-8 just as
    // the thrower does.
    EXPECT_EQ(Thrown([] { forms::ThrowErrno(L"", EACCES); }), forms::FromUtf8(g_strerror(EACCES)));
    EXPECT_EQ(Thrown([] { forms::ThrowErrno(L"Open", ENOENT); }),
              L"Open: " + forms::FromUtf8(g_strerror(ENOENT)));

    forms::ErrorPtr error;
    g_set_error_literal(error.Out(), G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such thing");
    EXPECT_EQ(Thrown([&] { forms::ThrowGError(L"Load", error.get()); }), L"Load: No such thing");
    // A null GError leaves only what failed, with no colon.
    EXPECT_EQ(Thrown([] { forms::ThrowGError(L"Load", nullptr); }), L"Load");
}

} // namespace
