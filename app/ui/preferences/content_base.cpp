/*
 * Label helpers for the preference pages: one ties a caption to its control, the others make a
 * plain label behave and look like a text field.
 */
#include "ui/preferences/content_base.h"

#include "ui/loquen_look_and_feel.h"

namespace loquen::LoquenPreferencesComponentImpl {

void ContentBase::attachCaption(juce::Label& caption, juce::Component& owner) {
  caption.attachToComponent(&owner, true);
  caption.setJustificationType(juce::Justification::centredRight);
}

void makeSingleClickEditable(juce::Label& label) { label.setEditable(true, false, false); }

void applyTextEditorColours(juce::Label& label, juce::Component& page) {
  // The colours are copied here, so a page must call this again after a theme change.
  label.setColour(juce::Label::backgroundColourId, page.findColour(juce::TextEditor::backgroundColourId));
  label.setColour(juce::Label::textColourId, page.findColour(juce::TextEditor::textColourId));
  label.setFont(getThemedFontSize14(&page));
}

}  // namespace loquen::LoquenPreferencesComponentImpl
