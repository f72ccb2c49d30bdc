// How a window and its controls are described: the same on every platform.
#pragma once

#include <string>

namespace forms {

enum class Align { None, Top, Client };

// Where and how a control is created: a row of a window's description.
struct ControlPlacement {
    int left = 0, top = 0, width = 0, height = 0; // at 96 pixels per inch
    Align align = Align::None;
    bool tabStop = true;
};

// How a form's window looks: caption, outer size and font, at 96 pixels per inch.
struct FormDescription {
    const wchar_t* windowClass;
    std::wstring caption;
    int width;
    int height;
    const wchar_t* fontFace;
    int fontHeight; // character height, negative as in LOGFONT
};

// The icon of a message box.
enum class MessageIcon { Information, Error };

} // namespace forms
