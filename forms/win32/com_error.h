// The text and the error for a failed COM call.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <string>

namespace forms {

// The text for a failed COM call: the object's own description (IErrorInfo)
// when the object supplies one for the interface called, otherwise the
// system's message for the result code without its trailing line break.
std::wstring ComErrorText(HRESULT hr, IUnknown* object, REFIID iid);

// Throws forms::Error with ComErrorText when hr reports failure.
void ThrowIfFailed(HRESULT hr, IUnknown* object, REFIID iid);

} // namespace forms
