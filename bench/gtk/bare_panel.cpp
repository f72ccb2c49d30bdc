// The yardsticks' panel: the main window's controls as bare GTK widgets.
#include "bench/gtk/bare_panel.h"

namespace bench {

namespace {

struct Place {
    int left, top, width, height;
};

// The size request fixes the widget's width and height; gtk_fixed_put places its top-left corner,
// both in pixels from the fixed container's corner.
void Put(GtkWidget* fixed, GtkWidget* widget, Place place) {
    gtk_widget_set_size_request(widget, place.width, place.height);
    gtk_fixed_put(GTK_FIXED(fixed), widget, place.left, place.top);
}

} // namespace

GtkWidget* NewBarePanel(GtkWidget** edit) {
    // The places and texts of ui/form1_description.cpp.
    struct ButtonRow {
        const char* text;
        Place place;
    };
    // clang-format off
    const ButtonRow buttons[] = {
        {"Translate", {  8,  8, 65, 25}},
        {"_Close",    {  8, 72, 75, 25}},
        {"<<<",       { 88,  8, 75, 25}},
        {">>>",       {176,  8, 75, 25}},
        {"Refresh",   {264,  8, 75, 25}},
        {"Home",      {512, 24, 75, 25}},
        {"About",     {512, 64, 75, 25}},
    };
    const char* const pairs[] = {
        "english -> german or german -> english",
        "frensh -> german or german -> frensh",
        "spain   -> german or german -> spain",
        "italian-> german or german -> italian",
        "chinese-> german or german -> chinese",
    };
    const char* const directions[] = {"English to german", "German to English", "Auto"};
    // clang-format on

    GtkWidget* frame = gtk_frame_new(nullptr);
    // The frame takes the panel's whole size, and the fixed container inside it holds every
    // control at an absolute place.
    gtk_widget_set_size_request(frame, kClientWidth, kPanelHeight);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(frame), fixed);

    // gtk_button_new_with_mnemonic turns the underscore of "_Close" into an Alt+C mnemonic; the
    // other texts have none and show as written.
    for (const ButtonRow& row : buttons)
        Put(fixed, gtk_button_new_with_mnemonic(row.text), row.place);

    GtkWidget* combo = gtk_combo_box_text_new();
    for (const char* pair : pairs)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), pair);
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), 0);
    Put(fixed, combo, {112, 72, 225, 21});

    // Only the group frame gets a place; the radio buttons stack inside its vertical box.
    GtkWidget* group = gtk_frame_new("Translate from");
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(group), box);
    GtkWidget* first = nullptr;
    // The first radio button starts the group and every later one joins it through `first`, so
    // exactly one can be active.
    for (const char* direction : directions) {
        GtkWidget* radio =
            first ? gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(first), direction)
                  : gtk_radio_button_new_with_label(nullptr, direction);
        first = first ? first : radio;
        gtk_box_pack_start(GTK_BOX(box), radio, FALSE, FALSE, 0);
        // This compares pointers, which works because `direction` walks the same array; only
        // "Auto" ends active.
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(radio), direction == directions[2]);
    }
    Put(fixed, group, {352, 8, 161, 97});

    Put(fixed, gtk_label_new("Text to translate:"), {28, 44, 79, 13});
    *edit = gtk_entry_new();
    // The entry also goes to the caller, which connects its "activate" signal.
    Put(fixed, *edit, {112, 40, 217, 21});
    return frame;
}

} // namespace bench
