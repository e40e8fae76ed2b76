/*
 * One constant table of columns drives the whole component: a row's position is also the index of
 * its label and its slider, and the row supplies the range, the unit conversion, the undo name and
 * the colours. Values come in through refreshValues, which sets the sliders silently, and go out
 * through sliderValueChanged, which converts the shown value and writes it to the selected
 * sentences. Disabling a slider is what puts it back to neutral, by way of
 * componentEnablementChanged, so the unbound state needs no value code of its own.
 */
#include "panels/parameter_panel/global_parameter_component.h"

#include <cmath>

#include "data/scoped_undo_transaction.h"
#include "data/speech_track.h"
#include "editor/loquen_processor_editor.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

namespace {

constexpr int kMiddleMarkColourId = 1074;
constexpr float kTextBoxFontHeight = 15.0f;
constexpr int kLeftMargin = 9;
constexpr int kColumnWidth = 54;
constexpr int kLabelHeight = 24;
constexpr int kSliderWidth = 50;

// The fonts below depend on this test: under a foreign look-and-feel the labels keep the font they
// have.
bool isOurs(juce::Component& component) {
  return dynamic_cast<LoquenLookAndFeel*>(&component.getLookAndFeel()) != nullptr;
}

}  // namespace

// The row order is the left-to-right order on screen and the index used by getSlider and getLabel,
// so moving a row moves the column for their callers too.
const std::array<GlobalParameterComponent::Column, 6>& GlobalParameterComponent::getColumns() {
  // Volume in dB (amplitude ratio 10^(dB/20), stored as its natural log),
  // pitch in cents (stored as the natural log of the frequency ratio).
  static const double dbToLog = 0.05 * std::log(10.0);
  // At the pitch slider's limit of 600 cents the stored value is ln 2 / 2, about 0.347, which is a
  // frequency ratio of about 1.414.
  static const double centsToLog = std::log(2.0) / 1200.0;
  static const std::array<Column, 6> columns{{
      {"global speed label", "SPD", "global speed slider", GlobalParameter::kSpeedRatio, 0.2, 5.0, 1.0, 1.0,
       "Change Speed", "Edit Speed", 1075},
      {"global c0 label", "VOL", "global c0 slider", GlobalParameter::kC0Shift, -8.0, 8.0, 0.0, dbToLog,
       "Change Global Volume", "Edit Volume", 1076},
      {"global lf0 label", "PIT", "global lf0 slider", GlobalParameter::kLogF0Shift, -600.0, 600.0, 0.0, centsToLog,
       "Change Global Pitch", "Edit Pitch", 1077},
      {"global intonation label", "INTO", "global intonation slider", GlobalParameter::kLogF0Scale, 0.0, 2.0, 1.0,
       1.0, "Change Intonation", "Edit Intonation", 1078},
      {"global alpha label", "ALP", "global alpha slider", GlobalParameter::kAlphaShift, -1.0, 1.0, 0.0, 1.0,
       "Change Global Alpha Details", "Edit Alpha Details", 1079},
      {"global huskiness label", "HUS", "global huskiness slider", GlobalParameter::kHuskyShift, -10.0, 10.0, 0.0,
       1.0, "Change Global Huskiness", "Edit Huskiness", 1080},
  }};
  return columns;
}

GlobalParameterComponent::Label::Label(const juce::String& name, const juce::String& text) : juce::Label(name, text) {
  setJustificationType(juce::Justification::centredBottom);
}

void GlobalParameterComponent::Label::lookAndFeelChanged() {
  juce::Label::lookAndFeelChanged();
  if (isOurs(*this)) setFont(LoquenLookAndFeel::getParameterLabelFont());
  setJustificationType(juce::Justification::centredBottom);
}

GlobalParameterComponent::Slider::Slider(const juce::String& name) : juce::Slider(name) {
  setSliderStyle(juce::Slider::LinearVertical);
  // The false leaves the box editable, so a value can be typed as well as dragged.
  setTextBoxStyle(juce::Slider::TextBoxBelow, false, 80, 20);
  setChangeNotificationOnlyOnRelease(true);
}

