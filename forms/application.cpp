/*
 * Win32 side of the application object: it derives the title from the executable's path, shows the
 * main window in the way the process was started, and pumps messages. Run and ProcessMessages
 * share HandleMessage, which offers each message to the main window's PreTranslateMessage before
 * translating and dispatching it.
 */
#include "forms/application.h"

#include "forms/error.h"
#include "forms/error_text.h"
#include "forms/message_boxes.h"

namespace forms {
namespace {

// A truncated result returns the buffer's full size, so the buffer doubles until the path fits: a
// 300-character path fills 260, then fits in 520 and is cut to 300.
std::wstring ExecutablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring MessageOf(const std::exception& error) {
    if (const auto* ours = dynamic_cast<const Error*>(&error)) {
        return ours->message();
    }
    const std::string text = error.what();
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0)),
        L'\0');
    // The length from the -1 call counts the terminating NUL. A failed conversion gives 0 and an
    // empty string, which the check below leaves alone.
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    if (!wide.empty()) {
        wide.pop_back(); // the terminating NUL
    }
    return wide;
}

} // namespace

Application::Application() : title_(ApplicationTitleFromPath(ExecutablePath())) {}

Application::~Application() {
    // The reference is cleared right after the form goes, so the caller never holds a pointer to a
    // destroyed form.
    mainForm_.reset();
    if (mainFormReference_) {
        *mainFormReference_ = nullptr;
    }
}

void Application::ShowMainForm() {
    if (!mainForm_) {
        return;
    }
    const HWND main = mainForm_->handle();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    // Only maximized and minimized-without-activation are taken from the start-up info; every
    // other request shows the window normally.
    int show = SW_SHOWNORMAL;
    if (startup.dwFlags & STARTF_USESHOWWINDOW) {
        if (startup.wShowWindow == SW_SHOWMAXIMIZED) {
            show = SW_SHOWMAXIMIZED;
        } else if (startup.wShowWindow == SW_SHOWMINNOACTIVE) {
            show = SW_SHOWMINNOACTIVE;
        }
    }
    ShowWindow(main, show);
    UpdateWindow(main);
}

void Application::HandleMessage(MSG& msg) {
    if (mainForm_ && mainForm_->PreTranslateMessage(msg)) {
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool Application::ProcessMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit is posted again so that Run's GetMessageW loop ends too.
            PostQuitMessage(static_cast<int>(msg.wParam)); // for the outer loop
            return false;
        }
        HandleMessage(msg);
    }
    return true;
}

void Application::Run() {
    if (!mainForm_) {
        return;
    }
    ShowMainForm();
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure, so "> 0" ends the loop in both cases.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        HandleMessage(msg);
    }
    mainForm_.reset();
    if (mainFormReference_) {
        *mainFormReference_ = nullptr;
    }
}

void Application::Terminate() {
    PostQuitMessage(0);
}

void Application::ShowException(const std::exception& error) {
    ShowErrorBox(MainWindow(), MessageOf(error), title_);
}

} // namespace forms
