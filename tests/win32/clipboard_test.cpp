// Reading the clipboard's text: the formats it may hold, and a clipboard
// that another program holds open.

#include "forms/win32/clipboard.h"
#include "forms/error.h"
#include "tests/win32/support/clipboard_content.h"
#include "tests/win32/support/hotkey_road.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace std::string_literals;
namespace ts = testsupport;

// The cases show that Unicode text wins when both formats are present, ANSI-only text is
// converted, reading stops at the first NUL, and content with no text format or an empty clipboard
// reads as an empty string rather than an error.
TEST(ClipboardText, EachKindOfContent) {
    const struct {
        const char* content;
        std::function<bool()> put;
        std::wstring text;
    } cases[] = {
        {"Unicode text", [] { return ts::SetClipboardUnicodeText(L"\u6C49\u5B57\r\nzwei "); },
         L"\u6C49\u5B57\r\nzwei "},
        {"ANSI text only", [] { return ts::SetClipboardAnsiText("ansi\r\ntext"); },
         L"ansi\r\ntext"},
        {"both, Unicode first", [] { return ts::SetClipboardBothTexts(L"unicode \u00E4", "ansi"); },
         L"unicode \u00E4"},
        {"text up to its NUL", [] { return ts::SetClipboardUnicodeText(L"abc\0def"s); }, L"abc"},
        {"picture only", [] { return ts::SetClipboardPictureOnly(); }, L""},
        {"empty", [] { return ts::EmptyTheClipboard(); }, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // A false return means the support code could not set the clipboard, so the rest of the
        // case would prove nothing.
        ASSERT_TRUE(c.put());
        EXPECT_EQ(forms::ReadClipboardText(nullptr), c.text);
        // Closed again after reading.
        EXPECT_TRUE(ts::ClipboardCanBeOpened());
    }
}

// While another program holds the clipboard open, reading throws this exact message.
TEST(ClipboardText, HeldByAnotherProgramIsAnError) {
    ASSERT_TRUE(ts::SetClipboardUnicodeText(L"text"));
    {
        ts::ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        try {
            forms::ReadClipboardText(nullptr);
            ADD_FAILURE() << "no error while the clipboard is held";
        } catch (const forms::Error& error) {
            EXPECT_EQ(error.message(), L"Cannot open clipboard");
        }
    }
    // Polls for up to 5000 ms until the clipboard can be opened again; the same text then reads
    // back, showing that the failed read changed nothing.
    EXPECT_TRUE(ts::WaitFor([] { return ts::ClipboardCanBeOpened(); }, 5000));
    EXPECT_EQ(forms::ReadClipboardText(nullptr), L"text");
}

} // namespace
