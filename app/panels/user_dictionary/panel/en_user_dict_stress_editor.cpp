/*
 * Lets the user set the stress of a pronunciation by clicking: a row of syllable texts with a
 * square label under each, sized by the syllable's stress. setPronunciation splits the text at "|"
 * into two lists of labels paired by index, and getPronunciation joins the syllable labels again,
 * so those labels are the only store of the text. A click on a stress label rewrites the digits in
 * the syllable labels, reports through onChange and then lays the row out again. The viewed
 * component does the placing and draws the line that links the stress labels.
 */
#include "panels/accent_editors/blocks/accent_editor_base.h"
#include "panels/user_dictionary/panel/en_user_dict_editor.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

namespace {

constexpr int kSyllableWidth = 48;
constexpr int kSyllableHeight = 19;
constexpr int kContourColourId = 1038;
constexpr int kFieldBackgroundColourId = 1036;
constexpr int kFieldOutlineColourId = 1037;

// The digit a stress click leaves in syllable j, k being the clicked one.
juce::juce_wchar mapDigit(juce::juce_wchar digit, bool clicked, bool shift, bool ctrl) {
  // A plain click sets 1 and a Shift click sets 2, Ctrl steps 0, 1, 2, 0 and Ctrl with Shift steps
  // the other way. Characters other than these digits come back unchanged, so the mapping can run
  // over a whole syllable text.
  if (clicked) {
    if (ctrl && shift) return digit == '0' ? '2' : digit == '1' ? '0' : digit == '2' ? '1' : digit;
    if (ctrl) return digit == '0' ? '1' : digit == '1' ? '2' : digit == '2' ? '0' : digit;
    if (shift) return digit == '0' || digit == '1' ? '2' : digit;
    return digit == '0' || digit == '2' ? '1' : digit;
  }
  // The other syllables lose only the digit that the click has just set: 1 for a plain click, 2
  // for Shift, none for Ctrl. A plain click on the first syllable of "a0|b1|c2" gives "a1|b0|c2".
  if (ctrl) return digit;
  if (shift) return digit == '2' ? '0' : digit;
  return digit == '1' ? '0' : digit;
}

juce::String mapDigits(const juce::String& syllable, bool clicked, bool shift, bool ctrl) {
  juce::String out;
  for (auto p = syllable.getCharPointer(); !p.isEmpty(); ++p) out << juce::String::charToString(mapDigit(*p, clicked, shift, ctrl));
  return out;
}

}  // namespace

EnUserDictEditor::AccentEditor::SyllableLabel::SyllableLabel() : juce::Label({}, {}) {
  setJustificationType(juce::Justification::centred);
  setFont(juce::Font(15.0f, juce::Font::plain));
}

EnUserDictEditor::AccentEditor::StressLabel::StressLabel() {
  // The click leaves the keyboard focus where it is, so a text field being edited sees no focus
  // loss; mouseDown commits that field by hand instead.
  setMouseClickGrabsKeyboardFocus(false);
  updateTooltip();
}

void EnUserDictEditor::AccentEditor::StressLabel::lookAndFeelChanged() { StressLabelBase::lookAndFeelChanged(); }

void EnUserDictEditor::AccentEditor::StressLabel::paint(juce::Graphics& g) {
  if (auto* lookAndFeel = AccentEditorImpl::findLoquenLookAndFeel(*this)) {
    // The flags are bits: 1 for disabled, 2 for the mouse being over the label.
    const int flags = (isEnabled() ? 0 : 1) | (isMouseOver(false) ? 2 : 0);
    lookAndFeel->drawStressLabel(g, *this, flags);
  } else {
    juce::Label::paint(g);
  }
}

EnUserDictEditor::AccentEditor::AccentEditor(LoquenProcessorEditor* context)
    : LoquenComponentCommonImpl<AccentEditor>(context) {
  // The viewport must not delete the content, which is a member of this class; hence false.
  viewport.setViewedComponent(&content, false);
  addAndMakeVisible(viewport);
}

