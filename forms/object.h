// The base of everything that raises events.
#pragma once

namespace forms {

// Base of everything that can raise an event: handlers receive the object
// that raised it as their Sender.
class TObject {
  public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};

} // namespace forms
