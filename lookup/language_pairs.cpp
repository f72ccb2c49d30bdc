// The five language pairs and the labels of their directions.
#include "lookup/language_pairs.h"

namespace lookup {

// The texts are the program's own, letter for letter (blanks and spelling included).
const LanguagePair LanguagePairs[PairCount] = {
    {L"english -> german or german -> english", L"English to german", L"German to English"},
    {L"frensh -> german or german -> frensh", L"French to german", L"German to French"},
    {L"spain   -> german or german -> spain", L"Spain to german", L"German to Spain"},
    {L"italian-> german or german -> italian", L"Italian to german", L"German to italian"},
    {L"chinese-> german or german -> chinese", L"Chinese to german", L"German to Chinese"},
};

} // namespace lookup
