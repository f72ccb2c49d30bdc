// The panel that holds the window's command controls: a window of our own
// class with a lowered outer bevel.
#include "forms/panel.h"

#include "forms/win32/control_peer.h"
#include "forms/win32/window_class.h"

namespace forms {
namespace {

// It takes no focus itself; the dialog keys move through its children, and
// their notifications go on to the panel's parent.
class PanelPeer final : public ControlPeer, private MessageTarget {
  public:
    void Create(const CreateArgs& args) override {
        const wchar_t* cls = TargetWindowClass(L"TranslatorPanel", GetSysColorBrush(COLOR_BTNFACE),
                                               CS_HREDRAW | CS_VREDRAW);
        CreateArgs noFocus = args;
        noFocus.placement.tabStop = false;
        CreateChild(noFocus, cls, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                    static_cast<MessageTarget*>(this));
    }

  private:
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        LRESULT result = 0;
        if (font_.Answer(hwnd, message, wParam, lParam, result)) {
            return result;
        }
        switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            return SendMessageW(GetParent(hwnd), message, wParam, lParam);
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefaultHandling(hwnd, message, wParam, lParam);
        }
    }

    WindowFont font_;
};

} // namespace

TPanel::TPanel() : Control(std::make_unique<PanelPeer>()) {}

} // namespace forms
