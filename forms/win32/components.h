// The components of a form over plain Win32.
#pragma once

#include "forms/win32/application.h"
#include "forms/win32/browser_control.h"
#include "forms/win32/button.h"
#include "forms/win32/combo_box.h"
#include "forms/win32/edit.h"
#include "forms/win32/foreground_selection.h"
#include "forms/win32/form.h"
#include "forms/win32/label.h"
#include "forms/win32/main_icon.h"
#include "forms/win32/message_boxes.h"
#include "forms/win32/panel.h"
#include "forms/win32/radio_group.h"
#include "forms/win32/tray_icon.h"
