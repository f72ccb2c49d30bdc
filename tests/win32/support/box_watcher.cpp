/*
 * Finds a message box of a given process by enumerating top-level windows and reads its owner,
 * caption, text, buttons and rectangle from its child windows. The icon it shows is identified by
 * comparing a screen capture of its icon child with each of four system icons drawn on the colour
 * just beside it. BoxWatcher runs the find, read and press-a-button sequence on its own thread,
 * because the box's modal loop blocks the thread that shows it. Wait joins that thread and only
 * then hands back what was read.
 */
#include "tests/win32/support/box_watcher.h"

#include "tests/win32/support/window_queries.h"

#include <functional>

namespace testsupport {
namespace {

// Passed to EnumWindows through lParam; found stays null when no window matches.
struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // Only visible windows of the system dialog class that message boxes use count, and returning
    // FALSE stops at the first match, so with several boxes the enumeration order decides which
    // one is returned.
    if (pid == search->processId && IsWindowVisible(hwnd) && ClassOf(hwnd) == L"#32770") {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK ReadChild(HWND child, LPARAM lParam) {
    auto* box = reinterpret_cast<SeenBox*>(lParam);
    const std::wstring cls = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    // A static child either holds the icon (SS_ICON style) or text; when several carry text, the
    // last nonempty one enumerated wins.
    if (cls == L"Static" || cls == L"STATIC") {
        if ((style & SS_TYPEMASK) == SS_ICON) {
            box->icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
        } else {
            const std::wstring text = WindowText(child);
            if (!text.empty()) {
                box->text = text;
            }
        }
    } else if ((cls == L"Button" || cls == L"BUTTON") && IsWindowVisible(child)) {
        box->buttons.push_back(WindowText(child));
    }
    return TRUE;
}

BOOL CALLBACK FindIconStatic(HWND child, LPARAM lParam) {
    const std::wstring cls = ClassOf(child);
    if ((cls == L"Static" || cls == L"STATIC") &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        *reinterpret_cast<HWND*>(lParam) = child;
        return FALSE;
    }
    return TRUE;
}

// A picture of width x height pixels, 32 bits a pixel, top row first.
using Pixels = std::vector<DWORD>;

Pixels PixelsOf(HDC dc, HBITMAP bitmap, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height asks GetDIBits for a top-down picture, so index 0 is the top-left pixel,
    // as Pixels promises.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Pixels pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    return pixels;
}

// The icon drawn on a plain background, or the screen's content there.
Pixels Picture(int width, int height, const std::function<void(HDC)>& draw) {
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    draw(memory);
    // The bitmap is put back out of the memory DC before GetDIBits reads it and before the DC is
    // deleted.
    SelectObject(memory, old);
    Pixels pixels = PixelsOf(memory, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

} // namespace

namespace {

// The standard icon the box shows on the screen now, if one matches.
LPCWSTR ShownStandardIcon(HWND box) {
    HWND icon = nullptr;
    EnumChildWindows(box, &FindIconStatic, reinterpret_cast<LPARAM>(&icon));
    if (!icon) {
        return nullptr;
    }
    RECT r;
    GetWindowRect(icon, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const HDC screen = GetDC(nullptr);
    // The screen colour one pixel left of the icon's top-left corner is taken as the background
    // that the reference icons are drawn on.
    const COLORREF background = GetPixel(screen, r.left - 1, r.top);
    ReleaseDC(nullptr, screen);
    const Pixels shown = Picture(width, height, [&](HDC dc) {
        const HDC source = GetDC(nullptr);
        BitBlt(dc, 0, 0, width, height, source, r.left, r.top, SRCCOPY);
        ReleaseDC(nullptr, source);
    });

    LPCWSTR best = nullptr;
    // For a 32 by 32 icon, 1024 / 50 + 1 = 21, so a candidate matches only with at most 20
    // differing pixels.
    std::size_t bestDifferent = shown.size() / 50 + 1; // at most 2% of the pixels
    // Strict less-than keeps the earlier of two equally close candidates and lets a closer later
    // one replace it.
    for (LPCWSTR id : {IDI_ERROR, IDI_WARNING, IDI_INFORMATION, IDI_QUESTION}) {
        const Pixels drawn = Picture(width, height, [&](HDC dc) {
            const HBRUSH brush = CreateSolidBrush(background);
            const RECT all{0, 0, width, height};
            FillRect(dc, &all, brush);
            DeleteObject(brush);
            DrawIconEx(dc, 0, 0, LoadIconW(nullptr, id), 0, 0, 0, nullptr, DI_NORMAL);
        });
        std::size_t different = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            // The top byte is masked off, so only the colour channels are compared.
            different += (shown[i] & 0xFFFFFF) != (drawn[i] & 0xFFFFFF);
        }
        if (different < bestDifferent) {
            best = id;
            bestDifferent = different;
        }
    }
    return best;
}

} // namespace

LPCWSTR StandardIconOf(HWND box) {
    // A box that has only just come up may not be painted yet.
    for (int i = 0; i < 50 && IsWindow(box); ++i) {
        if (const LPCWSTR id = ShownStandardIcon(box)) {
            return id;
        }
        Sleep(20);
    }
    return nullptr;
}

HWND FindMessageBox(DWORD processId) {
    Search search{processId, nullptr};
    EnumWindows(&FindBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

SeenBox ReadMessageBox(HWND box) {
    SeenBox seen;
    // GetWindow with GW_OWNER gives null for a box that has no owner window.
    seen.owner = GetWindow(box, GW_OWNER);
    seen.caption = WindowText(box);
    GetWindowRect(box, &seen.rect);
    EnumChildWindows(box, &ReadChild, reinterpret_cast<LPARAM>(&seen));
    return seen;
}

BoxWatcher::BoxWatcher(DWORD processId, int pressButtonId, DWORD timeoutMs)
    : thread_([this, processId, pressButtonId, timeoutMs] {
          const DWORD start = GetTickCount();
          while (GetTickCount() - start < timeoutMs) {
              if (const HWND box = FindMessageBox(processId)) {
                  // On both paths done_ is set before the thread ends, so Done() turns true
                  // whether a box was closed or the time ran out.
                  Sleep(50); // let the box finish coming up
                  seen_ = ReadMessageBox(box);
                  const HWND button = GetDlgItem(box, pressButtonId);
                  PostMessageW(box, WM_COMMAND, MAKEWPARAM(pressButtonId, BN_CLICKED),
                               reinterpret_cast<LPARAM>(button));
                  done_ = true;
                  return;
              }
              Sleep(20);
          }
          done_ = true;
      }) {}

// Destruction blocks until the watcher has found a box or given up.
BoxWatcher::~BoxWatcher() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::optional<SeenBox> BoxWatcher::Wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
    // seen_ is read only after the join, so all of the thread's writes are complete.
    return seen_;
}

} // namespace testsupport
