#pragma once

namespace lookup {

// Scheme and host of the online dictionary service, no trailing "/".
// One of the two values a packager sets.
inline constexpr const wchar_t* DictionaryBaseAddress = L"http://dict.example";

// The maker's home page: loaded by "Home" and shown in the About box.
// The other value a packager sets.
inline constexpr const wchar_t* HomePageAddress = L"http://www.brindel-tovik.example";

} // namespace lookup
