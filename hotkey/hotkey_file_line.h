// The first line of hotkey.txt, from its bytes (pure rules).
#pragma once

#include <string>
#include <string_view>

namespace hotkey {

// Collects the first line of a text read in chunks: the bytes up to the
// first line feed or Ctrl-Z (0x1A), or up to the end of the data. Carriage
// returns are dropped wherever they stand (before the line feed or alone) and
// do not end the line. No byte-order mark is recognised.
class FirstLineReader {
  public:
    // Takes the next chunk; returns true once the line has ended, after which
    // further chunks are ignored.
    bool Feed(std::string_view chunk);

    bool Complete() const { return complete_; }
    const std::string& Line() const { return line_; }

  private:
    std::string line_;
    bool complete_ = false;
};

// The first line of the whole data, by the rule above.
std::string FirstLine(std::string_view data);

} // namespace hotkey
