// The browser control in a plain GTK window on an X server of the test's own, loading pages from a
// local HTTP server that records what reaches the wire.

// GoogleTest first: Xlib's macros (None, Bool, Status) would break its headers.
#include <gtest/gtest.h>

#include "forms/error.h"
#include "forms/foreground_selection.h"
#include "forms/gtk/browser_control_peer.h"
#include "forms/gtk/control_peer.h"
#include "forms/gtk/downloads.h"
#include "forms/gtk/message_box_shower.h"
#include "forms/utf8.h"
#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/gtk_virtual_display.h"
#include "tests/gtk/support/local_http_server.h"
#include "tests/native/support/virtual_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves this variable for the program to declare; it holds the environment of the test
// process.
extern char** environ;

namespace {

using std::chrono::milliseconds;
using testsupport::ChildProgram;
using testsupport::LocalHttpServer;

// The default bound of every wait in this file: a wait that reaches it gives false, and the test
// fails on that, rather than the test hanging on an event that never comes.
constexpr milliseconds kWait{15000};

// Runs the main loop's pending work, sleeping briefly when there is none.
void PumpOnce() {
    // The iteration does not block: it returns false when nothing was pending, and the short sleep
    // then keeps polling loops from spinning a core. WaitForTarget is handed this step, so GTK and
    // the web view keep running while the server is waited on.
    if (!g_main_context_iteration(nullptr, FALSE)) {
        std::this_thread::sleep_for(milliseconds(2));
    }
}

// Each wait in this file goes through here, so the view's signals and the callbacks of scripts run
// while the condition is polled; the result is whether done became true before the bound.
bool PumpUntil(const std::function<bool()>& done, milliseconds bound = kWait) {
    return testsupport::PumpGtkUntil(done, bound);
}

void Pump(milliseconds period) {
    testsupport::PumpGtkFor(period);
}

// The control takes wide text, while the server's addresses are built as UTF-8; this turns one
// into the other.
std::wstring Wide(const std::string& utf8) {
    return forms::FromUtf8(utf8);
}

// The X server, window manager and GTK of this test program, made once: GTK
// is initialised once per process.
class Desktop : public ::testing::Environment {
  public:
    // The order is required: the XDG variables must be set before GTK and GLib start, since GLib
    // reads the user's folders once, and the website data would otherwise land in the real home
    // folder.
    void SetUp() override {
        // The website data of these tests in folders of their own, set before
        // GLib reads where the user's folders are.
        char pattern[] = "/tmp/browser-control-data-XXXXXX";
        // mkdtemp fills in the six X's of the pattern in place, so pattern holds the new folder's
        // name afterwards; it gives null when no folder could be made.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        data_ = pattern;
        // TRUE overwrites values already in the environment, so data and cache left by a user or
        // an earlier run cannot leak cookies or cached pages into these tests.
        g_setenv("XDG_DATA_HOME", (data_ + "/data").c_str(), TRUE);
        g_setenv("XDG_CACHE_HOME", (data_ + "/cache").c_str(), TRUE);
        // The display's name, empty when the server, window manager or GTK could not be started.
        const std::string& name =
            testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop);
        ASSERT_FALSE(name.empty()) << "no desktop";
        // A second connection of the test's own, apart from GTK's, so XTest's faked input goes to
        // the server as a user's would.
        x_.reset(XOpenDisplay(name.c_str()));
        ASSERT_TRUE(x_) << "cannot connect to " << name;
        // The file dialog's settings take the process's shared session bus
        // connection, which by default raises SIGTERM when the bus goes: the
        // test's bus ends before the test program does. Held here, the one
        // connection stays the one the dialog gets.
        bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        ASSERT_NE(bus_, nullptr) << "no session bus";
        // FALSE is what stops the connection from raising SIGTERM when the bus closes before the
        // test program ends.
        g_dbus_connection_set_exit_on_close(bus_, FALSE);
    }
    // Only the X connection and the data folder go; the error_code overload makes a folder that
    // cannot be removed no reason to throw while the tests end.
    void TearDown() override {
        x_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }

    // The test's own connection, for XTest.
    static Display* X() { return x_.get(); }

  private:
    // Static, so the free input helpers below reach the one connection through Desktop::X().
    static testsupport::Connection x_;
    GDBusConnection* bus_ = nullptr; // for the life of the process
    std::string data_;
};

// The connection, empty until SetUp opens it.
testsupport::Connection Desktop::x_;
// GoogleTest takes ownership of the environment; registering it while statics are made means SetUp
// runs before the first test and TearDown after the last.
[[maybe_unused]] ::testing::Environment* const desktop =
    ::testing::AddGlobalTestEnvironment(new Desktop);

// Keys and clicks through XTest, as a user's.
void PressChord(const std::vector<KeySym>& keys) {
    // All keys go down in the order given and come up in reverse, so modifiers listed first wrap
    // the key: {Ctrl, a} gives Ctrl down, a down, a up, Ctrl up. XSync makes sure the server has
    // every event before the caller pumps GTK.
    Display* d = Desktop::X();
    for (KeySym k : keys) {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, k), True, 0);
    }
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, *k), False, 0);
    }
    XSync(d, False);
}

// Each character becomes the keysym of its lower-case form; an upper-case letter is sent with
// Shift held, so "Haus" presses Shift+h, then a, u, s. Digits name their own keysyms, which is how
// the digits in a temporary folder's name get typed.
void TypeLetters(const std::string& letters) {
    for (char c : letters) {
        const std::string lower(1, static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        const KeySym key = XStringToKeysym(lower.c_str());
        if (std::isupper(static_cast<unsigned char>(c))) {
            PressChord({XK_Shift_L, key});
        } else {
            PressChord({key});
        }
    }
}

// A left click at a point of the widget, in its own coordinates.
void ClickIn(GtkWidget* widget, int x, int y) {
    // The origin is that of the widget's GDK window in screen coordinates; a widget without a
    // window of its own is placed inside its parent's window, so its allocation offset is added to
    // reach its own top left corner.
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &originX, &originY);
    GtkAllocation a{};
    gtk_widget_get_allocation(widget, &a);
    if (!gtk_widget_get_has_window(widget)) {
        originX += a.x;
        originY += a.y;
    }
    Display* d = Desktop::X();
    // Screen -1 means the current screen; the pointer moves first so the press and release of
    // button 1 land on the widget.
    XTestFakeMotionEvent(d, -1, originX + x, originY + y, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XSync(d, False);
}

// Closes a directory stream when its unique_ptr ends, so an early continue or return never leaves
// one open.
struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// A web process of this program, and the name of its parent process.
struct WebProcess {
    pid_t pid;
    std::string parent;
};

// The web processes running for this program (descendants named so).
std::vector<WebProcess> WebProcesses() {
    // Each /proc/<pid>/stat line reads "pid (name) state ppid ...". The last ')' ends the name,
    // since a name may itself hold parentheses; for "42 (WebKitWebProces) S 7 ..." the name is
    // WebKitWebProces, the state S and the parent 7. Entries that are not numbers, such as "self",
    // give a pid of 0 and are skipped.
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> names;
    const std::unique_ptr<DIR, DirCloser> proc(opendir("/proc"));
    while (const dirent* entry = proc ? readdir(proc.get()) : nullptr) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0) {
            continue;
        }
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t open = line.find('('), close = line.rfind(')');
        // The state sits two characters after ')' and the parent's number four after, so a line
        // shorter than that, or a process gone between listing and reading, is skipped.
        if (open == std::string::npos || close == std::string::npos || close + 4 > line.size()) {
            continue;
        }
        const char state = line[close + 2];
        if (state == 'Z') {
            continue; // gone, only not reaped yet
        }
        names[pid] = line.substr(open + 1, close - open - 1);
        parents[pid] = std::atoi(line.c_str() + close + 4);
    }
    std::vector<WebProcess> found;
    for (const auto& [pid, name] : names) {
        // The kernel cuts process names to fifteen characters, so the prefix matches names
        // beginning with WebKitWebProcess.
        if (name.rfind("WebKitWebProces", 0) != 0) {
            continue;
        }
        // Climbs the parents until this test process is reached; the walk stops at the init
        // process or at a parent not in the table, which the 0 ends. Only web processes below this
        // program count, not others running on the machine.
        for (pid_t p = parents[pid]; p > 1; p = parents.count(p) ? parents[p] : 0) {
            if (p == getpid()) {
                // The recorded name is that of the direct parent, which the sandbox test compares
                // with bwrap.
                found.push_back({pid, names[parents[pid]]});
                break;
            }
        }
    }
    return found;
}

