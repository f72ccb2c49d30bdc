// The base of the form's controls: the neutral control over its Win32 peer.
#include "forms/win32/control_peer.h"

#include "forms/win32/system_error.h"

namespace forms {

Control::Control(std::unique_ptr<ControlPeer> peer) : peer_(std::move(peer)) {}

Control::~Control() = default;

NativeWindow Control::handle() const {
    return peer_->handle();
}

const ControlPlacement& Control::placement() const {
    return peer_->placement();
}

std::wstring Control::Text() const {
    const HWND hwnd = peer_->handle();
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(hwnd, text.data(), length + 1);
    // A worked case: for "abc" the length is 3 and the buffer holds 4 for the terminator; 3 are
    // copied and the string is cut back to 3. A failed or empty read leaves an empty string.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

void Control::SetText(const std::wstring& text) {
    SetWindowTextW(peer_->handle(), text.c_str());
}

void ControlPeer::CreateChild(const CreateArgs& args, const wchar_t* windowClass, DWORD style,
                              DWORD exStyle, void* param) {
    id_ = args.id;
    placement_ = args.placement;
    const auto& p = args.placement;
    // Every control window is a visible child that clips its siblings; it is a tab stop only when
    // its placement asks for one.
    style |= WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (p.tabStop) {
        style |= WS_TABSTOP;
    }
    // For a child window the menu argument carries its control id, which is what WM_COMMAND later
    // reports to the form.
    hwnd_ = CreateWindowExW(exStyle, windowClass, args.text.c_str(), style, args.scale(p.left),
                            args.scale(p.top), args.scale(p.width), args.scale(p.height),
                            args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                            GetModuleHandleW(nullptr), param);
    if (!hwnd_) {
        ThrowLastError(L"Cannot create a control's window");
    }
    if (args.font) {
        // FALSE asks for no redraw on setting the font.
        SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    }
}

bool WindowFont::Answer(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam asks for a redraw, and then the whole window is invalidated. Any
        // other message returns false, so the caller handles it.
        if (LOWORD(lParam)) {
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        result = 0;
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(font_);
        return true;
    default:
        return false;
    }
}

} // namespace forms
