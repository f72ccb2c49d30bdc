// The main window at the desktop text scales an XSETTINGS daemon announces:
// the window's size, the font grown with the places, every text inside its
// control and no two controls over each other.
#include "forms/components.h"
#include "forms/gtk/control_peer.h"
#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/message_box_shower.h"
#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "ui/form1_description.h"
#include "ui/unit1.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::PumpGtkUntil;

// What a desktop sets, and what the window comes out as.
struct TextScale {
    const char* name;
    int xftDpi;        // Xft/DPI: 1024ths of a dot per inch
    int windowScale;   // Gdk/WindowScalingFactor
    int unscaledDpi;   // Gdk/UnscaledDPI, 0: not set
    double resolution; // what GTK then reports, in dots per inch
    int width, height; // the window's client area, in GTK's pixels
};

const TextScale kScales[] = {
    {"Percent100", 98304, 1, 0, 96, 598, 446},
    {"Percent125", 122880, 1, 0, 120, 748, 558},
    {"Percent150", 147456, 1, 0, 144, 897, 669},
    {"Percent200", 196608, 1, 0, 192, 1196, 892},
    // GNOME's 200 %: GDK doubles the whole window, the text stays at 96 dpi.
    {"WindowScale2", 196608, 2, 98304, 96, 598, 446},
};

void PrintTo(const TextScale& scale, std::ostream* out) {
    *out << scale.name;
}

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool Overlaps(const Box& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    bool Holds(const Box& o) const {
        return o.x >= x && o.y >= y && o.x + o.width <= x + width && o.y + o.height <= y + height;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << b.width << "x" << b.height << "+" << b.x << "+" << b.y;
}

// A widget's allocation in the window's coordinates.
Box BoxOf(GtkWidget* widget) {
    Box box;
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    gtk_widget_translate_coordinates(widget, top, 0, 0, &box.x, &box.y);
    box.width = gtk_widget_get_allocated_width(widget);
    box.height = gtk_widget_get_allocated_height(widget);
    return box;
}

// The texts a control shows: the labels inside it, and the text of a list's
// current item (its cell view).
void CollectTexts(GtkWidget* widget, std::vector<GtkWidget*>& texts) {
    if (!gtk_widget_get_visible(widget)) {
        return;
    }
    if (GTK_IS_LABEL(widget) || GTK_IS_CELL_VIEW(widget) || GTK_IS_ENTRY(widget)) {
        texts.push_back(widget);
        return;
    }
    if (GTK_IS_CONTAINER(widget)) {
        // With the internal children: a list's text sits inside its button.
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer list) {
                CollectTexts(child, *static_cast<std::vector<GtkWidget*>*>(list));
            },
            &texts);
    }
}

// The size of the text laid out with Pango in the widget's font.
Box TextSize(GtkWidget* widget) {
    std::string text;
    if (GTK_IS_LABEL(widget)) {
        text = gtk_label_get_text(GTK_LABEL(widget));
    } else if (GTK_IS_ENTRY(widget)) {
        text = "Xg"; // the box is empty: a line of text must fit its height
    } else {
        GtkWidget* combo = gtk_widget_get_ancestor(widget, GTK_TYPE_COMBO_BOX_TEXT);
        gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(combo));
        text = active ? active : "";
        g_free(active);
    }
    const auto layout = forms::AdoptRef(gtk_widget_create_pango_layout(widget, text.c_str()));
    Box size;
    pango_layout_get_pixel_size(layout.get(), &size.width, &size.height);
    return size;
}

class TextScaleTest : public testing::TestWithParam<TextScale> {
  protected:
    void SetUp() override {
        const TextScale& s = GetParam();
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty());
        // The desktop's settings daemon, as GNOME's or xsettingsd on another
        // desktop: GTK takes its settings up when it appears.
        settingsFile_ = "/tmp/translator-xsettings-" + std::to_string(getpid());
        std::ofstream(settingsFile_)
            << "Xft/DPI " << s.xftDpi << "\n"
            << "Gdk/WindowScalingFactor " << s.windowScale << "\n"
            << (s.unscaledDpi ? "Gdk/UnscaledDPI " + std::to_string(s.unscaledDpi) + "\n"
                              : std::string());
        daemon_ = std::make_unique<testsupport::ChildProgram>(
            std::vector<std::string>{"xsettingsd", "-c", settingsFile_});
        ASSERT_TRUE(daemon_->Started());
        GdkScreen* screen = gdk_screen_get_default();
        GdkMonitor* monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
        ASSERT_TRUE(PumpGtkUntil([&] {
            return gdk_screen_get_resolution(screen) == s.resolution &&
                   gdk_monitor_get_scale_factor(monitor) == s.windowScale;
        })) << "GTK did not take the desktop's settings up: "
            << gdk_screen_get_resolution(screen) << " dpi";

