/*
 * Splits the bar between the inherited message label and an information label of fixed width, and
 * styles the latter from the look-and-feel.
 */
#include "ui/editor_status_bar.h"

namespace loquen::LoquenProcessorEditorImpl::EditorBase {

StatusBar::StatusBar() {
  informationLabel.setJustificationType(juce::Justification::centredLeft);
  addAndMakeVisible(informationLabel);
  lookAndFeelChanged();
}

void StatusBar::setInformation(const juce::String& text) { informationLabel.setText(text, juce::sendNotification); }

void StatusBar::resized() {
  auto area = getLocalBounds();
  // The information label is served first: a 500 pixel bar gives it 300, the gap 4 and the message
  // 196, while a 200 pixel bar leaves the message nothing.
  informationLabel.setBounds(area.removeFromRight(juce::jmin(area.getWidth(), informationWidth)));
  area.removeFromRight(juce::jmin(area.getWidth(), messageGap));
  getMessageLabel().setBounds(area);
}

void StatusBar::lookAndFeelChanged() {
  loquen::StatusBar::lookAndFeelChanged();
  // A look-and-feel without this interface leaves the label's font as it was.
  if (auto* methods = dynamic_cast<StatusBarLookAndFeelMethods*>(&getLookAndFeel()))
    informationLabel.setFont(methods->getStatusBarFont());
  informationLabel.setColour(juce::Label::backgroundColourId, findColour(informationBackgroundColourId));
  informationLabel.setColour(juce::Label::textColourId, findColour(informationTextColourId));
}

}  // namespace loquen::LoquenProcessorEditorImpl::EditorBase
