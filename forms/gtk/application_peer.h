// The GTK side of the application object: GTK set up for the X display,
// the signals that end the program, whether the main loop has been told to end.
#pragma once

#include "forms/application.h"
#include "forms/gtk/gobject_ptr.h"

#include <vector>

namespace forms {

class ApplicationPeer {
  public:
    // Initialises GTK on X11; throws forms::Error when there is no display.
    explicit ApplicationPeer(Application& application);
    ApplicationPeer(const ApplicationPeer&) = delete;
    ApplicationPeer& operator=(const ApplicationPeer&) = delete;

    bool terminated() const { return terminated_; }
    void Terminate();

  private:
    static gboolean OnEndSignal(gpointer self);

    Application& application_;
    bool terminated_ = false;
    std::vector<SourceId> signalSources_;
};

} // namespace forms