        forms::SetMessageBoxShower([](const forms::MessageBoxCall&) {});
        app_ = std::make_unique<forms::Application>();
        app_->CreateForm(ui::Form1);
        app_->ShowMainForm();
        ASSERT_TRUE(testsupport::WaitUntilActive(ui::Form1->handle()));
    }
    void TearDown() override {
        app_.reset();
        forms::SetMessageBoxShower(nullptr);
        daemon_.reset();
        std::remove(settingsFile_.c_str());
    }

    forms::Control* FieldNamed(std::string_view name) const {
        ui::TForm1& f = *ui::Form1;
        const std::pair<std::string_view, forms::Control*> fields[] = {
            {"Panel1", &f.Panel1},           {"Button1", &f.Button1},   {"ComboBox1", &f.ComboBox1},
            {"RadioGroup1", &f.RadioGroup1}, {"Editbox1", &f.Editbox1}, {"Label1", &f.Label1},
            {"Button2", &f.Button2},         {"Button3", &f.Button3},   {"Button4", &f.Button4},
            {"Button5", &f.Button5},         {"Button6", &f.Button6},   {"Button7", &f.Button7},
            {"mzGecko", &f.mzGecko},
        };
        for (const auto& [fieldName, control] : fields) {
            if (fieldName == name) {
                return control;
            }
        }
        return nullptr;
    }

    std::string settingsFile_;
    std::unique_ptr<testsupport::ChildProgram> daemon_;
    std::unique_ptr<forms::Application> app_;
};

TEST_P(TextScaleTest, TheWindowAndItsFontGrowTogether) {
    const TextScale& s = GetParam();
    GtkWidget* window = ui::Form1->handle();
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    EXPECT_EQ(width, s.width);
    EXPECT_EQ(height, s.height);
    // GDK's own scaling is not scaled again: the X window is that much larger.
    GdkWindow* gdkWindow = gtk_widget_get_window(window);
    EXPECT_EQ(gdk_window_get_scale_factor(gdkWindow), s.windowScale);

    // The described 11-pixel font, at the places' scale, in the named
    // fallback: the desktop has no "MS Sans Serif".
    GtkStyleContext* style = gtk_widget_get_style_context(ui::Form1->Label1.handle());
    PangoFontDescription* font = nullptr;
    gtk_style_context_get(style, gtk_style_context_get_state(style), "font", &font, nullptr);
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(pango_font_description_get_family(font), "Liberation Sans Narrow");
    // GTK keeps the size in points at the screen's resolution.
    const double size = static_cast<double>(pango_font_description_get_size(font)) / PANGO_SCALE;
    const double pixels = pango_font_description_get_size_is_absolute(font)
                              ? size
                              : size * gdk_screen_get_resolution(gdk_screen_get_default()) / 72.0;
    pango_font_description_free(font);
    EXPECT_NEAR(pixels, 11.0 * s.resolution / 96.0, 0.01);
}

TEST_P(TextScaleTest, EveryTextFitsItsControlAndNoTwoTextsOverlap) {
    const TextScale& s = GetParam();
    struct Placed {
        std::string_view name;
        Box box;
    };
    std::vector<Placed> placed;
    int texts = 0;
    for (std::size_t i = 0; i < ui::Form1ControlCount; ++i) {
        const ui::ControlRow& row = ui::Form1Controls[i];
        if (row.kind == ui::ControlKind::Panel || row.kind == ui::ControlKind::WebBrowser) {
            continue; // areas that hold the others
        }
        SCOPED_TRACE(std::string(row.name));
        GtkWidget* widget = FieldNamed(row.name)->handle();
        const Box control = BoxOf(widget);
        // The place the description gives, scaled as the window is.
        const double factor = s.resolution / 96.0;
        const Box described{control.x, control.y,
                            static_cast<int>(std::lround(row.placement.width * factor)),
                            static_cast<int>(std::lround(row.placement.height * factor))};
        EXPECT_TRUE(described.Holds(control) || row.kind == ui::ControlKind::Label)
            << "the control " << control << " outgrows its place " << described;
        std::vector<GtkWidget*> shown;
        CollectTexts(widget, shown);
        EXPECT_FALSE(shown.empty());
        for (GtkWidget* text : shown) {
            const Box room = BoxOf(text);
            const Box size = TextSize(text);
            ++texts;
            EXPECT_TRUE(control.Holds(room)) << "a text's room " << room << " leaves " << control;
            EXPECT_LE(size.width, room.width) << "text " << size << " in " << room;
            EXPECT_LE(size.height, room.height) << "text " << size << " in " << room;
            // A label's text keeps to its described box too (its widget
            // grows with its text).
            if (row.kind == ui::ControlKind::Label) {
                EXPECT_LE(size.width, described.width) << "text " << size;
            }
            placed.push_back({row.name, room});
        }
    }
    // Seven buttons, the label, the edit box, the list, the group's caption
    // and its three items.
    EXPECT_EQ(texts, 14);
    // The texts' boxes: the widgets that show them. (The controls' own
    // places may touch: the group's frame reaches a pixel under Home and
    // About, as on Windows.)
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[i].name == placed[j].name) {
                continue;
            }
            EXPECT_FALSE(placed[i].box.Overlaps(placed[j].box))
                << placed[i].name << " " << placed[i].box << " and " << placed[j].name << " "
                << placed[j].box;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, TextScaleTest, testing::ValuesIn(kScales),
                         [](const testing::TestParamInfo<TextScale>& scale) {
                             return std::string(scale.param.name);
                         });

} // namespace
