// The version information of Translator.exe as Windows reads it: through the
// system's version API, as the file's properties dialog does.
#include "tests/win32/support/test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The whole version block of Translator.exe beside this test, read once.
class VersionInfo : public testing::Test {
  protected:
    // The block is read once for the whole suite; a size of 0 or a failed read leaves it empty,
    // which each test's SetUp reports instead of querying nothing.
    static void SetUpTestSuite() {
        const std::wstring path = testsupport::ExeDir() + L"Translator.exe";
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        block_.assign(size, 0);
        if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block_.data())) {
            block_.clear();
        }
    }
    // Frees the static buffer once the suite is done.
    static void TearDownTestSuite() { block_.clear(); }

    void SetUp() override { ASSERT_FALSE(block_.empty()) << "Translator.exe has no version block"; }

    // The value at a sub-block path, or nullptr; its size in bytes (binary
    // values) or in characters (strings) through size.
    static const void* Value(const std::wstring& subBlock, UINT* size = nullptr) {
        void* value = nullptr;
        UINT length = 0;
        // The pointer VerQueryValueW returns points into block_ itself, so it stays valid only
        // while block_ holds the data, until TearDownTestSuite.
        if (!VerQueryValueW(block_.data(), subBlock.c_str(), &value, &length)) {
            return nullptr;
        }
        // size is optional; without it only the pointer comes back.
        if (size) {
            *size = length;
        }
        return value;
    }

    static std::vector<char> block_;
};

std::vector<char> VersionInfo::block_;

TEST_F(VersionInfo, FixedPartNamesVersion1_3OfAnApplication) {
    UINT size = 0;
    // The root path "\" yields the fixed-size VS_FIXEDFILEINFO part of the block.
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(Value(L"\\", &size));
    ASSERT_NE(fixed, nullptr);
    ASSERT_EQ(size, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // "1.03" is major 1, minor 3.
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(3, 1)));
    // The low words hold the third and fourth parts of the version, both 0 here; MAKELONG(3, 1)
    // puts 1 in the high word and 3 in the low word.
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(3, 1)));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    // Only flags the file marks as valid through the mask are checked.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "no debug or pre-release flag";
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
}

TEST_F(VersionInfo, TextsInTheOneTranslationUsEnglishUnicode) {
    struct Translation {
        WORD language, codePage;
    };
    UINT size = 0;
    // The Translation value is an array of language and code-page pairs; a size of exactly one
    // pair means one translation.
    const auto* translations =
        static_cast<const Translation*>(Value(L"\\VarFileInfo\\Translation", &size));
    ASSERT_NE(translations, nullptr);
    ASSERT_EQ(size, sizeof(Translation));
    EXPECT_EQ(translations->language, 0x0409);
    EXPECT_EQ(translations->codePage, 1200);

    wchar_t table[32];
    // Each WORD is printed as four hex digits: 0x0409 and 1200 (0x04b0) give
    // "\StringFileInfo\040904b0\".
    std::swprintf(table, 32, L"\\StringFileInfo\\%04x%04x\\", translations->language,
                  translations->codePage);
    const struct {
        const wchar_t* name;
        const wchar_t* expected;
    } cases[] = {
        {L"FileVersion", L"1.03"},
        {L"ProductVersion", L"1.03"},
        {L"ProductName", L"Brindel Tovik Translator"},
        // The first line of the About box.
        {L"LegalCopyright", L"Copyright (c) Brindel Tovik. This program is freeware."},
        {L"CompanyName", L"Brindel Tovik"},
        {L"FileDescription", L"Translator - online German dictionary look-up"},
        {L"OriginalFilename", L"Translator.exe"},
        {L"InternalName", L"Translator"},
    };
    for (const auto& c : cases) {
        // The trace names the value that failed.
        SCOPED_TRACE(testing::Message() << "value " << testing::PrintToString(c.name));
        UINT length = 0;
        const auto* text =
            static_cast<const wchar_t*>(Value(table + std::wstring(c.name), &length));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::wstring(text), c.expected);
    }
}

} // namespace
