// Whether the web engine's sandbox can start, tried before the first page.
#include "forms/gtk/sandbox_probe.h"

#include "forms/gtk/gobject_ptr.h"

#include <memory>
#include <optional>
#include <utility>

namespace forms {
namespace {

using HeldText = std::unique_ptr<gchar, decltype(&g_free)>;

// The command in force (empty: the default) and its answer once asked.
struct ProbeState {
    std::vector<std::string> command;
    std::optional<SandboxProbeResult> answer;
};

// Holds one state for the whole process, built on the first call. SetSandboxProbeCommand and
// SandboxCanStart share this state, so changing the command clears the cached answer and the next
// SandboxCanStart probes again.
ProbeState& State() {
    static ProbeState state;
    return state;
}

// The last line of a command's error output that is not blank.
std::string LastLine(const char* text) {
    std::string all = text ? text : "";
    // Trailing newlines, carriage returns and spaces are removed first, so "bwrap: denied\n\n"
    // gives "bwrap: denied" and not an empty line.
    while (!all.empty() && (all.back() == '\n' || all.back() == '\r' || all.back() == ' ')) {
        all.pop_back();
    }
    const std::size_t start = all.find_last_of('\n');
    // With no newline left, the whole trimmed text is the last line. Null or all-blank output
    // gives an empty string.
    return start == std::string::npos ? all : all.substr(start + 1);
}

// Serves as both the key of the data set on the page area and the label's widget name, so a second
// refusal finds the notice already there.
constexpr char kNoticeName[] = "translator-sandbox-notice";

} // namespace

std::vector<std::string> DefaultSandboxProbeCommand() {
    // The namespaces WebKit asks bubblewrap for around a web process: user,
    // process ids, network (with its own loopback), IPC and host name.
    return {"/usr/bin/bwrap",
            "--unshare-user",
            "--unshare-pid",
            "--unshare-net",
            "--unshare-ipc",
            "--unshare-uts",
            "--die-with-parent",
            "--ro-bind",
            "/",
            "/",
            "--proc",
            "/proc",
            "--dev",
            "/dev",
            "--",
            "/bin/true"};
}

void SetSandboxProbeCommand(std::vector<std::string> command) {
    State().command = std::move(command);
    State().answer.reset();
}

SandboxProbeResult ProbeSandbox(const std::vector<std::string>& command) {
    if (command.empty()) {
        return {false, "no probe command"};
    }
    // g_spawn_sync takes a null-terminated array of char*. These pointers point into command's
    // strings, so command must outlive the call.
    std::vector<char*> argv;
    for (const std::string& argument : command) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    gchar* out = nullptr;
    gchar* errors = nullptr;
    gint status = 0;
    ErrorPtr error;
    // G_SPAWN_DEFAULT searches no PATH, so the first element of the command must be a full path.
    // Both outputs are captured, so the probe prints nothing to the terminal.
    const gboolean ran = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr,
                                      nullptr, &out, &errors, &status, error.Out());
    // Both buffers are held right away, so they are freed on every return below.
    const HeldText heldOut(out, g_free);
    const HeldText heldErrors(errors, g_free);
    if (!ran) {
        // If the command cannot start at all, for example because bwrap is missing, GLib's message
        // becomes the reason.
        return {false, error ? error->message : "the probe could not be started"};
    }
    // Only a zero exit status counts as success. A nonzero status or a signal fills error, which
    // the fallback below uses.
    if (g_spawn_check_wait_status(status, error.Out())) {
        return {true, ""};
    }
    // The command's own last error line is preferred. If it printed nothing, the reason is the
    // program path followed by GLib's description of the status.
    std::string reason = LastLine(errors);
    if (reason.empty()) {
        reason = command[0] + ": " + (error ? error->message : "failed");
    }
    return {false, reason};
}

std::string SandboxNotice(const std::string& reason) {
    return "Translator cannot show pages here: the sandbox its web pages run in cannot start.\n"
           "The reason: " +
           reason +
           "\n\n"
           "Pages are never shown without that sandbox. To have them, either load Translator's "
           "AppArmor profile, which the package installs where AppArmor restricts user "
           "namespaces:\n"
           "    sudo apparmor_parser -r /etc/apparmor.d/translator\n"
           "or allow programs to make user namespaces (the system's setting):\n"
           "    sudo sysctl kernel.apparmor_restrict_unprivileged_userns=0\n"
           "Then start Translator again. Everything else works meanwhile.";
}

bool SandboxCanStart(GtkBox* pageArea) {
    ProbeState& state = State();
    // The probe runs at most once until SetSandboxProbeCommand resets the answer. An empty stored
    // command means the default command is used.
    if (!state.answer) {
        state.answer =
            ProbeSandbox(state.command.empty() ? DefaultSandboxProbeCommand() : state.command);
    }
    if (state.answer->canStart) {
        return true;
    }
    // The check is made per page area, so repeated calls add at most one notice to each area.
    if (!g_object_get_data(G_OBJECT(pageArea), kNoticeName)) {
        GtkWidget* notice = gtk_label_new(SandboxNotice(state.answer->reason).c_str());
        gtk_label_set_line_wrap(GTK_LABEL(notice), TRUE);
        gtk_label_set_selectable(GTK_LABEL(notice), TRUE);
        gtk_label_set_xalign(GTK_LABEL(notice), 0.0f);
        gtk_widget_set_margin_start(notice, 12);
        gtk_widget_set_margin_end(notice, 12);
        gtk_widget_set_name(notice, kNoticeName);
        gtk_box_pack_start(pageArea, notice, TRUE, TRUE, 0);
        gtk_widget_show(notice);
        g_object_set_data(G_OBJECT(pageArea), kNoticeName, notice);
    }
    return false;
}

} // namespace forms
