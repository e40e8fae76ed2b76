/*
 * Tracks bytes received against a known total and draws the result over its parent. A call to
 * start sets the total and the command id. Each setDone then turns its byte count into the
 * fraction shared by the bar and the painted percentage. Showing or hiding the overlay carries its
 * two children along, and a click on the button posts the current command id to the parent.
 */
#include "ui/progress_component.h"

namespace loquen {

namespace {
constexpr int overlayColourId = 15;
constexpr int percentageColourId = 0;
constexpr juce::uint8 overlayAlpha = 178;
}  // namespace

ProgressComponent::ProgressComponent() {
  reset();
  // The bar keeps a reference to progress and polls it, so setDone only has to write the field.
  progressBar = std::make_unique<juce::ProgressBar>(progress);
  progressBar->setPercentageDisplay(false);
  cancelButton = std::make_unique<juce::TextButton>(TRANS("Cancel"));
  // Both children start hidden; visibilityChanged shows them together with the overlay.
  addChildComponent(*progressBar);
  addChildComponent(*cancelButton);
  cancelButton->addListener(this);
}

ProgressComponent::~ProgressComponent() { cancelButton->removeListener(this); }

void ProgressComponent::reset() {
  total = 0;
  done = 0;
  progress = 0.0;
  commandId = 0;
  message.clear();
}

void ProgressComponent::start(juce::uint64 totalBytes) {
  reset();
  total = totalBytes;
  commandId = cancelDownloadCommandId;
  message = "Downloading...";
}

void ProgressComponent::setDone(juce::uint64 bytesReceived) {
  done = bytesReceived;
  // With a total of 0 the division is skipped and progress keeps its value. 50 of 200 bytes give
  // 0.25, drawn as "25%".
  if (total != 0) progress = static_cast<double>(done) / static_cast<double>(total);
  if (isVisible()) {
    // The repaint runs later on the message thread, when the overlay may already be deleted; the
    // safe pointer is null by then.
    juce::Component::SafePointer<ProgressComponent> safe(this);
    juce::MessageManager::callAsync([safe] {
      if (safe != nullptr) safe->repaint();
    });
  }
}

juce::String ProgressComponent::getPercentageText() const {
  // The cast drops the fraction, so 0.999 shows "99%".
  return juce::String(static_cast<int>(progress * 100.0)) + "%";
}

float ProgressComponent::getPercentageFontHeight() const {
  // At 840 pixels high this gives 40; from 672 down the floor of 32 applies. The message font
  // reaches its own floor at the same height.
  return juce::jmax(static_cast<float>(getHeight()) / 21.0f, 32.0f);
}

float ProgressComponent::getMessageFontHeight() const {
  return juce::jmax(static_cast<float>(getHeight()) / 28.0f, 24.0f);
}

void ProgressComponent::visibilityChanged() {
  const bool visible = isVisible();
  if (visible) cancelButton->setButtonText(TRANS("Cancel"));
  cancelButton->setVisible(visible);
  progressBar->setVisible(visible);
}

void ProgressComponent::paint(juce::Graphics& g) {
  const int w = getWidth();
  const int h = getHeight();
  g.fillAll(getLookAndFeel().findColour(overlayColourId).withAlpha(overlayAlpha));

  g.setFont(juce::Font(getPercentageFontHeight()));
  g.setColour(findColour(percentageColourId));
  // At a height of 600 the text fills 200 to 300, just above the bar at 315.
  g.drawText(getPercentageText(), 0, h / 3, w, h / 6, juce::Justification::centredBottom, true);

  g.setFont(juce::Font(getMessageFontHeight()));
  g.setColour(findColour(juce::TextEditor::textColourId));
  // Translation happens at paint time, so message holds the untranslated key.
  g.drawText(TRANS(message), 0, 0, w, juce::jmin(h, h / 3), juce::Justification::centredBottom, true);
}

void ProgressComponent::resized() {
  const int w = getWidth();
  const int h = getHeight();
  progressBar->setBounds(15, h / 2 + 15, w - 30, juce::jmax(h / 32, 10));
  cancelButton->setBounds((w - 80) / 2, h - 51, 80, 36);
}

void ProgressComponent::buttonClicked(juce::Button* button) {
  if (button != cancelButton.get()) return;
  if (auto* parent = getParentComponent()) parent->postCommandMessage(commandId);
}

}  // namespace loquen
