// A program whose main window cannot be made: a control's window the system
// refuses, or a component that throws while it is made, as the argument says.
// It starts as Translator.exe does (translator_entry), so the start-up
// failure ends in the program's last error boundary.
#include "forms/application.h"
#include "forms/control.h"
#include "forms/form.h"
#include "forms/program.h"
#include "forms/win32/control_peer.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// What fails, from the command line: "control" or "component".
std::wstring FailureAsked() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    std::wstring asked = args && count > 1 ? args[1] : L"";
    LocalFree(args);
    return asked;
}

// A control of a window class nobody registered: the system refuses its window.
class UnknownClassPeer final : public forms::ControlPeer {
  public:
    void Create(const forms::CreateArgs& args) override {
        CreateChild(args, L"FailingStartNoSuchClass", 0);
    }
};

class UnknownClassControl : public forms::Control {
  public:
    UnknownClassControl() : Control(std::make_unique<UnknownClassPeer>()) {}
};

// A component that cannot be made.
struct BrokenComponent {
    explicit BrokenComponent(bool fail) {
        if (fail) {
            throw std::runtime_error("The component could not be made");
        }
    }
};

class FailingForm : public forms::TForm {
  public:
    explicit FailingForm(forms::Application& owner)
        : TForm(owner, {L"FailingForm", L"Failing start", 300, 200, L"MS Sans Serif", -11}),
          component_(FailureAsked() == L"component") {
        AddControl(control_, nullptr, forms::ControlPlacement{8, 8, 100, 20}, L"Never shown");
    }
    ~FailingForm() override { DestroyHandle(); }

  private:
    BrokenComponent component_;
    UnknownClassControl control_;
};

FailingForm* failingForm = nullptr;

} // namespace

int ProgramMain() {
    forms::Application application;
    application.CreateForm(failingForm);
    application.Run();
    return 0;
}
