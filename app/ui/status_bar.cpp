/*
 * Shows one message at a time and clears it with a timer. A temporary message first saves the
 * text, kind and hide time of what it covers, and hands out a token that must come back to restore
 * it. An ordinary message or an expired timer drops the saved state, which makes outstanding
 * tokens stale. The static functions find the container above a component and forward to it.
 */
#include "ui/status_bar.h"

namespace loquen {

namespace {
// The colour pair every message is shown in, whatever its kind.
constexpr int messageBackgroundColourId = 1024;
constexpr int messageTextColourId = 1029;
}  // namespace

StatusBar::StatusBar() : messageLabel({}, {}) {
  messageLabel.setJustificationType(juce::Justification::centredLeft);
  addAndMakeVisible(messageLabel);
  lookAndFeelChanged();
}

StatusBar::~StatusBar() { stopTimer(); }

void StatusBar::setClock(Clock newClock) { clock = std::move(newClock); }

juce::uint32 StatusBar::now() const { return clock ? clock() : juce::Time::getMillisecondCounter(); }

// This overload leaves the saved message and token alone, which is why the temporary message
// functions go through it.
void StatusBar::showMessage(int newKind, const juce::String& text, int durationMs) {
  if (newKind != kind) {
    kind = newKind;
    lookAndFeelChanged();
  }
  messageLabel.setText(text, juce::sendNotification);
  stopTimer();
  repaint();
  hideTime = now() + static_cast<juce::uint32>(durationMs);
  startTimer(durationMs);
}

void StatusBar::showMessage(int newKind, const juce::String& text) {
  // Clearing the token first means a late endTemporaryMessage cannot take this new message down.
  forgetSavedMessage();
  showMessage(newKind, text, defaultDurationMs);
}

void StatusBar::hideMessage() {
  stopTimer();
  kind = kindNone;
  lookAndFeelChanged();
  messageLabel.setText({}, juce::sendNotification);
  messageLabel.repaint();
}

void StatusBar::forgetSavedMessage() {
  temporaryToken = 0;
  savedKind = kindNone;
  savedText.clear();
}

juce::int64 StatusBar::beginTemporaryMessage(const juce::String& text) {
  // Only the first of several overlapping temporary messages saves what it covers. If B (token 1)
  // covers A and C (token 2) replaces B, ending 1 does nothing and ending 2 brings A back.
  if (temporaryToken == 0) {
    savedKind = kind;
    savedText = messageLabel.getText();
    savedHideTime = hideTime;
  }
  showMessage(kindEditor, text, defaultDurationMs);
  temporaryToken = ++tokenCounter;
  return temporaryToken;
}

void StatusBar::endTemporaryMessage(juce::int64 token) {
  // Zero is refused separately because temporaryToken is also 0 while no temporary message is up.
  if (token == 0 || token != temporaryToken) return;
  temporaryToken = 0;
  const auto t = now();
  // Unsigned difference read as signed: the covered message is still due
  // while its hide time lies ahead of now, across a counter wrap too.
  const auto remaining = static_cast<juce::int32>(savedHideTime - t);
  // A saved hide time of 20000 at time 12000 brings the message back for 8000 ms. If it was empty
  // or has run out, the bar is cleared instead.
  if (savedText.isNotEmpty() && remaining > 0)
    showMessage(savedKind, savedText, remaining);
  else
    hideMessage();
  savedKind = kindNone;
  savedText.clear();
}

StatusBar::Container* StatusBar::findContainerAbove(juce::Component* component) {
  if (component == nullptr) return nullptr;
  // The search starts at the parent, so a component that is itself a container does not find
  // itself.
  for (auto* c = component->getParentComponent(); c != nullptr; c = c->getParentComponent())
    if (auto* container = dynamic_cast<Container*>(c)) return container;
  return nullptr;
}

void StatusBar::showMessageFrom(juce::Component* component, const juce::String& text) {
  if (auto* container = findContainerAbove(component)) container->showMessage(kindNotice, text);
}

juce::int64 StatusBar::beginTemporaryMessageFrom(juce::Component* component, const juce::String& text) {
  if (auto* container = findContainerAbove(component)) return container->beginTemporaryMessage(text);
  // Zero means no container was found; endTemporaryMessage ignores that token, so callers can hand
  // it back unchecked.
  return 0;
}

void StatusBar::endTemporaryMessageFrom(juce::Component* component, juce::int64 token) {
  if (auto* container = findContainerAbove(component)) container->endTemporaryMessage(token);
}

void StatusBar::lookAndFeelChanged() {
  auto& lf = getLookAndFeel();
  if (auto* methods = dynamic_cast<LookAndFeelMethods*>(&lf)) messageLabel.setFont(methods->getStatusBarFont());
  // A look-and-feel without the program's colour scheme leaves the label's colours alone.
  if (lf.isColourSpecified(messageBackgroundColourId))
    messageLabel.setColour(juce::Label::backgroundColourId, lf.findColour(messageBackgroundColourId));
  if (lf.isColourSpecified(messageTextColourId))
    messageLabel.setColour(juce::Label::textColourId, lf.findColour(messageTextColourId));
}

void StatusBar::resized() { messageLabel.setBounds(getLocalBounds()); }

void StatusBar::timerCallback() {
  // The saved state goes first, so a temporary message that runs out does not bring back the one
  // it covered.
  forgetSavedMessage();
  hideMessage();
}

}  // namespace loquen
