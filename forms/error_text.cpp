// The texts of the standard error box and the application title (pure rules).
#include "forms/error_text.h"

#include <cwctype>

namespace forms {

std::wstring ErrorBoxText(std::wstring_view message) {
    std::wstring text(message);
    if (!text.empty() && text.back() > L'.') {
        text.push_back(L'.');
    }
    return text;
}

std::wstring ApplicationTitleFromPath(std::wstring_view exePath) {
    const auto slash = exePath.find_last_of(L"\\/:");
    std::wstring_view name = slash == std::wstring_view::npos ? exePath : exePath.substr(slash + 1);
    name = name.substr(0, name.find(L'.'));
    std::wstring title(name);
    for (std::size_t i = 1; i < title.size(); ++i) {
        title[i] = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(title[i])));
    }
    return title;
}

} // namespace forms
