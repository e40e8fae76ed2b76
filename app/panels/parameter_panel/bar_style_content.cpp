/*
 * Shows and edits the style weights of the bound waypoint as a grid of bars. updateContent reads
 * the waypoint and its voice, makes or reuses one slider, box and label per style, and fills them
 * without notifications. Edits go the other way: a moving slider only updates its box, while the
 * end of a drag or a box change gathers all values and hands them to commitStyleWeights. The three
 * control vectors run in parallel, so one index means the same style in each.
 */
#include "panels/parameter_panel/bar_style_content.h"

#include <algorithm>

#include "data/speech_track.h"

namespace loquen {

namespace {

// Look-and-feel colour ids: the empty part of a bar, and the colour of a
// style beyond the default table.
constexpr int kEmptyBarColourId = 18;
constexpr int kFallbackStyleColourId = 0;
// Both side margins together; resized starts the first column at half of it, 9.
constexpr int kSideMargin = 18;

// Darkens each colour channel to two thirds and keeps the alpha: 255 becomes 510 / 3 = 170. The
// product is computed as int, so it does not wrap at 255.
juce::Colour thumbOf(juce::Colour c) {
  auto third = [](juce::uint8 v) { return static_cast<juce::uint8>(v * 2 / 3); };
  return juce::Colour(third(c.getRed()), third(c.getGreen()), third(c.getBlue()), c.getAlpha());
}

}  // namespace

BarStyleContent::Slider::Slider() : juce::Slider(juce::Slider::LinearVertical, juce::Slider::NoTextBox) {}

void BarStyleContent::Slider::paint(juce::Graphics& g) {
  const auto layout = getLookAndFeel().getSliderLayout(*this);
  const juce::Rectangle<int> track = layout.sliderBounds.reduced(2, 0);
  // The y position of the value, which splits the track: the empty colour above it, the fill
  // below. On a track from 10 to 190 with the value at 46, the empty part is 10 to 46 and the fill
  // 46 to 190.
  const float p = static_cast<float>(getPositionOfValue(getValue()));
  const auto area = track.toFloat();
  g.setColour(findColour(kEmptyBarColourId));
  // The split is clamped to the track here and for the fill below, so neither rectangle leaves it
  // or turns inside out.
  g.fillRect(area.withBottom(std::max(area.getY(), std::min(p, area.getBottom()))));
  juce::Colour fill = findColour(juce::Slider::trackColourId);
  // A disabled bar gets half its alpha, 255 becoming 128. The cast picks the withAlpha overload
  // that takes 0 to 255 and not the one that takes a fraction.
  if (!isEnabled()) fill = fill.withAlpha(static_cast<juce::uint8>(std::min(255, juce::roundToInt(fill.getAlpha() / 2.0))));
  g.setColour(fill);
  g.fillRect(area.withTop(std::min(area.getBottom(), std::max(p, area.getY()))));
  g.setColour(findColour(juce::Slider::thumbColourId));
  // The thumb is 10 high and centred on the value, and it spans the whole component, wider than
  // the track.
  g.fillRoundedRectangle(0.0f, p - 5.0f, static_cast<float>(getWidth()), 10.0f, 2.0f);
}

BarStyleContent::BarStyleContent(LoquenProcessorEditor& owner) : StyleControllerComponentImpl(owner) {}

BarStyleContent::~BarStyleContent() { clearControls(); }

// Destroying a JUCE component also takes it out of its parent, so clearing the vectors is enough
// to remove the controls from the view.
void BarStyleContent::clearControls() {
  sliders.clear();
  labels.clear();
  valueBoxes.clear();
}

// Rounds the number of weights up to whole rows: 7 weights give (7 + 5) / 6 = 2 rows, so 578. No
// weights, or a waypoint without a valid sentence, still give one row.
int BarStyleContent::getContentHeight() const {
  const StyleWaypoint& waypoint = getBoundWaypoint();
  const DataNode::ScopedLock held(waypoint);
  if (!waypoint.isValid() || !waypoint.getUtterance().isValid()) return kRowHeight;
  const int weights = waypoint.getNumValues();
  return kRowHeight * std::max(1, (weights + kColumns - 1) / kColumns);
}

void BarStyleContent::updateContent() {
  const StyleWaypoint waypoint = getBoundWaypoint();
  if (!waypoint.isValid()) {
    setEnabled(false);
    clearControls();
    return;
  }
  setEnabled(true);
  // Held to the end of the method, so that the voice and the weights are read from one state of
  // the data.
  const DataNode::ScopedLock held(waypoint);
  const std::optional<SpeakerVoice> voice = boundVoice();
  if (!voice.has_value()) {
    setSize(0, 0);
    clearControls();
    return;
  }
  const juce::StringArray& names = voice->voice.emotions;
  const auto n = static_cast<std::size_t>(names.size());
  // The width stops growing at six columns: 4 styles give 4 * 54 + 18 = 234, and 8 styles give
  // 342.
  setSize(static_cast<int>(std::min<std::size_t>(n, kColumns)) * kColumnWidth + kSideMargin, getContentHeight());
  const std::vector<double> weights = waypoint.getValues();
  for (std::size_t i = 0; i < n; ++i) {
    // Controls from an earlier update are reused and only missing ones are made, so listeners are
    // added once per control.
    if (i >= sliders.size()) {
      auto slider = std::make_unique<Slider>();
      addAndMakeVisible(*slider);
      slider->setWantsKeyboardFocus(true);
      slider->setMouseClickGrabsKeyboardFocus(true);
      slider->addListener(this);
      slider->setRange(0.0, 1.0, 0.01);
      sliders.push_back(std::move(slider));
    }
    if (i >= valueBoxes.size()) {
      auto box = std::make_unique<StyleControllerComponentBase::ValueBox>(true);
      box->lookAndFeelChanged();
      addAndMakeVisible(*box);
      box->addListener(this);
      valueBoxes.push_back(std::move(box));
    }
    if (i >= labels.size()) {
      auto label = std::make_unique<StyleControllerComponentBase::Label>();
      addAndMakeVisible(*label);
      label->setJustificationType(juce::Justification::centred);
      labels.push_back(std::move(label));
    }
    const auto colour = styleColour(voice->voice, static_cast<int>(i));
    const juce::Colour style = colour.has_value() ? *colour : findColour(kFallbackStyleColourId);
    Slider& slider = *sliders[i];
    slider.setColour(juce::Slider::trackColourId, style);
    slider.setColour(juce::Slider::thumbColourId, thumbOf(style));
    slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::white);
    const double weight = i < weights.size() ? weights[i] : 0.0;
    // Without a notification sliderValueChanged does not run, so the box is set separately on the
    // next line.
    slider.setValue(weight, juce::dontSendNotification);
    valueBoxes[i]->setValue(weight);
    labels[i]->setText(names[static_cast<int>(i)], juce::dontSendNotification);
  }
  // Overrides the setEnabled(true) above: the weights stay visible but cannot be edited when the
  // selection does not share this voice.
  if (!selectionSharesVoice(voice)) setEnabled(false);
  // Drops controls left from a voice with more styles. The min keeps resize from growing a vector,
  // which would add null pointers.
  sliders.resize(std::min(sliders.size(), n));
  labels.resize(std::min(labels.size(), n));
  valueBoxes.resize(std::min(valueBoxes.size(), n));
}

