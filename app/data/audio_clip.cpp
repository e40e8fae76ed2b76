#include "data/audio_clip.h"

#include "data/audio_track.h"
#include "data/project_tree.h"
#include "data/ticks.h"

namespace loquen {

AudioClip::AudioClip(DataNode node) : Clip(narrowed(std::move(node), {&ids::AudioClip})) {}

AudioTrack AudioClip::getAudioTrack() const { return AudioTrack(getTrack()); }

namespace LoquenDataImpl {

int64_t AudioClipImplBase::getStartTime() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  return secondsToTicks(static_cast<double>(node.getTree()[ids::start]));
}

}  // namespace LoquenDataImpl
}  // namespace loquen
