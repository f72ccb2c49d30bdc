// The system-wide hotkey component: what every platform shares.
#include "hotkey/hotkey_manager.h"

#include "forms/guarded.h"

#include <algorithm>

namespace {

// Ids above this belong to shared libraries (Windows' RegisterHotKey rule);
// the same range on every system keeps the ids alike.
constexpr std::uint16_t kLastApplicationId = 0xBFFF;

} // namespace

THotKeyManager::THotKeyManager() : system_([this](HotKey value) { Pressed(value); }) {}

THotKeyManager::~THotKeyManager() {
    for (auto it = registrations_.rbegin(); it != registrations_.rend(); ++it) {
        system_.Unregister(it->value, it->id);
    }
}

HotKey THotKeyManager::ParseHotKeyText(const std::string& text, bool /*localized*/) const {
    return system_.Parse(text);
}

std::uint16_t THotKeyManager::RegisterGlobalHotKey(HotKey value) {
    if (firstAsked_ == 0) {
        firstAsked_ = value;
    }
    if (nextId_ > kLastApplicationId) {
        return 0;
    }
    // A combination is had once: the system refuses it to everyone else,
    // this component included.
    const bool registered =
        std::any_of(registrations_.begin(), registrations_.end(),
                    [value](const Registration& r) { return r.value == value; });
    if (registered || !system_.Register(value, nextId_)) {
        return 0;
    }
    const std::uint16_t id = nextId_++;
    registrations_.push_back({value, id});
    return id;
}

// Queues a press the system reports, when the combination is one of ours,
// and raises it unless a handler is running: that one's loop raises it next.
// A press of 0 is the desktop's own (hotkey/system_hotkeys.h): raised as a
// press of the first registered combination; with none, as a press of the
// first combination asked for (held by another program: the desktop's
// command still looks up), id 0, or as (0, 0) when none was asked for.
void THotKeyManager::Pressed(HotKey value) {
    if (value == 0) {
        pending_.push_back(registrations_.empty()
                               ? Press{firstAsked_, 0}
                               : Press{registrations_.front().value, registrations_.front().id});
    } else {
        const auto it = std::find_if(registrations_.begin(), registrations_.end(),
                                     [value](const Registration& r) { return r.value == value; });
        if (it == registrations_.end()) {
            return;
        }
        pending_.push_back({value, it->id});
    }
    if (!raising_) {
        RaisePending();
    }
}

// Raises the pending presses one after the other. An error that escapes a
// handler is shown (forms/guarded.h) before the next press is raised.
void THotKeyManager::RaisePending() {
    raising_ = true;
    while (!pending_.empty()) {
        const Press press = pending_.front();
        pending_.pop_front();
        // The handler may be replaced meanwhile: it runs from a copy.
        const auto handler = OnHotKeyPressed;
        if (handler) {
            forms::Guarded([&] { handler(press.value, press.index); });
        }
    }
    raising_ = false;
}
