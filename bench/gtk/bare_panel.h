// The yardsticks' panel: the main window's controls as bare GTK widgets.
#pragma once

#include <gtk/gtk.h>

namespace bench {

// The main window's client size at 96 pixels per inch, and its panel's height.
constexpr int kClientWidth = 598;
constexpr int kClientHeight = 446;
constexpr int kPanelHeight = 121;

// A framed area of 598 x 121 holding the main window's buttons, combo box,
// radio group, label and edit box at their places, with their texts. The
// edit box is returned through `edit`.
GtkWidget* NewBarePanel(GtkWidget** edit);

} // namespace bench