// The names of the direct parents, one for each web process found.
std::vector<std::string> WebProcessParents() {
    std::vector<std::string> parents;
    for (const WebProcess& process : WebProcesses()) {
        parents.push_back(process.parent);
    }
    return parents;
}

// How many web processes of this program run now; tests poll it to see processes come and go.
int WebProcessCount() {
    return static_cast<int>(WebProcesses().size());
}

// Kills the one web process of the program as the system would; false when
// there was not exactly one.
bool KillTheWebProcess() {
    // SIGKILL cannot be caught, so the web process dies as it would in a crash; with no process or
    // more than one the function kills nothing.
    const std::vector<WebProcess> processes = WebProcesses();
    return processes.size() == 1 && kill(processes.front().pid, SIGKILL) == 0;
}

// The addresses the view has finished loading (loaded or failed), in order.
class LoadWatch {
  public:
    // The extra reference keeps view_ a valid object for the destructor even after its window has
    // destroyed the widget.
    explicit LoadWatch(WebKitWebView* view)
        : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
          id_(g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), this)) {}
    ~LoadWatch() {
        // A destroyed view has let go of its handlers already.
        if (g_signal_handler_is_connected(view_, id_)) {
            g_signal_handler_disconnect(view_, id_);
        }
        // Gives back the reference taken in the constructor.
        g_object_unref(view_);
    }
    LoadWatch(const LoadWatch&) = delete;
    LoadWatch& operator=(const LoadWatch&) = delete;

    // How often the address has finished loading so far; a page visited again counts each time.
    std::size_t Count(const std::string& address) const {
        return static_cast<std::size_t>(std::count(finished_.begin(), finished_.end(), address));
    }
    // Waits until the address has finished times times in all, not times more: a second visit to a
    // page needs times 2.
    bool WaitFor(const std::string& address, std::size_t times = 1) {
        return PumpUntil([&] { return Count(address) >= times; });
    }

  private:
    // Only the end of a load counts; the address is read as the view reports it then, and an empty
    // string stands where it reports none.
    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
        if (event == WEBKIT_LOAD_FINISHED) {
            const char* uri = webkit_web_view_get_uri(view);
            static_cast<LoadWatch*>(self)->finished_.push_back(uri ? uri : "");
        }
    }

    WebKitWebView* view_;
    gulong id_;
    std::vector<std::string> finished_;
};

// The program's windows that a user sees: shown, and not popups (a tooltip,
// which GTK makes and hides on its own).
guint ShownWindowCount() {
    // The list holds the windows without owning them, so only the list is freed.
    GList* windows = gtk_window_list_toplevels();
    guint count = 0;
    for (GList* w = windows; w; w = w->next) {
        if (gtk_widget_get_visible(GTK_WIDGET(w->data)) &&
            gtk_window_get_window_type(GTK_WINDOW(w->data)) == GTK_WINDOW_TOPLEVEL) {
            ++count;
        }
    }
    g_list_free(windows);
    return count;
}

// Runs a script in the page and waits for it; false when it failed.
bool RunScript(WebKitWebView* view, const std::string& script) {
    // The callback writes into this struct; the wait below ends once done is set.
    struct Result {
        bool done = false;
        bool ok = false;
    } result;
    webkit_web_view_evaluate_javascript(
        view, script.c_str(), -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer data) {
            auto* r = static_cast<Result*>(data);
            GError* error = nullptr;
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, &error);
            // A result value with no error means the script ran; its value itself is not needed.
            r->ok = value != nullptr;
            if (value) {
                g_object_unref(value);
            }
            if (error) {
                g_error_free(error);
            }
            r->done = true;
        },
        &result);
    return PumpUntil([&] { return result.done; }) && result.ok;
}

// The place every test's control is created at; ClickIn uses its width to aim at the middle of the
// view.
const forms::ControlPlacement kPlacement{0, 20, 280, 150, forms::Align::Client, true};

// The control in a plain window, as the form places it: in the window's
// GtkFixed. The window goes with the host, taking the control's widgets.
class Host {
  public:
    // The window is moved to the screen's corner, and the control is created inside a GtkFixed as
    // the form would create it, then everything is shown so input can reach it.
    Host() {
        window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_move(GTK_WINDOW(window_), 0, 0);
        GtkWidget* fixed = gtk_fixed_new();
        gtk_container_add(GTK_CONTAINER(window_), fixed);
        browser.peer().Create(forms::CreateArgs{fixed, kPlacement, L"", forms::Scaler{}});
        gtk_widget_show_all(window_);
    }
    // The window goes first; members then end in reverse order of declaration, so watch_ ends with
    // its view already destroyed, and control_ last.
    ~Host() { DestroyWindow(); }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    GtkWidget* window() const { return window_; }
    // Null until the control has made its web view, which the first tests show happens only at the
    // first Navigate or a sign of a lookup.
    GtkWidget* view() const { return GTK_WIDGET(ViewOf(browser)); }

    // Calling it again does nothing, since window_ is cleared after the first time.
    void DestroyWindow() {
        if (window_) {
            gtk_widget_destroy(window_);
            window_ = nullptr;
        }
    }
    // Navigates and waits for the end of loading; false when it did not come.
    bool Load(const std::string& address) {
        browser.Navigate(Wide(address));
        if (!watch_) {
            watch_ = std::make_unique<LoadWatch>(ViewOf(browser));
        }
        return watch_->WaitFor(address, watch_->Count(address) + 1);
    }
    LoadWatch& watch() { return *watch_; }
    // Brings the window to the front with the keyboard's focus; false when
    // the window manager did not give it.
    bool Activate() {
        // Presenting only asks the window manager; the wait lasts until the window really holds
        // the keyboard.
        gtk_window_present(GTK_WINDOW(window_));
        return PumpUntil([&] { return gtk_window_is_active(GTK_WINDOW(window_)); });
    }

    // The control alone, its widgets left to the window, as when a form
    // lets go of a control before its window; browser is not to be used after.
    void DestroyControl() { control_.reset(); }

  private:
    // Declared before browser, so it is made first and browser can bind to the object it owns.
    std::unique_ptr<forms::TWebBrowser> control_ = std::make_unique<forms::TWebBrowser>();

  public:
    // A reference into control_; it dangles once DestroyControl has run.
    forms::TWebBrowser& browser = *control_;

  private:
    GtkWidget* window_ = nullptr;
    // Made by the first Load, once the view exists.
    std::unique_ptr<LoadWatch> watch_;
};

class BrowserControl : public ::testing::Test {
  protected:
    // A port of 0 means the local server could not start listening, and every test here needs it.
    void SetUp() override { ASSERT_NE(server_.Port(), 0) << "no local server"; }

    // The server's base address followed by the target, giving the address the tests load and
    // compare with the view's.
    std::string At(const std::string& target) const { return server_.Base() + target; }

    LocalHttpServer server_;
};

