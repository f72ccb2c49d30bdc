// The main window's behaviour, driven by a user through the system's input
// and compiled into the tests of each platform: its start state, picking a
// pair and the directions' labels, the directions' addresses, Enter and the
// buttons, the box for an empty text, and the hotkey's road from another
// program's selection back to the window in front.
#include "tests/behaviour/main_window_behaviour.h"

#include "lookup/addresses.h"
#include "lookup/language_pairs.h"
#include "tests/fixtures/query_addresses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using behaviour::SeenBox;
using behaviour::User;

const std::wstring Base = lookup::DictionaryBaseAddress;

class MainWindowBehaviour : public testing::Test {
  protected:
    void SetUp() override {
        // The fixture asks the virtual WithHotKey here in SetUp, not in a constructor, so the
        // override of the hotkey fixture takes effect. The ASSERT stops the test before its body
        // runs when no user came back.
        user_ = behaviour::MakeUser(WithHotKey());
        ASSERT_NE(user_, nullptr) << "the window did not come up";
    }
    // The user is dropped after every test, so each test starts from a window made afresh by
    // MakeUser.
    void TearDown() override { user_.reset(); }
    virtual bool WithHotKey() const { return false; }

    User& user() { return *user_; }
    ui::TForm1& form() { return user_->Form(); }
    // The one address the browser went to since the last look, or what came instead.
    std::wstring OneAddress() {
        // When the count is not exactly one, the result is a text such as "(0 addresses)", so a
        // failed EXPECT_EQ shows the count instead of reading a missing element.
        const auto addresses = user().TakeAddresses(1);
        return addresses.size() == 1 ? addresses.front()
                                     : L"(" + std::to_wstring(addresses.size()) + L" addresses)";
    }
    void ExpectLabelsOf(int pair) {
        // Takes the labels from LanguagePairs, so the checks follow the table rather than copies
        // of its texts.
        const auto& p = lookup::LanguagePairs[pair];
        EXPECT_EQ(form().RadioGroup1.ItemText(lookup::IntoGerman), p.direction0Label);
        EXPECT_EQ(form().RadioGroup1.ItemText(lookup::OutOfGerman), p.direction1Label);
        EXPECT_EQ(form().RadioGroup1.ItemText(lookup::AutoDirection), L"Auto");
    }

    std::unique_ptr<User> user_;
};

TEST_F(MainWindowBehaviour, StartsWithTheFirstPairAutoNoTextAndTheFocusOnTranslate) {
    EXPECT_EQ(form().ComboBox1.ItemIndex(), 0);
    EXPECT_EQ(form().ComboBox1.Text(), lookup::LanguagePairs[0].listText);
    EXPECT_EQ(form().RadioGroup1.ItemIndex(), lookup::AutoDirection);
    ExpectLabelsOf(0);
    EXPECT_EQ(form().Editbox1.Text(), L"");
    EXPECT_TRUE(user().FocusIsOn(form().Button1));
    user().Settle();
    EXPECT_TRUE(user().TakeAddresses(0).empty());
    EXPECT_TRUE(user().TakeBoxes().empty());
}

TEST_F(MainWindowBehaviour, PickingAPairWithTheKeysRelabelsTheDirectionsAndKeepsTheOnePicked) {
    user().ClickDirection(lookup::OutOfGerman);
    ASSERT_EQ(form().RadioGroup1.ItemIndex(), lookup::OutOfGerman);
    // Goes through every pair, wraps back to 0 and then repeats 1. The direction picked before the
    // loop, OutOfGerman, must survive each relabelling.
    for (const int pair : {1, 2, 3, 4, 0, 1}) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        user().PickPairWithKeys(pair);
        EXPECT_EQ(form().ComboBox1.ItemIndex(), pair);
        EXPECT_EQ(form().ComboBox1.Text(), lookup::LanguagePairs[pair].listText);
        ExpectLabelsOf(pair);
        EXPECT_EQ(form().RadioGroup1.ItemIndex(), lookup::OutOfGerman);
    }
    user().Settle();
    // Picking a pair must not start a lookup; the checks come after Settle.
    EXPECT_TRUE(user().TakeAddresses(0).empty()) << "picking a pair looked something up";
    EXPECT_TRUE(user().TakeBoxes().empty());
}

TEST_F(MainWindowBehaviour, PickingAPairWithTheMouseRelabelsTheDirections) {
    for (const int pair : {3, 0, 4}) {
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        user().PickPairWithMouse(pair);
        EXPECT_EQ(form().ComboBox1.ItemIndex(), pair);
        ExpectLabelsOf(pair);
    }
}

TEST_F(MainWindowBehaviour, EveryPairAndDirectionPickedByTheUserSendsItsAddress) {
    user().Click(form().Editbox1);
    user().Type("Haus");
    for (int pair = 0; pair < lookup::PairCount; ++pair) {
        user().PickPairWithKeys(pair);
        // Three directions for each of the five pairs make fifteen clicks of Translate, and each
        // click must yield exactly one address matching its fixture entry.
        for (int direction = 0; direction < 3; ++direction) {
            SCOPED_TRACE(testing::Message() << "pair " << pair << ", direction " << direction);
            user().ClickDirection(direction);
            EXPECT_EQ(form().RadioGroup1.ItemIndex(), direction);
            user().Click(form().Button1);
            EXPECT_EQ(OneAddress(), Base + fixtures::kHausAddresses[pair][direction]);
        }
    }
    EXPECT_EQ(form().Editbox1.Text(), L"Haus"); // the text stays for the next lookup
    EXPECT_TRUE(user().TakeBoxes().empty());
}