EnUserDictEditor::AccentEditor::~AccentEditor() {
  for (auto& label : stressLabels) label->removeMouseListener(this);
}

// With this height the content is 54 high after the scroll bar and the frame: 19 for the syllable
// text and 35 for the largest stress label.
int EnUserDictEditor::AccentEditor::getPreferredHeight() { return getLookAndFeel().getDefaultScrollbarWidth() + 56; }

int EnUserDictEditor::AccentEditor::getStressLevel(const juce::String& syllable) {
  // The digit and the level run in opposite order: digit 1 is the strongest stress and gives level
  // 2, digit 2 gives level 1. A syllable that holds both digits counts as level 2.
  if (syllable.containsChar('1')) return 2;
  if (syllable.containsChar('2')) return 1;
  return 0;
}

// The sides are odd, so a label has a middle pixel and the three sizes share one centre when
// placed by side / 2.
int EnUserDictEditor::AccentEditor::getStressLabelSize(int level) { return level >= 2 ? 35 : level == 1 ? 23 : 11; }

int EnUserDictEditor::AccentEditor::indexOf(const juce::Component* component) const {
  for (size_t i = 0; i < stressLabels.size(); ++i) {
    if (stressLabels[i].get() == component) return static_cast<int>(i);
  }
  // A result of -1 means that the component is not a stress label; both mouse handlers ignore such
  // events.
  return -1;
}

juce::String EnUserDictEditor::AccentEditor::getPronunciation() const {
  juce::StringArray texts;
  for (const auto& label : syllableLabels) texts.add(label->getText());
  return texts.joinIntoString("|");
}

void EnUserDictEditor::AccentEditor::setPronunciation(const juce::String& text) {
  juce::StringArray syllables;
  // Empty tokens are kept, so "a||b" makes three syllables with a blank one in the middle. Empty
  // text leaves no syllables and removes every label below.
  if (text.isNotEmpty()) syllables.addTokens(text, "|", {});
  const size_t n = static_cast<size_t>(syllables.size());
  for (size_t i = 0; i < n; ++i) {
    if (i >= syllableLabels.size()) {
      syllableLabels.push_back(std::make_unique<SyllableLabel>());
      // Index i as the z-order keeps the syllable labels in front of the stress labels in the
      // child list, in syllable order.
      content.addAndMakeVisible(*syllableLabels.back(), static_cast<int>(i));
    }
    syllableLabels[i]->setText(syllables[static_cast<int>(i)], juce::dontSendNotification);
  }
  // The loop above has already grown the list to n, so this can only drop surplus labels from the
  // end.
  syllableLabels.resize(n);
  for (size_t j = 0; j < n; ++j) {
    if (j >= stressLabels.size()) {
      stressLabels.push_back(std::make_unique<StressLabel>());
      content.addAndMakeVisible(*stressLabels.back());
      stressLabels.back()->addMouseListener(this, false);
    }
  }
  while (stressLabels.size() > n) {
    stressLabels.back()->removeMouseListener(this);
    stressLabels.pop_back();
  }
  const int scrollBar = getLookAndFeel().getDefaultScrollbarWidth();
  // The position is kept so that the row stays scrolled where it was.
  content.setBounds(content.getX(), content.getY(), kSyllableWidth * static_cast<int>(n),
                    juce::jmax(0, getHeight() - scrollBar - 2));
  // setBounds lays out only when the size changes. A new stress digit leaves the width as it was
  // but needs another label size, so the layout is run explicitly.
  content.resized();
  resized();
}

void EnUserDictEditor::AccentEditor::mouseDown(const juce::MouseEvent& event) {
  if (indexOf(event.eventComponent) >= 0) {
    // Pending typing is committed on the press, so that it comes before the stress change made on
    // the release.
    UserDictEditor::commitFocusedTextEditor(findParentComponentOfClass<EnUserDictEditor>());
  }
}

