// Receives the browser control's events.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <functional>
#include <string>

namespace forms {

// The navigation events of the browser control that are passed on.
enum class NavigationEvent {
    Before,    // BeforeNavigate2: the control is about to load the address
    Complete,  // NavigateComplete2: the address has been loaded
    Failed,    // NavigateError: loading the address failed
    NewWindow, // NewWindow3: a page asks for the address in a new window
};

// Receives the browser control's DWebBrowserEvents2 and passes the address
// of the navigation events on. A new window is never made: the sink cancels
// every NewWindow3 before it passes the address on, for the owner to load in
// place. Reference counted; the owner calls Detach before it lets go, after
// which events reach nobody (and new windows are still cancelled).
class BrowserEventSink final : public IDispatch {
  public:
    using Handler = std::function<void(NavigationEvent event, const std::wstring& address)>;

    // Starts with one reference, held by the caller.
    explicit BrowserEventSink(Handler handler) : handler_(std::move(handler)) {}
    BrowserEventSink(const BrowserEventSink&) = delete;
    BrowserEventSink& operator=(const BrowserEventSink&) = delete;

    void Detach() noexcept { handler_ = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // IDispatch
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** out) override;
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                        UINT*) override;

  private:
    ~BrowserEventSink() = default;

    LONG refs_ = 1;
    Handler handler_;
};

} // namespace forms
