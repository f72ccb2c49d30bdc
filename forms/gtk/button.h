// The push button, over GTK.
#pragma once

#include "forms/gtk/control.h"

#include <functional>

namespace forms {

// A push button. Its OnClick runs for a mouse click, for Space while it has
// the focus, for Enter (its own or as the window's default button) and for
// its access key (the letter after "&" in its text, with Alt).
class TButton : public Control {
  public:
    void Create(const CreateArgs& args) override;
    std::wstring Text() const override;
    void SetText(const std::wstring& text) override;

    // Set before Create: the window's default button.
    bool Default = false;
    std::function<void(TObject* Sender)> OnClick;

  private:
    static void OnClicked(GtkButton* button, gpointer self);
    static gboolean OnAccessKey(GtkWidget* button, gboolean groupCycling, gpointer self);
};

// A text with "&" access-key marks as GTK writes it: "_" marks the key, a
// literal "_" is doubled, "&&" is a literal "&".
std::string MnemonicText(const std::wstring& text);

} // namespace forms
