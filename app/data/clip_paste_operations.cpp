// Pasting portable clip copies into clips, and the clip start and property
// setters that dispatch on the clip's kind.

#include "data/audio_clip.h"
#include "data/audio_track.h"
#include "common/tick_time.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/style_waypoint.h"

namespace loquen {

namespace LoquenDataImpl {

// Fits the style data of a pasted copy to the voice of the receiving track by comparing the
// voice's emotions with the names in the copy's StyleList. It edits the detached copy without an
// undo manager; the clip's own node changes later, in assignFrom.
void UtteranceImplBase::adaptPastedStyles(juce::ValueTree& copy, const SpeechTrack& track) {
  juce::StringArray target;
  if (track.isValid())
    if (const auto voice = track.getVoiceInformation()) target = voice->voice.emotions;
  juce::StringArray source;
  const juce::ValueTree styleList = copy.getChildWithName(ids::StyleList);
  for (const juce::ValueTree& style : styleList) {
    const juce::String name = style[ids::name].toString();
    if (name.isNotEmpty()) source.add(name);
  }
  // Order counts as well as content: the names A, B differ from B, A. A copy without named styles
  // also counts as different, so it loses its FrameStyle even when the voice has no emotions.
  const bool differ = source.isEmpty() || source != target;
  // Counting down keeps the remaining indices right after a removal. StyleList goes in either
  // case, while FrameStyle stays when the names agree.
  for (int i = copy.getNumChildren() - 1; i >= 0; --i) {
    const juce::Identifier type = copy.getChild(i).getType();
    if (type == ids::StyleList || (differ && type == ids::FrameStyle)) copy.removeChild(i, nullptr);
  }
  if (!differ || !track.isValid()) return;
  // The dropped curve is replaced by a single point at position 0 holding the track's default
  // weights. Without defaults the copy stays without a FrameStyle.
  if (const std::vector<double> defaults = track.getDefaultStyleWeights(); !defaults.empty()) {
    juce::ValueTree frameStyle(ids::FrameStyle);
    juce::ValueTree point(ids::Value);
    point.setProperty(ids::pos, "0", nullptr);
    point.setProperty(ids::value, formatStyleWeights(defaults), nullptr);
    frameStyle.appendChild(point, nullptr);
    copy.appendChild(frameStyle, nullptr);
  }
}

// Refills the clip's existing node instead of swapping it, so handles that share the node see the
// new content. The source's start is not taken over.
void UtteranceImplBase::assignFrom(const juce::ValueTree& source, std::optional<int64_t> start,
                                   juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  if (!node.isValid()) return;
  const DataNode::ScopedLock held(node);
  const SpeechTrack track(node.getTrack());
  if (track.isNull() || !source.isValid() || source.getType() != ids::Utterance) return;
  juce::ValueTree copy = source.createCopy();
  copy.removeProperty(ids::track_name, nullptr);
  // Language and voice must be compared before they are removed from the copy; the two results
  // decide at the end what is redone.
  const bool languagesMatch = track.getTree()[ids::lang] == copy[ids::lang];
  copy.removeProperty(ids::lang, nullptr);
  const juce::ValueTree ourVoice = track.getTree().getChildWithName(ids::Voice);
  const juce::ValueTree theirVoice = copy.getChildWithName(ids::Voice);
  const bool voicesDiffer = ourVoice.isValid() != theirVoice.isValid() ||
                            (ourVoice.isValid() && !ourVoice.isEquivalentTo(theirVoice));
  if (theirVoice.isValid()) copy.removeChild(theirVoice, nullptr);
  adaptPastedStyles(copy, track);
  juce::ValueTree tree = node.getTree();
  if (!start && !tree.hasProperty(ids::start)) start = computeAutoStartTime();
  for (int i = tree.getNumProperties() - 1; i >= 0; --i) {
    const juce::Identifier name = tree.getPropertyName(i);
    if (name != ids::start) tree.removeProperty(name, um);
  }
  tree.removeAllChildren(um);
  for (int i = 0; i < copy.getNumProperties(); ++i) {
    const juce::Identifier name = copy.getPropertyName(i);
    if (name != ids::start) tree.setProperty(name, copy[name], um);
  }
  // A tree node can have one parent only, so each child is copied rather than moved out of the
  // list being looped over.
  for (const juce::ValueTree& child : copy) tree.appendChild(child.createCopy(), um);
  const juce::String ownStart = tree[ids::start].toString();
  // A start passed in or computed above comes first. Otherwise the clip's stored seconds are
  // converted, so "1.5" gives secondsToTicks(1.5), and a start that is present but blank gives 0.
  setStartTime(start ? *start : (ownStart.isEmpty() ? 0 : secondsToTicks(ownStart.getDoubleValue())), um);
  // This has to follow the copying, since getText() must return the pasted text. When language and
  // voice both differ, the setText branch alone runs.
  if (!languagesMatch)
    setText(getText(), um, false, false);
  else if (voicesDiffer && node.getProcessor() != nullptr)
    node.getProcessor()->updateUtteranceSynthesisData(tree, um);
}

void AudioClipImplBase::assignFrom(const juce::ValueTree& source, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  juce::ValueTree tree = node.getTree();
  if (tree.getType() != ids::AudioClip || !tree.hasProperty(ids::start) || !source.isValid() ||
      source.getType() != ids::AudioClip)
    return;
  const DataNode::ScopedLock held(node);
  // The copy on the next line replaces the properties, start included, so the clip's own start is
  // saved here and put back last. The check above guarantees that there is one.
  const juce::var start = tree[ids::start];
  tree.copyPropertiesAndChildrenFrom(source, um);
  tree.removeProperty(ids::track_name, um);
  tree.setProperty(ids::start, start, um);
}

// Moves the clip, then brings the stored duration of the project's audio clips with the same path
// up to date. Without a processor not even the start is set.
void AudioClipImplBase::setStartAndSyncDuration(int64_t start, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  LoquenProcessorServices* processor = node.getProcessor();
  if (processor == nullptr || !node.isValid()) return;
  const DataNode::ScopedLock held(node);
  setStartTime(start, um);
  const int64_t length = getDuration();
  auto storedTicks = [](const juce::ValueTree& clip) {
    const juce::String text = clip[ids::duration].toString();
    return text.isEmpty() ? int64_t{0} : secondsToTicks(text.getDoubleValue());
  };
  const juce::ValueTree tree = node.getTree();
  // Compares ticks, not text, so "2" and "2.0" count as equal. When this clip's stored duration is
  // current, the other clips are not looked at.
  if (length == storedTicks(tree)) return;
  const juce::String path = tree[ids::path].toString();
  const PluginData project = processor->getPluginData();
  for (int t = 0; t < project.getNumTracks(); ++t) {
    const Track track = project.getTrack(t);
    if (track.getKind() != Track::kAudio) continue;
    juce::ValueTree clips = track.getTree().getChildWithName(ids::Clips);
    for (juce::ValueTree clip : clips) {
      // The loop has no special case for this clip: inside an audio track of the project it
      // matches its own path and is updated like the others.
      if (clip.getType() == ids::AudioClip && clip[ids::path].toString() == path && storedTicks(clip) != length)
        clip.setProperty(ids::duration, formatTicksAsSeconds(length), um);
    }
  }
}

// An empty pattern removes the property, which makes makeExportFileName fall back to the default
// pattern.
void ClipImplBase::setExportName(const juce::String& pattern, juce::UndoManager* um) const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  if (!tree.isValid()) return;
  if (pattern.isEmpty())
    tree.removeProperty(ids::export_name, um);
  else
    tree.setProperty(ids::export_name, pattern, um);
}

}  // namespace LoquenDataImpl

void Clip::setStartSeconds(double seconds, juce::UndoManager* um) const { setStartTime(secondsToTicks(seconds), um); }

// Audio clips go through the duration sync, while utterances just get the new start. A clip of
// neither kind is left unchanged.
void Clip::setStartTime(int64_t ticks, juce::UndoManager* um) const {
  if (const auto sentence = asUtterance())
    sentence->setStartTime(ticks, um);
  else if (const auto clip = asAudioClip())
    clip->setStartAndSyncDuration(ticks, um);
}

void Clip::setComment(const juce::String& comment, juce::UndoManager* um) const {
  if (const auto sentence = asUtterance())
    sentence->setComment(comment, um);
  else if (const auto clip = asAudioClip())
    clip->setComment(comment, um);
}

void Clip::setDisabled(bool disabled, juce::UndoManager* um) const {
  if (const auto sentence = asUtterance())
    sentence->setDisabled(disabled, um);
  else if (const auto clip = asAudioClip())
    clip->setDisabled(disabled, um);
}

}  // namespace loquen
