// The fifteen query templates of the dictionary service.
#include "lookup/query_templates.h"

namespace lookup {

// Fifteen whole texts, sent character for character. Their irregularities
// (a second empty "search=", repeated "lp", "lang=fr" for French) are what
// the service has always been sent; do not tidy them.
const wchar_t* const QueryTemplates[PairCount][DirectionCount] = {
    {
        L"/?searchLoc=-1&searchLocRelinked=-1&lp=ende&search=%s&lang=de&searchLoc=1&"
        L"searchLocRelinked=1&search=",
        L"/?searchLoc=1&searchLocRelinked=1&lp=ende&search=%s&lang=de&searchLoc=1&"
        L"searchLocRelinked=1&search=",
        L"/?search=%s",
    },
    {
        L"/?searchLoc=-1&searchLocRelinked=-1&lp=frde&search=%s&lang=fr&searchLoc=-1&"
        L"searchLocRelinked=1&search=",
        L"/?searchLoc=1&searchLocRelinked=1&lp=frde&search=%s&lang=fr&searchLoc=-1&"
        L"searchLocRelinked=1&search=",
        L"/?lang=fr&lp=frde&search=%s",
    },
    {
        L"/esde?searchLoc=-1&searchLocRelinked=-1&lp=esde&search=%s&lp=esde&lang=de&"
        L"searchLocRelinked=1&search=",
        L"/esde?searchLoc=1&searchLocRelinked=1&lp=esde&search=%s&lp=esde&lang=de&searchLoc=-1&"
        L"searchLocRelinked=1&search=",
        L"/esde?lang=de&lp=esde&search=%s",
    },
    {
        L"/itde?searchLoc=-1&searchLocRelinked=-1&lp=itde&search=%s&lp=itde&lang=de&"
        L"searchLocRelinked=1&search=",
        L"/itde?searchLoc=1&searchLocRelinked=1&lp=itde&search=%s&lp=itde&lang=de&searchLoc=-1&"
        L"searchLocRelinked=1&search=",
        L"/itde?lang=de&lp=itde&search=%s",
    },
    {
        L"/chde?searchLoc=-1&searchLocRelinked=-1&lp=chde&search=%s&lp=chde&lang=de&"
        L"searchLocRelinked=1&search=",
        L"/chde?searchLoc=1&searchLocRelinked=1&lp=chde&search=%s&lp=chde&lang=de&searchLoc=-1&"
        L"searchLocRelinked=1&search=",
        L"/chde?lang=de&lp=chde&search=%s",
    },
};

} // namespace lookup
