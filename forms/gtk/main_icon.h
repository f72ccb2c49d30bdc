// STANDIN
#pragma once
#include <gtk/gtk.h>
namespace forms {
class MainIcon {
  public:
    GdkPixbuf* handle() const { return nullptr; }
};
} // namespace forms
