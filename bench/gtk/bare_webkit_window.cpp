// A yardstick of the start-up benchmark on Linux: the bare GTK window's panel
// with a WebKit web view filling the rest. Enter in the edit box loads the
// address given on the command line with "?search=" and the edit box's text
// after it, as the program's lookups do; when the load has finished, the time
// from the request to WEBKIT_LOAD_FINISHED goes to standard output as
// "load_ms <milliseconds>" ("load_failed <message>" when it fails).
#include "bench/gtk/bare_panel.h"

#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

struct Page {
    const char* address;
    WebKitWebView* view;
    gint64 requested = 0; // g_get_monotonic_time() of the load request
};

void OnActivate(GtkEntry* edit, Page* page) {
    page->requested = g_get_monotonic_time();
    gchar* address = g_strconcat(page->address, "?search=", gtk_entry_get_text(edit), nullptr);
    webkit_web_view_load_uri(page->view, address);
    g_free(address);
}

void OnLoadChanged(WebKitWebView* /*view*/, WebKitLoadEvent event, Page* page) {
    if (event != WEBKIT_LOAD_FINISHED || page->requested == 0)
        return;
    const gint64 micros = g_get_monotonic_time() - page->requested;
    std::printf("load_ms %.1f\n", static_cast<double>(micros) / 1000.0);
    std::fflush(stdout);
    page->requested = 0;
}

gboolean OnLoadFailed(WebKitWebView* /*view*/, WebKitLoadEvent /*event*/, gchar* /*address*/,
                      GError* error, Page* /*page*/) {
    std::printf("load_failed %s\n", error->message);
    std::fflush(stdout);
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s ADDRESS\n", argv[0]);
        return 2;
    }
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Bare WebKit window");
    gtk_window_set_default_size(GTK_WINDOW(window), bench::kClientWidth, bench::kClientHeight);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* edit = nullptr;
    gtk_box_pack_start(GTK_BOX(column), bench::NewBarePanel(&edit), FALSE, FALSE, 0);
    Page page{argv[1], WEBKIT_WEB_VIEW(webkit_web_view_new())};
    gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(page.view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), column);

    g_signal_connect(edit, "activate", G_CALLBACK(OnActivate), &page);
    g_signal_connect(page.view, "load-changed", G_CALLBACK(OnLoadChanged), &page);
    g_signal_connect(page.view, "load-failed", G_CALLBACK(OnLoadFailed), &page);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