TEST_F(MainWindowBehaviour, EnterInTheEditBoxTranslatesAndEnterOnAButtonPressesThatButton) {
    user().Click(form().Editbox1);
    user().Type("Haus am See");
    EXPECT_EQ(form().Editbox1.Text(), L"Haus am See");
    user().PressEnterIn(form().Editbox1);
    // A blank goes out as the browser writes it.
    const std::wstring address = OneAddress();
    // Either form passes: TextForAddress copies ASCII blanks as they are, and the browser may
    // write them as %20.
    EXPECT_TRUE(address == Base + L"/?search=Haus am See" ||
                address == Base + L"/?search=Haus%20am%20See")
        << testing::PrintToString(address);

    // Enter on Home goes home, not to another lookup.
    user().PressEnterIn(form().Button6);
    const std::wstring home = OneAddress();
    // (The engine writes the slash of the site's root.)
    EXPECT_TRUE(home == lookup::HomePageAddress ||
                home == std::wstring(lookup::HomePageAddress) + L"/")
        << testing::PrintToString(home);
    EXPECT_TRUE(user().TakeBoxes().empty());
}

TEST_F(MainWindowBehaviour, TranslateWithNoTextAsksForOneAndLooksNothingUp) {
    struct Way {
        const char* what;
        // Capture-free lambdas convert to this plain function pointer.
        void (*press)(User& user);
    } ways[] = {
        {"a click on Translate", [](User& u) { u.Click(u.Form().Button1); }},
        {"Enter in the empty edit box", [](User& u) { u.PressEnterIn(u.Form().Editbox1); }},
        {"Enter on the pair list", [](User& u) { u.PressEnterIn(u.Form().ComboBox1); }},
    };
    // Boxes and addresses are taken after each way, so each way must produce its own single box
    // and no address.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        way.press(user());
        user().Settle();
        const std::vector<SeenBox> boxes = user().TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"Insert a text to translation");
        EXPECT_EQ(boxes[0].caption, form().application().Title());
        EXPECT_TRUE(user().TakeAddresses(0).empty());
    }
    // The window goes on: the next text is looked up.
    user().Click(form().Editbox1);
    user().Type("Haus");
    user().Click(form().Button1);
    // The start state is pair 0 with Auto, whose template "/?search=%s" turns "Haus" into Base +
    // "/?search=Haus".
    EXPECT_EQ(OneAddress(), Base + L"/?search=Haus");
}

TEST_F(MainWindowBehaviour, BackAndForwardBeforeAnyPageSayWhyAndLookNothingUp) {
    // Checks only that the box text is not empty, ends in a full stop and carries the
    // application's title as its caption; the exact wording is not compared.
    for (forms::TButton* button : {&form().Button3, &form().Button4}) {
        SCOPED_TRACE(testing::PrintToString(button->Text()));
        user().Click(*button);
        user().Settle();
        const std::vector<SeenBox> boxes = user().TakeBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, form().application().Title());
        ASSERT_FALSE(boxes[0].text.empty());
        EXPECT_EQ(boxes[0].text.back(), L'.');
        EXPECT_TRUE(user().TakeAddresses(0).empty());
    }
}

// The window started with a hotkey in its hotkey.txt.
class MainWindowBehaviourWithHotKey : public MainWindowBehaviour {
  protected:
    // Makes SetUp pass true to MakeUser, so the window starts with a hotkey in its hotkey.txt.
    bool WithHotKey() const override { return true; }
};

TEST_F(MainWindowBehaviourWithHotKey,
       TheHotKeyLooksUpAnotherProgramsSelectionAndBringsTheWindowBackFromTheTray) {
    // encoded holds the UTF-8 percent form: ä is U+00E4, whose bytes C3 A4 give "B%C3%A4r".
    const struct {
        const char* what;
        std::wstring text;
        // The address as the browser writes it.
        std::wstring encoded;
    } cases[] = {
        {"a plain word", L"Haus", L"Haus"},
        {"a word with an umlaut", L"B\u00e4r", L"B%C3%A4r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the tray, so every case also proves that the window comes back.
        ASSERT_TRUE(user().MinimiseToTray());
        user().SelectElsewhere(c.text);
        user().PressHotKey();
        const std::wstring address = OneAddress();
        // Either the raw text or its encoded form is accepted, because the browser may escape it.
        EXPECT_TRUE(address == Base + L"/?search=" + c.text ||
                    address == Base + L"/?search=" + c.encoded)
            << testing::PrintToString(address);
        // The selected text must also land in the edit box, not only in the address.
        EXPECT_EQ(form().Editbox1.Text(), c.text);
        EXPECT_TRUE(user().IsInFront()) << "the window did not come back to the front";
    }
    // The whole run, both cases included, must show no box.
    EXPECT_TRUE(user().TakeBoxes().empty());
}

} // namespace
