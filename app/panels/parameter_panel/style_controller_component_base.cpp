/*
 * Keeps a style view bound to one waypoint and turns the view's edits into undoable weight
 * changes. Binding sets three monitors in a chain (waypoint, its sentence, that sentence's track),
 * and the monitors and the editor's clip selection call back here to rebuild the view. A committed
 * edit takes the same way home: the weights go into the project tree and the waypoint monitor's
 * callback refreshes the controls. The project lock is taken where nodes are compared, followed or
 * written, so the chain is read as one consistent state.
 */
#include "panels/parameter_panel/style_controller_component_base.h"

#include "data/project_tree.h"
#include "data/scoped_undo_transaction.h"
#include "data/speech_track.h"
#include "editor/loquen_processor_editor.h"
#include "panels/parameter_panel/default_style_colours.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

namespace {

constexpr float kLabelHeight = 15.0f;
constexpr float kForeignLabelHeight = 24.0f;
constexpr float kBoxFontHeight = 15.0f;

}  // namespace

// Long style names are squeezed down to a quarter of their width before they are cut short.
StyleControllerComponentBase::Label::Label() : juce::Label({}, {}) { setMinimumHorizontalScale(0.25f); }

void StyleControllerComponentBase::Label::lookAndFeelChanged() {
  // Only the app's own look and feel supplies the parameter font; under another one the label
  // keeps its current typeface and changes just the height.
  if (dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel()) != nullptr)
    setFont(LoquenLookAndFeel::getParameterLabelFont().withHeight(kLabelHeight));
  else
    setFont(getFont().withHeight(kForeignLabelHeight));
  repaint();
}

void StyleControllerComponentBase::ValueBox::lookAndFeelChanged() {
  // The base handler runs first so that the fonts set below are applied last and stay in effect.
  loquen::ValueBox::lookAndFeelChanged();
  const bool ours = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel()) != nullptr;
  for (auto* child : getChildren())
    if (auto* text = dynamic_cast<juce::Label*>(child))
      text->setFont(ours ? juce::Font("Arial", kBoxFontHeight, juce::Font::plain)
                         : text->getFont().withHeight(kBoxFontHeight));
  if (auto* text = getLabel()) text->repaint();
}

StyleControllerComponentBase::StyleControllerComponentBase(LoquenProcessorEditor& owner)
    : LoquenComponentCommonImpl<StyleControllerComponentBase>(&owner) {
  styleWaypointMonitor.addListener(static_cast<StyleWaypointListener*>(this));
  utteranceMonitor.addListener(static_cast<UtteranceListener*>(this));
  speechTrackMonitor.addListener(static_cast<SpeechTrackListener*>(this));
  owner.addSelectionListener(this);
}

StyleControllerComponentBase::~StyleControllerComponentBase() {
  // The editor pointer can be null here, so it is tested before the selection listener is removed.
  if (editor != nullptr) editor->removeSelectionListener(this);
  styleWaypointMonitor.removeListener(static_cast<StyleWaypointListener*>(this));
  utteranceMonitor.removeListener(static_cast<UtteranceListener*>(this));
  speechTrackMonitor.removeListener(static_cast<SpeechTrackListener*>(this));
}

void StyleControllerComponentBase::setStyleWaypoint(const StyleWaypoint& waypoint) {
  const DataNode::ScopedLock held(waypoint);
  // Trees compare by identity, not content: another waypoint with equal weights is still bound,
  // while binding the same one again rebuilds nothing.
  if (waypoint.getTree() == styleWaypointMonitor.getNode().getTree()) return;
  styleWaypointMonitor.setNode(waypoint);
  // An invalid waypoint yields an empty sentence and track, so no monitor stays on the previous
  // ones.
  const Utterance sentence = waypoint.isValid() ? waypoint.getUtterance() : Utterance();
  utteranceMonitor.setNode(sentence);
  speechTrackMonitor.setNode(sentence.isValid() ? sentence.getTrack() : SpeechTrack());
  updateContent();
  resized();
}