// The control makes only an empty placeholder at first; the web view, and with it a web process,
// comes with the first navigation and fills the placeholder at every later size.
TEST_F(BrowserControl, TheViewIsMadeAtTheFirstNavigateAndFillsThePlaceholder) {
    Host host;
    GtkWidget* placeholder = host.browser.handle();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(host.browser.peer().TakesKeysFirst());
    Pump(milliseconds(100));
    GList* before = gtk_container_get_children(GTK_CONTAINER(placeholder));
    EXPECT_EQ(g_list_length(before), 0u) << "something was made before it was needed";
    g_list_free(before);
    EXPECT_EQ(ViewOf(host.browser), nullptr);
    EXPECT_EQ(host.browser.peer().FocusWidget(), placeholder) << "the empty area is a tab stop";
    // No page has been asked for, so no web process may have started yet.
    EXPECT_EQ(WebProcessCount(), 0);

    // Resized before the view exists, then after.
    gtk_widget_set_size_request(placeholder, 240, 100);
    // The request set above before the view existed must carry over to the view once it is made.
    ASSERT_TRUE(host.Load(At("/first")));
    GList* after = gtk_container_get_children(GTK_CONTAINER(placeholder));
    ASSERT_EQ(g_list_length(after), 1u);
    EXPECT_TRUE(WEBKIT_IS_WEB_VIEW(after->data));
    EXPECT_EQ(after->data, host.view());
    g_list_free(after);
    // The focus passes from the placeholder to the view, so the tab order reaches the page itself.
    EXPECT_EQ(host.browser.peer().FocusWidget(), host.view());
    EXPECT_TRUE(gtk_widget_get_can_focus(host.view()));
    EXPECT_FALSE(gtk_widget_get_can_focus(placeholder));
    EXPECT_GE(WebProcessCount(), 1);

    struct Size {
        int width, height;
    };
    // clang-format off
    const Size sizes[] = {
        {240, 100}, // as set before the view was made
        {300, 190},
        {120,  60},
        {280, 150},
    };
    // clang-format on
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        gtk_widget_set_size_request(placeholder, size.width, size.height);
        // The view's allocation follows the placeholder's size only after GTK has laid out again,
        // so the size is polled rather than read at once.
        const bool fits = PumpUntil([&] {
            GtkAllocation view{};
            gtk_widget_get_allocation(host.view(), &view);
            return view.width == size.width && view.height == size.height;
        });
        GtkAllocation box{}, view{};
        gtk_widget_get_allocation(placeholder, &box);
        gtk_widget_get_allocation(host.view(), &view);
        EXPECT_TRUE(fits) << "view " << view.width << "x" << view.height;
        EXPECT_EQ(box.width, size.width);
        EXPECT_EQ(box.height, size.height);
        // The view starts where the placeholder starts; together with the equal sizes it covers
        // the placeholder exactly.
        EXPECT_EQ(view.x, box.x);
        EXPECT_EQ(view.y, box.y);
    }
}

// Each case gives one sign that the user is about to look something up; the view must then be made
// ahead of time, yet without loading any page or sending any request.
TEST_F(BrowserControl, TheViewIsMadeWithNoPageWhenALookupBecomesLikely) {
    enum class Sign { KeyInTheWindow, WindowShownAgain, HotKeyTakesTheSelection };
    struct Case {
        const char* what;
        Sign sign;
    };
    // clang-format off
    const Case cases[] = {
        {"a key pressed in the window",            Sign::KeyInTheWindow},
        {"the window shown again after it was hidden", Sign::WindowShownAgain},
        {"the hotkey's press, its selection being read", Sign::HotKeyTakesTheSelection},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        // The window must hold the keyboard, or the key press of the first case would go to some
        // other window.
        ASSERT_TRUE(host.Activate());
        Pump(milliseconds(300));
        ASSERT_EQ(ViewOf(host.browser), nullptr) << "made at start";
        const std::size_t requests = server_.RequestCount();
        if (c.sign == Sign::KeyInTheWindow) {
            PressChord({XK_h});
        } else if (c.sign == Sign::HotKeyTakesTheSelection) {
            // Take is handed a step that runs the main loop for a moment and returns true.
            forms::ForegroundSelection selection;
            selection.Take([] {
                Pump(milliseconds(5));
                return true;
            });
        } else {
            // Hiding alone must not make the view; only the showing that follows counts as a sign.
            gtk_widget_hide(host.window());
            Pump(milliseconds(300));
            EXPECT_EQ(ViewOf(host.browser), nullptr) << "made on hiding";
            gtk_widget_show(host.window());
        }
        ASSERT_TRUE(PumpUntil([&] { return ViewOf(host.browser) != nullptr; })) << "not made";
        WebKitWebView* view = ViewOf(host.browser);
        Pump(milliseconds(300));
        EXPECT_EQ(webkit_web_view_get_uri(view), nullptr) << "a page was loaded";
        // The server's request count is unchanged: making the view fetched nothing.
        EXPECT_EQ(server_.RequestCount(), requests);
        // With no page loaded there is nothing to refresh, so the error is thrown even though the
        // view now exists.
        EXPECT_THROW(host.browser.Refresh(), forms::Error);

        // The first page is the first in the history.
        ASSERT_TRUE(host.Load(At("/first")));
        EXPECT_EQ(ViewOf(host.browser), view);
        EXPECT_FALSE(webkit_web_view_can_go_back(view));
        // One entry: making the view early left no blank page in the history before the first real
        // one.
        EXPECT_EQ(webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(view)),
                  1u);
    }
}

// Each case calls a history operation through a member pointer where it has nowhere to go; each
// call must throw its own text and send nothing to the server.
TEST_F(BrowserControl, HistoryOperationsWithNowhereToGoThrowTheirTexts) {
    using Operation = void (forms::TWebBrowser::*)();
    struct Case {
        const char* what;
        bool pageFirst;
        Operation operation;
        const wchar_t* text;
    };
    // clang-format off
    const Case cases[] = {
        {"GoBack before any page",    false, &forms::TWebBrowser::GoBack,    L"There is no earlier page to go back to"},
        {"GoForward before any page", false, &forms::TWebBrowser::GoForward, L"There is no later page to go forward to"},
        {"Refresh before any page",   false, &forms::TWebBrowser::Refresh,   L"There is no page to refresh"},
        {"GoBack on the first page",  true,  &forms::TWebBrowser::GoBack,    L"There is no earlier page to go back to"},
        {"GoForward on the last page", true, &forms::TWebBrowser::GoForward, L"There is no later page to go forward to"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        if (c.pageFirst) {
            ASSERT_TRUE(host.Load(At("/only")));
        }
        const std::size_t requests = server_.RequestCount();
        // A second attempt shows that the first failure left the control in the same state and
        // that the same text comes again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                (host.browser.*c.operation)();
                ADD_FAILURE() << "no error";
            } catch (const forms::Error& e) {
                EXPECT_EQ(e.message(), c.text);
            }
        }
        Pump(milliseconds(200));
        EXPECT_EQ(server_.RequestCount(), requests) << "something was loaded";
        // Without a page, the failing calls must not even make the view; after a page, the view
        // still shows that page.
        if (!c.pageFirst) {
            EXPECT_EQ(ViewOf(host.browser), nullptr) << "a view was made for nothing";
        } else {
            EXPECT_EQ(webkit_web_view_get_uri(ViewOf(host.browser)), At("/only"));
        }
    }
}

// The finish counts follow the walk: /two finished once when loaded, so going back to it is its
// second finish, and /one's return its second; going forward makes /two's third and /three's
// second, and the refresh /three's third.
TEST_F(BrowserControl, BackForwardAndRefreshWalkAThreePageHistory) {
    Host host;
    for (const char* page : {"/one", "/two", "/three"}) {
        ASSERT_TRUE(host.Load(At(page))) << page;
    }
    LoadWatch& watch = host.watch();
    const auto shows = [&](const char* page) {
        return std::string(webkit_web_view_get_uri(ViewOf(host.browser))) == At(page);
    };

    host.browser.GoBack();
    EXPECT_TRUE(watch.WaitFor(At("/two"), 2));
    host.browser.GoBack();
    EXPECT_TRUE(watch.WaitFor(At("/one"), 2));
    EXPECT_TRUE(shows("/one"));
    EXPECT_THROW(host.browser.GoBack(), forms::Error);

    host.browser.GoForward();
    EXPECT_TRUE(watch.WaitFor(At("/two"), 3));
    host.browser.GoForward();
    EXPECT_TRUE(watch.WaitFor(At("/three"), 2));
    EXPECT_TRUE(shows("/three"));
    EXPECT_THROW(host.browser.GoForward(), forms::Error);

    // The reload reaches the server, and the history stays as it was.
    const std::size_t fetched = server_.CountOf("/three");
    host.browser.Refresh();
    EXPECT_TRUE(server_.WaitForTarget("/three", fetched + 1, kWait, PumpOnce));
    EXPECT_TRUE(watch.WaitFor(At("/three"), 3));
    EXPECT_TRUE(shows("/three"));
    EXPECT_TRUE(webkit_web_view_can_go_back(ViewOf(host.browser)));
    EXPECT_FALSE(webkit_web_view_can_go_forward(ViewOf(host.browser)));
}

