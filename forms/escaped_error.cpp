// The message the standard error box shows for an error a handler let escape.
#include "forms/escaped_error.h"

#include "forms/ansi_text.h"
#include "forms/error.h"

namespace forms {

std::wstring EscapedErrorMessage(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& ours) {
        return ours.message();
    } catch (const std::exception& standard) {
        return FromAnsi(standard.what());
    } catch (...) {
        return L"Unknown error";
    }
}

} // namespace forms
