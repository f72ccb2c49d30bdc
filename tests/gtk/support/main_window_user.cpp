// The user of the shared main-window behaviour tests on Linux: the real
// window on the test's desktop, driven with XTest's mouse and keyboard, its
// lookups seen by a local server standing in as the web proxy, another
// program's selection owned from a connection of the test's own.
#include "forms/components.h"
#include "forms/gtk/control_peer.h"
#include "forms/gtk/message_box_shower.h"
#include "forms/utf8.h"
#include "tests/behaviour/main_window_behaviour.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/local_http_server.h"
#include "tests/gtk/support/tray_hosts.h"
#include "tests/native/support/selection_owner.h"
#include "ui/unit1.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds kWait{15000};

// Every address of the program goes to the local server, whatever its host.
testsupport::LocalHttpServer& Server() {
    static testsupport::LocalHttpServer* server = [] {
        auto* s = new testsupport::LocalHttpServer;
        // The engine's network process, started with the first page, takes
        // the proxy from its environment as from a user's.
        g_setenv("http_proxy", s->Base().c_str(), TRUE);
        return s;
    }();
    return *server;
}

// hotkey.txt in the test's settings folder, where the program looks first,
// for as long as it lives.
class HotKeyFile {
  public:
    explicit HotKeyFile(bool present) {
        if (!present) {
            return;
        }
        const std::filesystem::path folder =
            std::filesystem::path(g_getenv("XDG_CONFIG_HOME")) / "translator";
        std::filesystem::create_directories(folder);
        path_ = folder / "hotkey.txt";
        std::ofstream(path_) << behaviour::kHotKeyLine << "\n";
    }
    ~HotKeyFile() {
        if (!path_.empty()) {
            std::filesystem::remove(path_);
        }
    }
    HotKeyFile(const HotKeyFile&) = delete;
    HotKeyFile& operator=(const HotKeyFile&) = delete;

  private:
    std::filesystem::path path_;
};

class GtkUser : public behaviour::User {
  public:
    explicit GtkUser(bool withHotKey) : hotKeyFile_(withHotKey) {
        Server();
        // The hotkey's road starts in the tray: a tray to go to, there
        // before the window.
        if (withHotKey) {
            tray_ = std::make_unique<testsupport::XEmbedTray>(
                GDK_DISPLAY_XDISPLAY(gdk_display_get_default()));
            if (!tray_->Ready()) {
                return;
            }
        } // before the engine's first page
        boxes_.clear();
        forms::SetMessageBoxShower([](const forms::MessageBoxCall& call) {
            boxes_.push_back({forms::FromUtf8(call.caption), forms::FromUtf8(call.text)});
        });
        seen_ = Server().RequestCount();
        app_ = std::make_unique<forms::Application>();
        app_->CreateForm(ui::Form1);
        app_->ShowMainForm();
        up_ = testsupport::WaitUntilActive(ui::Form1->handle());
    }
    ~GtkUser() override {
        app_.reset();
        forms::SetMessageBoxShower(nullptr);
        testsupport::PumpGtkFor(milliseconds(20));
    }
    bool Up() const { return up_; }

    ui::TForm1& Form() override { return *ui::Form1; }

    void Click(forms::Control& control) override { ClickWidget(control.handle()); }
    void ClickDirection(int index) override {
        ClickWidget(GTK_WIDGET(ui::Form1->RadioGroup1.ItemHandle(index)));
    }
    void PickPairWithKeys(int index) override {
        forms::TComboBox& list = ui::Form1->ComboBox1;
        gtk_widget_grab_focus(list.peer().FocusWidget());
        testsupport::PumpGtkUntil([&] { return FocusIsOn(list); }, kWait);
        while (list.ItemIndex() != index) {
            const int before = list.ItemIndex();
            testsupport::PressKey(before < index ? "Down" : "Up");
            if (!testsupport::PumpGtkUntil([&] { return list.ItemIndex() != before; }, kWait)) {
                ADD_FAILURE() << "the arrow key left the pair list at " << before;
                return;
            }
        }
    }
    void PickPairWithMouse(int index) override {
        GtkWidget* list = ui::Form1->ComboBox1.handle();
        ClickWidget(list);
        // The open list is a menu attached to the combo box.
        GtkWidget* item = nullptr;
        testsupport::PumpGtkUntil(
            [&] {
                for (GList* m = gtk_menu_get_for_attach_widget(list); m; m = m->next) {
                    GtkWidget* menu = GTK_WIDGET(m->data);
                    if (!gtk_widget_get_mapped(menu)) {
                        continue;
                    }
                    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
                    item = GTK_WIDGET(g_list_nth_data(items, static_cast<guint>(index)));
                    g_list_free(items);
                }
                return item != nullptr && gtk_widget_get_mapped(item);
            },
            kWait);
        if (item == nullptr) {
            ADD_FAILURE() << "the pair list did not open";
            return;
        }
        // A menu opened by a press takes a release at once as a pick of
        // what lies under the pointer: wait until it has settled.
        testsupport::PumpGtkFor(milliseconds(300));
        ClickWidget(item);
        testsupport::PumpGtkUntil([&] { return !gtk_widget_get_mapped(item); }, kWait);
    }
    void Type(const std::string& text) override {
        for (const char c : text) {
            if (c == ' ') {
                testsupport::PressKey("space");
            } else if (c >= 'A' && c <= 'Z') {
                testsupport::PressKey(std::string(1, static_cast<char>(c - 'A' + 'a')),
                                      {"Shift_L"});
            } else {
                testsupport::PressKey(std::string(1, c));
            }
        }
    }
    void PressEnterIn(forms::Control& control) override {
        gtk_widget_grab_focus(control.peer().FocusWidget());
        testsupport::PumpGtkUntil([&] { return FocusIsOn(control); }, kWait);
        testsupport::PressKey("Return");
    }
    bool FocusIsOn(forms::Control& control) override {
        return control.peer().Holds(gtk_window_get_focus(GTK_WINDOW(ui::Form1->handle())));
    }

