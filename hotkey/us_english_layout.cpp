// Windows' key names of the US English layout, for systems that name keys otherwise.
#include "hotkey/us_english_layout.h"

namespace hotkey {
namespace {

struct NamedKey {
    std::uint8_t virtualKey;
    const char* name;
};

// Codes without a name are left out, as Windows gives them none. Several
// codes share a name: Shift, Ctrl and Alt with their left and right keys, "/"
// with the numeric pad's divide key (0x6F, which has no extended flag here),
// Pause with Num Lock (0x90). Digits, letters, the numeric pad's digits and
// F1 to F12 follow a rule and are not listed.
// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},         {0x0D, "Enter"},   {0x10, "Shift"},
    {0x11, "Ctrl"},      {0x12, "Alt"},         {0x13, "Pause"},   {0x14, "Caps Lock"},
    {0x1B, "Esc"},       {0x20, "Space"},       {0x21, "Page Up"}, {0x22, "Page Down"},
    {0x23, "End"},       {0x24, "Home"},        {0x25, "Left"},    {0x26, "Up"},
    {0x27, "Right"},     {0x28, "Down"},        {0x2C, "Sys Req"}, {0x2D, "Insert"},
    {0x2E, "Delete"},    {0x6A, "Num *"},       {0x6B, "Num +"},   {0x6D, "Num -"},
    {0x6E, "Num Del"},   {0x6F, "/"},           {0x90, "Pause"},   {0x91, "Scroll Lock"},
    {0xA0, "Shift"},     {0xA1, "Right Shift"}, {0xA2, "Ctrl"},    {0xA3, "Ctrl"},
    {0xA4, "Alt"},       {0xA5, "Alt"},         {0xBA, ";"},       {0xBB, "="},
    {0xBC, ","},         {0xBD, "-"},           {0xBE, "."},       {0xBF, "/"},
    {0xC0, "`"},         {0xDB, "["},           {0xDC, "\\"},      {0xDD, "]"},
    {0xDE, "'"},
};
// clang-format on

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string UsEnglishLayout::KeyName(std::uint8_t virtualKey) const {
    if (virtualKey >= 0x30 && virtualKey <= 0x39) { // 0 to 9
        return std::string(1, static_cast<char>(virtualKey));
    }
    if (virtualKey >= 0x41 && virtualKey <= 0x5A) { // A to Z
        return std::string(1, static_cast<char>(virtualKey));
    }
    if (virtualKey >= 0x60 && virtualKey <= 0x69) { // the numeric pad's digits
        return "Num " + std::to_string(virtualKey - 0x60);
    }
    if (virtualKey >= 0x70 && virtualKey <= 0x7B) { // F1 to F12
        return "F" + std::to_string(virtualKey - 0x70 + 1);
    }
    for (const NamedKey& key : kNamedKeys) {
        if (key.virtualKey == virtualKey) {
            return key.name;
        }
    }
    return std::string();
}

bool UsEnglishLayout::SameWordIgnoringCase(std::string_view a, std::string_view b) const {
    return SameWordIgnoringAsciiCase(a, b);
}

bool SameWordIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace hotkey
