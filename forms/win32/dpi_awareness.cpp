// The program's declaration that it draws for the screen's real resolution.
#include "forms/win32/dpi_awareness.h"

namespace forms {
namespace {

// A function of a system library, if that library and the function exist.
template <class Function> Function SystemFunction(const wchar_t* library, const char* name) {
    HMODULE module = GetModuleHandleW(library);
    if (!module) {
        // Only from the system folder, never from beside the program.
        module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    return module
               ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
               : nullptr;
}

constexpr int kProcessSystemDpiAware = 1; // PROCESS_SYSTEM_DPI_AWARE of shellscalingapi.h

} // namespace

DpiAwarenessCalls SystemDpiAwarenessCalls() noexcept {
    DpiAwarenessCalls calls;
    calls.setProcessContext = SystemFunction<decltype(calls.setProcessContext)>(
        L"user32.dll", "SetProcessDpiAwarenessContext");
    if (!calls.setProcessContext) {
        calls.setProcessAwareness = SystemFunction<decltype(calls.setProcessAwareness)>(
            L"shcore.dll", "SetProcessDpiAwareness");
    }
    calls.setProcessAware =
        SystemFunction<decltype(calls.setProcessAware)>(L"user32.dll", "SetProcessDPIAware");
    return calls;
}

bool DeclareSystemDpiAwareness(const DpiAwarenessCalls& calls) noexcept {
    if (calls.setProcessContext && calls.setProcessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE)) {
        return true;
    }
    if (calls.setProcessAwareness && SUCCEEDED(calls.setProcessAwareness(kProcessSystemDpiAware))) {
        return true;
    }
    return calls.setProcessAware && calls.setProcessAware();
}

} // namespace forms
