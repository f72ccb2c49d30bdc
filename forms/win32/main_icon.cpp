// The program's main icon, a resource of the executable.
#include "forms/main_icon.h"

#include "forms/win32/main_icon_resource.h"
#include "forms/win32/system_error.h"

namespace forms {

UniqueIcon LoadMainIcon(HMODULE module) {
    UniqueIcon icon(static_cast<HICON>(LoadImageW(module ? module : GetModuleHandleW(nullptr),
                                                  kMainIconResource, IMAGE_ICON, kMainIconSize,
                                                  kMainIconSize, LR_DEFAULTCOLOR)));
    if (!icon) {
        // The box tells what is missing; the system's reason adds nothing for
        // the user here.
        ThrowSystemError(L"The program's icon could not be loaded", 0);
    }
    return icon;
}

MainIcon::MainIcon() : icon_(LoadMainIcon(nullptr).release()) {}

MainIcon::~MainIcon() {
    DestroyIcon(icon_);
}

} // namespace forms
