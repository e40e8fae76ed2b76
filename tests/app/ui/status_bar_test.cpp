// The status bar: timed messages against a fake millisecond clock, temporary
// messages over a covered one, the look-and-feel re-applied on a kind change,
// and the lookups of the nearest container above a component.

#include "app/support/app_test_support.h"
#include "app/ui/test_look_and_feel.h"
#include "ui/status_bar.h"

#include <gtest/gtest.h>

namespace {

using loquen::StatusBar;

// Counts the font queries, so a re-applied look-and-feel can be seen.
class CountingLookAndFeel : public loquen::test::TestLookAndFeel {
 public:
  // Adds one to the count and then delegates, so the bar still gets the real font while the test
  // can see how often it asked.
  juce::Font getStatusBarFont() override {
    ++fontQueries;
    return TestLookAndFeel::getStatusBarFont();
  }
  int fontQueries = 0;
};

// A bar on a fake clock; advancing the clock past the hide time fires the
// bar's timer as the real one would.
struct ClockedBar {
  ClockedBar() {
    bar.setLookAndFeel(&lookAndFeel);
    // The lambda keeps a pointer to this object and reads time on each call, so a ClockedBar must
    // stay where it was built: a copy or a move would leave the bar reading the old object's
    // clock.
    bar.setClock([this] { return time; });
  }
  // Detaches the look-and-feel while both members are alive. lookAndFeel is also declared before
  // bar, so the bar is destroyed first.
  ~ClockedBar() { bar.setLookAndFeel(nullptr); }
  void advance(juce::uint32 ms) {
    time += ms;
    // The signed difference keeps the comparison right across the wrap of the 32-bit counter. A 15
    // s message shown at 4294960000 has the hide time 7704. After 14999 ms the clock reads 7703,
    // the difference is -1 and nothing fires; one more millisecond gives 0 and the timer fires. A
    // plain unsigned comparison would fire at once, because 4294960000 is greater than 7704.
    if (bar.isTimerRunning() && static_cast<juce::int32>(time - bar.getHideTime()) >= 0) bar.timerCallback();
  }
  CountingLookAndFeel lookAndFeel;
  StatusBar bar;
  juce::uint32 time = 4294960000u;  // close to the counter's wrap
};

TEST(StatusBar, TimedAndTemporaryMessages) {
  struct Case {
    const char* name;
    // The steps in run check the states on the way; text and kind are what the bar must show once
    // run has returned.
    std::function<void(ClockedBar&)> run;
    const char* text;
    int kind;
  };
  const std::vector<Case> cases = {
      {"expires after 15 s",
       [](ClockedBar& b) {
         // No duration is given, so this relies on the default of 15000 ms.
         b.bar.showMessage(3, "first");
         b.advance(14999);
         EXPECT_EQ(b.bar.getMessageText(), "first");
         b.advance(1);
       },
       "", 0},
      {"temporary message restores the covered one with its remaining 3 s",
       [](ClockedBar& b) {
         b.bar.showMessage(2, "first");
         b.advance(10000);
         const auto token = b.bar.beginTemporaryMessage("temporary");
         EXPECT_EQ(token, 1);
         EXPECT_EQ(b.bar.getKind(), 3);
         // Of the first message's 15000 ms, 10000 passed before it was covered and 2000 while it
         // was covered, so 3000 are left. The covered message keeps its original hide time instead
         // of starting again.
         b.advance(2000);
         b.bar.endTemporaryMessage(token);
         EXPECT_EQ(b.bar.getMessageText(), "first");
         EXPECT_EQ(b.bar.getHideTime(), b.time + 3000);
         // Stops one millisecond short of the hide time, so the message must still be there when
         // the case ends.
         b.advance(2999);
         EXPECT_EQ(b.bar.getMessageText(), "first");
       },
       "first", 2},
      {"ended after the covered message's time leaves the bar empty",
       [](ClockedBar& b) {
         b.bar.showMessage(2, "first");
         b.advance(10000);
         const auto token = b.bar.beginTemporaryMessage("temporary");
         // 10000 + 5000 uses up the covered message's 15000 ms, while the temporary one has used
         // only 5000 of its own and is still showing. Ending it therefore finds nothing worth
         // restoring.
         b.advance(5000);
         b.bar.endTemporaryMessage(token);
       },
       "", 0},
      {"of two temporaries only the latest ends, restoring the first covered message",
       [](ClockedBar& b) {
         b.bar.showMessage(2, "first");
         const auto one = b.bar.beginTemporaryMessage("one");
         const auto two = b.bar.beginTemporaryMessage("two");
         EXPECT_EQ(two, one + 1);
         // The token is stale by now, so the call must leave the second temporary message alone.
         b.bar.endTemporaryMessage(one);
         EXPECT_EQ(b.bar.getMessageText(), "two");
         // What comes back is "first" and not "one": a second temporary message replaces the one
         // showing but does not become the covered message.
         b.bar.endTemporaryMessage(two);
       },
       "first", 2},
      {"expiry of the temporary drops the covered message; its token then does nothing",
       [](ClockedBar& b) {
         // With 60000 ms the covered message would outlive the temporary one, so an empty bar
         // after 15000 ms shows that it was dropped and did not merely run out.
         b.bar.showMessage(2, "first", 60000);
         const auto token = b.bar.beginTemporaryMessage("temporary");
         b.advance(15000);
         EXPECT_EQ(b.bar.getMessageText(), "");
         b.bar.showMessage(3, "later", 60000);
         b.bar.endTemporaryMessage(token);
       },
       "later", 3},
      {"an empty covered message empties the bar",
       [](ClockedBar& b) {
         const auto token = b.bar.beginTemporaryMessage("temporary");
         b.bar.endTemporaryMessage(token);
       },
       "", 0},
      {"a plain message forgets the covered one",
       [](ClockedBar& b) {
         b.bar.showMessage(2, "first");
         const auto token = b.bar.beginTemporaryMessage("temporary");
         b.bar.showMessage(3, "plain");
         // Token 0 stands for no temporary message being open, which is why real tokens start at
         // 1.
         EXPECT_EQ(b.bar.getTemporaryToken(), 0);
         b.bar.endTemporaryMessage(token);
       },
       "plain", 3},
      {"token 0 does nothing",
       [](ClockedBar& b) {
         b.bar.beginTemporaryMessage("temporary");
         b.bar.endTemporaryMessage(0);
       },
       "temporary", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh bar for each case restarts the clock and the token count, which the check for token
    // 1 depends on.
    ClockedBar b;
    c.run(b);
    EXPECT_EQ(b.bar.getMessageText(), c.text);
    EXPECT_EQ(b.bar.getKind(), c.kind);
  }
}

TEST(StatusBar, KindChangeReappliesTheLookAndFeelOnce) {
  ClockedBar b;
  // A height of 9 differs from the look-and-feel's 15, so the later height check can pass only if
  // the font was really applied again.
  b.bar.getMessageLabel().setFont(juce::Font(9.0f));
  // Attaching the look-and-feel may already have queried the font, so the test counts from here
  // and not from zero.
  const auto before = b.lookAndFeel.fontQueries;
  b.bar.showMessage(2, "one");
  EXPECT_EQ(b.lookAndFeel.fontQueries, before + 1);
  EXPECT_FLOAT_EQ(b.bar.getMessageLabel().getFont().getHeight(), 15.0f);
  b.bar.showMessage(2, "two");
  // Kind 2 follows kind 2, so only the text changes and no further query is made.
  EXPECT_EQ(b.lookAndFeel.fontQueries, before + 1);
  b.bar.showMessage(3, "three");
  EXPECT_EQ(b.lookAndFeel.fontQueries, before + 2);
  // Every kind shows in the same colour pair.
  EXPECT_EQ(b.bar.getMessageLabel().findColour(juce::Label::backgroundColourId), b.lookAndFeel.findColour(1024));
  EXPECT_EQ(b.bar.getMessageLabel().findColour(juce::Label::textColourId), b.lookAndFeel.findColour(1029));
}

TEST(StatusBar, AForeignLookAndFeelKeepsTheFont) {
  juce::LookAndFeel_V4 plain;
  StatusBar bar;
  bar.getMessageLabel().setFont(juce::Font(9.0f));
  bar.setLookAndFeel(&plain);
  bar.showMessage(2, "x");
  // A look-and-feel that is not the application's has no status bar font to offer, so the kind
  // change from 0 to 2 must leave the label's own font in place.
  EXPECT_FLOAT_EQ(bar.getMessageLabel().getFont().getHeight(), 9.0f);
  bar.setLookAndFeel(nullptr);
}

// A container holding a bar, as the editor does.
class TestContainer : public juce::Component, public StatusBar::Container {
 public:
  void showMessage(int kind, const juce::String& text) override { bar.showMessage(kind, text); }
  juce::int64 beginTemporaryMessage(const juce::String& text) override { return bar.beginTemporaryMessage(text); }
  void endTemporaryMessage(juce::int64 token) override { bar.endTemporaryMessage(token); }
  StatusBar bar;
};

TEST(StatusBar, LookupsUseTheFirstContainerAbove) {
  TestContainer outer, inner;
  juce::Component middle, leaf;
  // None of these components is made visible, so the lookup must depend on the parent chain alone.
  outer.addChildComponent(inner);
  inner.addChildComponent(middle);
  middle.addChildComponent(leaf);

  // The walk goes from leaf past middle, which is no container, and stops at inner. The message
  // never reaches outer, and it is shown with kind 2.
  StatusBar::showMessageFrom(&leaf, "notice");
  EXPECT_EQ(inner.bar.getMessageText(), "notice");
  EXPECT_EQ(inner.bar.getKind(), 2);
  EXPECT_EQ(outer.bar.getMessageText(), "");

  const auto token = StatusBar::beginTemporaryMessageFrom(&leaf, "list open");
  EXPECT_EQ(token, 1);
  StatusBar::endTemporaryMessageFrom(&leaf, token);
  EXPECT_EQ(inner.bar.getMessageText(), "notice");

  // The lookup starts at the parent: the container itself finds the outer one.
  StatusBar::showMessageFrom(&inner, "outer");
  EXPECT_EQ(outer.bar.getMessageText(), "outer");

  juce::Component alone, child;
  alone.addChildComponent(child);
  // With no container above, the message is dropped without an error. Beginning a temporary one
  // returns 0, which can be passed back to the end call, so callers need not check for it.
  StatusBar::showMessageFrom(&child, "lost");
  EXPECT_EQ(StatusBar::beginTemporaryMessageFrom(&child, "lost"), 0);
  StatusBar::endTemporaryMessageFrom(&child, 0);
  EXPECT_EQ(StatusBar::beginTemporaryMessageFrom(nullptr, "lost"), 0);
}

TEST(StatusBar, RealTimerHidesTheMessage) {
  StatusBar bar;
  // This bar has no fake clock, so its own clock and timer are at work here, and the callback can
  // arrive only while messages are being dispatched.
  bar.showMessage(3, "short", 30);
  EXPECT_TRUE(loquen::test::pumpUntil([&] { return bar.getMessageText().isEmpty(); }, 2000));
  EXPECT_EQ(bar.getKind(), 0);
}

}  // namespace
