// The framed group of radio buttons that picks the direction: a window of our
// own class holding a standard group box and the radio buttons.
#include "forms/win32/radio_group_peer.h"

#include "forms/win32/control_peer.h"
#include "forms/win32/system_error.h"
#include "forms/win32/window_class.h"

#include <vector>

namespace forms {
namespace {

HWND CreateItemWindow(HWND parent, const wchar_t* text, DWORD style, int id, const Scaler& scale,
                      int left, int top, int width, int height) {
    const HWND window = CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | style,
                                        scale(left), scale(top), scale(width), scale(height),
                                        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        ThrowLastError(L"Cannot create a window of the radio group");
    }
    return window;
}

// The frame and caption are a standard group box, so anything that reads the
// window (accessibility tools among them) finds a group with its items. The
// group's own window holds the caption as its text and answers WM_SETFONT and
// WM_GETFONT.
class RadioGroupPeer final : public ControlPeer, private MessageTarget {
  public:
    explicit RadioGroupPeer(TRadioGroup& group) : group_(group) {}

    void Create(const CreateArgs& args) override;

    int ItemIndex() const;
    void SetItemIndex(int index);
    HWND ItemHandle(int index) const;
    HWND GroupBoxHandle() const { return groupBox_; }

  private:
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void KeepTabStopOnSelection();

    TRadioGroup& group_;
    HWND groupBox_ = nullptr;
    std::vector<HWND> buttons_;
    WindowFont font_;
};

RadioGroupPeer& PeerOf(const TRadioGroup& group) {
    return static_cast<RadioGroupPeer&>(group.peer());
}

} // namespace

void RadioGroupPeer::Create(const CreateArgs& args) {
    const wchar_t* cls = TargetWindowClass(L"TranslatorRadioGroup", GetSysColorBrush(COLOR_BTNFACE),
                                           CS_HREDRAW | CS_VREDRAW);
    CreateArgs container = args;
    container.placement.tabStop = false; // its items are the tab stop
    CreateChild(container, cls, 0, WS_EX_CONTROLPARENT, static_cast<MessageTarget*>(this));
    placement_ = args.placement;
    const auto& p = args.placement;

    // The group box first: it lies under the items, as in a dialog.
    groupBox_ = CreateItemWindow(hwnd_, args.text.c_str(), BS_GROUPBOX | WS_GROUP, 0, args.scale, 0,
                                 0, p.width, p.height);

    // Items share the room below the caption line evenly, in one column.
    const int lineHeight = 13;
    const int itemCount = static_cast<int>(group_.Items.size());
    const int room = p.height - lineHeight - 5;
    const int itemHeight = itemCount > 0 ? room / itemCount : 0;
    const int top = lineHeight + 1 + (itemCount > 0 ? (room % itemCount) / 2 : 0);
    for (int i = 0; i < itemCount; ++i) {
        buttons_.push_back(
            CreateItemWindow(hwnd_, group_.Items[static_cast<std::size_t>(i)].c_str(),
                             BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0), i + 1, args.scale, 8,
                             top + i * itemHeight, p.width - 16, itemHeight));
    }
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    SetItemIndex(group_.InitialIndex);
}

int RadioGroupPeer::ItemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (SendMessageW(buttons_[i], BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void RadioGroupPeer::SetItemIndex(int index) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        SendMessageW(buttons_[i], BM_SETCHECK,
                     static_cast<int>(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    KeepTabStopOnSelection();
}

void TRadioGroup::SetItemText(int index, const std::wstring& text) {
    if (const HWND item = ItemHandle(index)) {
        SetWindowTextW(item, text.c_str());
    }
}

TRadioGroup::TRadioGroup() : Control(std::make_unique<RadioGroupPeer>(*this)) {}

int TRadioGroup::ItemIndex() const {
    return PeerOf(*this).ItemIndex();
}

void TRadioGroup::SetItemIndex(int index) {
    PeerOf(*this).SetItemIndex(index);
}

NativeWindow TRadioGroup::ItemHandle(int index) const {
    return PeerOf(*this).ItemHandle(index);
}

HWND GroupBoxOf(const TRadioGroup& group) {
    return PeerOf(group).GroupBoxHandle();
}

std::wstring TRadioGroup::ItemText(int index) const {
    const HWND item = ItemHandle(index);
    if (!item) {
        return {};
    }
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(item, text.data(), static_cast<int>(text.size()))));
    return text;
}

HWND RadioGroupPeer::ItemHandle(int index) const {
    return index >= 0 && index < static_cast<int>(buttons_.size())
               ? buttons_[static_cast<std::size_t>(index)]
               : nullptr;
}

// Tab reaches the group at its selected item (the first one when none is).
void RadioGroupPeer::KeepTabStopOnSelection() {
    const int selected = ItemIndex();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const bool stop =
            static_cast<int>(i) == (selected >= 0 ? selected : 0) && placement_.tabStop;
        LONG_PTR style = GetWindowLongPtrW(buttons_[i], GWL_STYLE);
        style = stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrW(buttons_[i], GWL_STYLE, style);
    }
}

LRESULT RadioGroupPeer::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (font_.Answer(hwnd, message, wParam, lParam, result)) {
        if (message == WM_SETFONT) {
            // The frame, the caption and the items show the group's font.
            if (groupBox_) {
                SendMessageW(groupBox_, WM_SETFONT, wParam, lParam);
            }
            for (const HWND button : buttons_) {
                SendMessageW(button, WM_SETFONT, wParam, lParam);
            }
        }
        return result;
    }
    switch (message) {
    case WM_SETTEXT:
        // The caption is the group box's text too.
        if (groupBox_) {
            SetWindowTextW(groupBox_, reinterpret_cast<const wchar_t*>(lParam));
        }
        return DefaultHandling(hwnd, message, wParam, lParam);
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            KeepTabStopOnSelection();
        }
        return 0;
    default:
        return DefaultHandling(hwnd, message, wParam, lParam);
    }
}

} // namespace forms
