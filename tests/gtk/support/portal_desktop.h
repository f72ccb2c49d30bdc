// The desktop portal's front end as installed, with a global-shortcuts backend
// double of the tests' own, on a session bus of the test's own that starts
// nothing on demand.
#pragma once

#include <gtest/gtest.h>

#include "forms/gtk/gobject_ptr.h"
#include "tests/gtk/support/child_program.h"

#include <gio/gio.h>
#include <glib/gstdio.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace testsupport {

using forms::VariantPtr;

inline constexpr char kFrontEnd[] = "/usr/libexec/xdg-desktop-portal";
inline constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
inline constexpr char kBackendName[] = "org.freedesktop.impl.portal.desktop.translatortest";
inline constexpr char kBackendPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kControl[] = "example.brindeltovik.Translator.ShortcutsBackendDouble";

// Runs the main loop until `done` holds or the bound passes; whether it holds.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds bound);
// Runs the main loop for a while, for what should not come.
void RunFor(std::chrono::milliseconds time);
// The process's shared connection to the session bus.
GDBusConnection* Bus();
// The unique name owning the name on the bus, or empty.
std::string OwnerOf(const char* name);
// Waits (up to 5 s) until the name is owned, or not; whether it came.
bool WaitForOwner(const char* name, bool owned);

// A folder of the test's own, removed with its files.
class TempDir {
  public:
    TempDir() {
        gchar* path = g_dir_make_tmp("translator-portal-XXXXXX", nullptr);
        path_ = path ? path : "";
        g_free(path);
    }
    ~TempDir() {
        for (const std::string& file : files_) {
            g_remove(file.c_str());
        }
        g_rmdir(path_.c_str());
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string Write(const std::string& name, const std::string& text) {
        const std::string file = path_ + "/" + name;
        std::ofstream(file) << text;
        files_.push_back(file);
        return file;
    }

  private:
    std::string path_;
    std::vector<std::string> files_;
};

// A session bus with nothing to start on demand, so that no portal comes but
// the test's.
class TestBus {
  public:
    TestBus() {
        const std::string config = dir_.Write("bus.conf", R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        // The bus ends with the test even when the test dies: the front end
        // and the backend on it end with the bus.
        daemon_ = std::make_unique<ChildProgram>(
            std::vector<std::string>{"setpriv", "--pdeathsig", "TERM", "--", "dbus-daemon",
                                     "--config-file=" + config, "--nofork", "--print-address=1"});
        address_ = daemon_->ReadLine(std::chrono::seconds(5));
    }
    const std::string& Address() const { return address_; }

  private:
    TempDir dir_;
    std::unique_ptr<ChildProgram> daemon_;
    std::string address_;
};

// The desktop's backend: ours serving global shortcuts, ours named for
// another portal only, or named for global shortcuts but not running.
enum class Backend { WithGlobalShortcuts, WithoutGlobalShortcuts, Missing };

// The portal's front end as installed, with our backend as the desktop's.
class PortalDesktop {
  public:
    // backendProgram: the backend double (tests/gtk/programs/global_shortcuts_backend.cpp).
    PortalDesktop(Backend kind, const std::string& backendProgram) {
        const char* interfaces = kind == Backend::WithoutGlobalShortcuts
                                     ? "org.freedesktop.impl.portal.Inhibit;"
                                     : "org.freedesktop.impl.portal.GlobalShortcuts;";
        dir_.Write("translatortest.portal", std::string("[portal]\nDBusName=") + kBackendName +
                                                "\nInterfaces=" + interfaces +
                                                "\nUseIn=TranslatorTest\n");
        if (kind != Backend::Missing) {
            backend_ = std::make_unique<ChildProgram>(
                std::vector<std::string>{backendProgram, kBackendName});
            backendReady_ = backend_->ReadLine(std::chrono::seconds(5)) == "ready";
        }
        g_setenv("XDG_DESKTOP_PORTAL_DIR", dir_.Path().c_str(), TRUE);
        g_setenv("XDG_CURRENT_DESKTOP", "TranslatorTest", TRUE);
        frontEnd_ = std::make_unique<ChildProgram>(std::vector<std::string>{kFrontEnd});
        frontEndReady_ = WaitForOwner(kPortalName, true);
    }
    ~PortalDesktop() { EndFrontEnd(); }
    PortalDesktop(const PortalDesktop&) = delete;
    PortalDesktop& operator=(const PortalDesktop&) = delete;

    // Empty when the backend and the front end are on the bus, else what is not.
    std::string Problem() const {
        if (backend_ && !backendReady_) {
            return "the backend did not take its name on the bus";
        }
        return frontEndReady_ ? "" : std::string(kFrontEnd) + " did not take its name on the bus";
    }

    // Ends the front end; the backend stays until the desktop goes.
    void EndFrontEnd() {
        if (frontEnd_) {
            frontEnd_.reset();
            WaitForOwner(kPortalName, false);
        }
    }

    // A call of the backend's control interface; its reply, or null.
    VariantPtr Control(const char* method, GVariant* parameters = nullptr) {
        return VariantPtr(g_dbus_connection_call_sync(
            Bus(), kBackendName, kBackendPath, kControl, method, parameters, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr));
    }

    void Activate(const std::string& session, const char* id) {
        ASSERT_TRUE(Control("Activate", g_variant_new("(os)", session.c_str(), id)));
    }

    void EndSession(const std::string& session) {
        ASSERT_TRUE(Control("EndSession", g_variant_new("(o)", session.c_str())));
    }

    void Behave(bool answerSessions, guint32 bindResponse, const char* triggerDescription) {
        ASSERT_TRUE(Control(
            "Behave", g_variant_new("(bus)", answerSessions, bindResponse, triggerDescription)));
    }

    // Each shortcut the backend was asked to bind: session, id, description, trigger.
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> Bindings() {
        std::vector<std::tuple<std::string, std::string, std::string, std::string>> list;
        const VariantPtr reply = Control("Bindings");
        if (reply) {
            GVariantIter* iter = nullptr;
            g_variant_get(reply.get(), "(a(osss))", &iter);
            const gchar *session, *id, *description, *trigger;
            while (g_variant_iter_next(iter, "(&o&s&s&s)", &session, &id, &description, &trigger)) {
                list.emplace_back(session, id, description, trigger);
            }
            g_variant_iter_free(iter);
        }
        return list;
    }

    // The handles of the sessions made, in order.
    std::vector<std::string> Sessions() {
        std::vector<std::string> list;
        const VariantPtr reply = Control("Sessions");
        if (reply) {
            GVariantIter* iter = nullptr;
            g_variant_get(reply.get(), "(a(os))", &iter);
            const gchar* handle = nullptr;
            while (g_variant_iter_next(iter, "(&o&s)", &handle, nullptr)) {
                list.emplace_back(handle);
            }
            g_variant_iter_free(iter);
        }
        return list;
    }

    // The handles of the sessions closed, in order.
    std::vector<std::string> ClosedSessions() {
        std::vector<std::string> list;
        const VariantPtr reply = Control("ClosedSessions");
        if (reply) {
            GVariantIter* iter = nullptr;
            g_variant_get(reply.get(), "(ao)", &iter);
            const gchar* handle = nullptr;
            while (g_variant_iter_next(iter, "&o", &handle)) {
                list.emplace_back(handle);
            }
            g_variant_iter_free(iter);
        }
        return list;
    }

  private:
    TempDir dir_;
    std::unique_ptr<ChildProgram> backend_;
    std::unique_ptr<ChildProgram> frontEnd_;
    bool backendReady_ = false;
    bool frontEndReady_ = false;
};

} // namespace testsupport
