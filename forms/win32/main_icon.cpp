// The program's main icon.
#include "forms/win32/main_icon.h"

#include "forms/error.h"

namespace forms {

MainIcon::MainIcon(HMODULE module)
    : icon_(static_cast<HICON>(LoadImageW(module ? module : GetModuleHandleW(nullptr),
                                          kMainIconResource, IMAGE_ICON, kMainIconSize,
                                          kMainIconSize, LR_DEFAULTCOLOR))) {
    if (!icon_)
        throw Error(L"The program's icon could not be loaded");
}

MainIcon::~MainIcon() {
    DestroyIcon(icon_);
}

} // namespace forms
