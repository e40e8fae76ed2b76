// Taking clips off tracks.

#include "data/project_tree.h"
#include "data/speech_track.h"

namespace loquen {

void SpeechTrack::removeUtterance(const DataNode& utterance, juce::UndoManager* um) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree clips = tree.getChildWithName(ids::Clips);
  const int index = clips.isValid() ? clips.indexOf(utterance.getTree()) : -1;
  if (index >= 0) clips.removeChild(index, um);
}

void SpeechTrack::removeUtteranceAt(int index) const {
  const DataNode::ScopedLock held(*this);
  juce::ValueTree clips = tree.getChildWithName(ids::Clips);
  if (index >= 0 && index < clips.getNumChildren()) clips.removeChild(index, nullptr);
}

}  // namespace loquen