// What goes over the wire for an address: the control hands the engine the
// address as UTF-8; the engine escapes what a URL cannot hold.
TEST_F(BrowserControl, NavigateSendsTheAddressAsUtf8) {
    // The engine percent-encodes what a URL cannot carry, keeps an existing escape such as %25 as
    // it is and sends no fragment; an umlaut such as U+00E4 goes as its two UTF-8 bytes, %C3%A4.
    struct Case {
        const char* what;
        std::wstring target;
        std::string wire;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"path and query",       L"/dict/?search=Haus&lang=en",   "/dict/?search=Haus&lang=en"},
        {"blanks",               L"/?search=a b  c",              "/?search=a%20b%20%20c"},
        {"ampersand",            L"/?search=a&b",                 "/?search=a&b"},
        {"escape kept as it is", L"/?search=%25x",                "/?search=%25x"},
        {"fragment not sent",    L"/?search=a#b",                 "/?search=a"},
        {"umlauts",              L"/?search=H\u00e4user \u00d6l", "/?search=H%C3%A4user%20%C3%96l"},
        {"Chinese",              L"/?search=\u8bcd\u5178",        "/?search=%E8%AF%8D%E5%85%B8"},
        {"beyond the BMP",       L"/?search=\U0001F600",          "/?search=%F0%9F%98%80"},
    };
    // clang-format on
    Host host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The check is on what the server received, so the loop waits on the server's targets
        // rather than on the view's end of loading.
        host.browser.Navigate(Wide(server_.Base()) + c.target);
        EXPECT_TRUE(server_.WaitForTarget(c.wire, 1, kWait, PumpOnce))
            << "seen: " << testing::PrintToString(server_.RequestTargets());
    }
}

// A query of 1,048,576 letters must reach the server in one request; loading /after afterwards
// shows the control still works.
TEST_F(BrowserControl, AMegabyteQueryReachesTheServerWhole) {
    Host host;
    const std::string target = "/?search=" + std::string(1024 * 1024, 'x');
    host.browser.Navigate(Wide(At(target)));
    EXPECT_TRUE(server_.WaitForTarget(target, 1, kWait, PumpOnce));
    ASSERT_TRUE(host.Load(At("/after")));
}

// A port of 127.0.0.1 where nothing listens: a connection is refused.
unsigned short FreePort() {
    // Binding port 0 lets the system pick a free port, which is read back; closing the socket
    // leaves nothing listening there, so a connection to it is refused.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
}

// A server that takes connections and never answers: a listening socket
// nobody accepts from (the system completes the connections itself).
class SilentServer {
  public:
    // SO_REUSEADDR lets the port just handed out by FreePort be bound again. Connections up to the
    // backlog are completed by the system, so a browser gets connected and sends its request, yet
    // no answer ever comes.
    explicit SilentServer(unsigned short port)
        : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        const int reuse = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        listening_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(fd_, 16) == 0;
    }
    ~SilentServer() { close(fd_); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    // False when bind or listen failed, for example when the port was taken in the meantime.
    bool Listening() const { return listening_; }

  private:
    int fd_;
    bool listening_ = false;
};

// The text of the page shown, or empty when it could not be read.
std::string PageText(WebKitWebView* view) {
    struct Result {
        bool done = false;
        std::string text;
    } result;
    webkit_web_view_evaluate_javascript(
        view, "document.body ? document.title + '\\n' + document.body.innerText : ''", -1, nullptr,
        nullptr, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer data) {
            auto* r = static_cast<Result*>(data);
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr);
            if (value) {
                gchar* text = jsc_value_to_string(value);
                r->text = text ? text : "";
                g_free(text);
                g_object_unref(value);
            }
            r->done = true;
        },
        &result);
    PumpUntil([&] { return result.done; });
    return result.text;
}

// Waits until the page shown has the text; false when it did not come.
bool WaitForText(WebKitWebView* view, const std::string& text, milliseconds bound = kWait) {
    // Each poll first runs the main loop for 50 ms, so the page can change, then reads its text
    // anew; PageText itself pumps until its script is done.
    return PumpUntil(
        [&] {
            Pump(milliseconds(50));
            return PageText(view).find(text) != std::string::npos;
        },
        bound);
}

// Every title the view showed, in order.
class TitleWatch {
  public:
    // Every change of the title is recorded, so a title shown only for a moment is still seen
    // afterwards.
    explicit TitleWatch(WebKitWebView* view)
        : view_(WEBKIT_WEB_VIEW(g_object_ref(view))),
          id_(g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), this)) {}
    // Unlike LoadWatch, this always disconnects; in its test the view outlives the watch.
    ~TitleWatch() {
        g_signal_handler_disconnect(view_, id_);
        g_object_unref(view_);
    }
    TitleWatch(const TitleWatch&) = delete;
    TitleWatch& operator=(const TitleWatch&) = delete;
    const std::vector<std::string>& Titles() const { return titles_; }

  private:
    static void OnTitle(WebKitWebView* view, GParamSpec*, gpointer self) {
        const char* title = webkit_web_view_get_title(view);
        static_cast<TitleWatch*>(self)->titles_.push_back(title ? title : "");
    }
    WebKitWebView* view_;
    gulong id_;
    std::vector<std::string> titles_;
};

// The heading of the control's own page for a failed load; the checks look for it in the text and
// make sure no title ever shows it.
constexpr char kFailureHeading[] = "The page could not be loaded";