    void SelectElsewhere(const std::wstring& text) override {
        // The owner before goes first: a selection has one owner at a time.
        otherProgram_.reset();
        otherProgram_ = std::make_unique<testsupport::SelectionOwner>(
            testsupport::StartGtkOnVirtualDisplay(),
            testsupport::Offer{testsupport::Offer::Answer::Utf8, forms::ToUtf8(text)},
            std::nullopt);
    }
    void PressHotKey() override { testsupport::PressKey("t", {"Control_L", "Alt_L"}); }
    bool MinimiseToTray() override {
        GtkWidget* window = ui::Form1->handle();
        gtk_window_iconify(GTK_WINDOW(window));
        return testsupport::PumpGtkUntil([&] { return !gtk_widget_get_visible(window); }, kWait);
    }
    bool IsInFront() override {
        GtkWidget* window = ui::Form1->handle();
        return testsupport::PumpGtkUntil(
            [&] {
                GdkWindow* shown = gtk_widget_get_window(window);
                return gtk_widget_get_visible(window) && shown != nullptr &&
                       (gdk_window_get_state(shown) & GDK_WINDOW_STATE_ICONIFIED) == 0 &&
                       gtk_window_is_active(GTK_WINDOW(window));
            },
            kWait);
    }

    std::vector<behaviour::SeenBox> TakeBoxes() override {
        std::vector<behaviour::SeenBox> taken;
        taken.swap(boxes_);
        return taken;
    }
    std::vector<std::wstring> TakeAddresses(std::size_t count) override {
        if (count > 0) {
            Server().WaitForRequest(seen_ + count, kWait,
                                    [] { testsupport::PumpGtkFor(milliseconds(5)); });
        }
        const std::vector<std::string> targets = Server().RequestTargets();
        std::vector<std::wstring> addresses;
        for (std::size_t i = seen_; i < targets.size(); ++i) {
            addresses.push_back(forms::FromUtf8(targets[i]));
        }
        seen_ = targets.size();
        return addresses;
    }
    void Settle() override { testsupport::PumpGtkFor(milliseconds(200)); }

  private:
    // A click of the left button in the middle of the widget, through XTest.
    void ClickWidget(GtkWidget* widget) {
        Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(widget));
        GtkWidget* top = gtk_widget_get_toplevel(widget);
        int x = 0, y = 0, originX = 0, originY = 0;
        GtkAllocation size;
        gtk_widget_get_allocation(widget, &size);
        gtk_widget_translate_coordinates(widget, top, size.width / 2, size.height / 2, &x, &y);
        gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
        XTestFakeMotionEvent(display, -1, originX + x, originY + y, CurrentTime);
        XSync(display, False);
        testsupport::PumpGtkFor(milliseconds(30));
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
        testsupport::PumpGtkFor(milliseconds(100));
    }

    HotKeyFile hotKeyFile_;
    std::unique_ptr<testsupport::XEmbedTray> tray_;
    std::unique_ptr<forms::Application> app_;
    // The other program whose selection the hotkey takes.
    std::unique_ptr<testsupport::SelectionOwner> otherProgram_;
    // The boxes the program showed, recorded instead of shown.
    static std::vector<behaviour::SeenBox> boxes_;
    std::size_t seen_ = 0;
    bool up_ = false;
};

std::vector<behaviour::SeenBox> GtkUser::boxes_;

} // namespace

namespace behaviour {

std::unique_ptr<User> MakeUser(bool withHotKey) {
    if (testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty()) {
        return nullptr;
    }
    Server();
    auto user = std::make_unique<GtkUser>(withHotKey);
    if (!user->Up()) {
        return nullptr;
    }
    return user;
}

} // namespace behaviour
