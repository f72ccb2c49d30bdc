// The fifteen query templates of the dictionary service.
#pragma once

#include "lookup/language_pairs.h"

namespace lookup {

// Path-and-query part of the service's result page for each pair and direction.
// Each begins with "/" and holds the placeholder "%s" exactly once.
extern const wchar_t* const QueryTemplates[PairCount][DirectionCount];

} // namespace lookup