void EnUserDictEditor::AccentEditor::mouseUp(const juce::MouseEvent& event) {
  const int k = indexOf(event.eventComponent);
  if (k < 0) return;
  const bool shift = event.mods.isShiftDown();
  const bool ctrl = event.mods.isCtrlDown();
  bool changed = false;
  for (int j = 0; j < getNumSyllables(); ++j) {
    SyllableLabel& label = getSyllableLabel(j);
    const juce::String mapped = mapDigits(label.getText(), j == k, shift, ctrl);
    // Only real changes count: a plain click on a syllable that already has 1, with no 1
    // elsewhere, changes nothing and reports nothing.
    if (mapped == label.getText()) continue;
    label.setText(mapped, juce::dontSendNotification);
    changed = true;
  }
  if (!changed) return;
  // The labels already hold the new digits here, so a handler that calls getPronunciation gets the
  // new text.
  if (onChange) onChange();
  // Feeding the text back through setPronunciation resizes the stress labels to their new levels.
  setPronunciation(getPronunciation());
}

void EnUserDictEditor::AccentEditor::paint(juce::Graphics& g) {
  g.fillAll(findColour(kFieldBackgroundColourId));
  g.setColour(findColour(kFieldOutlineColourId));
  g.drawRect(getLocalBounds(), 1);
}

void EnUserDictEditor::AccentEditor::resized() {
  const int scrollBar = getLookAndFeel().getDefaultScrollbarWidth();
  content.setBounds(content.getX(), content.getY(), content.getWidth(), juce::jmax(0, getHeight() - scrollBar - 2));
  // One pixel is left free on each side for the outline drawn in paint.
  viewport.setBounds(1, 1, juce::jmax(getWidth() - 2, 0), juce::jmax(getHeight() - 2, 0));
}

void EnUserDictEditor::AccentEditor::ViewedComponent::resized() {
  auto* editor = findParentComponentOfClass<AccentEditor>();
  if (editor == nullptr) return;
  for (int i = 0; i < editor->getNumSyllables(); ++i) {
    SyllableLabel& syllable = editor->getSyllableLabel(i);
    syllable.setBounds(kSyllableWidth * i, 0, kSyllableWidth, kSyllableHeight);
    if (static_cast<size_t>(i) >= editor->stressLabels.size()) continue;
    const int side = getStressLabelSize(getStressLevel(syllable.getText()));
    // Centres the label under its syllable: for the first one the middle is 24, so side 35 starts
    // at 7 and side 11 at 19.
    const int x = syllable.getX() + syllable.getWidth() / 2 - side / 2;
    // The centre lies halfway between the bottom of the text and the bottom of the content. At
    // height 54 that is (19 + 54) / 2 = 36, so side 35 spans 19 to 54.
    const int y = (syllable.getY() + syllable.getHeight() + getHeight()) / 2 - side / 2;
    editor->getStressLabel(i).setBounds(x, y, side, side);
  }
  repaint();
}

void EnUserDictEditor::AccentEditor::ViewedComponent::paint(juce::Graphics& g) {
  auto* editor = findParentComponentOfClass<AccentEditor>();
  if (editor == nullptr) return;
  g.setColour(findColour(kContourColourId));
  const auto centre = [](juce::Component& c) {
    // The half pixel puts the one-pixel horizontal line on the middle of a pixel row, which keeps
    // it sharp. The stress labels are children and are painted over the line.
    return juce::Point<float>(static_cast<float>(c.getX() + c.getWidth() / 2),
                              static_cast<float>(c.getY() + c.getHeight() / 2) + 0.5f);
  };
  for (size_t i = 1; i < editor->stressLabels.size(); ++i) {
    StressLabel& a = *editor->stressLabels[i - 1];
    StressLabel& b = *editor->stressLabels[i];
    if (!a.isVisible() || !b.isVisible()) continue;
    g.drawLine(juce::Line<float>(centre(a), centre(b)), 1.0f);
  }
}

}  // namespace loquen
