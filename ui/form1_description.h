// The main window's description: its caption, size and font, and a row for each control.
#pragma once

#include "forms/description.h"

#include <cstddef>
#include <string_view>

namespace ui {

enum class ControlKind { Panel, Label, Button, ComboBox, RadioGroup, Edit, WebBrowser };

// One row of the main window's description.
struct ControlRow {
    std::string_view name; // the field of TForm1
    ControlKind kind;
    std::string_view parent; // "Form1" or the name of a container
    forms::ControlPlacement placement;
    const wchar_t* text;
    int tabOrder; // within the parent; -1: takes no focus
};

// What a screen reader reads for a control whose own text does not say it:
// a name of its own, or the control whose text labels it.
struct AccessibleRow {
    std::string_view name;       // the field of TForm1
    const wchar_t* spokenName;   // nullptr: the label's text
    std::string_view labelledBy; // empty: no label
};

extern const forms::FormDescription Form1Window;
extern const ControlRow Form1Controls[];
extern const std::size_t Form1ControlCount;
extern const AccessibleRow Form1AccessibleNames[];
extern const std::size_t Form1AccessibleNameCount;

} // namespace ui
