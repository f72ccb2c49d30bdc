// The program's window as a screen reader reads it: names, roles and the
// edit box's label, read over the accessibility bus (AT-SPI) from the
// program running as a process of its own.
#include "tests/gtk/support/child_program.h"
#include "tests/gtk/support/gtk_virtual_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using std::chrono::milliseconds;
using testsupport::ChildProgram;

const std::string kCaption = "Brindel Tovik Translator";

// One accessible object as AT-SPI gives it.
struct Accessible {
    std::string role, name, labelledBy, labelFor;
    bool focusable = false;
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) {
        fields.push_back(field);
    }
    fields.resize(5);
    return fields;
}

class AccessibilityBus : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(testsupport::StartGtkOnVirtualDisplay(testsupport::Session::Desktop).empty());
        // The program connects to the accessibility bus as on a desktop; its
        // pages load nothing (a proxy nobody listens on).
        program_ = new ChildProgram({"env", "-u", "NO_AT_BRIDGE", "http_proxy=http://127.0.0.1:9",
                                     "ASAN_OPTIONS=detect_leaks=0", TRANSLATOR_EXECUTABLE});
        ChildProgram reader({"/usr/bin/python3", ACCESSIBILITY_TREE_SCRIPT, kCaption, "30"});
        for (std::string line; (line = reader.ReadLine(milliseconds(40000))) != "END";) {
            if (line.empty()) {
                break;
            }
            const auto f = Split(line);
            tree_.push_back({f[0], f[1], f[2], f[3], f[4] == "focusable"});
        }
        reader.Wait();
    }
    static void TearDownTestSuite() {
        delete program_;
        program_ = nullptr;
    }

    static std::vector<Accessible> Named(const std::string& role, const std::string& name) {
        std::vector<Accessible> found;
        std::copy_if(tree_.begin(), tree_.end(), std::back_inserter(found),
                     [&](const Accessible& a) { return a.role == role && a.name == name; });
        return found;
    }

    static ChildProgram* program_;
    static std::vector<Accessible> tree_;
};

ChildProgram* AccessibilityBus::program_ = nullptr;
std::vector<Accessible> AccessibilityBus::tree_;

TEST_F(AccessibilityBus, EveryControlIsReadByItsRoleAndAName) {
    ASSERT_FALSE(tree_.empty()) << "no window of the program on the accessibility bus";
    struct Expected {
        const char* role;
        const char* name;
    };
    const Expected controls[] = {
        {"push button", "Translate"},
        {"push button", "Close"},
        {"push button", "Back"},
        {"push button", "Forward"},
        {"push button", "Refresh"},
        {"push button", "Home"},
        {"push button", "About"},
        {"text", "Text to translate:"},
        {"label", "Text to translate:"},
        {"combo box", "Language pair"},
        {"panel", "Commands"},
        {"panel", "Page"},
        {"radio button", "English to german"},
        {"radio button", "German to English"},
        {"radio button", "Auto"},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(Named(c.role, c.name).size(), 1u) << c.role << " \"" << c.name << "\"";
    }
    // The group of directions: its frame and the area holding its items.
    EXPECT_FALSE(Named("panel", "Translate from").empty());
}

TEST_F(AccessibilityBus, NothingTheKeyboardReachesIsNamelessOrReadAsPunctuation) {
    ASSERT_FALSE(tree_.empty()) << "no window of the program on the accessibility bus";
    int reached = 0;
    for (const auto& a : tree_) {
        if (!a.focusable) {
            continue;
        }
        ++reached;
        const bool hasLetter = std::any_of(a.name.begin(), a.name.end(),
                                           [](unsigned char c) { return std::isalpha(c) != 0; });
        EXPECT_TRUE(hasLetter) << a.role << " \"" << a.name << "\"";
    }
    // Seven buttons, the edit box, the list and the three directions.
    EXPECT_GE(reached, 12);
}

TEST_F(AccessibilityBus, TheEditBoxIsLabelledByItsLabelWhichTakesNoFocus) {
    const auto edit = Named("text", "Text to translate:");
    const auto label = Named("label", "Text to translate:");
    ASSERT_EQ(edit.size(), 1u);
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(edit[0].labelledBy, "Text to translate:");
    EXPECT_EQ(label[0].labelFor, "Text to translate:");
    EXPECT_TRUE(edit[0].focusable);
    EXPECT_FALSE(label[0].focusable);
    // No other object is linked to a label.
    EXPECT_EQ(std::count_if(tree_.begin(), tree_.end(),
                            [](const Accessible& a) { return !a.labelledBy.empty(); }),
              1);
}

} // namespace
