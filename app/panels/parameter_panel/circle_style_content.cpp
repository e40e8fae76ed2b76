/*
 * Shows and edits the style weights of the bound waypoint as a pie chart with a list of names and
 * numeric boxes below it. updateContent fills the chart, labels and boxes from the waypoint and
 * the voice. While the chart is dragged its values are only copied into the boxes, and the end of
 * the drag commits them; a box change commits the values of all boxes. Labels, boxes and chart
 * sectors share one index per style, which paint also uses to put each sector's colour under its
 * name.
 */
#include "panels/parameter_panel/circle_style_content.h"

#include <algorithm>

#include "data/speech_track.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

namespace {

// The chart ends at 20 + 180 = 200, which leaves 20 above the first row.
constexpr int kRowsTop = 220;
// Each row is 24 high with a gap of 5.
constexpr int kRowPitch = 29;
// The colour bars under the names are darker in the dark theme.
constexpr double kDarkBarDivisor = 1.6;

}  // namespace

CircleStyleContent::CircleStyleContent(LoquenProcessorEditor& owner) : StyleControllerComponentImpl(owner) {
  pieChart.setWantsKeyboardFocus(true);
  addAndMakeVisible(pieChart);
  pieChart.addListener(this);
}

// The chart is detached and the rows are destroyed while this object, their listener, is still
// whole.
CircleStyleContent::~CircleStyleContent() {
  pieChart.removeListener(this);
  labels.clear();
  valueBoxes.clear();
}

// One row per style of the sentence: 5 styles give 220 + 5 * 29 = 365. Without a valid sentence
// only the chart area remains.
int CircleStyleContent::getContentHeight() const {
  const StyleWaypoint& waypoint = getBoundWaypoint();
  const DataNode::ScopedLock held(waypoint);
  if (!waypoint.isValid()) return kRowsTop;
  const Utterance sentence = waypoint.getUtterance();
  if (!sentence.isValid()) return kRowsTop;
  return kRowsTop + kRowPitch * sentence.getStyleNames().size();
}

void CircleStyleContent::updateContent() {
  const StyleWaypoint waypoint = getBoundWaypoint();
  const DataNode::ScopedLock held(waypoint);
  const std::optional<SpeakerVoice> voice = waypoint.isValid() ? boundVoice() : std::nullopt;
  // A voice without styles is treated like no voice: the chart is hidden and the rows are removed.
  if (!voice.has_value() || voice->voice.emotions.isEmpty()) {
    pieChart.setVisible(false);
    setEnabled(false);
    labels.clear();
    valueBoxes.clear();
    return;
  }
  const juce::StringArray& names = voice->voice.emotions;
  const auto n = static_cast<std::size_t>(names.size());
  pieChart.setColours(voice->voice.emotionColours);
  // Styles the waypoint holds no weight for read as 0.
  std::vector<double> weights = waypoint.getValues();
  // Only ever grows the list, so weights[i] is valid for each style in the second loop below.
  if (weights.size() < n) weights.resize(n, 0.0);
  // Makes the missing rows and keeps existing ones, so after this loop both vectors hold at least
  // n controls and can be indexed without a check.
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= labels.size()) {
      auto label = std::make_unique<StyleControllerComponentBase::Label>();
      addAndMakeVisible(*label);
      labels.push_back(std::move(label));
    }
    if (i >= valueBoxes.size()) {
      auto box = std::make_unique<StyleControllerComponentBase::ValueBox>(false);
      box->lookAndFeelChanged();
      addAndMakeVisible(*box);
      box->addListener(this);
      valueBoxes.push_back(std::move(box));
    }
  }
  pieChart.setValues(weights);
  for (std::size_t i = 0; i < n; ++i) {
    labels[i]->setText(names[static_cast<int>(i)], juce::dontSendNotification);
    valueBoxes[i]->setValue(weights[i]);
  }
  // When the selection does not share the voice, the chart and the weights are still shown, but
  // disabled.
  const bool shared = selectionSharesVoice(voice);
  pieChart.setVisible(true);
  setEnabled(shared);
  // Comes after the new rows are made, so that a change of size lets resized place them too.
  setSize(kWidth, getContentHeight());
  // Removes rows beyond the current styles; the min prevents growth, which would add null
  // pointers.
  labels.resize(std::min(labels.size(), n));
  valueBoxes.resize(std::min(valueBoxes.size(), n));
}

