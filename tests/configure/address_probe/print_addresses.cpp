// Prints the addresses the lookup library builds, one a line: the query
// address for "Haus" (English-German, automatic direction), then the home page.
#include "lookup/addresses.h"
#include "lookup/query_address.h"

#include <cstdio>
#include <string>

namespace {

// The addresses are plain ASCII.
std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

} // namespace

int main() {
    const auto query = lookup::QueryAddressFor(0, 2, L"Haus");
    if (!query) {
        return 1;
    }
    std::printf("%s\n%s\n", Narrow(*query).c_str(), Narrow(lookup::HomePageAddress).c_str());
    return 0;
}
