// The single-line edit box, over GTK.
#pragma once

#include "forms/gtk/control.h"

#include <string>

namespace forms {

// A single-line edit box with no length limit. GTK's entry holds at most
// 65,535 characters; a longer text put in by the program is kept whole and
// given back whole for as long as the user leaves the box as it is (it shows
// the text's start).
class TEdit : public Control {
  public:
    void Create(const CreateArgs& args) override;
    std::wstring Text() const override;
    void SetText(const std::wstring& text) override;

  private:
    static void OnChanged(GtkEditable* editable, gpointer self);
    std::wstring whole_; // the whole text while the entry shows only its start
    bool settingText_ = false;
};

} // namespace forms
