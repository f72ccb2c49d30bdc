// Reading the clipboard's text.
#include "forms/win32/clipboard.h"

#include "forms/ansi_text.h"
#include "forms/bounded_wait.h"
#include "forms/system_wait_clock.h"
#include "forms/win32/system_error.h"

#include <cstring>

namespace forms {
namespace {

constexpr std::uint32_t kRetryEveryMs = 2;

// A clipboard block, locked for as long as it is read.
class LockedBlock {
  public:
    explicit LockedBlock(HANDLE block)
        : block_(block), data_(block ? GlobalLock(block) : nullptr),
          bytes_(data_ ? GlobalSize(block) : 0) {}
    ~LockedBlock() {
        if (data_) {
            GlobalUnlock(block_);
        }
    }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    const void* data() const { return data_; }
    std::size_t bytes() const { return bytes_; }

  private:
    HANDLE block_;
    void* data_;
    std::size_t bytes_;
};

// The characters of the block up to the first NUL; a block without one is
// taken whole.
template <class Char> std::basic_string<Char> UpToNul(const LockedBlock& block) {
    const auto* chars = static_cast<const Char*>(block.data());
    const std::size_t count = block.bytes() / sizeof(Char);
    std::size_t length = 0;
    while (length < count && chars[length] != Char{}) {
        ++length;
    }
    return std::basic_string<Char>(chars, length);
}

} // namespace

OpenClipboardForReading::OpenClipboardForReading(HWND owner, std::uint32_t retryMs) {
    if (!WaitUntil([owner] { return OpenClipboard(owner) != FALSE; }, retryMs, kRetryEveryMs,
                   SleepingSystemClock())) {
        // The holder is another program; the system's text adds nothing for the user.
        ThrowSystemError(L"Cannot open clipboard", 0);
    }
}

OpenClipboardForReading::~OpenClipboardForReading() {
    CloseClipboard();
}

std::wstring OpenClipboardForReading::Text() const {
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        const LockedBlock block(GetClipboardData(CF_UNICODETEXT));
        if (block.data()) {
            return UpToNul<wchar_t>(block);
        }
    }
    if (IsClipboardFormatAvailable(CF_TEXT)) {
        const LockedBlock block(GetClipboardData(CF_TEXT));
        if (block.data()) {
            return FromAnsi(UpToNul<char>(block));
        }
    }
    return {};
}

std::wstring ReadClipboardText(HWND owner, std::uint32_t retryMs) {
    const OpenClipboardForReading clipboard(owner, retryMs);
    return clipboard.Text();
}

} // namespace forms
