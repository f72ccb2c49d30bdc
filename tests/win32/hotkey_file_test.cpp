// The hotkey file against real files: missing, a directory, held by other
// handles, and the line endings.

#include "forms/error.h"
#include "hotkey/hotkey_file.h"
#include "tests/win32/support/test_paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using namespace std::string_literals;

// ASSERTs inside this void helper return only from the helper, so a failed write lets the calling
// test run on; CREATE_ALWAYS truncates any earlier content.
void WriteFile(const std::wstring& path, const std::string& bytes) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
    CloseHandle(file);
}

// A second handle on a file, as another program would hold it.
class OtherHandle {
  public:
    // Opens only an existing file; a failed open leaves INVALID_HANDLE_VALUE, which Open reports
    // and the destructor skips.
    OtherHandle(const std::wstring& path, DWORD access, DWORD share)
        : handle_(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    ~OtherHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    bool Open() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

// Unlike the program test's version, this trims only CR, LF and blanks and keeps any full stop; if
// FormatMessageW fails, n is 0 and the result is empty.
std::wstring SystemText(DWORD error) {
    wchar_t buffer[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             error, 0, buffer, 512, nullptr);
    while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' ')) {
        --n;
    }
    return std::wstring(buffer, n);
}

TEST(HotKeyFile, PathIsBesideTheExecutable) {
    EXPECT_EQ(hotkey::HotKeyFilePath(), testsupport::ExeDir() + L"hotkey.txt");
}

TEST(HotKeyFile, FirstLineOfRealFiles) {
    const std::wstring dir = testsupport::FreshTempDir(L"hotkey-file-lines");
    // 4095 x's put the CR at offset 4095, the last byte of the first 4096-byte read, with its LF
    // starting the next read.
    const std::string longLine = std::string(4095, 'x') + "\r\n" + std::string(5000, 'y');
    const struct {
        std::string bytes;
        std::string line;
    } cases[] = {
        {"Ctrl+Alt+T\r\nShift+X\r\n", "Ctrl+Alt+T"},
        {"Ctrl+Alt+T\nShift+X\n", "Ctrl+Alt+T"},
        {"Ctrl+Alt+T", "Ctrl+Alt+T"},
        {"Ctrl+Alt+T\x1A"
         "Shift+X",
         "Ctrl+Alt+T"},
        {"Ctrl+\rAlt+T", "Ctrl+Alt+T"},
        {"\r\nCtrl+Alt+T\r\n", ""},
        {"", ""},
        {"\xEF\xBB\xBF"
         "Ctrl+T\r\n",
         "\xEF\xBB\xBF"
         "Ctrl+T"},
        {"A\0B\n"s, "A\0B"s},
        // The CR of the line end is the last byte of the first 4096-byte read.
        {longLine, std::string(4095, 'x')},
        {std::string(10000, 'z') + "\x1A", std::string(10000, 'z')},
    };
    int n = 0;
    // Each case gets its own caseN.txt, so no case reads what an earlier one wrote.
    for (const auto& c : cases) {
        const std::wstring path = dir + L"case" + std::to_wstring(n++) + L".txt";
        WriteFile(path, c.bytes);
        const auto line = hotkey::ReadHotKeyFileFirstLine(path);
        // Every case here yields a line, the empty file included; only a missing file or a
        // directory gives no value.
        ASSERT_TRUE(line.has_value()) << n;
        EXPECT_EQ(*line, c.line) << "case " << n - 1;
    }
}

TEST(HotKeyFile, NoFileAndDirectoryCountAsNone) {
    const std::wstring dir = testsupport::FreshTempDir(L"hotkey-file-none");
    EXPECT_EQ(hotkey::ReadHotKeyFileFirstLine(dir + L"hotkey.txt"), std::nullopt);
    // The directory takes the file's exact name, so the reader meets a directory where it expects
    // the file.
    ASSERT_TRUE(CreateDirectoryW((dir + L"hotkey.txt").c_str(), nullptr));
    EXPECT_EQ(hotkey::ReadHotKeyFileFirstLine(dir + L"hotkey.txt"), std::nullopt);
}

TEST(HotKeyFile, OtherReadersAreAdmitted) {
    const std::wstring path = testsupport::FreshTempDir(L"hotkey-file-reader") + L"hotkey.txt";
    WriteFile(path, "Ctrl+Alt+T\r\n");
    // Fails when the file is asked for more than reading, or when other
    // readers are not admitted.
    OtherHandle reader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.Open());
    EXPECT_EQ(hotkey::ReadHotKeyFileFirstLine(path), std::optional<std::string>("Ctrl+Alt+T"));
}

TEST(HotKeyFile, HeldByOthersIsAnErrorWithTheSystemsText) {
    const std::wstring path = testsupport::FreshTempDir(L"hotkey-file-held") + L"hotkey.txt";
    WriteFile(path, "Ctrl+Alt+T\r\n");
    const struct {
        const char* holder;
        DWORD access;
        DWORD share;
    } holders[] = {
        // Open for writing while admitting everyone: still no writers allowed.
        {"writer", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"exclusive reader", GENERIC_READ, 0},
    };
    for (const auto& h : holders) {
        OtherHandle other(path, h.access, h.share);
        ASSERT_TRUE(other.Open()) << h.holder;
        // The read must throw forms::Error; any other exception type would escape the test.
        try {
            hotkey::ReadHotKeyFileFirstLine(path);
            ADD_FAILURE() << "no error while held by a " << h.holder;
        } catch (const forms::Error& error) {
            // The reader's message is the bare system text; the program's box adds the full stop.
            EXPECT_EQ(error.message(), SystemText(ERROR_SHARING_VIOLATION)) << h.holder;
            // Guards against both sides being empty when FormatMessageW fails.
            EXPECT_FALSE(error.message().empty());
        }
    }
    // Once the others are gone the file reads again.
    EXPECT_EQ(hotkey::ReadHotKeyFileFirstLine(path), std::optional<std::string>("Ctrl+Alt+T"));
}

} // namespace
