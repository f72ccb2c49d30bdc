/*
 * Replaces the clipboard's content as another program would. Each setter goes through Replace,
 * which makes a hidden message-only window own the clipboard, retries opening it, empties it and
 * lets a callback put the data. Text is copied into moveable global blocks, including the
 * terminating null.
 */
#include "tests/win32/support/clipboard_content.h"

#include <cstring>
#include <functional>

namespace testsupport {
namespace {

HGLOBAL BlockOf(const void* data, std::size_t bytes) {
    // The clipboard takes moveable global memory; a failed allocation is returned as null without
    // copying.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (block) {
        std::memcpy(GlobalLock(block), data, bytes);
        GlobalUnlock(block);
    }
    return block;
}

HGLOBAL UnicodeBlock(const std::wstring& text) {
    // The size counts the terminating null: "ab" gives 3 * 2 = 6 bytes.
    return BlockOf(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

HGLOBAL AnsiBlock(const std::string& bytes) {
    return BlockOf(bytes.c_str(), bytes.size() + 1);
}

// Opens the clipboard for a window of this thread (without an owner Wine
// does not lock others out), empties it, lets fill() put its content and
// closes it again.
bool Replace(const std::function<void()>& fill) {
    const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    bool done = false;
    // 50 attempts 20 ms apart give another program holding the clipboard about a second to let go.
    for (int attempt = 0; attempt < 50 && !done; ++attempt) {
        if (OpenClipboard(owner)) {
            // EmptyClipboard drops every format and makes owner the clipboard's owner, so
            // afterwards only what fill() puts is there.
            EmptyClipboard();
            fill();
            CloseClipboard();
            done = true;
        } else {
            Sleep(20);
        }
    }
    DestroyWindow(owner);
    return done;
}

} // namespace

bool SetClipboardUnicodeText(const std::wstring& text) {
    return Replace([&] { SetClipboardData(CF_UNICODETEXT, UnicodeBlock(text)); });
}

bool SetClipboardAnsiText(const std::string& bytes) {
    return Replace([&] { SetClipboardData(CF_TEXT, AnsiBlock(bytes)); });
}

bool SetClipboardBothTexts(const std::wstring& unicode, const std::string& ansi) {
    return Replace([&] {
        SetClipboardData(CF_UNICODETEXT, UnicodeBlock(unicode));
        SetClipboardData(CF_TEXT, AnsiBlock(ansi));
    });
}

bool SetClipboardPictureOnly() {
    return Replace([] {
        const DWORD pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
        // A 2 by 2 bitmap with one plane and 32 bits per pixel, built from the four values above.
        SetClipboardData(CF_BITMAP, CreateBitmap(2, 2, 1, 32, pixels));
    });
}

bool EmptyTheClipboard() {
    return Replace([] {});
}

bool ClipboardCanBeOpened() {
    // A single attempt with no retry, so a clipboard that is open elsewhere gives false at once.
    const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    const bool opened = OpenClipboard(owner) != FALSE;
    if (opened) {
        CloseClipboard();
    }
    DestroyWindow(owner);
    return opened;
}

} // namespace testsupport
