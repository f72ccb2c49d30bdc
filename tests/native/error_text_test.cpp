/*
 * Tests two text helpers against tables of input and expected output: ErrorBoxText, which appends
 * a full stop to a message only when its last character's code sorts after '.', and
 * ApplicationTitleFromPath, which takes a window title from an executable's path.
 */
#include "forms/error_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorBoxText, FullStopAddedOnlyAfterCharactersSortingAfterIt) {
    struct Case {
        const wchar_t* message;
        const wchar_t* shown;
    } cases[] = {
        {L"Unspecified error", L"Unspecified error."},
        {L"Done.", L"Done."},
        {L"Really?", L"Really?."}, // the rule is by code: "?" sorts after "."
        {L"Ends in blank ", L"Ends in blank "},
        {L"Ends in dash-", L"Ends in dash-"}, // '-' sorts before '.'
        {L"100%", L"100%"},
        {L"Path\\", L"Path\\."},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(forms::ErrorBoxText(c.message), c.shown);
    }
}

TEST(ApplicationTitle, FromTheExecutablesFileName) {
    struct Case {
        const wchar_t* path;
        const wchar_t* title;
    } cases[] = {
        {L"C:\\Program Files\\Tools\\Translator.exe", L"Translator"},
        {L"C:\\x\\TRANSLATOR.EXE", L"Translator"},
        {L"C:\\x.y\\my.tool.exe", L"my"},
        {L"Z:/work/bin/Translator.exe", L"Translator"},
        {L"noext", L"noext"},
        {L"C:\\x\\dictLookUp.exe", L"dictlookup"},
    };
    // The file name after the last slash or backslash is cut at its first dot, and every character
    // but its first is lowered, as TRANSLATOR.EXE gives Translator and my.tool.exe gives my.
    for (const auto& c : cases) {
        EXPECT_EQ(forms::ApplicationTitleFromPath(c.path), c.title) << c.path;
    }
}

} // namespace
