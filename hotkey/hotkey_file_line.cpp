// The first line of hotkey.txt, from its bytes (pure rules).
#include "hotkey/hotkey_file_line.h"

namespace hotkey {

bool FirstLineReader::Feed(std::string_view chunk) {
    for (const char c : chunk) {
        if (complete_) {
            break;
        }
        if (c == '\n' || c == '\x1A') {
            complete_ = true;
        } else if (c != '\r') {
            line_.push_back(c);
        }
    }
    return complete_;
}

std::string FirstLine(std::string_view data) {
    FirstLineReader reader;
    reader.Feed(data);
    return reader.Line();
}

} // namespace hotkey
