// The main window on Linux, read from its real widgets and driven with real
// key presses: the layout of the description, the start state, the tab
// order and the dialog keys.
#include "forms/components.h"
#include "forms/gtk/control_peer.h"
#include "forms/utf8.h"
#include "lookup/language_pairs.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/main_window_test.h"
#include "ui/form1_description.h"
#include "ui/unit1.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::PressKey;

class ProgramWindow : public testsupport::MainWindowTest {
  protected:
    GtkWidget* window() const { return ui::Form1->handle(); }
    GtkWidget* focus() const { return gtk_window_get_focus(GTK_WINDOW(window())); }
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
    // Whether the focus is on the control (for the radio group: on one of its items).
    bool FocusIsOn(std::string_view name) const { return FieldNamed(name)->peer().Holds(focus()); }
    bool Terminated() { return !app_->ProcessMessages(); }
};

TEST_F(ProgramWindow, EveryControlSitsAtItsDescribedPlaceAndSize) {
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(window()), &width, &height);
    // The Windows build's client area for the outer 606 x 480.
    EXPECT_EQ(width, 598);
    EXPECT_EQ(height, 446);

    GtkWidget* client = gtk_bin_get_child(GTK_BIN(window()));
    for (std::size_t i = 0; i < ui::Form1ControlCount; ++i) {
        const ui::ControlRow& row = ui::Form1Controls[i];
        SCOPED_TRACE(std::string(row.name));
        forms::Control* control = FieldNamed(row.name);
        ASSERT_NE(control, nullptr);
        GtkWidget* area =
            row.parent == "Form1" ? client : FieldNamed(row.parent)->peer().ChildArea();
        ASSERT_NE(area, nullptr);
        int x = -1, y = -1;
        ASSERT_TRUE(gtk_widget_translate_coordinates(control->handle(), area, 0, 0, &x, &y));
        const auto& p = row.placement;
        // alTop spans the width at its height; alClient takes the rest.
        const int expectedWidth = p.align == forms::Align::None ? p.width : width;
        const int expectedHeight = p.align == forms::Align::Client ? height - 121 : p.height;
        EXPECT_EQ(x, p.left);
        EXPECT_EQ(y, p.top);
        if (row.kind == ui::ControlKind::Label) {
            // A label's text keeps its whole room in the desktop's font.
            EXPECT_GE(gtk_widget_get_allocated_width(control->handle()), expectedWidth);
            EXPECT_GE(gtk_widget_get_allocated_height(control->handle()), expectedHeight);
        } else {
            EXPECT_EQ(gtk_widget_get_allocated_width(control->handle()), expectedWidth);
            EXPECT_EQ(gtk_widget_get_allocated_height(control->handle()), expectedHeight);
        }
    }
}

TEST_F(ProgramWindow, StartsWithTheFirstPairAutoNoTextAndTheFocusOnTranslate) {
    ui::TForm1& f = *ui::Form1;
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(window())),
                 forms::ToUtf8(ui::Form1Window.caption).c_str());
    EXPECT_EQ(f.ComboBox1.ItemIndex(), 0);
    EXPECT_EQ(f.ComboBox1.Text(), lookup::LanguagePairs[0].listText);
    EXPECT_EQ(f.RadioGroup1.ItemIndex(), lookup::AutoDirection);
    EXPECT_EQ(f.RadioGroup1.ItemText(lookup::IntoGerman), lookup::LanguagePairs[0].direction0Label);
    EXPECT_EQ(f.RadioGroup1.ItemText(lookup::OutOfGerman),
              lookup::LanguagePairs[0].direction1Label);
    EXPECT_EQ(f.RadioGroup1.Text(), L"Translate from");
    EXPECT_EQ(f.Editbox1.Text(), L"");
    EXPECT_EQ(f.Button2.Text(), L"_Close");
    EXPECT_TRUE(FocusIsOn("Button1"));
    EXPECT_TRUE(gtk_widget_has_default(f.Button1.handle()));
    GdkPixbuf* icon = gtk_window_get_icon(GTK_WINDOW(window()));
    ASSERT_NE(icon, nullptr) << "the window shows no icon";
    EXPECT_EQ(gdk_pixbuf_get_width(icon), forms::kMainIconSize);
}

