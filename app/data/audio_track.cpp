/*
 * Narrows nodes to audio tracks and hands out their clips as audio-clip handles, empty for other
 * nodes.
 */
#include "data/audio_track.h"

#include "data/audio_clip.h"
#include "data/project_tree.h"

namespace loquen {

AudioTrack::AudioTrack(DataNode node) : Track(narrowed(std::move(node), {&ids::AudioTrack})) {}

AudioClip AudioTrack::getAudioClip(int index) const { return AudioClip(getClipNode(index)); }

}  // namespace loquen
