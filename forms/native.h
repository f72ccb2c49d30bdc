// The platform's window and icon handles, named without the platform's headers.
#pragma once

#if defined(_WIN32)
struct HWND__;
struct HICON__;
#else
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkPixbuf GdkPixbuf;
#endif

namespace forms {

#if defined(_WIN32)
// A window (HWND) and an icon (HICON).
using NativeWindow = HWND__*;
using NativeIcon = HICON__*;
#else
// A widget (GtkWidget*) and a picture (GdkPixbuf*).
using NativeWindow = GtkWidget*;
using NativeIcon = GdkPixbuf*;
#endif

} // namespace forms
