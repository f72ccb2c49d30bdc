// The main window's description: its caption, size and font, and a row for each control.
#include "ui/form1_description.h"

#include "app/product.h"

namespace ui {

using forms::Align;

const forms::FormDescription Form1Window = {
    L"TForm1",
    L"" TRANSLATOR_PRODUCT_NAME " " TRANSLATOR_VERSION " - (c) Brindel Tovik, freeware",
    606,
    480,
    L"MS Sans Serif",
    -11,
};

// Positions relative to the parent's client area, at 96 pixels per inch.
// Tab order counts within the parent; -1: takes no focus.
// clang-format off
const ControlRow Form1Controls[] = {
//   name           kind                      parent     left  top  width height align         tab stop  text                   tab order
    {"Panel1",      ControlKind::Panel,       "Form1",   {  0,   0,  598,  121, Align::Top,    false}, L"",                     0},
    {"Label1",      ControlKind::Label,       "Panel1",  { 28,  44,   79,   13, Align::None,   false}, L"Text to translate:",  -1},
    {"Button1",     ControlKind::Button,      "Panel1",  {  8,   8,   65,   25, Align::None,   true},  L"Translate",            0},
    {"ComboBox1",   ControlKind::ComboBox,    "Panel1",  {112,  72,  225,   21, Align::None,   true},  L"",                     1},
    {"RadioGroup1", ControlKind::RadioGroup,  "Panel1",  {352,   8,  161,   97, Align::None,   true},  L"Translate from",       2},
    {"Editbox1",    ControlKind::Edit,        "Panel1",  {112,  40,  217,   21, Align::None,   true},  L"",                     3},
    {"Button2",     ControlKind::Button,      "Panel1",  {  8,  72,   75,   25, Align::None,   true},  L"&Close",               4},
    {"Button3",     ControlKind::Button,      "Panel1",  { 88,   8,   75,   25, Align::None,   true},  L"<<<",                  5},
    {"Button4",     ControlKind::Button,      "Panel1",  {176,   8,   75,   25, Align::None,   true},  L">>>",                  6},
    {"Button5",     ControlKind::Button,      "Panel1",  {264,   8,   75,   25, Align::None,   true},  L"Refresh",              7},
    {"Button6",     ControlKind::Button,      "Panel1",  {512,  24,   75,   25, Align::None,   true},  L"Home",                 8},
    {"Button7",     ControlKind::Button,      "Panel1",  {512,  64,   75,   25, Align::None,   true},  L"About",                9},
    {"mzGecko",     ControlKind::WebBrowser,  "Form1",   {  0, 121,  598,  325, Align::Client, true},  L"",                     1},
};
// clang-format on

const std::size_t Form1ControlCount = sizeof Form1Controls / sizeof Form1Controls[0];

// Names for the controls that show no text, or a text that reads badly
// aloud; the others are read by their own text. The edit box is labelled
// by Label1 for screen readers only: the label takes no access key and
// gives no focus.
// clang-format off
const AccessibleRow Form1AccessibleNames[] = {
//   name           spoken name          labelled by
    {"Panel1",      L"Commands",         ""},
    {"ComboBox1",   L"Language pair",    ""},
    {"Editbox1",    nullptr,             "Label1"},
    {"Button3",     L"Back",             ""},
    {"Button4",     L"Forward",          ""},
    {"mzGecko",     L"Page",             ""},
};
// clang-format on

const std::size_t Form1AccessibleNameCount =
    sizeof Form1AccessibleNames / sizeof Form1AccessibleNames[0];

} // namespace ui