// The row at index 2 lies at y = 220 + 2 * 29 = 278. A label ends at 19 + 151 = 170 and its box
// starts at 171.
void CircleStyleContent::resized() {
  pieChart.setBounds(81, 20, 180, 180);
  for (std::size_t i = 0; i < labels.size(); ++i)
    labels[i]->setBounds(19, kRowsTop + kRowPitch * static_cast<int>(i), 151, 24);
  for (std::size_t i = 0; i < valueBoxes.size(); ++i)
    valueBoxes[i]->setBounds(171, kRowsTop + kRowPitch * static_cast<int>(i), 151, 24);
}

void CircleStyleContent::paint(juce::Graphics& g) {
  const StyleWaypoint& waypoint = getBoundWaypoint();
  if (!waypoint.isValid()) return;
  const auto weights = static_cast<std::size_t>(std::max(0, waypoint.getNumValues()));
  auto* ours = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel());
  // Any other look-and-feel counts as dark.
  const bool dark = ours == nullptr || ours->isDarkMode();
  for (std::size_t i = 0; i < labels.size() && i < std::max(weights, pieChart.getValues().size()); ++i) {
    const juce::Rectangle<int> b = labels[i]->getBounds();
    juce::Colour colour = pieChart.getSectorColour(i);
    if (dark) {
      // Alpha is left alone; a channel of 240 becomes 150.
      auto down = [](juce::uint8 v) { return static_cast<juce::uint8>(v / kDarkBarDivisor); };
      colour = juce::Colour(down(colour.getRed()), down(colour.getGreen()), down(colour.getBlue()), colour.getAlpha());
    }
    g.setColour(colour);
    // Fills the lower third of the label: at height 24 the bar is 8 high and starts 16 down. JUCE
    // paints a parent before its children, so the name is drawn over the bar.
    g.fillRect(b.getX(), b.getY() + b.getHeight() - b.getHeight() / 3, std::max(0, b.getWidth() - 10),
               b.getHeight() / 3);
  }
}

void CircleStyleContent::valueBoxValueChanged(loquen::ValueBox*, double) {
  const StyleWaypoint waypoint = getBoundWaypoint();
  if (!waypoint.isValid() || !waypoint.getUtterance().isValid()) return;
  std::vector<double> weights;
  for (const auto& box : valueBoxes) weights.push_back(box->getValue());
  commitStyleWeights(weights);
}

// Keeps the boxes in step during a drag without committing, so the waypoint is written once, in
// pieChartDragEnded.
void CircleStyleContent::pieChartValuesChanged(PieChart* chart) {
  const auto& weights = chart->getValues();
  for (std::size_t i = 0; i < weights.size() && i < valueBoxes.size(); ++i) valueBoxes[i]->setValue(weights[i]);
}

void CircleStyleContent::pieChartDragEnded(PieChart* chart) {
  const StyleWaypoint waypoint = getBoundWaypoint();
  if (chart != &pieChart || !waypoint.isValid()) return;
  const Utterance sentence = waypoint.getUtterance();
  if (!sentence.isValid()) return;
  std::vector<double> weights = chart->getValues();
  // The chart may hold more values than the sentence has styles; the surplus is cut, so 6 values
  // for 5 styles commit 5 weights.
  weights.resize(std::min(weights.size(), static_cast<std::size_t>(std::max(0, sentence.getNumStyles()))));
  commitStyleWeights(weights);
}

}  // namespace loquen
