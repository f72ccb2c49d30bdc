// The five language pairs and the labels of their directions.
#pragma once

namespace lookup {

inline constexpr int PairCount = 5;
inline constexpr int DirectionCount = 3;

// Direction indices, the items of the direction group in this order.
inline constexpr int IntoGerman = 0;
inline constexpr int OutOfGerman = 1;
inline constexpr int AutoDirection = 2;

struct LanguagePair {
    const wchar_t* listText;        // entry of the pair list
    const wchar_t* direction0Label; // item 0 of the direction group
    const wchar_t* direction1Label; // item 1 of the direction group
};

// Indexed by the language pair index: English, French, Spanish, Italian, Chinese.
extern const LanguagePair LanguagePairs[PairCount];

// Label of direction 2, the same for every pair.
inline constexpr const wchar_t* AutoLabel = L"Auto";

} // namespace lookup
