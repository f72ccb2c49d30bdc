// The top-level window that holds the controls, with the dialog keys.
#include "forms/win32/form_peer.h"

#include "forms/application.h"
#include "forms/win32/main_icon_resource.h"
#include "forms/win32/system_error.h"

namespace forms {

TForm::TForm(Application& owner, const FormDescription& description)
    : app_(owner), peer_(std::make_unique<FormPeer>(owner, description)) {}

TForm::~TForm() {
    DestroyHandle();
}

void TForm::DestroyHandle() noexcept {
    peer_->DestroyHandle();
}

NativeWindow TForm::handle() const {
    return peer_->handle();
}

const Scaler& TForm::scale() const {
    return peer_->scale();
}

void TForm::AddControl(Control& control, Control* container, const ControlPlacement& placement,
                       const std::wstring& text) {
    peer_->AddControl(control.peer(), container ? container->handle() : peer_->handle(), placement,
                      text);
}

void TForm::SetDefaultButton(Control& button) {
    peer_->SetDefaultButton(button.peer());
}

void TForm::SetAccessibleName(Control& /*control*/, const std::wstring& /*spokenName*/,
                              Control* /*label*/) {
    // Nothing changes on Windows: the system's own accessibility layer
    // names each control from its window and its window text, as the
    // program has always had it. Names of our own would mean answering
    // WM_GETOBJECT with accessible objects of our own, which the Windows
    // program has never done.
}

void TForm::Close() {
    SendMessageW(peer_->handle(), WM_CLOSE, 0, 0);
}

void TForm::BringToFront() {
    SetWindowPos(peer_->handle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOOWNERZORDER);
}

FormPeer::FormPeer(Application& owner, const FormDescription& description) : app_(owner) {
    CreateFormWindow(description);
}

FormPeer::~FormPeer() {
    DestroyHandle();
}

void FormPeer::DestroyHandle() noexcept {
    if (hwnd_ && IsWindow(hwnd_)) {
        DestroyWindow(hwnd_);
    }
    hwnd_ = nullptr;
}

void FormPeer::CreateFormWindow(const FormDescription& description) {
    // The font first: its measured line height scales every position and
    // size when the screen is not at 96 pixels per inch.
    ScreenDC screen;
    const int ppi = GetDeviceCaps(screen.get(), LOGPIXELSY);
    LOGFONTW lf{};
    lf.lfHeight = MulDiv(description.fontHeight, ppi, 96);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    // Where the face is missing the system's font mapper picks the nearest one.
    lstrcpynW(lf.lfFaceName, description.fontFace, LF_FACESIZE);
    font_.reset(CreateFontIndirectW(&lf));
    if (ppi != 96) {
        const HGDIOBJ old = SelectObject(screen.get(), font_.get());
        TEXTMETRICW tm{};
        GetTextMetricsW(screen.get(), &tm);
        SelectObject(screen.get(), old);
        scale_ = Scaler(tm.tmHeight, 13);
    }

    const int width = scale_(description.width);
    const int height = scale_(description.height);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), kMainIconResource);
    const wchar_t* cls =
        TargetWindowClass(description.windowClass, GetSysColorBrush(COLOR_BTNFACE), 0, icon);
    hwnd_ =
        CreateWindowExW(WS_EX_CONTROLPARENT, cls, description.caption.c_str(),
                        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, left, top, width, height, nullptr,
                        nullptr, GetModuleHandleW(nullptr), static_cast<MessageTarget*>(this));
    if (!hwnd_) {
        ThrowLastError(L"Cannot create the main window");
    }
}

void FormPeer::AddControl(ControlPeer& control, HWND parent, const ControlPlacement& placement,
                          const std::wstring& text) {
    CreateArgs args;
    args.parent = parent;
    args.id = nextId_++;
    args.placement = placement;
    args.text = text;
    args.font = font_.get();
    args.scale = scale_;
    control.Create(args);
    controls_.push_back(&control);
}

