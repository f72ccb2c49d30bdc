// The components of a form over GTK 3, WebKitGTK and Xlib.
#pragma once

#include "forms/gtk/application.h"
#include "forms/gtk/browser_control.h"
#include "forms/gtk/button.h"
#include "forms/gtk/combo_box.h"
#include "forms/gtk/edit.h"
#include "forms/gtk/foreground_selection.h"
#include "forms/gtk/form.h"
#include "forms/gtk/label.h"
#include "forms/gtk/main_icon.h"
#include "forms/gtk/message_boxes.h"
#include "forms/gtk/panel.h"
#include "forms/gtk/radio_group.h"
#include "forms/gtk/tray_icon.h"
