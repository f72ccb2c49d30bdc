// The text of the About box.
#include "ui/about_text.h"

#include "app/product.h"
#include "lookup/addresses.h"

namespace ui {

std::string AboutText() {
    // The home page address is plain ASCII.
    std::string homePage;
    for (const wchar_t* c = lookup::HomePageAddress; *c; ++c) {
        homePage.push_back(static_cast<char>(*c));
    }
    return TRANSLATOR_MAKER_NOTICE "\r\n" + homePage +
           "\r\n"
           "\r\n"
           "New in version 1.01: Select one word press CTRL+ALT+F12 and this word was "
           "translated\r\n"
           "New in version 1.02: Spain german added\r\n"
           "New in version 1.03: italian german added and chinese german added";
}

} // namespace ui
