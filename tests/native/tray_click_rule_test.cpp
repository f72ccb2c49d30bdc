/*
 * Feeds tray events, written as letters, through one TrayClickRule per sequence and counts how
 * often Feed reports a click. The table then pins down the rule. A click is a left press followed
 * by a left release, with anything in between. A double-click press does not start a click of its
 * own. Each keyboard choice counts at once.
 */
#include "forms/tray_click_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using forms::TrayClickRule;
using forms::TrayMouseEvent;

// Events as letters: D left press, U left release, W double-click press,
// K chosen with the keyboard (Space or Enter), o right/middle button,
// movement or the context-menu key.
int ClicksFor(const std::string& events) {
    // A fresh rule for each sequence, so a press left over from one case cannot complete a click
    // in the next.
    TrayClickRule rule;
    int clicks = 0;
    for (char c : events) {
        // Every letter other than the four below, 'o' among them, becomes Other; "DooU" expects
        // such events to leave a pending press in place.
        TrayMouseEvent e = TrayMouseEvent::Other;
        if (c == 'D')
            e = TrayMouseEvent::LeftDown;
        else if (c == 'U')
            e = TrayMouseEvent::LeftUp;
        else if (c == 'W')
            e = TrayMouseEvent::LeftDoubleClick;
        else if (c == 'K')
            e = TrayMouseEvent::KeySelect;
        // Feed returns true on the event that completes a click; for "DUDU" that is each U, giving
        // 2.
        if (rule.Feed(e))
            ++clicks;
    }
    return clicks;
}

struct Case {
    const char* what;
    const char* events;
    int clicks;
};

// For example "DUWUDU" gives 2: the first U clicks, the W after it arms nothing so the next U is
// lost, then D presses anew and the last U clicks.
const Case kCases[] = {
    {"nothing", "", 0},
    {"single click", "DU", 1},
    {"press only: released away from the icon", "D", 0},
    {"release without a press on the icon", "U", 0},
    {"double click counts once", "DUWU", 1},
    {"triple click: the third press is a press again", "DUWUDU", 2},
    {"two single clicks", "DUDU", 2},
    {"double-click press alone is no press", "WU", 0},
    {"second release without a new press", "DUU", 1},
    {"press away, later release on the icon still counts", "DoooU", 1},
    {"two presses, one release", "DDU", 1},
    {"double-click press keeps an earlier press", "DWU", 1},
    {"right, middle and movement raise nothing", "oooo", 0},
    {"movement between press and release", "DooU", 1},
    {"chosen with the keyboard", "K", 1},
    {"chosen twice (Enter reports it twice)", "KK", 2},
    {"keyboard between press and release: both count", "DKU", 2},
    {"keyboard after a click", "DUK", 2},
    {"context-menu key does nothing", "o", 0},
};

TEST(TrayClickRule, SequencesRaiseTheExpectedClicks) {
    // EXPECT rather than ASSERT, so every case runs and a failure names the case and its letters.
    for (const Case& c : kCases)
        EXPECT_EQ(ClicksFor(c.events), c.clicks) << c.what << " (" << c.events << ")";
}

} // namespace
