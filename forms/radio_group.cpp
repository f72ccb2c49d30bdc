/*
 * Builds a framed group of radio buttons as one child window that owns one button child per entry
 * of Items, laid out in a single column below the caption. Create makes the frame window, then the
 * buttons, then checks InitialIndex, so Items and InitialIndex must be set before Create runs. The
 * frame window's procedure paints the etched frame and caption itself, and it keeps the font it is
 * given for that painting. After every change of selection, whether by SetItemIndex or by a click,
 * the single tab stop is moved onto the checked button.
 */
#include "forms/radio_group.h"

namespace forms {

void TRadioGroup::Create(const CreateArgs& args) {
    id_ = args.id;
    placement_ = args.placement;
    font_ = args.font;
    const auto& p = args.placement;
    const wchar_t* cls = TargetWindowClass(L"TranslatorRadioGroup", GetSysColorBrush(COLOR_BTNFACE),
                                           CS_HREDRAW | CS_VREDRAW);
    // WS_EX_CONTROLPARENT lets the dialog keys of the form step into the buttons instead of
    // stopping at the frame window itself.
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, cls, args.text.c_str(),
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, args.scale(p.left),
                            args.scale(p.top), args.scale(p.width), args.scale(p.height),
                            args.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                            GetModuleHandleW(nullptr), static_cast<MessageTarget*>(this));
    if (!hwnd_) {
        return;
    }
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

    // Items share the room below the caption line evenly, in one column.
    const int lineHeight = 13;
    const int itemCount = static_cast<int>(Items.size());
    // Example in described units: a height of 80 with 3 items gives room 62 and itemHeight 20. The
    // remainder of 2 adds 1 to the top, so the items start at 15, 35 and 55 before scaling. With
    // no items, no buttons are made.
    const int room = p.height - lineHeight - 5;
    const int itemHeight = itemCount > 0 ? room / itemCount : 0;
    const int top = lineHeight + 1 + (itemCount > 0 ? (room % itemCount) / 2 : 0);
    for (int i = 0; i < itemCount; ++i) {
        DWORD style = WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON;
        if (i == 0) {
            // WS_GROUP on the first button only makes all the buttons one group, so the arrow keys
            // cycle among them and an auto radio button unchecks its siblings.
            style |= WS_GROUP;
        }
        const HWND button = CreateWindowExW(
            0, L"BUTTON", Items[static_cast<std::size_t>(i)].c_str(), style, args.scale(8),
            args.scale(top + i * itemHeight), args.scale(p.width - 16), args.scale(itemHeight),
            hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), GetModuleHandleW(nullptr),
            nullptr);
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        buttons_.push_back(button);
    }
    SetItemIndex(InitialIndex);
}

int TRadioGroup::ItemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // Returns the first checked button in the column, or -1 when none is checked.
        if (SendMessageW(buttons_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // An index outside 0..count-1, such as -1, leaves every button unchecked.
        SendMessageW(buttons_[i], BM_SETCHECK,
                     static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    KeepTabStopOnSelection();
}

void TRadioGroup::SetItemText(int index, const std::wstring& text) {
    // An index out of range is ignored.
    if (index >= 0 && index < static_cast<int>(buttons_.size())) {
        SetWindowTextW(buttons_[static_cast<std::size_t>(index)], text.c_str());
    }
}

std::wstring TRadioGroup::ItemText(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons_.size())) {
        return {};
    }
    // Text longer than 255 characters comes back cut to 255.
    wchar_t text[256] = {};
    GetWindowTextW(buttons_[static_cast<std::size_t>(index)], text, 256);
    return text;
}

HWND TRadioGroup::ItemHandle(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(index)]
               : nullptr;
}

// Tab reaches the group at its selected item (the first one when none is).
void TRadioGroup::KeepTabStopOnSelection() {
    const int selected = ItemIndex();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // With no selection the first button takes the stop; when the placement has no tab stop,
        // no button keeps one.
        const bool stop =
            static_cast<int>(i) == (selected >= 0 ? selected : 0) && placement_.tabStop;
        LONG_PTR style = GetWindowLongPtrW(buttons_[i], GWL_STYLE);
        style = stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrW(buttons_[i], GWL_STYLE, style);
    }
}

void TRadioGroup::Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    const HGDIOBJ oldFont = SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    RECT frame = r;
    // The frame starts half a text line down, so the caption line runs through its top edge.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    wchar_t caption[256] = {};
    const int length = GetWindowTextW(hwnd, caption, 256);
    if (length > 0) {
        SIZE size{};
        GetTextExtentPoint32W(dc, caption, length, &size);
        // The opaque fill reaches 2 pixels past the text and covers the frame line behind the
        // caption.
        RECT textRect{8, 0, 8 + size.cx + 2, tm.tmHeight};
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        ExtTextOutW(dc, textRect.left + 1, 0, ETO_OPAQUE, &textRect, caption,
                    static_cast<UINT>(length), nullptr);
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT TRadioGroup::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_COMMAND:
        // A click on a child button has already moved the check, so only the tab stop needs
        // following.
        if (HIWORD(wParam) == BN_CLICKED) {
            KeepTabStopOnSelection();
        }
        return 0;
    case WM_SETFONT:
        // The stored font is what Paint selects; the buttons keep the font they were given in
        // Create.
        font_ = reinterpret_cast<HFONT>(wParam);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace forms
