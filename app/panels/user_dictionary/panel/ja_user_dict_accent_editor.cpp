/*
 * Shows a pronunciation as a row of mora labels at two heights, joined by a line, and lets the
 * user choose the accent nucleus by clicking one. setPronunciation makes one label for each mora
 * plus a blank, marked one at the end; nucleus holds the accent, from 0 to the number of morae. A
 * click sets nucleus, reports through onChange and lays the row out again. Callers set the
 * pronunciation before the nucleus, because the nucleus is limited by the number of labels.
 */
#include "panels/accent_editors/markup/pronunciation_checks.h"
#include "panels/user_dictionary/panel/ja_user_dict_editor.h"

namespace loquen {

namespace {

constexpr int kLabelPitch = 30;
constexpr int kContourColourId = 1038;
constexpr int kFieldBackgroundColourId = 1036;
constexpr int kFieldOutlineColourId = 1037;

// Whether label i of n stands high for a nucleus: the pitch falls after
// mora k for nucleus k; nucleus 0 keeps the trailing slot high.
bool labelIsHigh(int i, int n, int nucleus) {
  // n counts the trailing slot. With n = 4, nucleus 0 gives low, high, high, high; a single mora
  // (n = 2) has no low start and both labels are high.
  if (nucleus == 0) return n <= 2 || i > 0;
  if (nucleus == 1) return i == 0;
  // The first label is low here and the fall comes after the nucleus: nucleus 2 with n = 4 gives
  // low, high, low, low.
  return i >= 1 && i < nucleus;
}

}  // namespace

JaUserDictEditor::AccentEditor::AccentEditor(LoquenProcessorEditor* context)
    : LoquenComponentCommonImpl<AccentEditor>(context) {
  viewport.setViewedComponent(&content, false);
  addAndMakeVisible(viewport);
}

JaUserDictEditor::AccentEditor::~AccentEditor() {
  for (auto& label : moraLabels) label->removeMouseListener(this);
}

int JaUserDictEditor::AccentEditor::getPreferredHeight() { return getLookAndFeel().getDefaultScrollbarWidth() + 56; }

int JaUserDictEditor::AccentEditor::indexOf(const juce::Component* component) const {
  for (size_t i = 0; i < moraLabels.size(); ++i) {
    if (moraLabels[i].get() == component) return static_cast<int>(i);
  }
  return -1;
}

bool JaUserDictEditor::AccentEditor::isHigh(int index) const { return labelIsHigh(index, getNumLabels(), nucleus); }

void JaUserDictEditor::AccentEditor::setPronunciation(const juce::String& text) {
  pronunciation = text;
  if (text.isEmpty()) {
    // The listener is taken off while the labels still exist; clear then destroys them.
    for (auto& label : moraLabels) label->removeMouseListener(this);
    moraLabels.clear();
  } else {
    const juce::StringArray morae = splitPronunciationIntoMorae(text).morae;
    const size_t n = static_cast<size_t>(morae.size());
    // The loop runs to n inclusive, because the label after the last mora is the trailing slot.
    for (size_t i = 0; i <= n; ++i) {
      if (i >= moraLabels.size()) {
        moraLabels.push_back(std::make_unique<MoraLabel>());
        content.addAndMakeVisible(*moraLabels.back());
        moraLabels.back()->addMouseListener(this, false);
      }
      MoraLabel& label = *moraLabels[i];
      if (i < n) {
        // U+2019 is left out of the displayed text only; the pronunciation member keeps it.
        label.setText(morae[static_cast<int>(i)].removeCharacters(juce::String::charToString(static_cast<juce::juce_wchar>(0x2019))),
                      juce::dontSendNotification);
        label.marked = false;
      } else {
        label.setText({}, juce::dontSendNotification);
        label.marked = true;
      }
      label.repaint();
    }
    while (moraLabels.size() > n + 1) {
      moraLabels.back()->removeMouseListener(this);
      moraLabels.pop_back();
    }
    // An accent beyond the new, shorter word falls back to 0: nucleus 4 with three labels left
    // becomes 0.
    if (nucleus >= getNumLabels()) nucleus = 0;
  }
  content.setBounds(content.getX(), content.getY(), kLabelPitch * getNumLabels(), content.getHeight());
  // The number of labels can stay the same while their texts change; setBounds would then lay
  // nothing out.
  content.resized();
}

void JaUserDictEditor::AccentEditor::setNucleus(int value) {
  // Limits the value to the labels present: with three morae there are four labels, so 7 becomes
  // 3. Without labels it is 0.
  nucleus = moraLabels.empty() ? 0 : juce::jlimit(0, getNumLabels() - 1, value);
  content.resized();
}

void JaUserDictEditor::AccentEditor::mouseDown(const juce::MouseEvent& event) {
  if (indexOf(event.eventComponent) >= 0) {
    UserDictEditor::commitFocusedTextEditor(findParentComponentOfClass<JaUserDictEditor>());
  }
}

void JaUserDictEditor::AccentEditor::mouseUp(const juce::MouseEvent& event) {
  const int i = indexOf(event.eventComponent);
  if (i < 0) return;
  // Clicking mora i, counted from 0, puts the nucleus on i + 1. Clicking the trailing slot sets 0:
  // with four labels, index 2 gives 3 and index 3 gives 0.
  nucleus = i + 1 < getNumLabels() ? i + 1 : 0;
  // The new nucleus is stored first because the handler reads it from this object.
  if (onChange) onChange();
  content.resized();
}

void JaUserDictEditor::AccentEditor::paint(juce::Graphics& g) {
  g.fillAll(findColour(kFieldBackgroundColourId));
  g.setColour(findColour(kFieldOutlineColourId));
  g.drawRect(getLocalBounds(), 1);
}

void JaUserDictEditor::AccentEditor::resized() {
  const int scrollBar = getLookAndFeel().getDefaultScrollbarWidth();
  content.setBounds(content.getX(), content.getY(), content.getWidth(), juce::jmax(0, getHeight() - scrollBar - 2));
  viewport.setBounds(1, 1, juce::jmax(getWidth() - 2, 0), juce::jmax(getHeight() - 2, 0));
}

void JaUserDictEditor::AccentEditor::ViewedComponent::resized() {
  auto* editor = findParentComponentOfClass<AccentEditor>();
  if (editor == nullptr) return;
  const int n = editor->getNumLabels();
  const int w = getWidth();
  const int h = getHeight();
  for (int i = 0; i < n; ++i) {
    MoraLabel& label = editor->getLabel(i);
    // The centre of slot i, computed in one division to avoid adding up rounding: width 120 and
    // four labels give 15, 45, 75 and 105. With no labels the loop does not run, so n is never a
    // zero divisor.
    const int x = (2 * i + 1) * w / (2 * n);
    const int y = labelIsHigh(i, n, editor->nucleus) ? h / 4 : 3 * h / 4;
    // Labels are only moved here; their own size is kept and used to centre them.
    label.setTopLeftPosition(x - label.getWidth() / 2, y - label.getHeight() / 2);
  }
  repaint();
}

void JaUserDictEditor::AccentEditor::ViewedComponent::paint(juce::Graphics& g) {
  auto* editor = findParentComponentOfClass<AccentEditor>();
  if (editor == nullptr) return;
  g.setColour(findColour(kContourColourId));
  const auto centre = [](juce::Component& c) {
    return juce::Point<float>(static_cast<float>(c.getX() + c.getWidth() / 2), static_cast<float>(c.getY() + c.getHeight() / 2));
  };
  for (int i = 1; i < editor->getNumLabels(); ++i) {
    // The line runs between label centres and is painted before the labels, which are children and
    // cover its ends.
    g.drawLine(juce::Line<float>(centre(editor->getLabel(i - 1)), centre(editor->getLabel(i))), 3.0f);
  }
}

}  // namespace loquen