std::optional<juce::Colour> StyleControllerComponentBase::styleColour(const VoiceInformation_V2& voice, int index) {
  // This must come before the cast to an unsigned type below, which would turn a negative index
  // into a huge one.
  if (index < 0) return std::nullopt;
  // The table is read at the same index, not restarted: with two voice colours, index 1 uses the
  // voice's second colour and index 2 the table's third. Alpha is forced to 255 because a colour
  // text without alpha digits parses as transparent.
  if (index < voice.emotionColours.size())
    return juce::Colour::fromString(voice.emotionColours[index]).withAlpha(juce::uint8(255));
  if (static_cast<std::size_t>(index) < kDefaultStyleColourCount)
    return defaultStyleColours()[static_cast<std::size_t>(index)];
  return std::nullopt;
}

std::optional<SpeakerVoice> StyleControllerComponentBase::boundVoice() const {
  const StyleWaypoint& waypoint = getBoundWaypoint();
  if (!waypoint.isValid()) return std::nullopt;
  const Utterance sentence = waypoint.getUtterance();
  if (!sentence.isValid()) return std::nullopt;
  const SpeechTrack track = sentence.getTrack();
  if (!track.isValid()) return std::nullopt;
  return track.getVoiceInformation();
}

// With no sentence selected the loop never runs and the result is true, even when there is no
// voice.
bool StyleControllerComponentBase::selectionSharesVoice(const std::optional<SpeakerVoice>& voice) const {
  for (const Utterance& sentence : getSelectedUtterances()) {
    const SpeechTrack track = sentence.getTrack();
    const std::optional<SpeakerVoice> other = track.isValid() ? track.getVoiceInformation() : std::nullopt;
    if (!other.has_value() || !voice.has_value()) return false;
    if (other->speaker.speakerName != voice->speaker.speakerName) return false;
    if (other->voice.emotions != voice->voice.emotions) return false;
  }
  return true;
}

void StyleControllerComponentBase::applyStyleWeights(const std::vector<double>& weights,
                                                     juce::UndoManager* undoManager) {
  const StyleWaypoint& bound = getBoundWaypoint();
  const DataNode::ScopedLock held(bound);
  // The bound waypoint must be valid even when several clips are selected and it is not itself the
  // target.
  if (!bound.isValid()) return;
  const std::vector<Clip> clips = getSelectedClipsOfEditor();
  if (clips.size() == 1) {
    bound.setValues(weights, undoManager, true);
    return;
  }
  for (const Clip& clip : clips) {
    const auto sentence = clip.asUtterance();
    // Clips that are not sentences, and sentences without waypoints, are skipped; the rest still
    // get the weights.
    if (!sentence.has_value() || sentence->getNumStyleWaypoints() <= 0) continue;
    const juce::ValueTree first = sentence->getTree().getChildWithName(ids::FrameStyle).getChild(0);
    StyleWaypoint::fromTree(sentence->getProcessor(), first, sentence->getLock())
        .setValues(weights, undoManager, true);
  }
}

void StyleControllerComponentBase::commitStyleWeights(const std::vector<double>& weights) {
  if (editor == nullptr) return;
  juce::UndoManager& undoManager = editor->getUndoManager();
  // The transaction lasts until the function returns, so the writes to several sentences undo
  // together.
  const LoquenProcessorImpl::ScopedUndoTransaction step(&undoManager, "Change Style Ratio", editor);
  applyStyleWeights(weights, &undoManager);
}

void StyleControllerComponentBase::rebuild(bool repaintAfter) {
  updateContent();
  // Laying out follows updateContent because the controls it sets up need their bounds.
  resized();
  if (repaintAfter) repaint();
}

void StyleControllerComponentBase::styleWaypointValuesChanged(const StyleWaypoint& waypoint) {
  if (waypoint.getTree() == getBoundWaypoint().getTree()) rebuild(false);
}

void StyleControllerComponentBase::clipTrackChanged(const Clip&, const Track& track) {
  // The track monitor moves to the new track first, so later voice changes are heard from there
  // and no longer from the old one.
  speechTrackMonitor.setNode(SpeechTrack(static_cast<const DataNode&>(track)));
  rebuild(true);
}

void StyleControllerComponentBase::speechTrackVoiceChanged(const SpeechTrack&) { rebuild(true); }

// The bound waypoint may be unchanged, but the selection decides both the result of
// selectionSharesVoice and which waypoints a commit writes.
void StyleControllerComponentBase::selectedClipsChanged(const std::vector<Clip>&) { rebuild(true); }

}  // namespace loquen
