// The hotkey's text parsed into its value (pure, over a keyboard layout).
#include "hotkey/hotkey_text.h"

#include <string>
#include <vector>

namespace hotkey {
namespace {

// Splits at "+" outside quoted stretches. A quote mark (' or ") opens a
// stretch that the next mark of the same kind closes, or the end of the text;
// the marks stay in the piece. Blanks at the start of a piece are skipped and
// pieces left empty are dropped.
std::vector<std::string_view> SplitPieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') {
            ++i;
        }
        const std::size_t start = i;
        char quote = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (quote != 0) {
                if (c == quote) {
                    quote = 0;
                }
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '+') {
                break;
            }
            ++i;
        }
        if (i > start) {
            pieces.push_back(text.substr(start, i - start));
        }
        ++i; // past the "+" (or the end)
    }
    return pieces;
}

bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view Trim(std::string_view token) {
    while (!token.empty() && IsTrimmed(token.front())) {
        token.remove_prefix(1);
    }
    while (!token.empty() && IsTrimmed(token.back())) {
        token.remove_suffix(1);
    }
    return token;
}

// The bit of the modifier that a token names, or 0 for none. The words are
// tried in this order.
HotKey ModifierBit(std::string_view token, const KeyboardLayout& layout,
                   const LayoutModifierNames& names) {
    const struct {
        std::string_view word;
        HotKey bit;
    } words[] = {
        {"Shift", kShiftBit}, {names.shift, kShiftBit}, {"Ctrl", kCtrlBit}, {names.ctrl, kCtrlBit},
        {"Alt", kAltBit},     {names.alt, kAltBit},     {"Win", kWinBit},
    };
    for (const auto& w : words) {
        if (layout.SameWordIgnoringCase(token, w.word)) {
            return w.bit;
        }
    }
    return 0;
}

// A modifier word written exactly so (letter case counting) is no key.
bool IsExactModifierWord(std::string_view token, const LayoutModifierNames& names) {
    for (std::string_view word :
         {std::string_view("Ctrl"), std::string_view("Alt"), std::string_view("Shift"),
          std::string_view("Win"), std::string_view(names.ctrl), std::string_view(names.alt),
          std::string_view(names.shift)}) {
        if (token == word) {
            return true;
        }
    }
    return false;
}

// The lowest code from 8 up whose key name is the token, or 0.
HotKey KeyByName(std::string_view token, const KeyboardLayout& layout) {
    for (unsigned code = 8; code <= 255; ++code) {
        if (layout.SameWordIgnoringCase(token, layout.KeyName(static_cast<std::uint8_t>(code)))) {
            return code;
        }
    }
    return 0;
}

HotKey KeyCode(std::string_view token, const KeyboardLayout& layout,
               const LayoutModifierNames& names) {
    if (token.size() == 1) {
        char c = token.front();
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
            return static_cast<unsigned char>(c);
        }
        return KeyByName(std::string_view(&c, 1), layout);
    }
    if (IsExactModifierWord(token, names)) {
        return 0;
    }
    return KeyByName(token, layout);
}

} // namespace

HotKey ParseHotKeyText(std::string_view text, const KeyboardLayout& layout,
                       const LayoutModifierNames& modifierNames) {
    text = text.substr(0, text.find('\0'));
    const std::vector<std::string_view> pieces = SplitPieces(text);
    if (pieces.empty()) {
        return 0;
    }
    HotKey modifiers = 0;
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
        const HotKey bit = ModifierBit(Trim(pieces[i]), layout, modifierNames);
        if (bit == 0) {
            return 0;
        }
        modifiers |= bit;
    }
    const HotKey key = KeyCode(Trim(pieces.back()), layout, modifierNames);
    if (key == 0) {
        return 0;
    }
    return key + modifiers;
}

} // namespace hotkey