// The base call comes first because JUCE makes a new text box whenever the look changes; a font
// set before it would be lost with the old box. The box is found among the children, as the slider
// offers no accessor for it.
void GlobalParameterComponent::Slider::lookAndFeelChanged() {
  juce::Slider::lookAndFeelChanged();
  const bool ours = isOurs(*this);
  for (auto* child : getChildren())
    if (auto* box = dynamic_cast<juce::Label*>(child)) {
      box->setFont(ours ? juce::Font("Arial", kTextBoxFontHeight, juce::Font::plain)
                        : box->getFont().withHeight(kTextBoxFontHeight));
      box->repaint();
    }
}

// Replaces the base painting to get the middle mark under the thumb. A disabled slider is drawn
// through a half-transparent layer, which has to be closed again at the end; the text box is a
// child that paints itself outside this layer.
void GlobalParameterComponent::Slider::paint(juce::Graphics& g) {
  const bool disabled = !isEnabled();
  if (disabled) g.beginTransparencyLayer(0.5f);
  auto& lookAndFeel = getLookAndFeel();
  const auto layout = lookAndFeel.getSliderLayout(*this);
  const juce::Rectangle<int> b = layout.sliderBounds;
  const int d = 2 * lookAndFeel.getSliderThumbRadius(*this);
  // A mark at the middle of the track: every slider's neutral value.
  g.setColour(findColour(kMiddleMarkColourId));
  g.fillRect(b.getCentreX() - d / 2, b.getY() + b.getHeight() / 2 - 1, d, 2);
  lookAndFeel.drawLinearSlider(g, b.getX(), b.getY(), b.getWidth(), b.getHeight(),
                               static_cast<float>(getPositionOfValue(getValue())),
                               static_cast<float>(getPositionOfValue(getMinimum())),
                               static_cast<float>(getPositionOfValue(getMaximum())), getSliderStyle(), *this);
  if (disabled) g.endTransparencyLayer();
}

GlobalParameterComponent::GlobalParameterComponent(LoquenProcessorEditor& owner)
    : LoquenComponentCommonImpl<GlobalParameterComponent>(&owner) {
  const auto& columns = getColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const Column& column = columns[i];
    labels[i] = std::make_unique<Label>(column.labelName, column.labelText);
    sliders[i] = std::make_unique<Slider>(column.sliderName);
    addAndMakeVisible(*labels[i]);
    Slider& slider = *sliders[i];
    addAndMakeVisible(slider);
    // The range has to come first: the skew is worked out from it and setValue clamps to it. An
    // interval of 0 means no snapping.
    slider.setRange(column.minimum, column.maximum, 0.0);
    // Speed runs from 0.2 to 5, so on a linear track 1.0 would sit a sixth of the way up. The skew
    // moves it to the middle, where paint draws the mark; the other five ranges are symmetric
    // about their neutral value already.
    if (column.parameterId == GlobalParameter::kSpeedRatio) slider.setSkewFactorFromMidPoint(1.0);
    slider.setValue(column.neutral, juce::dontSendNotification);
    slider.setDoubleClickReturnValue(true, column.neutral);
    slider.setNumDecimalPlacesToDisplay(2);
    slider.addListener(this);
    // Needed for componentEnablementChanged, which resets a slider as it becomes disabled.
    slider.addComponentListener(this);
  }
  utteranceMonitor.addListener(static_cast<UtteranceListener*>(this));
  lookAndFeelChanged();
  // With no sentence bound yet this disables all the columns, so the component starts in its
  // unbound state.
  refreshValues();
}

GlobalParameterComponent::~GlobalParameterComponent() {
  utteranceMonitor.removeListener(static_cast<UtteranceListener*>(this));
  for (auto& slider : sliders) {
    slider->removeListener(this);
    slider->removeComponentListener(this);
  }
}

void GlobalParameterComponent::setUtterance(const Utterance& sentence) {
  utteranceMonitor.setNode(sentence);
  speechTrackMonitor.setNode(sentence.isValid() ? sentence.getTrack() : SpeechTrack());
}

