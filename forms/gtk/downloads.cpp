// What the browser does with a response it cannot show: asks where to save it.
#include "forms/gtk/downloads.h"

#include "forms/gtk/gobject_ptr.h"
#include "forms/gtk/web_engine.h"
#include "forms/message_boxes.h"
#include "forms/module_path.h"
#include "forms/utf8.h"

#include <cstring>
#include <memory>

namespace forms {
namespace {

// The engine's code for a download the program cancelled
// (WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER, in the domain it registers as
// "WebKitDownloadError").
constexpr int kCancelledByUs = 400;

// Returns false for a null error; the domain is compared by its registered name.
bool CancelledByUs(const GError* error) {
    const char* domain = error ? g_quark_to_string(error->domain) : nullptr;
    return domain && std::strcmp(domain, "WebKitDownloadError") == 0 &&
           error->code == kCancelledByUs;
}

// The window of the view the download came from, for the dialog and the boxes.
GtkWidget* WindowOf(WebKitDownload* download) {
    WebKitWebView* view = TheWebEngine().downloadGetWebView(download);
    GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    // Returns nullptr when there is no view or the view is not inside a toplevel window, and the
    // box or dialog then has no parent.
    return top && gtk_widget_is_toplevel(top) ? top : nullptr;
}

// A box about a download, shown once the engine's signal has returned.
struct Box {
    ObjectRef<GtkWidget> owner;
    std::wstring text;
    bool failed;

    // Runs once from the idle queue; G_SOURCE_REMOVE drops the source, and Free then deletes the
    // Box.
    static gboolean Show(gpointer data) {
        const Box& box = *static_cast<Box*>(data);
        if (box.failed) {
            ShowErrorBox(box.owner.get(), box.text, ApplicationTitle());
        } else {
            ShowSimpleMessage(box.owner.get(), box.text, ApplicationTitle());
        }
        return G_SOURCE_REMOVE;
    }
    static void Free(gpointer data) { delete static_cast<Box*>(data); }
};

void ShowLater(GtkWidget* owner, std::wstring text, bool failed) {
    // The box holds its own reference to the owner window, so the window stays valid until the
    // idle call runs.
    auto* box = new Box{owner ? TakeRef(owner) : ObjectRef<GtkWidget>{}, std::move(text), failed};
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, &Box::Show, box, &Box::Free);
}

// One download from its start to its end, kept on the download object itself
// (its handlers get this, and it goes with the download).
class Download {
  public:
    explicit Download(WebKitDownload* download) : download_(download) {}
    ~Download() {
        // The response handler is cut before the chooser is destroyed, so it can never run on a
        // Download that is gone.
        response_.reset();
        if (chooser_) {
            gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(chooser_.get()));
        }
    }

    static gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self);
    static void OnFailed(WebKitDownload* download, GError* error, gpointer self);
    static void OnFinished(WebKitDownload* download, gpointer self);

  private:
    static void OnResponse(GtkNativeDialog* dialog, gint response, gpointer self);

    WebKitDownload* download_; // owns this
    ObjectRef<GtkFileChooserNative> chooser_;
    SignalConnection response_; // cut before the chooser goes
    std::string name_;
    bool asked_ = false;
    bool cancelled_ = false;
    std::string failure_;
};

