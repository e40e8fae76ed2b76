/*
 * Passes the editor's selection on to the sections of the panel and lays them out. Both a clip
 * selection and a waypoint selection go through speechTrackVoiceChanged, which keeps the current
 * voice, queues a new layout when it changes and points the track monitor at the track. That
 * method reads the sentence bound in the global parameters, so the binding has to be up to date
 * before it runs. Painting relies on the bounds that resized has set.
 */
#include "panels/parameter_panel/parameter_panel.h"

#include "data/speech_track.h"
#include "editor/loquen_processor_editor.h"

namespace loquen {

namespace {

constexpr int kBackgroundColourId = 1072;
constexpr int kLineColourId = 1073;
constexpr int kMargin = 8;
constexpr int kSelectorHeight = 28;
constexpr float kHeadingFontHeight = 20.0f;
// The global parameters' viewport: its full height when the style section
// leaves room, else what is left (never below the smallest).
constexpr int kViewportFullHeight = 224;
constexpr int kViewportSmallestHeight = 124;

// Compares three fields alone, so the same voice file under another language counts as a different
// voice.
bool sameVoice(const SpeakerVoice& a, const SpeakerVoice& b) {
  return a.speaker.language == b.speaker.language && a.voice.fileName == b.voice.fileName &&
         a.voice.version == b.voice.version;
}

}  // namespace

ParameterPanel::ParameterPanel(LoquenProcessorEditor& owner)
    : LoquenComponentCommonImpl<ParameterPanel>(&owner),
      presetHeading({}, "Preset"),
      presetSelector(owner),
      globalParametersHeading({}, "Global Parameters"),
      globalParameters(owner),
      styleHeading({}, "Style"),
      styleParameters(owner) {
  globalParameters.setSize(kWidth, 100);
  addAndMakeVisible(presetHeading);
  addAndMakeVisible(presetSelector);
  addAndMakeVisible(globalParametersHeading);
  addAndMakeVisible(globalParametersViewport);
  globalParametersViewport.setSize(kWidth, 100);
  // The false keeps ownership here: the content is a member, and the viewport must not delete it.
  globalParametersViewport.setViewedComponent(&globalParameters, false);
  globalParametersViewport.setScrollBarsShown(true, false, true, false);
  addAndMakeVisible(styleHeading);
  addAndMakeVisible(styleParameters);
  lookAndFeelChanged();
  setSize(360, 720);
  // Registered once the children exist and have their sizes, as a callback uses them straight
  // away.
  owner.addSelectionListener(this);
  trackMonitor.addListener(static_cast<SpeechTrackListener*>(this));
}

ParameterPanel::~ParameterPanel() {
  trackMonitor.removeListener(static_cast<SpeechTrackListener*>(this));
  if (editor != nullptr) editor->removeSelectionListener(this);
  globalParametersViewport.setViewedComponent(nullptr, false);
}

// An empty selection becomes an empty Clip, which unbinds everything. The global parameters get
// the clip first, because speechTrackVoiceChanged then asks them for the bound sentence.
void ParameterPanel::selectedClipsChanged(const std::vector<Clip>& clips) {
  const Clip first = clips.empty() ? Clip() : clips.front();
  globalParameters.targetClipChanged(first);
  speechTrackVoiceChanged(SpeechTrack(static_cast<const DataNode&>(first.getTrack())));
}

void ParameterPanel::speechTrackVoiceChanged(const SpeechTrack& track) {
  const std::optional<SpeakerVoice> voice = track.isValid() ? track.getVoiceInformation() : std::nullopt;
  // Two missing voices do not count as the same, so a call without a voice queues a layout as
  // well.
  if (!(voice.has_value() && currentVoice.has_value() && sameVoice(*voice, *currentVoice))) {
    currentVoice = voice;
    // The panel may be deleted before the message is handled; the weak reference then yields null
    // and the layout is skipped.
    juce::WeakReference<ParameterPanel> self(this);
    juce::MessageManager::callAsync([self] {
      if (auto* panel = self.get()) {
        panel->resized();
        panel->repaint();
      }
    });
  }
  trackMonitor.setNode(track);
  const Utterance& sentence = globalParameters.getUtterance();
  if (sentence.isValid()) {
    // A track other than the bound sentence's own brings both style views back to that sentence's
    // waypoint 0. For its own track they keep the waypoint they show, and without a sentence they
    // are emptied.
    if (sentence.getTrack().getTree() != track.getTree()) {
      const StyleWaypoint first = sentence.getStyleWaypoint(0);
      styleParameters.getCircleContent().setStyleWaypoint(first);
      styleParameters.getBarContent().setStyleWaypoint(first);
    }
  } else {
    styleParameters.getCircleContent().setStyleWaypoint({});
    styleParameters.getBarContent().setStyleWaypoint({});
  }
}

// The order matters: speechTrackVoiceChanged may put waypoint 0 or none into the style views, so
// the selected waypoint is set afterwards and wins.
void ParameterPanel::selectedStyleWaypointChanged(const StyleWaypoint& waypoint) {
  const Utterance sentence = waypoint.isValid() ? waypoint.getUtterance() : Utterance();
  speechTrackVoiceChanged(sentence.isValid() ? sentence.getTrack() : SpeechTrack());
  styleParameters.getCircleContent().setStyleWaypoint(waypoint);
  styleParameters.getBarContent().setStyleWaypoint(waypoint);
}

void ParameterPanel::lookAndFeelChanged() {
  const std::pair<juce::Label*, const char*> headings[] = {
      {&presetHeading, "Preset"}, {&globalParametersHeading, "Global Parameters"}, {&styleHeading, "Style"}};
  for (auto [heading, text] : headings) {
    if (heading->getFont().getHeight() != kHeadingFontHeight)
      heading->setFont(heading->getFont().withHeight(kHeadingFontHeight));
    heading->setText(TRANS(text), juce::dontSendNotification);
  }
  presetSelector.setTooltip(TRANS("Preset"));
}

// The fallback serves a font that reports no height. The result is cut to whole pixels.
int ParameterPanel::headingHeight(const juce::Label& heading) const {
  const juce::Font font = heading.getFont();
  const float height = font.getHeight() > 0.0f ? font.getHeight()
                                               : (font.getAscent() + font.getDescent()) * font.getHorizontalScale();
  return static_cast<int>(height);
}

// With headings 20 high, a panel 720 high has 620 left below the second heading. A style section
// of up to 376 leaves the viewport its full 224; one of 450 leaves 620 - 450 - 20 = 150; one of
// 500 would leave 100, so the smallest height, 124, applies.
void ParameterPanel::resized() {
  const int w = getWidth();
  juce::Rectangle<int> area(0, 0, w, getHeight());
  area.removeFromTop(kMargin);
  presetHeading.setBounds(area.removeFromTop(headingHeight(presetHeading)).withX(0).withWidth(w));
  area.removeFromTop(kMargin);
  const auto selectorRow = area.removeFromTop(kSelectorHeight);
  presetSelector.setBounds(kMargin, selectorRow.getY(), std::max(0, w - 2 * kMargin), selectorRow.getHeight());
  area.removeFromTop(2 * kMargin);
  globalParametersHeading.setBounds(area.removeFromTop(headingHeight(globalParametersHeading)));

  const int styleHeight = styleParameters.getPreferredHeight();
  const int remaining = area.getHeight();
  int viewportHeight = remaining >= styleHeight + 244
                           ? kViewportFullHeight
                           : std::max(kViewportSmallestHeight, remaining - styleHeight - 20);
  // In a very short panel even the smallest height may not fit: the viewport then takes what is
  // left, and not less than 0.
  viewportHeight = std::max(0, std::min(viewportHeight, remaining));
  const auto viewportRow = area.removeFromTop(viewportHeight);
  // The inset of 1 on each side keeps the frame drawn by paint visible, since children are painted
  // over their parent.
  globalParametersViewport.setBounds(1, viewportRow.getY(), std::max(0, w - 2), viewportHeight);
  globalParameters.setBounds(globalParameters.getX(), globalParameters.getY(), kWidth, viewportHeight);
  area.removeFromTop(2 * kMargin);
  styleHeading.setBounds(0, area.getY(), w, std::max(0, headingHeight(styleHeading)));
  styleParameters.setBounds(1, area.getY(), std::max(0, w - 2), std::max(0, area.getHeight()));
}

void ParameterPanel::paint(juce::Graphics& g) {
  g.fillAll(findColour(kBackgroundColourId));
  g.setColour(findColour(kLineColourId));
  // Both lines fall in the middle of the gaps of 2 * kMargin that resized leaves under the
  // selector and the viewport.
  g.fillRect(4, presetSelector.getBottom() + kMargin, getWidth() - 8, 1);
  g.fillRect(4, globalParametersViewport.getBottom() + kMargin, getWidth() - 8, 1);
  g.drawRect(getLocalBounds(), 1);
}

}  // namespace loquen