// Style 7 sits in column 1 of row 1, so x0 is 9 + 54 = 63 and y0 is 10 + 289 = 299. In the first
// row the box ends at 10 + 229 + 50 = 289, exactly kRowHeight.
void BarStyleContent::resized() {
  for (std::size_t i = 0; i < sliders.size(); ++i) {
    const int x0 = 9 + kColumnWidth * static_cast<int>(i % kColumns);
    const int y0 = 10 + kRowHeight * static_cast<int>(i / kColumns);
    if (i < labels.size()) labels[i]->setBounds(x0, y0, 54, 24);
    sliders[i]->setBounds(x0 + 7, y0 + 29, 40, 200);
    if (i < valueBoxes.size()) valueBoxes[i]->setBounds(x0 + 6, y0 + 229, 42, 50);
  }
}

// Only mirrors the value into the box with the same index; nothing is committed while the slider
// moves.
void BarStyleContent::sliderValueChanged(juce::Slider* slider) {
  for (std::size_t i = 0; i < sliders.size() && i < valueBoxes.size(); ++i)
    if (sliders[i].get() == slider) valueBoxes[i]->setValue(slider->getValue());
}

void BarStyleContent::sliderDragEnded(juce::Slider* slider) {
  const StyleWaypoint waypoint = getBoundWaypoint();
  if (!waypoint.isValid()) return;
  // A slider that is not one of this view's own is ignored.
  if (std::none_of(sliders.begin(), sliders.end(), [slider](const auto& s) { return s.get() == slider; })) return;
  // One weight per style: a waypoint that holds fewer gets the missing ones
  // (shown as 0) written out.
  const auto n = std::max(static_cast<std::size_t>(std::max(0, waypoint.getNumValues())), sliders.size());
  std::vector<double> weights(n, 0.0);
  for (std::size_t i = 0; i < n && i < sliders.size(); ++i) weights[i] = sliders[i]->getValue();
  commitStyleWeights(weights);
}

// The weights are committed as a whole list, so all boxes are read in style order, whichever of
// them changed.
void BarStyleContent::valueBoxValueChanged(loquen::ValueBox*, double) {
  const StyleWaypoint waypoint = getBoundWaypoint();
  if (!waypoint.isValid() || !waypoint.getUtterance().isValid()) return;
  std::vector<double> weights;
  for (const auto& box : valueBoxes) weights.push_back(box->getValue());
  commitStyleWeights(weights);
}

}  // namespace loquen