namespace {

// Whether a key that a control declined goes on to the dialog keys, or to
// the focused window inside the control as an ordinary keystroke. The
// dialog keys get Tab, Enter and Escape when that window does not ask for
// them (its WM_GETDLGCODE answer), and every Alt combination; a character
// typed without Alt is never an access key.
bool ForTheDialogKeys(const MSG& msg, HWND focus) {
    if (msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSKEYUP || msg.message == WM_SYSCHAR) {
        return true;
    }
    const LRESULT wants =
        SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) {
        return false;
    }
    const bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
    const WPARAM key = msg.wParam;
    if ((keyMessage && key == VK_TAB) || (msg.message == WM_CHAR && key == L'\t')) {
        return !(wants & DLGC_WANTTAB);
    }
    if ((keyMessage && (key == VK_RETURN || key == VK_ESCAPE)) ||
        (msg.message == WM_CHAR && (key == L'\r' || key == 0x1B))) {
        return true;
    }
    return false;
}

} // namespace

bool FormPeer::PreTranslateMessage(MSG& msg) {
    if (!hwnd_) {
        return false;
    }
    NoticeFocusChange();
    const bool keyboard = msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST;
    if (!keyboard) {
        return IsDialogMessageW(hwnd_, &msg);
    }
    const bool tab = msg.message == WM_KEYDOWN && msg.wParam == VK_TAB;
    const HWND focus = GetFocus();
    ControlPeer* holder = ControlHolding(focus);
    if (holder) {
        if (holder->TranslateKey(msg)) {
            return true;
        }
        if (!ForTheDialogKeys(msg, focus)) {
            return false;
        }
        if (tab) {
            // The tab order goes on from the control, however deep inside
            // it the focus was.
            FocusByTab(holder->handle(), GetKeyState(VK_SHIFT) < 0);
            return true;
        }
    }
    if (!IsDialogMessageW(hwnd_, &msg)) {
        return false;
    }
    // Tabbed into a control with windows of its own: it goes on into its
    // content, as a Tab inside it would.
    if (tab && !holder) {
        if (ControlPeer* entered = ControlHolding(GetFocus())) {
            entered->TabbedInto();
        }
    }
    return true;
}

// The next or previous tab stop after from, focused as the dialog keys do
// it (an edit box's text selected); null when there is none.
HWND FormPeer::FocusNextTabStop(HWND from, bool backwards) {
    const HWND target = GetNextDlgTabItem(hwnd_, from, backwards);
    if (target) {
        SetFocus(target);
        if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
            SendMessageW(target, EM_SETSEL, 0, -1);
        }
    }
    return target;
}

void FormPeer::FocusByTab(HWND from, bool backwards) {
    if (ControlPeer* entered = ControlHolding(FocusNextTabStop(from, backwards))) {
        entered->TabbedInto();
    }
}

// Looked at again only when the focus has moved since the last message: this
// runs for every message of the thread.
void FormPeer::NoticeFocusChange() {
    const HWND focus = GetFocus();
    if (focus == syncedFocus_) {
        return;
    }
    const HWND previous = syncedFocus_;
    syncedFocus_ = focus;
    // Left for another window of this form (not for another program).
    if (previous && focus && IsChild(hwnd_, focus)) {
        ControlPeer* left = ControlHolding(previous);
        if (left && !left->Holds(focus)) {
            left->FocusLeft();
        }
    }
    SyncDefaultButtonWithFocus(focus);
}

