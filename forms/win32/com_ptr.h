// Owning one reference to a COM object.
#pragma once

#include <unknwn.h>

#include <utility>

namespace forms {

// Owns one reference to a COM object and releases it when it goes.
template <class T> class ComPtr {
  public:
    ComPtr() = default;
    // Takes over a reference the caller already holds (no AddRef).
    static ComPtr Adopt(T* raw) {
        ComPtr p;
        p.raw_ = raw;
        return p;
    }
    ComPtr(const ComPtr& other) : raw_(other.raw_) {
        if (raw_) {
            raw_->AddRef();
        }
    }
    ComPtr(ComPtr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(raw_, other.raw_);
        return *this;
    }
    ~ComPtr() { Reset(); }

    void Reset() noexcept {
        if (T* old = std::exchange(raw_, nullptr)) {
            old->Release();
        }
    }
    // Releases what is held and hands out the slot for an out-parameter.
    T** Put() noexcept {
        Reset();
        return &raw_;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }

    // Asks the object for another of its interfaces; empty when it has none.
    template <class U> ComPtr<U> As(REFIID iid) const {
        ComPtr<U> other;
        if (raw_) {
            raw_->QueryInterface(iid, other.PutVoid());
        }
        return other;
    }

    T* Get() const noexcept { return raw_; }
    T* operator->() const noexcept { return raw_; }
    explicit operator bool() const noexcept { return raw_ != nullptr; }

  private:
    T* raw_ = nullptr;
};

} // namespace forms
