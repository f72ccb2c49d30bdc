// The hotkey file's first line and the hotkey text parser on any bytes.

#include "hotkey/hotkey_file_line.h"
#include "hotkey/hotkey_text.h"
#include "tests/fixtures/fixture_layouts.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

void CheckValue(HotKey value) {
    if (value == 0) {
        return;
    }
    Check(hotkey::VirtualKeyOf(value) >= 8);
    Check((value & ~(hotkey::kKeyCodeMask | hotkey::kShiftBit | hotkey::kCtrlBit | hotkey::kAltBit |
                     hotkey::kWinBit)) == 0);
}

} // namespace

// libFuzzer's entry point, declared by no header of its own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fixtures::TableLayout us(fixtures::UsEnglishKeyNames());
    static const fixtures::TableLayout german(fixtures::GermanKeyNames());
    static const hotkey::LayoutModifierNames usNames = hotkey::TakeModifierNames(us);
    static const hotkey::LayoutModifierNames germanNames = hotkey::TakeModifierNames(german);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string line = hotkey::FirstLine(bytes);
    Check(line.size() <= size);
    Check(line.find_first_of("\r\n\x1A") == std::string::npos);

    // Read in two chunks, cut where the first byte says: the same line.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    hotkey::FirstLineReader reader;
    reader.Feed(bytes.substr(0, cut));
    reader.Feed(bytes.substr(cut));
    Check(reader.Line() == line);

    CheckValue(hotkey::ParseHotKeyText(line, us, usNames));
    CheckValue(hotkey::ParseHotKeyText(line, german, germanNames));
    CheckValue(hotkey::ParseHotKeyText(bytes, us, usNames));
    return 0;
}