// As in a dialog: a push button with the focus is the default one, so Enter
// presses it; with the focus anywhere else the form's default button is.
void FormPeer::SyncDefaultButtonWithFocus(HWND focus) {
    HWND wanted = defaultButtonId_ ? FindControl(defaultButtonId_) : nullptr;
    if (focus && IsChild(hwnd_, focus) &&
        (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        wanted = focus;
    }
    for (ControlPeer* control : controls_) {
        const HWND button = control->handle();
        const LRESULT code = SendMessageW(button, WM_GETDLGCODE, 0, 0);
        if ((code & DLGC_DEFPUSHBUTTON) && button != wanted) {
            SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        } else if ((code & DLGC_UNDEFPUSHBUTTON) && button == wanted) {
            SendMessageW(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        }
    }
}

ControlPeer* FormPeer::ControlHolding(HWND window) const {
    if (!window) {
        return nullptr;
    }
    for (ControlPeer* control : controls_) {
        if (control->TakesKeysFirst() && control->Holds(window)) {
            return control;
        }
    }
    return nullptr;
}

HWND FormPeer::FindControl(int id) const {
    for (ControlPeer* control : controls_) {
        if (control->id() == id) {
            return control->handle();
        }
    }
    return nullptr;
}

LRESULT FormPeer::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        for (ControlPeer* control : controls_) {
            if (control->id() == LOWORD(wParam)) {
                control->HandleCommand(HIWORD(wParam));
                return 0;
            }
        }
        return 0; // Escape (IDCANCEL) presses nothing.
    case WM_NEXTDLGCTL:
        // Sent by the dialog keys on some systems: the next or previous tab
        // stop, or a given control.
        if (LOWORD(lParam) == 0) {
            // Entering a control with windows of its own is told by the
            // caller of the dialog keys (PreTranslateMessage), once.
            HWND from = GetFocus();
            if (ControlPeer* holder = ControlHolding(from)) {
                from = holder->handle();
            }
            FocusNextTabStop(from, wParam != 0);
        } else if (wParam) {
            SetFocus(reinterpret_cast<HWND>(wParam));
        }
        return 0;
    case DM_GETDEFID:
        return defaultButtonId_ ? MAKELRESULT(defaultButtonId_, DC_HASDEFID) : 0;
    case WM_SIZE:
        AlignControls();
        return 0;
    case WM_ACTIVATE:
        for (ControlPeer* control : controls_) {
            control->FrameActivated(LOWORD(wParam) != WA_INACTIVE);
        }
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus)) {
                lastFocus_ = focus;
            }
        } else if (!HIWORD(wParam)) {
            if (lastFocus_ && IsWindow(lastFocus_) && IsChild(hwnd, lastFocus_)) {
                SetFocus(lastFocus_);
            } else {
                FocusFirstControl();
            }
        }
        return 0;
    case WM_CLOSE:
        // There is no close query: the window always closes, and closing the
        // main window ends the application.
        ShowWindow(hwnd, SW_HIDE);
        app_.Terminate();
        return 0;
    case WM_DESTROY:
        if (app_.MainWindow() == hwnd) {
            app_.Terminate();
        }
        return 0;
    case WM_NCDESTROY:
        hwnd_ = nullptr;
        return DefaultHandling(hwnd, message, wParam, lParam);
    default:
        return DefaultHandling(hwnd, message, wParam, lParam);
    }
}

// Top-aligned children keep their height and span the client width;
// the client-aligned one fills what is left below them.
void FormPeer::AlignControls() {
    RECT client;
    GetClientRect(hwnd_, &client);
    int top = 0;
    for (ControlPeer* control : controls_) {
        if (GetParent(control->handle()) != hwnd_) {
            continue;
        }
        switch (control->placement().align) {
        case Align::Top: {
            const int height = scale_(control->placement().height);
            MoveWindow(control->handle(), 0, top, client.right, height, TRUE);
            top += height;
            break;
        }
        case Align::Client:
            MoveWindow(control->handle(), 0, top, client.right,
                       client.bottom > top ? client.bottom - top : 0, TRUE);
            break;
        case Align::None:
            break;
        }
    }
}

void FormPeer::FocusFirstControl() {
    const HWND first = GetNextDlgTabItem(hwnd_, nullptr, FALSE);
    if (first) {
        SetFocus(first);
    }
}

} // namespace forms
