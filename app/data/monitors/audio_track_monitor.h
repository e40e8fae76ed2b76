#pragma once

// Watches one audio track: its five track properties and the audio clips
// added to, removed from or moved within its "Clips", as AudioTrackListener
// calls on the message thread.

#include <cstdint>

#include "data/clip.h"
#include "data/processor_services.h"
#include "data/monitors/track_monitor.h"
#include "data/audio_track.h"

namespace loquen {

class AudioTrackListener : public TrackListener {
 public:
  ~AudioTrackListener() override = 0;
  virtual void audioClipAdded(const AudioTrack&, const Clip&) {}
  virtual void audioClipRemoved(const AudioTrack&, int64_t /*formerIndex*/) {}
  virtual void audioClipsReordered(const AudioTrack&, int64_t /*oldIndex*/, int64_t /*newIndex*/) {}
};

class AudioTrackMonitor : public LoquenDataImpl::TrackImplBase,
                           public LoquenDataImpl::AudioTrackImplBase,
                           public DataNodeMonitorImpl<AudioTrackMonitor, AudioTrack, AudioTrackListener> {
  using Base = DataNodeMonitorImpl<AudioTrackMonitor, AudioTrack, AudioTrackListener>;

 public:
  AudioTrackMonitor() = default;
  AudioTrackMonitor(AudioTrackMonitor&& other) noexcept
      : TrackImplBase(), AudioTrackImplBase(), Base(std::move(other)) {
    attachAfterMove();
  }
  ~AudioTrackMonitor() override { detachBeforeDestruction(); }

  const DataNode& accessedNode() const override { return node; }

  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
  void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
  void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
  void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;

 private:
  bool isOwnClips(const juce::ValueTree& tree) const { return tree.getType() == ids::Clips && isWatched(tree.getParent()); }
};

}  // namespace loquen