// Each case fails in a way of its own, and the control must show its own page with the address,
// the reason and a hint to refresh. Where comesBack holds, a server takes the same port afterwards
// and Refresh must load the real page.
TEST_F(BrowserControl, AFailedLoadShowsOurPageWithTheAddressAndReasonAndRefreshTriesAgain) {
    enum class Kind { Refused, UnknownHost, NoAnswer, SelfSigned };
    struct Case {
        const char* what;
        Kind kind;
        const char* reason;
        bool comesBack; // a server answers at the address afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"refused port",             Kind::Refused,     "refused the connection",                 true},
        {"unknown host",             Kind::UnknownHost, "There is no server named nothing-here.invalid", false},
        {"a server that never answers", Kind::NoAnswer, "did not answer within 1 second",          true},
        {"self-signed certificate",  Kind::SelfSigned,  "its certificate is not trusted",         false},
    };
    // clang-format on
    const std::string folder = testing::TempDir();
    // The key and a self-signed certificate are made once for all cases; -nodes leaves the key
    // unencrypted, so the TLS server reads it without a pass phrase.
    const std::string key = folder + "/page-test-key.pem", certificate = folder + "/page-test.pem";
    ChildProgram made({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                       "-keyout", key, "-out", certificate, "-days", "2", "-subj",
                       "/CN=127.0.0.1"});
    ASSERT_EQ(made.Wait(), 0) << "no certificate for the TLS server";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a port nobody listens on; only the cases that need a server put one
        // there.
        const unsigned short port = FreePort();
        std::unique_ptr<SilentServer> silent;
        std::unique_ptr<ChildProgram> tls;
        std::string address = "http://127.0.0.1:" + std::to_string(port) + "/page";
        Host host;
        switch (c.kind) {
        case Kind::Refused:
            break;
        case Kind::UnknownHost:
            // Names under .invalid are reserved and never resolve, so this host is unknown on any
            // network.
            address = "http://nothing-here.invalid/page";
            break;
        case Kind::NoAnswer:
            silent = std::make_unique<SilentServer>(port);
            ASSERT_TRUE(silent->Listening());
            // A one second limit gives the reason that expects one second, and keeps the case
            // short.
            forms::SetLoadTimeout(host.browser, milliseconds(1000));
            break;
        case Kind::SelfSigned:
            address = "https://127.0.0.1:" + std::to_string(port) + "/";
            // With -www the server answers with a page of its own, whose text names s_server; the
            // check below makes sure that page was never shown.
            tls = std::make_unique<ChildProgram>(std::vector<std::string>{
                "/usr/bin/openssl", "s_server", "-accept", std::to_string(port), "-cert",
                certificate, "-key", key, "-www", "-quiet"});
            // The server starts in another process, so connection attempts are repeated, each on a
            // fresh socket, until one succeeds.
            ASSERT_TRUE(PumpUntil([&] {
                const int s = socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                a.sin_port = htons(port);
                const bool up = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
                close(s);
                return up;
            })) << "the TLS server did not start";
            break;
        }
        host.browser.Navigate(Wide(address));
        // The view exists from the Navigate call on, even though its load fails.
        WebKitWebView* view = ViewOf(host.browser);
        ASSERT_TRUE(WaitForText(view, c.reason)) << PageText(view);
        const std::string text = PageText(view);
        EXPECT_NE(text.find(kFailureHeading), std::string::npos) << text;
        EXPECT_NE(text.find(address), std::string::npos) << text;
        EXPECT_NE(text.find("Press Refresh to try again."), std::string::npos) << text;
        EXPECT_EQ(text.find("s_server"), std::string::npos) << "the untrusted page was shown";
        // The view still names the failed address, which is what Refresh tries again.
        EXPECT_EQ(webkit_web_view_get_uri(view), address);
        // No dialog or other window came up for the failure, such as one asking about the
        // certificate.
        EXPECT_EQ(ShownWindowCount(), 1u) << "a window came up";

        if (c.comesBack) {
            // The silent server must give up the port before the real one can bind it; the assert
            // below checks the new server got that very port.
            silent.reset();
            LocalHttpServer back(port);
            ASSERT_EQ(back.Port(), port);
            back.SetPage("/page", {testsupport::pages::Document("Back", "<p>back again</p>")});
            host.browser.Refresh();
            EXPECT_TRUE(back.WaitForTarget("/page", 1, kWait, PumpOnce));
            EXPECT_TRUE(WaitForText(view, "back again")) << PageText(view);
            EXPECT_EQ(webkit_web_view_get_uri(view), address);
            // The failure page left no entry of its own in the history.
            EXPECT_FALSE(webkit_web_view_can_go_back(view)) << "the failure stayed in the history";
        } else {
            // Refresh asks again and fails again the same way.
            ASSERT_TRUE(RunScript(view, "document.body.innerText = 'replaced';"));
            host.browser.Refresh();
            EXPECT_TRUE(WaitForText(view, c.reason)) << PageText(view);
        }
        // The control goes on working.
        ASSERT_TRUE(host.Load(At("/after")));
    }
}

// A load to a server that never answers is cut short by the next navigation before its limit; the
// failure page of the first load must not turn up later.
TEST_F(BrowserControl, ALoadCancelledByTheNextShowsNothing) {
    const unsigned short port = FreePort();
    SilentServer silent(port);
    ASSERT_TRUE(silent.Listening());
    Host host;
    forms::SetLoadTimeout(host.browser, milliseconds(500));
    host.browser.Navigate(Wide("http://127.0.0.1:" + std::to_string(port) + "/slow"));
    // Made after Navigate, since the view exists only from then on.
    TitleWatch titles(ViewOf(host.browser));
    Pump(milliseconds(200));
    server_.SetPage("/next", {testsupport::pages::Document("Next", "<p>next page</p>")});
    ASSERT_TRUE(host.Load(At("/next")));
    // Past the first load's time limit: nothing of it comes up later.
    Pump(milliseconds(1000));
    EXPECT_TRUE(WaitForText(ViewOf(host.browser), "next page"));
    for (const std::string& title : titles.Titles()) {
        EXPECT_NE(title, kFailureHeading);
    }
    EXPECT_EQ(webkit_web_view_get_uri(ViewOf(host.browser)), At("/next"));
}

// After one crash of the web process the page is loaded again by itself; a second crash right
// after shows the control's notice instead and stops, so a page that crashes the process cannot
// reload forever.
TEST_F(BrowserControl, AKilledPageComesBackByItselfAndAfterASecondKillOurNoticeThenRefresh) {
    server_.SetPage("/one", {testsupport::pages::Document("One", "<p>page one</p>")});
    server_.SetPage("/two", {testsupport::pages::Document("Two", "<p>page two</p>")});
    Host host;
    ASSERT_TRUE(host.Load(At("/one")));
    ASSERT_TRUE(host.Load(At("/two")));
    WebKitWebView* view = ViewOf(host.browser);

    // Once: the page is loaded again, with no step of the user's.
    ASSERT_TRUE(KillTheWebProcess());
    // The server sees /two a second time: the reload after the crash went to the wire.
    EXPECT_TRUE(server_.WaitForTarget("/two", 2, kWait, PumpOnce));
    EXPECT_TRUE(WaitForText(view, "page two")) << PageText(view);
    EXPECT_EQ(webkit_web_view_get_uri(view), At("/two"));
    EXPECT_TRUE(webkit_web_view_can_go_back(view)) << "the history went";

    // Again at once: our notice, and no endless reloading.
    ASSERT_TRUE(KillTheWebProcess());
    EXPECT_TRUE(WaitForText(view, "The page stopped")) << PageText(view);
    const std::string text = PageText(view);
    EXPECT_NE(text.find(At("/two")), std::string::npos) << text;
    EXPECT_NE(text.find("Press Refresh to try again."), std::string::npos) << text;
    // The count of /two requests is taken now and compared after a second; any growth would be
    // reloading without the user.
    const std::size_t fetched = server_.CountOf("/two");
    Pump(milliseconds(1000));
    EXPECT_EQ(server_.CountOf("/two"), fetched) << "loaded again and again by itself";
    // Two entries, /one and /two, as before the crashes: the notice took no place in the history.
    EXPECT_EQ(webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(view)), 2u)
        << "the notice took a place in the history";
    EXPECT_EQ(ShownWindowCount(), 1u) << "a window came up";

    // Refresh loads the page; back and forward walk the history kept.
    host.browser.Refresh();
    EXPECT_TRUE(server_.WaitForTarget("/two", fetched + 1, kWait, PumpOnce));
    EXPECT_TRUE(WaitForText(view, "page two")) << PageText(view);
    host.browser.GoBack();
    EXPECT_TRUE(WaitForText(view, "page one")) << PageText(view);
    host.browser.GoForward();
    EXPECT_TRUE(WaitForText(view, "page two")) << PageText(view);
    // And a new lookup works.
    ASSERT_TRUE(host.Load(At("/after")));
}

// Types text as a user would, key by key; letters, digits and / . - only.
void TypeText(const std::string& text) {
    // XStringToKeysym takes keysym names, so slash, period and minus are sent by name; everything
    // else goes through TypeLetters. "/tmp/pagedlAb12" becomes slash, t, m, p, slash, ...,
    // Shift+a, b, 1, 2.
    for (const char c : text) {
        const char* name = c == '/' ? "slash" : c == '.' ? "period" : c == '-' ? "minus" : nullptr;
        if (name) {
            PressChord({XStringToKeysym(name)});
        } else {
            TypeLetters(std::string(1, c));
        }
    }
}