gboolean Download::OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer self) {
    auto* d = static_cast<Download*>(self);
    // A second emission opens no second dialog; it returns TRUE and leaves the destination to the
    // dialog that is already open.
    if (d->asked_) {
        return TRUE;
    }
    d->asked_ = true;
    // The name is made safe before it goes into the dialog and into the messages. Example:
    // "a/b/..conf " becomes "conf".
    d->name_ = SafeFileName(suggested ? suggested : "");
    GtkWidget* window = WindowOf(download);
    d->chooser_ = AdoptRef(gtk_file_chooser_native_new(
        "Save File", GTK_WINDOW(window), GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel"));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(d->chooser_.get());
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(d->chooser_.get()), TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    // When the desktop names no download folder, the dialog opens in the home folder.
    const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    gtk_file_chooser_set_current_folder(chooser, folder ? folder : g_get_home_dir());
    gtk_file_chooser_set_current_name(chooser, d->name_.c_str());
    d->response_ =
        SignalConnection(d->chooser_.get(), "response", G_CALLBACK(&Download::OnResponse), d);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(d->chooser_.get()));
    return TRUE; // the destination comes with the user's answer
}

void Download::OnResponse(GtkNativeDialog* dialog, gint response, gpointer self) {
    auto* d = static_cast<Download*>(self);
    // Cancel, closing the dialog or any other response gives no URI, and the download is
    // cancelled.
    gchar* uri = response == GTK_RESPONSE_ACCEPT
                     ? gtk_file_chooser_get_uri(GTK_FILE_CHOOSER(dialog))
                     : nullptr;
    if (uri) {
        // The dialog has asked before replacing a file.
        TheWebEngine().downloadSetAllowOverwrite(d->download_, TRUE);
        TheWebEngine().downloadSetDestination(d->download_, uri);
        g_free(uri);
    } else {
        d->cancelled_ = true;
        TheWebEngine().downloadCancel(d->download_);
    }
}

void Download::OnFailed(WebKitDownload* /*download*/, GError* error, gpointer self) {
    auto* d = static_cast<Download*>(self);
    // A failure is kept unless it is the cancel this code asked for, so a user's Cancel shows no
    // error box.
    if (!d->cancelled_ || !CancelledByUs(error)) {
        d->failure_ = error && error->message ? error->message : "unknown error";
    }
}

void Download::OnFinished(WebKitDownload* download, gpointer self) {
    auto* d = static_cast<Download*>(self);
    // OnFinished reads the failure that OnFailed recorded; a failure is reported ahead of the
    // cancelled case.
    if (!d->failure_.empty()) {
        ShowLater(WindowOf(download),
                  L"The file " + FromUtf8(d->name_) + L" could not be saved: " +
                      FromUtf8(d->failure_),
                  true);
        return;
    }
    // A download the user cancelled ends without any message.
    if (d->cancelled_) {
        return;
    }
    const char* destination = TheWebEngine().downloadGetDestination(download);
    gchar* path = destination ? g_filename_from_uri(destination, nullptr, nullptr) : nullptr;
    // The message shows the local path in display form, else the raw destination URI, else
    // nothing.
    gchar* shown = path ? g_filename_display_name(path) : nullptr;
    ShowLater(WindowOf(download),
              L"The file was saved as " +
                  FromUtf8(shown ? shown : (destination ? destination : "")) + L".",
              false);
    g_free(shown);
    g_free(path);
}

// Destroy notify for the download's data: the Download is deleted when the download object drops
// it.
void Forget(gpointer data) {
    delete static_cast<Download*>(data);
}

} // namespace

std::string SafeFileName(const std::string& suggested) {
    std::string name = suggested;
    // Only the part after the last "/" or "\" is kept.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            c = '_';
        }
    }
    const std::size_t first = name.find_first_not_of(". ");
    // Leading dots and blanks are removed, so "..." becomes empty, and an empty name becomes
    // "download".
    name.erase(0, first == std::string::npos ? name.size() : first);
    const std::size_t last = name.find_last_not_of(' ');
    name.erase(last == std::string::npos ? 0 : last + 1);
    return name.empty() ? "download" : name;
}

void TakeDownload(WebKitDownload* download) {
    auto* d = new Download(download);
    // The Download lives exactly as long as the download object, so its handlers never see a freed
    // Download.
    g_object_set_data_full(G_OBJECT(download), "forms-download", d, &Forget);
    // The handlers go with the download, and so does what they get.
    g_signal_connect(download, "decide-destination", G_CALLBACK(&Download::OnDecideDestination), d);
    g_signal_connect(download, "failed", G_CALLBACK(&Download::OnFailed), d);
    g_signal_connect(download, "finished", G_CALLBACK(&Download::OnFinished), d);
}

} // namespace forms
