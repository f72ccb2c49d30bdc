// The embedded web browser as a control of the form.
#include "forms/win32/browser_control.h"

namespace forms {

void TWebBrowser::Create(const CreateArgs& args) {
    id_ = args.id;
    placement_ = args.placement;
    const auto& p = args.placement;
    const RECT bounds{args.scale(p.left), args.scale(p.top), args.scale(p.left + p.width),
                      args.scale(p.top + p.height)};
    browser_.Create(args.parent, args.id, bounds, args.font);
    hwnd_ = browser_.handle();
}

} // namespace forms