// The boxes the program showed, instead of showing them.
std::vector<forms::MessageBoxCall>& Boxes() {
    // A function-local static, so the lambda that records boxes captures nothing and reaches the
    // list through this function.
    static std::vector<forms::MessageBoxCall> boxes;
    return boxes;
}

class SeenBoxes {
  public:
    // Clears the boxes of any earlier case and has each message box recorded instead of shown; the
    // destructor passes null again. Tests make it before Host, so it outlives the host's window.
    SeenBoxes() {
        Boxes().clear();
        forms::SetMessageBoxShower(
            [](const forms::MessageBoxCall& call) { Boxes().push_back(call); });
    }
    ~SeenBoxes() { forms::SetMessageBoxShower(nullptr); }
    SeenBoxes(const SeenBoxes&) = delete;
    SeenBoxes& operator=(const SeenBoxes&) = delete;
};

// The program's file dialog while one is shown.
GtkWindow* FileDialog() {
    // When several visible file choosers exist, the last in the list is taken; null when none is
    // shown.
    GList* windows = gtk_window_list_toplevels();
    GtkWindow* found = nullptr;
    for (GList* w = windows; w; w = w->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
            found = GTK_WINDOW(w->data);
        }
    }
    g_list_free(windows);
    return found;
}

// The names in a folder (not its subfolders).
std::set<std::string> NamesIn(const std::string& folder) {
    // The names include "." and ".."; a folder that cannot be opened gives an empty set.
    std::set<std::string> names;
    const std::unique_ptr<DIR, DirCloser> dir(opendir(folder.c_str()));
    while (const dirent* entry = dir ? readdir(dir.get()) : nullptr) {
        names.insert(entry->d_name);
    }
    return names;
}

// The file's whole content as bytes; a missing file reads as empty.
std::string FileContent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Folder parts go at both / and \, leading dots and blanks go, control characters become
// underscores, letters beyond ASCII stay, and a name left empty becomes download.
TEST(Downloads, TheSuggestedNameLosesFolderPartsLeadingDotsAndControlCharacters) {
    struct Case {
        const char* suggested;
        const char* safe;
    };
    // clang-format off
    const Case cases[] = {
        {"report.pdf",           "report.pdf"},
        {"../../etc/passwd",     "passwd"},
        {"C:\\Users\\x\\a.txt", "a.txt"},
        {".bashrc",              "bashrc"},
        {" .. .hidden ",         "hidden"},
        {"a\nb\tc.txt",          "a_b_c.txt"},
        {"Wörter buch.txt",      "Wörter buch.txt"},
        {"",                     "download"},
        {"dir/",                 "download"},
        {"...",                  "download"},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(forms::SafeFileName(c.suggested), c.safe) << c.suggested;
    }
}

// A response the view cannot show opens a modal save dialog on the program's window; the file must
// appear only at the path typed there, with one message box saying so, and cancelling must write
// nothing anywhere the test watches.
TEST_F(BrowserControl, AResponseThatCannotBeShownIsSavedOnlyWhereTheUserSays) {
    struct Case {
        const char* what;
        std::string path;
        std::string contentType;
        std::string headers;
        std::string body;
        std::string name; // as the dialog suggests it
        bool accept;
    };
    // The large cases' body, 16 MiB of one letter, is compared byte for byte after saving.
    const std::string large(16 * 1024 * 1024, 'x');
    const std::string attachment =
        "Content-Disposition: attachment; filename=\"../.report.html\"\r\n";
    // clang-format off
    const std::vector<Case> cases = {
        {"an attachment, saved",          "/report", "text/html", attachment, "<p>report</p>", "report.html", true},
        {"an attachment, cancelled",      "/report", "text/html", attachment, "<p>report</p>", "report.html", false},
        {"an unknown type, saved",        "/blob.xyz", "application/x-unknown-thing", "", "blob body", "blob.xyz", true},
        {"an unknown type, cancelled",    "/blob.xyz", "application/x-unknown-thing", "", "blob body", "blob.xyz", false},
        {"a large file, saved",           "/big", "application/octet-stream", "Content-Disposition: attachment; filename=big.bin\r\n", large, "big.bin", true},
        {"a large file, cancelled",       "/big", "application/octet-stream", "Content-Disposition: attachment; filename=big.bin\r\n", large, "big.bin", false},
    };
    // clang-format on
    char folderTemplate[] = "/tmp/pagedlXXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The home folder, the working folder and the target folder are listed before and after each
    // case, so any file written outside the chosen path shows up.
    const std::vector<std::string> watched = {g_get_home_dir(), cwd, folder};
    server_.SetPage("/start", {testsupport::pages::Document("Start", "<p>start page</p>")});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The server answers the case's path with its body and type, plus the case's extra
        // headers.
        server_.SetPage(c.path, {c.body, c.contentType});
        server_.SetHeaders(c.path, c.headers);
        std::map<std::string, std::set<std::string>> before;
        for (const std::string& place : watched) {
            before[place] = NamesIn(place);
        }
        // Made before Host, so the recorder is still in place while the window ends.
        SeenBoxes boxes;
        Host host;
        ASSERT_TRUE(host.Load(At("/start")));
        // The dialog must get the keyboard for the typed path to reach it.
        ASSERT_TRUE(host.Activate());
        host.browser.Navigate(Wide(At(c.path)));

        GtkWindow* dialog = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (dialog = FileDialog()) != nullptr; }))
            << "no save dialog";
        EXPECT_EQ(gtk_window_get_transient_for(dialog), GTK_WINDOW(host.window()));
        EXPECT_TRUE(gtk_window_get_modal(dialog));
        gchar* suggested = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
        // The suggested name is the cleaned one: "../.report.html" from the header becomes
        // report.html.
        EXPECT_STREQ(suggested, c.name.c_str());
        g_free(suggested);
        ASSERT_TRUE(PumpUntil([&] { return gtk_window_is_active(dialog); }))
            << "the dialog did not get the keyboard";
        Pump(milliseconds(200));
        // Ctrl+A selects the dialog's name field, so the typed full path replaces what was
        // suggested.
        const std::string saved = folder + "/" + c.name;
        if (c.accept) {
            PressChord({XK_Control_L, XK_a});
            TypeText(saved);
            PressChord({XK_Return});
            EXPECT_TRUE(PumpUntil([&] { return !Boxes().empty(); })) << "not told";
            EXPECT_EQ(FileContent(saved), c.body) << "not saved whole";
            ASSERT_EQ(Boxes().size(), 1u);
            EXPECT_EQ(Boxes()[0].text, "The file was saved as " + saved + ".");
            EXPECT_EQ(Boxes()[0].owner, host.window());
            // Removing the file lets the next case save under the same name and lets rmdir remove
            // the folder at the end.
            EXPECT_EQ(unlink(saved.c_str()), 0);
        } else {
            PressChord({XK_Escape});
            EXPECT_TRUE(PumpUntil([&] { return FileDialog() == nullptr; }));
            Pump(milliseconds(1000));
            EXPECT_TRUE(Boxes().empty()) << Boxes().front().text;
        }
        // Nothing else anywhere: no copy under the server's name, no part file.
        for (const std::string& place : watched) {
            for (const std::string& name : NamesIn(place)) {
                if (!before[place].count(name)) {
                    ADD_FAILURE() << "written: " << place << "/" << name;
                }
            }
        }
        // The page stays, and the browser goes on.
        EXPECT_EQ(webkit_web_view_get_uri(ViewOf(host.browser)), At("/start"));
        ASSERT_TRUE(host.Load(At("/after")));
    }
    // rmdir removes only an empty folder, which the removals above leave.
    rmdir(folder.c_str());
}

