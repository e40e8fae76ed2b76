/*
 * Feeds synthetic mouse, wheel and key events into a window's peer, so that JUCE itself picks the
 * receiving component; single events and snapshots are made without the peer. A component must be
 * in a window on the desktop, for example through WindowHost, before the mouse and key drivers can
 * use it. The mouse driver remembers the held buttons and the last event time between calls, so
 * one driver should serve a whole gesture and each press needs its release.
 */
#include "app/support/gui_drivers.h"

#include "app/support/app_test_support.h"

#include <gtest/gtest.h>

namespace loquen::test {

WindowHost::WindowHost(juce::Component& content, const juce::String& title)
    : window(std::make_unique<juce::DocumentWindow>(title, juce::Colours::black, 0, true)) {
  window->setUsingNativeTitleBar(false);
  window->setTitleBarHeight(0);
  // The true argument sizes the window to the content, so the content must have its size before
  // the host is built.
  window->setContentNonOwned(&content, true);
  window->setTopLeftPosition(40, 40);
  window->setVisible(true);
  pumpUntil([this] { return window->isShowing() && window->getPeer() != nullptr; });
  pumpFor(30);
}

WindowHost::~WindowHost() {
  // The content belongs to the caller and may outlive the window, so it is detached before the
  // window goes. The short pump then handles messages left over from closing.
  window->clearContentComponent();
  window.reset();
  pumpFor(10);
}

juce::ComponentPeer& WindowHost::getPeer() {
  auto* peer = window->getPeer();
  jassert(peer != nullptr);
  return *peer;
}

// Steps at least 1000 ms past this driver's last event, or to the clock if that is later: after
// 5000, a clock of 5400 gives 6000 and a clock of 9000 gives 9000.
juce::int64 MouseDriver::nextTime() {
  // Events far apart in time never count as double clicks.
  time = std::max(time + 1000, juce::Time::currentTimeMillis());
  return time;
}

void MouseDriver::send(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods) {
  auto* peer = component.getPeer();
  jassert(peer != nullptr);
  // Goes from component to screen to peer coordinates. The component only supplies the window and
  // the point; whatever JUCE's hit test finds there gets the event.
  const auto global = component.localPointToGlobal(position);
  const auto inPeer = peer->globalToLocal(global);
  peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inPeer, mods,
                         juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                         nextTime());
}

void MouseDriver::move(juce::Component& component, juce::Point<float> position) {
  // The held buttons are merged with the modifier keys, so a move between press() and release()
  // arrives as a drag.
  send(component, position, keys.withFlags(buttonsDown.getRawFlags()));
}

void MouseDriver::press(juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons) {
  // Moves there with the old button state first, so the pointer has arrived before the button goes
  // down.
  move(component, position);
  buttonsDown = buttons;
  send(component, position, keys.withFlags(buttonsDown.getRawFlags()));
}

void MouseDriver::drag(juce::Component& component, juce::Point<float> position) { move(component, position); }

void MouseDriver::release(juce::Component& component, juce::Point<float> position) {
  // Cleared before sending: an event without button flags is what JUCE takes as the button going
  // up.
  buttonsDown = {};
  send(component, position, keys);
}

void MouseDriver::click(juce::Component& component, juce::Point<float> position) {
  press(component, position);
  release(component, position);
}

void MouseDriver::wheel(juce::Component& component, juce::Point<float> position, float deltaX, float deltaY) {
  move(component, position);
  auto* peer = component.getPeer();
  jassert(peer != nullptr);
  juce::MouseWheelDetails details{};
  details.deltaX = deltaX;
  details.deltaY = deltaY;
  details.isReversed = false;
  details.isSmooth = false;
  details.isInertial = false;
  peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse,
                         peer->globalToLocal(component.localPointToGlobal(position)), nextTime(), details);
}

bool KeyDriver::press(const juce::KeyPress& key) {
  auto* peer = component.getPeer();
  jassert(peer != nullptr);
  // Code that asks for the current modifiers while handling the key sees the same ones as the key
  // press carries; the old state returns on leaving.
  const ScopedModifiers held(key.getModifiers());
  return peer->handleKeyPress(key);
}

ScopedModifiers::ScopedModifiers(juce::ModifierKeys mods) : previous(juce::ModifierKeys::currentModifiers) {
  juce::ModifierKeys::currentModifiers = mods;
}

ScopedModifiers::~ScopedModifiers() { juce::ModifierKeys::currentModifiers = previous; }

// The press position and time equal the event's own, with one click and no drag, so the event
// looks like a plain single click.
juce::MouseEvent makeMouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods) {
  const auto now = juce::Time::getCurrentTime();
  return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                          juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                          juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                          juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1,
                          false);
}

juce::File writeSnapshot(juce::Component& component, const juce::String& name, const juce::String& folder) {
  auto suite = folder;
  if (suite.isEmpty())
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) suite = info->test_suite_name();
  // Snapshots go below the build folder only: the one the test runs for, or
  // else the one this support library was built in, never the working folder.
  const auto binary = juce::SystemStats::getEnvironmentVariable("PLLOQUEN2_BINARY_DIR", PLLOQUEN2_APP_TEST_BINARY_DIR);
  const auto base = juce::File(binary);
  const auto file = base.getChildFile("gui-snapshots").getChildFile(suite).getChildFile(name + ".png");
  file.getParentDirectory().createDirectory();
  const auto image = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
  // A FileOutputStream appends to an existing file, so without this a new image would land behind
  // the old one.
  file.deleteFile();
  juce::FileOutputStream stream(file);
  if (stream.openedOk()) juce::PNGImageFormat().writeImageToStream(image, stream);
  return file;
}

}  // namespace loquen::test