TEST_F(ProgramWindow, TabAndShiftTabWalkTheControlsInTheirTabOrder) {
    // Panel1 holds the tab order's first stops; the browser area comes after it.
    const std::vector<std::string_view> order = {"Button1", "ComboBox1", "RadioGroup1", "Editbox1",
                                                 "Button2", "Button3",   "Button4",     "Button5",
                                                 "Button6", "Button7",   "mzGecko",     "Button1"};
    ASSERT_TRUE(FocusIsOn(order.front()));
    for (std::size_t i = 1; i < order.size(); ++i) {
        PressKey("Tab");
        ASSERT_TRUE(testsupport::PumpGtkUntil([&] { return FocusIsOn(order[i]); }))
            << "Tab from " << order[i - 1] << " should reach " << order[i];
    }
    for (std::size_t i = order.size() - 1; i > 0; --i) {
        PressKey("Tab", {"Shift_L"});
        ASSERT_TRUE(testsupport::PumpGtkUntil([&] { return FocusIsOn(order[i - 1]); }))
            << "Shift+Tab from " << order[i] << " should reach " << order[i - 1];
    }
}

TEST_F(ProgramWindow, TabReachesTheSelectedDirectionAndTheArrowsMoveWithinTheGroup) {
    ui::TForm1& f = *ui::Form1;
    PressKey("Tab");
    PressKey("Tab");
    ASSERT_TRUE(testsupport::PumpGtkUntil(
        [&] { return focus() == f.RadioGroup1.ItemHandle(lookup::AutoDirection); }));
    PressKey("Up");
    EXPECT_TRUE(testsupport::PumpGtkUntil(
        [&] { return f.RadioGroup1.ItemIndex() == lookup::OutOfGerman; }));
}

TEST_F(ProgramWindow, EnterWithNoTextAsksForOneWhereverTheFocusIsInThePanel) {
    // The focus on the combo box: Enter still presses the default button.
    PressKey("Tab");
    ASSERT_TRUE(testsupport::PumpGtkUntil([&] { return FocusIsOn("ComboBox1"); }));
    PressKey("Return");
    // Pressed as the key is handled, not after GTK's quarter-second
    // activation of a button (PressKey handles the key's events and returns).
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Insert a text to translation");
    EXPECT_EQ(boxes[0].caption, forms::ToUtf8(app_->Title()));
    EXPECT_EQ(boxes[0].type, GTK_MESSAGE_OTHER);
    EXPECT_TRUE(boxes[0].centredOnScreen);
    EXPECT_EQ(boxes[0].owner, window());
}

TEST_F(ProgramWindow, EnterOnAnotherButtonPressesThatButton) {
    // Tab to About (the last stop of the panel), then Enter: the About box.
    for (int i = 0; i < 9; ++i) {
        PressKey("Tab");
    }
    ASSERT_TRUE(testsupport::PumpGtkUntil([&] { return FocusIsOn("Button7"); }));
    PressKey("Return");
    ASSERT_TRUE(testsupport::PumpGtkUntil([] { return !boxes.empty(); }));
    EXPECT_EQ(boxes[0].caption, "Description");
    EXPECT_EQ(boxes[0].type, GTK_MESSAGE_INFO);
    EXPECT_NE(boxes[0].text.find("\nNew in version 1.03: italian german added"), std::string::npos);
    EXPECT_EQ(boxes[0].text.find('\r'), std::string::npos);
}

TEST_F(ProgramWindow, AltCClosesAndEscapeDoesNothing) {
    PressKey("Escape");
    testsupport::PumpGtkFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(Terminated());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(gtk_widget_get_visible(window()));

    PressKey("c", {"Alt_L"});
    EXPECT_TRUE(Terminated()) << "Alt+C did not close at once";
}

TEST_F(ProgramWindow, LettersTypedInTheBrowserAreaPressNoButton) {
    gtk_widget_grab_focus(ui::Form1->mzGecko.peer().FocusWidget());
    ASSERT_TRUE(testsupport::PumpGtkUntil([&] { return FocusIsOn("mzGecko"); }));
    // (Enter is the page's once a page is there; in the empty area before the
    // first lookup it presses the default button, as in a dialog.)
    for (const char* key : {"c", "space", "t"}) {
        PressKey(key);
    }
    testsupport::PumpGtkFor(std::chrono::milliseconds(200));
    EXPECT_FALSE(Terminated());
    EXPECT_TRUE(boxes.empty());
    // Alt with an access key is the panel's from anywhere in the window.
    PressKey("c", {"Alt_L"});
    EXPECT_TRUE(testsupport::PumpGtkUntil([&] { return Terminated(); }));
}

} // namespace
