// The panel that holds the window's command controls, over GTK.
#include "forms/panel.h"

#include "forms/gtk/control_peer.h"

namespace forms {
namespace {

class PanelPeer : public ControlPeer {
  public:
    void Create(const CreateArgs& args) override {
        // The bevel lies under the children, which keep the places they are
        // described at, from the panel's top left corner.
        GtkWidget* overlay = gtk_overlay_new();
        GtkWidget* bevel = gtk_frame_new(nullptr);
        gtk_frame_set_shadow_type(GTK_FRAME(bevel), GTK_SHADOW_IN);
        gtk_container_add(GTK_CONTAINER(overlay), bevel);
        area_ = gtk_fixed_new();
        gtk_overlay_add_overlay(GTK_OVERLAY(overlay), area_);
        gtk_widget_show_all(overlay);
        Place(args, overlay);
    }
    GtkWidget* ChildArea() const override { return area_; }
    GtkWidget* FocusWidget() const override { return nullptr; }

  private:
    GtkWidget* area_ = nullptr; // owned by the overlay
};

} // namespace

TPanel::TPanel() : Control(std::make_unique<PanelPeer>()) {}

} // namespace forms
