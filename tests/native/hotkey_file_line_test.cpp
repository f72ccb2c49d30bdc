/*
 * Tests how the first line of a hotkey file's bytes is taken, both all at once with
 * hotkey::FirstLine and in chunks with hotkey::FirstLineReader, from one shared table. A line ends
 * at a line feed or a Ctrl+Z byte, carriage returns are dropped wherever they stand, and every
 * other byte is kept, NUL and byte-order marks included. The chunk test cuts each short entry at
 * every position and expects the same line as from the whole, so the reader must carry its state
 * across Feed calls.
 */
#include "hotkey/hotkey_file_line.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

struct Case {
    std::string data;
    std::string line;
};

const Case kCases[] = {
    {"Ctrl+Alt+T\r\nrest\r\n", "Ctrl+Alt+T"},
    {"Ctrl+Alt+T\nrest", "Ctrl+Alt+T"},
    {"Ctrl+Alt+T", "Ctrl+Alt+T"},
    {"Ctrl+Alt+T\x1A"
     "garbage\n",
     "Ctrl+Alt+T"},
    {"Ctrl+Alt+T\r\x1A", "Ctrl+Alt+T"},
    {"Ctrl+\rAlt+T\nx", "Ctrl+Alt+T"}, // a lone CR is dropped and ends nothing
    {"Ctrl+Alt+T\r", "Ctrl+Alt+T"},
    {"Ctrl+Alt+T\r\r\n", "Ctrl+Alt+T"},
    {"\r\rA\r", "A"},
    {"\nCtrl+Alt+T\n", ""},
    {"\r\nCtrl+Alt+T", ""},
    {"\x1A"
     "Ctrl+Alt+T",
     ""},
    {"", ""},
    {"   \t \n", "   \t "},
    {"A\0B\nC"s, "A\0B"s}, // NUL bytes stay; the parser cuts at them
    {"\xEF\xBB\xBF"
     "Ctrl+T\r\n",
     "\xEF\xBB\xBF"
     "Ctrl+T"}, // no byte-order mark handling
    {"\xFF\xFE"
     "C\0t\0r\0l\0\r\0\n\0"s,
     "\xFF\xFE"
     "C\0t\0r\0l\0\0"s},
    {std::string(100000, 'x') + "\nnext", std::string(100000, 'x')},
};

TEST(HotKeyFileLine, FirstLineOfWholeData) {
    for (const auto& c : kCases) {
        EXPECT_EQ(hotkey::FirstLine(c.data), c.line) << "data \"" << c.data.substr(0, 40) << "\"";
    }
}

TEST(HotKeyFileLine, ChunksGiveTheSameLineWhereverTheyAreCut) {
    for (const auto& c : kCases) {
        // Longer entries are skipped, because cutting them at every position would need one reader
        // per byte.
        if (c.data.size() > 64) {
            continue;
        }
        for (std::size_t cut = 0; cut <= c.data.size(); ++cut) {
            hotkey::FirstLineReader reader;
            const bool endedInFirst = reader.Feed(std::string_view(c.data).substr(0, cut));
            reader.Feed(std::string_view(c.data).substr(cut));
            EXPECT_EQ(reader.Line(), c.line) << "data \"" << c.data << "\" cut at " << cut;
            // Once Feed has reported the line ended, Complete must agree.
            if (endedInFirst) {
                EXPECT_TRUE(reader.Complete());
            }
        }
    }
}

TEST(HotKeyFileLine, CompleteOnlyOnceLineFeedOrCtrlZSeen) {
    hotkey::FirstLineReader reader;
    EXPECT_FALSE(reader.Feed("Ctrl+\r"));
    EXPECT_FALSE(reader.Complete());
    EXPECT_TRUE(reader.Feed("T\nAlt"));
    EXPECT_TRUE(reader.Feed("more"));
    EXPECT_EQ(reader.Line(), "Ctrl+T");
}

} // namespace
