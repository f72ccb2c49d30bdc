// The lookup commands of the main window: Translate, the pair list's
// relabelling of the directions, and the browser's back, forward, refresh
// and home.
#include "forms/ansi_text.h"
#include "forms/components.h"
#include "forms/error.h"
#include "lookup/address_text.h"
#include "lookup/addresses.h"
#include "lookup/language_pairs.h"
#include "lookup/query_address.h"
#include "ui/unit1.h"

namespace ui {

void TForm1::Button1Click(TObject* /*Sender*/) {
    // The text goes in as it stands: blanks alone count as a text.
    const std::wstring text = Editbox1.Text();
    if (text.empty()) {
        forms::ShowSimpleMessage(handle(), L"Insert a text to translation", application().Title());
        return;
    }
    // What the system's code page cannot hold would reach the service as "?".
    const auto address =
        lookup::QueryAddressFor(ComboBox1.ItemIndex(), RadioGroup1.ItemIndex(),
                                lookup::TextForAddress(text, &forms::AnsiCodePageHolds));
    if (!address) {
        throw forms::Error(L"Pick a language pair and a direction");
    }
    mzGecko.Navigate(*address);
}

void TForm1::ComboBox1Change(TObject* /*Sender*/) {
    const int pair = ComboBox1.ItemIndex();
    if (pair < 0 || pair >= lookup::PairCount) {
        return;
    }
    // The selected direction stays selected under its new label.
    RadioGroup1.SetItemText(lookup::IntoGerman, lookup::LanguagePairs[pair].direction0Label);
    RadioGroup1.SetItemText(lookup::OutOfGerman, lookup::LanguagePairs[pair].direction1Label);
}

void TForm1::Button3Click(TObject* /*Sender*/) {
    mzGecko.GoBack();
}

void TForm1::Button4Click(TObject* /*Sender*/) {
    mzGecko.GoForward();
}

void TForm1::Button5Click(TObject* /*Sender*/) {
    mzGecko.Refresh();
}

void TForm1::Button6Click(TObject* /*Sender*/) {
    mzGecko.Navigate(lookup::HomePageAddress);
}

} // namespace ui
