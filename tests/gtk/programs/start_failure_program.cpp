// A program whose main window fails while it is made: START_FAILURE says how
// ("container": a control described inside a button, which holds none;
// "component": a component of the window that throws a standard exception).
// With START_FAILURE_RECORD set, every box is written to standard output as
// "box|<owner: 0 or 1>|<icon>|<caption>|<text>" instead of being shown.
#include "forms/components.h"
#include "forms/gtk/message_box_shower.h"
#include "forms/program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

const forms::FormDescription kWindow = {L"TStartFailure", L"Start failure", 300, 200, L"Sans", -11};
const forms::ControlPlacement kPlace = {8, 8, 75, 25, forms::Align::None, true};

bool Asked(const char* how) {
    const char* failure = std::getenv("START_FAILURE");
    return failure && std::strcmp(failure, how) == 0;
}

// A component of the window that cannot be made.
struct BrokenComponent {
    BrokenComponent() {
        if (Asked("component")) {
            throw std::runtime_error("The word list could not be read");
        }
    }
};

class FailingForm : public forms::TForm {
  public:
    explicit FailingForm(forms::Application& owner) : TForm(owner, kWindow) {
        AddControl(button_, nullptr, kPlace, L"&Go");
        AddControl(label_, Asked("container") ? &button_ : nullptr, kPlace, L"Inside");
    }
    ~FailingForm() override { DestroyHandle(); }

  private:
    forms::TButton button_;
    forms::TLabel label_;
    BrokenComponent broken_;
};

FailingForm* mainForm = nullptr;

void RecordBox(const forms::MessageBoxCall& call) {
    std::printf("box|%d|%d|%s|%s\n", call.owner ? 1 : 0, static_cast<int>(call.type),
                call.caption.c_str(), call.text.c_str());
    std::fflush(stdout);
}

} // namespace

int ProgramMain() {
    if (std::getenv("START_FAILURE_RECORD")) {
        forms::SetMessageBoxShower(&RecordBox);
    }
    forms::Application application;
    application.CreateForm(mainForm);
    application.Run();
    return 0;
}