// A server that answers one request with the head of a file and the first
// bytes of its body, then hangs up.
class CutServer {
  public:
    // Binding port 0 takes a free port; the serving thread starts only when bind, listen and
    // reading back the port all worked, so Port() stays 0 on any failure.
    CutServer() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(fd_, 4) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
            thread_ = std::thread([this] { Serve(); });
        }
    }
    // shutdown wakes an accept still waiting when no client came, so the thread can be joined.
    ~CutServer() {
        shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable()) {
            thread_.join();
        }
        close(fd_);
    }
    CutServer(const CutServer&) = delete;
    CutServer& operator=(const CutServer&) = delete;
    unsigned short Port() const { return port_; }

  private:
    void Serve() {
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) {
            return;
        }
        char request[4096];
        (void)!recv(client, request, sizeof request, 0);
        // The head promises 100000 bytes, yet only ten follow, so the download ends short.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n"
                                   "Content-Disposition: attachment; filename=cut.bin\r\n"
                                   "Content-Length: 100000\r\n\r\n0123456789";
        (void)!send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        // The rest never comes: the user's answer in the dialog, then the end.
        std::this_thread::sleep_for(milliseconds(3000));
        close(client);
    }
    int fd_;
    unsigned short port_ = 0;
    std::thread thread_;
};

// The download is cut off after the user chose a path; one error box on the program's window must
// give a reason, and no part of the file may stay in the folder.
TEST_F(BrowserControl, ADownloadCutOffSaysWhyAndLeavesNoPartOfTheFile) {
    CutServer cut;
    ASSERT_NE(cut.Port(), 0);
    char folderTemplate[] = "/tmp/pagedlXXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    SeenBoxes boxes;
    Host host;
    ASSERT_TRUE(host.Load(At("/start")));
    ASSERT_TRUE(host.Activate());
    host.browser.Navigate(Wide("http://127.0.0.1:" + std::to_string(cut.Port()) + "/cut"));
    GtkWindow* dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (dialog = FileDialog()) != nullptr; })) << "no save dialog";
    ASSERT_TRUE(PumpUntil([&] { return gtk_window_is_active(dialog); }));
    Pump(milliseconds(200));
    PressChord({XK_Control_L, XK_a});
    TypeText(folder + "/cut.bin");
    PressChord({XK_Return});
    ASSERT_TRUE(PumpUntil([&] { return !Boxes().empty(); })) << "not told";
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].type, GTK_MESSAGE_ERROR);
    EXPECT_EQ(Boxes()[0].owner, host.window());
    const std::string& text = Boxes()[0].text;
    // rfind from position 0 is a starts-with test.
    EXPECT_EQ(text.rfind("The file cut.bin could not be saved: ", 0), 0u) << text;
    // Longer than the text with an empty reason, so some reason follows the colon.
    EXPECT_GT(text.size(), std::string("The file cut.bin could not be saved: .").size())
        << "no reason";
    Pump(milliseconds(300));
    const std::set<std::string> left = NamesIn(folder);
    // Only "." and ".." remain: the partial file was removed.
    EXPECT_EQ(left, (std::set<std::string>{".", ".."})) << "a part of the file was left";
    rmdir(folder.c_str());
}

// The width the page's layout gets, as the page itself reads it; 0 when it
// could not be read.
int PageWidth(WebKitWebView* view) {
    // innerWidth is counted in CSS pixels, so zooming in makes it smaller; 0 stands for a script
    // that failed.
    struct Result {
        bool done = false;
        int width = 0;
    } result;
    webkit_web_view_evaluate_javascript(
        view, "window.innerWidth", -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* async, gpointer data) {
            auto* r = static_cast<Result*>(data);
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, nullptr);
            if (value) {
                r->width = jsc_value_to_int32(value);
                g_object_unref(value);
            }
            r->done = true;
        },
        &result);
    PumpUntil([&] { return result.done; });
    return result.width;
}

// The wheel turned one notch over the widget's middle with Ctrl held.
void CtrlWheel(GtkWidget* widget, bool up) {
    // X reports the wheel as buttons 4, up, and 5, down; Ctrl is held around one press of either.
    int originX = 0, originY = 0;
    gdk_window_get_origin(gtk_widget_get_window(widget), &originX, &originY);
    GtkAllocation a{};
    gtk_widget_get_allocation(widget, &a);
    if (!gtk_widget_get_has_window(widget)) {
        originX += a.x;
        originY += a.y;
    }
    Display* d = Desktop::X();
    XTestFakeMotionEvent(d, -1, originX + a.width / 2, originY + a.height / 2, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), True, 0);
    XTestFakeButtonEvent(d, up ? 4 : 5, True, 0);
    XTestFakeButtonEvent(d, up ? 4 : 5, False, 0);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, XK_Control_L), False, 0);
    XSync(d, False);
}

// Each step's level follows from the one before: from 1.0 three steps in give 1.1, 1.2, 1.33, one
// out 1.2, Ctrl+0 back to 1.0, then out to 0.9 and 0.8, Ctrl+0 again, and the wheel 1.1, 1.2, back
// to 1.1, the level the next page must keep.
TEST_F(BrowserControl, ZoomKeysAndCtrlWheelZoomThePageAndTheLevelHoldsForTheNextPage) {
    server_.SetPage("/form", {testsupport::pages::Form("/dict", "search")});
    Host host;
    ASSERT_TRUE(host.Load(At("/form")));
    ASSERT_TRUE(host.Activate());
    WebKitWebView* view = ViewOf(host.browser);
    // The click puts the keyboard focus into the page, where the zoom keys must go.
    ClickIn(host.view(), kPlacement.width / 2, 30);
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_has_focus(host.view()); }));
    const int normalWidth = PageWidth(view);
    ASSERT_GT(normalWidth, 0);

    struct Step {
        const char* what;
        std::function<void()> act;
        double level;
    };
    // clang-format off
    const Step steps[] = {
        {"Ctrl+plus",         [] { PressChord({XK_Control_L, XK_plus}); },        1.1},
        {"Ctrl+Shift+plus",   [] { PressChord({XK_Control_L, XK_Shift_L, XK_plus}); }, 1.2},
        {"Ctrl+keypad plus",  [] { PressChord({XK_Control_L, XK_KP_Add}); },      1.33},
        {"Ctrl+minus",        [] { PressChord({XK_Control_L, XK_minus}); },       1.2},
        {"Ctrl+0",            [] { PressChord({XK_Control_L, XK_0}); },           1.0},
        {"Ctrl+minus at 1",   [] { PressChord({XK_Control_L, XK_minus}); },       0.9},
        {"Ctrl+keypad minus", [] { PressChord({XK_Control_L, XK_KP_Subtract}); }, 0.8},
        {"Ctrl+0 again",      [] { PressChord({XK_Control_L, XK_0}); },           1.0},
        {"Ctrl+wheel up",     [&] { CtrlWheel(host.view(), true); },              1.1},
        {"Ctrl+wheel up again", [&] { CtrlWheel(host.view(), true); },            1.2},
        {"Ctrl+wheel down",   [&] { CtrlWheel(host.view(), false); },             1.1},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // A tolerance of 0.001 leaves room for rounding in the stored level.
        EXPECT_TRUE(PumpUntil([&] {
            return std::abs(webkit_web_view_get_zoom_level(view) - step.level) < 0.001;
        })) << "level "
            << webkit_web_view_get_zoom_level(view);
    }
    // The page's own layout width shrank, so the zoom reaches the page, not only its drawing.
    EXPECT_LT(PageWidth(view), normalWidth) << "the page does not see the zoom";

    // A new page keeps the level, and letters typed into it are the page's.
    server_.SetPage("/next", {testsupport::pages::Form("/dict", "search")});
    ASSERT_TRUE(host.Load(At("/next")));
    EXPECT_NEAR(webkit_web_view_get_zoom_level(view), 1.1, 0.001);
    EXPECT_LT(PageWidth(view), normalWidth);
    gtk_widget_grab_focus(host.view());
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_has_focus(host.view()); }));
    Pump(milliseconds(100));
    TypeLetters("Haus");
    PressChord({XK_Return});
    // Letters typed into the page and Enter must reach the page's form, whose GET request carries
    // the word.
    EXPECT_TRUE(server_.WaitForTarget("/dict?search=Haus", 1, kWait, PumpOnce))
        << "seen: " << testing::PrintToString(server_.RequestTargets());
}

