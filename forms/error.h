// The error a handler lets escape.
#pragma once

#include <exception>
#include <string>

namespace forms {

// An error that a handler lets escape. The application object shows its
// message in the standard error box and the program goes on.
class Error : public std::exception {
  public:
    explicit Error(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& message() const noexcept { return message_; }
    const char* what() const noexcept override { return "forms::Error"; }

  private:
    std::wstring message_;
};

} // namespace forms
