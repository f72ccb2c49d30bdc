// Texts of failed COM calls: the object's own description where it supplies
// one, otherwise the system's message for the result code.
#include "forms/win32/com_error.h"
#include "forms/error.h"
#include "forms/win32/system_error.h"

#include <gtest/gtest.h>

#include <oleauto.h>

namespace {

// An object that says it supplies error information for one interface.
class ErrorInfoSupplier final : public ISupportErrorInfo {
  public:
    explicit ErrorInfoSupplier(REFIID supported) : supported_(supported) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_ISupportErrorInfo) {
            *out = static_cast<ISupportErrorInfo*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of the test.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    // Release never deletes, and both counts are fixed, so COM code may add and release references
    // freely on this stack object.
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // S_OK only for the one stored interface; S_FALSE tells the caller not to trust the thread's
    // error object for any other.
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
        return iid == supported_ ? S_OK : S_FALSE;
    }

  private:
    IID supported_;
};

// Leaves an error object with this description on the thread.
void SetThreadError(const wchar_t* description) {
    // An ASSERT in a void helper returns only from this helper, so the calling test goes on after
    // a failure here.
    ICreateErrorInfo* create = nullptr;
    ASSERT_EQ(CreateErrorInfo(&create), S_OK);
    create->SetDescription(const_cast<LPOLESTR>(description));
    IErrorInfo* info = nullptr;
    create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    // SetErrorInfo takes its own reference, so both local references are released while the error
    // object stays on the thread.
    SetErrorInfo(0, info);
    info->Release();
    create->Release();
}

// GetErrorInfo returns S_OK only when an object is present, and it takes that object off the
// thread, so this check also clears any leftover error.
bool ThreadHasError() {
    IErrorInfo* info = nullptr;
    const HRESULT hr = GetErrorInfo(0, &info);
    if (info) {
        info->Release();
    }
    return hr == S_OK;
}

TEST(ComErrorText, PrefersTheObjectsDescriptionOverTheSystemText) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    // The system text for E_FAIL is the expected fallback whenever the object's description cannot
    // be used.
    const std::wstring systemText = forms::SystemMessageText(static_cast<DWORD>(E_FAIL));
    ErrorInfoSupplier supplier(IID_IDispatch);
    struct Case {
        const char* what;
        const wchar_t* threadError; // nullptr: none
        IUnknown* object;
        IID iid;
        std::wstring expected;
    };
    const Case cases[] = {
        {"described by the object", L"The page is gone", &supplier, IID_IDispatch,
         L"The page is gone"},
        {"object supplies none", nullptr, &supplier, IID_IDispatch, systemText},
        {"empty description", L"", &supplier, IID_IDispatch, systemText},
        {"stale error of another interface", L"Stale", &supplier, IID_IUnknown, systemText},
        {"stale error, no object", L"Stale", nullptr, IID_IDispatch, systemText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.threadError) {
            SetThreadError(c.threadError);
        }
        EXPECT_EQ(forms::ComErrorText(E_FAIL, c.object, c.iid), c.expected);
        // Even when its description is ignored, the error object must be gone afterwards, or a
        // later failure would pick up this stale text.
        EXPECT_FALSE(ThreadHasError()) << "error object left behind for a later failure";
    }
    CoUninitialize();
}

TEST(ComErrorText, SystemTextHasNoTrailingLineBreak) {
    for (const HRESULT hr : {E_FAIL, E_OUTOFMEMORY, E_ACCESSDENIED}) {
        const std::wstring text = forms::SystemMessageText(static_cast<DWORD>(hr));
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), L'\n');
        EXPECT_NE(text.back(), L'\r');
    }
    // A code the system has no text for.
    EXPECT_EQ(forms::SystemMessageText(0x8ABC0123u), L"Error 0x8ABC0123");
}

TEST(ComErrorText, ThrowIfFailedThrowsOnlyOnFailure) {
    EXPECT_NO_THROW(forms::ThrowIfFailed(S_OK, nullptr, IID_IUnknown));
    // S_FALSE is a success code, so it must not throw; a real failure with no object gives the
    // plain system text.
    EXPECT_NO_THROW(forms::ThrowIfFailed(S_FALSE, nullptr, IID_IUnknown));
    try {
        forms::ThrowIfFailed(E_ACCESSDENIED, nullptr, IID_IUnknown);
        ADD_FAILURE() << "no error";
    } catch (const forms::Error& e) {
        EXPECT_EQ(e.message(), forms::SystemMessageText(static_cast<DWORD>(E_ACCESSDENIED)));
    }
}

} // namespace