// A clip that is not a sentence binds an empty Utterance, which greys out the sliders. The binding
// has to precede refreshValues, which reads the bound sentence.
void GlobalParameterComponent::targetClipChanged(const Clip& clip) {
  if (clip.getTree() == getUtterance().getTree()) return;
  const auto sentence = clip.asUtterance();
  setUtterance(sentence.has_value() ? *sentence : Utterance());
  refreshValues();
}

void GlobalParameterComponent::refreshValues() {
  const Utterance& sentence = getUtterance();
  const auto& columns = getColumns();
  if (sentence.isValid()) {
    // One lock spans the six reads, so the sliders are filled within a single locked section.
    const DataNode::ScopedLock held(sentence);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      labels[i]->setEnabled(true);
      sliders[i]->setEnabled(true);
      // Must stay silent: a notification would end in sliderValueChanged and write the shown value
      // back as an undo step. A stored value beyond the column's range is shown clamped to that
      // range.
      sliders[i]->setValue(shownFromStored(columns[i], sentence.getGlobalParameter(columns[i].parameterId)),
                           juce::dontSendNotification);
    }
  } else {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      labels[i]->setEnabled(false);
      // No value is set here; the change to disabled calls componentEnablementChanged, which shows
      // the neutral value.
      sliders[i]->setEnabled(false);
    }
  }
  resized();
}

// Writes to the editor's current selection rather than to the bound sentence, and does nothing for
// an unknown slider, a missing editor or an empty selection. The value is converted once and
// shared: 100 cents goes to each sentence as ln 2 / 12, about 0.0578.
void GlobalParameterComponent::sliderValueChanged(juce::Slider* changed) {
  const auto& columns = getColumns();
  std::size_t index = columns.size();
  for (std::size_t i = 0; i < sliders.size(); ++i)
    if (sliders[i].get() == changed) index = i;
  if (index == columns.size() || editor == nullptr) return;
  const std::vector<Utterance> sentences = getSelectedUtterances();
  if (sentences.empty()) return;
  const Column& column = columns[index];
  const double stored = storedFromShown(column, changed->getValue());
  const DataNode::ScopedLock held(sentences.front());
  juce::UndoManager& undoManager = editor->getUndoManager();
  // Declared after the lock and so destroyed before it: the transaction ends while the lock is
  // still held.
  const LoquenProcessorImpl::ScopedUndoTransaction step(&undoManager, column.undoName, editor);
  for (const Utterance& sentence : sentences) sentence.setGlobalParameter(column.parameterId, stored, &undoManager);
}

// Reacts to disabling alone. The reset is silent, since it changes what is shown and must not
// reach the sentences.
void GlobalParameterComponent::componentEnablementChanged(juce::Component& component) {
  const auto& columns = getColumns();
  for (std::size_t i = 0; i < sliders.size(); ++i)
    if (sliders[i].get() == &component && !component.isEnabled())
      sliders[i]->setValue(columns[i].neutral, juce::dontSendNotification);
}

// The track colour is copied into each slider, so it has to be looked up again after a change of
// look; the tooltips are translated anew at the same time.
void GlobalParameterComponent::lookAndFeelChanged() {
  const auto& columns = getColumns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    labels[i]->setTooltip(TRANS(columns[i].tooltip));
    sliders[i]->setColour(juce::Slider::trackColourId, findColour(columns[i].trackColourId));
  }
}

// At a width of 344 the columns start at 9 and take 6 x 54 = 324, which leaves 11 free on the
// right; a slider sits 2 in from its column's edge. In a narrower component the last columns
// shrink to what remains.
void GlobalParameterComponent::resized() {
  const int h = getHeight();
  int x = std::min(kLeftMargin, getWidth());
  int remaining = getWidth() - x;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int w = std::min(kColumnWidth, remaining);
    const int labelHeight = std::min(kLabelHeight, h);
    labels[i]->setBounds(x, 0, w, labelHeight);
    sliders[i]->setBounds(x + (w - kSliderWidth) / 2, labelHeight, kSliderWidth, h - labelHeight);
    x += w;
    remaining -= w;
  }
}

}  // namespace loquen
