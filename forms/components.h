// The components a form is made of; the main window is written against these alone.
#pragma once

#include "forms/application.h"
#include "forms/browser_control.h"
#include "forms/button.h"
#include "forms/combo_box.h"
#include "forms/edit.h"
#include "forms/foreground_selection.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/main_icon.h"
#include "forms/message_boxes.h"
#include "forms/panel.h"
#include "forms/radio_group.h"
#include "forms/tray_icon.h"
