// A yardstick of the start-up benchmark on Linux: a bare GTK 3 window of the
// main window's client size with the same panel of controls, no web view.
#include "bench/gtk/bare_panel.h"

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Bare GTK window");
    gtk_window_set_default_size(GTK_WINDOW(window), bench::kClientWidth, bench::kClientHeight);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* edit = nullptr;
    gtk_box_pack_start(GTK_BOX(column), bench::NewBarePanel(&edit), FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), column);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