TEST_F(BrowserControl, OnlyThePagesOwnSiteSetsCookies) {
    // 127.0.0.1 and localhost are two sites on the one server.
    const std::string other = "http://localhost:" + std::to_string(server_.Port());
    server_.SetPage("/outer", {testsupport::pages::Document("Outer", "<iframe src=\"" + other +
                                                                         "/set\"></iframe>")});
    server_.SetPage("/set", {testsupport::pages::Document("Set", "<p>set</p>")});
    server_.SetHeaders("/set", "Set-Cookie: site=local; Max-Age=3600; Path=/\r\n");
    server_.SetPage("/check",
                    {testsupport::pages::Document(
                        "Check", "<script>new Image().src = '/report?' + "
                                 "encodeURIComponent(document.cookie || 'none');</script>")});
    Host host;
    // Set from inside another site's page: refused.
    ASSERT_TRUE(host.Load(At("/outer")));
    ASSERT_TRUE(server_.WaitForTarget("/set", 1, kWait, PumpOnce)) << "the frame did not load";
    Pump(milliseconds(300));
    host.browser.Navigate(Wide(other + "/check"));
    EXPECT_TRUE(server_.WaitForTarget("/report?none", 1, kWait, PumpOnce))
        << "seen: " << testing::PrintToString(server_.RequestTargets());
    // Set by the site's own page: kept. (The frame's own request may come
    // more than once, so only requests after it count. The check's page is
    // let finish first: cancelled by the next load, its end, reported once
    // the view already names the next address, would count as that one's,
    // and the next load would then be cut before its cookie is kept.)
    const std::size_t framesRequests = server_.CountOf("/set");
    ASSERT_TRUE(PumpUntil([&] { return !webkit_web_view_is_loading(ViewOf(host.browser)); }));
    ASSERT_TRUE(host.Load(other + "/set"));
    // The request count must have grown, or the page shown was not a fresh load that could set the
    // cookie.
    ASSERT_GT(server_.CountOf("/set"), framesRequests)
        << "shown: " << PageText(ViewOf(host.browser));
    host.browser.Navigate(Wide(other + "/check"));
    EXPECT_TRUE(server_.WaitForTarget("/report?site%3Dlocal", 1, kWait, PumpOnce))
        << "seen: " << testing::PrintToString(server_.RequestTargets());
}

// A click into the page's field moves the focus into the view, and the keys typed afterwards must
// go to the field, with Enter submitting the form.
TEST_F(BrowserControl, KeysTypedInAPageFieldGoToThePageAndEnterSubmitsTheForm) {
    server_.SetPage("/form", {testsupport::pages::Form("/dict", "search")});
    Host host;
    ASSERT_TRUE(host.Load(At("/form")));
    ASSERT_TRUE(host.Activate());
    // A click into the field takes the focus into the view.
    ClickIn(host.view(), kPlacement.width / 2, 30);
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_has_focus(host.view()); }))
        << "the click left the focus outside the page";
    Pump(milliseconds(100));
    TypeLetters("Haus");
    PressChord({XK_Return});
    EXPECT_TRUE(server_.WaitForTarget("/dict?search=Haus", 1, kWait, PumpOnce))
        << "seen: " << testing::PrintToString(server_.RequestTargets());
}

// The clipboard is set to other text first, so only a real copy of the selection can pass; the
// script selects the first paragraph only.
TEST_F(BrowserControl, CtrlCInThePageCopiesItsSelection) {
    server_.SetPage("/text", {testsupport::pages::Document(
                                 "Text", "<p id=\"t\">Haus und Hof</p><p>not this</p>")});
    Host host;
    ASSERT_TRUE(host.Load(At("/text")));
    ASSERT_TRUE(host.Activate());
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, "before", -1);
    ASSERT_TRUE(RunScript(ViewOf(host.browser),
                          "getSelection().selectAllChildren(document.getElementById('t'));"));
    gtk_widget_grab_focus(host.view());
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_has_focus(host.view()); }));

    PressChord({XK_Control_L, XK_c});
    std::string copied;
    // The clipboard is read again on each poll until it holds the selected text or the wait ends.
    EXPECT_TRUE(PumpUntil([&] {
        gchar* text = gtk_clipboard_wait_for_text(clipboard);
        copied = text ? text : "";
        g_free(text);
        return copied == "Haus und Hof";
    })) << "clipboard holds "
        << testing::PrintToString(copied);
}

// Both a link with target _blank and a script opening a window must load in the same view, leave
// the page they came from one step back, and bring up no window.
TEST_F(BrowserControl, LinksAndScriptsThatWantANewWindowLoadInPlace) {
    struct Case {
        const char* what;
        std::string page;
        std::string opened;
    };
    const std::vector<Case> cases = {
        {"link with target=_blank", testsupport::pages::BlankTargetLink("/by-link"), "/by-link"},
        {"window.open", testsupport::pages::WindowOpenButton("/by-script"), "/by-script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.SetPage("/opener", {c.page});
        Host host;
        ASSERT_TRUE(host.Load(At("/opener")));
        ASSERT_TRUE(host.Activate());

        // The click aims at the middle of the width, near the top, where each page places its link
        // or button.
        ClickIn(host.view(), kPlacement.width / 2, 30);
        EXPECT_TRUE(host.watch().WaitFor(At(c.opened)))
            << "seen: " << testing::PrintToString(server_.RequestTargets());
        EXPECT_EQ(webkit_web_view_get_uri(ViewOf(host.browser)), At(c.opened));
        Pump(milliseconds(200));
        EXPECT_EQ(ShownWindowCount(), 1u) << "a window came up";
        // The page it came from is one step back.
        EXPECT_TRUE(webkit_web_view_can_go_back(ViewOf(host.browser)));
    }
}

// In every order, the web processes must end once the window has gone; letting go of the control
// alone must not end them, since its widgets stay in the window.
TEST_F(BrowserControl, TheViewAndItsWebProcessEndWithTheWindow) {
    enum class Order { AfterLoading, WhileLoading, ControlFirst };
    struct Case {
        const char* what;
        Order order;
    };
    // clang-format off
    const Case cases[] = {
        {"window destroyed after a page",           Order::AfterLoading},
        {"window destroyed while a page loads",     Order::WhileLoading},
        {"control let go of first, then the window", Order::ControlFirst},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        if (c.order == Order::WhileLoading) {
            host.browser.Navigate(Wide(At("/page")));
            // While loading, only the start of a web process is waited for, not the end of the
            // load.
            ASSERT_TRUE(PumpUntil([] { return WebProcessCount() >= 1; }));
        } else {
            ASSERT_TRUE(host.Load(At("/page")));
            ASSERT_GE(WebProcessCount(), 1);
        }
        if (c.order == Order::ControlFirst) {
            host.DestroyControl();
            Pump(milliseconds(100));
            EXPECT_GE(WebProcessCount(), 1) << "the page went with the control, not its window";
            host.DestroyWindow();
        } else {
            host.DestroyWindow();
            // Destroying the window also clears the control's view.
            EXPECT_EQ(ViewOf(host.browser), nullptr);
        }
        EXPECT_TRUE(PumpUntil([] { return WebProcessCount() == 0; }))
            << WebProcessCount() << " web processes still run";
    }
}

// The variable turns off the engine's sandbox, so there is then nothing to check; otherwise every
// web process of the program must be started by bwrap.
TEST_F(BrowserControl, WebProcessesRunInTheSandbox) {
    if (std::getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS")) {
        GTEST_SKIP() << "bubblewrap cannot make its namespaces here";
    }
    Host host;
    ASSERT_TRUE(host.Load(At("/page")));
    const std::vector<std::string> parents = WebProcessParents();
    ASSERT_FALSE(parents.empty());
    for (const std::string& parent : parents) {
        EXPECT_EQ(parent, "bwrap");
    }
}

} // namespace
