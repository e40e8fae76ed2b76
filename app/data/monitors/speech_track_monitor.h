#pragma once

// Watches one speech track: its five track properties, its voice and
// vocoder, and the sentences added to, removed from or moved within its
// "Clips", as SpeechTrackListener calls on the message thread.

#include <cstdint>

#include "data/clip.h"
#include "data/processor_services.h"
#include "data/monitors/track_monitor.h"
#include "data/speech_track.h"

namespace loquen {

class SpeechTrackListener : public TrackListener {
 public:
  ~SpeechTrackListener() override = 0;
  // The "Voice" child was added or removed, or its "name" or "version" changed.
  virtual void speechTrackVoiceChanged(const SpeechTrack&) {}
  virtual void speechTrackVocoderChanged(const SpeechTrack&) {}
  virtual void utteranceAdded(const SpeechTrack&, const Clip&) {}
  virtual void utteranceRemoved(const SpeechTrack&, int64_t /*formerIndex*/) {}
  virtual void utterancesReordered(const SpeechTrack&, int64_t /*oldIndex*/, int64_t /*newIndex*/) {}
};

class SpeechTrackMonitor : public LoquenDataImpl::TrackImplBase,
                           public LoquenDataImpl::SpeechTrackImplBase,
                           public DataNodeMonitorImpl<SpeechTrackMonitor, SpeechTrack, SpeechTrackListener> {
  using Base = DataNodeMonitorImpl<SpeechTrackMonitor, SpeechTrack, SpeechTrackListener>;

 public:
  SpeechTrackMonitor() = default;
  SpeechTrackMonitor(SpeechTrackMonitor&& other) noexcept
      : TrackImplBase(), SpeechTrackImplBase(), Base(std::move(other)) {
    attachAfterMove();
  }
  ~SpeechTrackMonitor() override { detachBeforeDestruction(); }

  const DataNode& accessedNode() const override { return node; }

  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
  void valueTreeChildAdded(juce::ValueTree& parent, juce::ValueTree& child) override;
  void valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree& child, int index) override;
  void valueTreeChildOrderChanged(juce::ValueTree& parent, int oldIndex, int newIndex) override;

 private:
  bool isOwnClips(const juce::ValueTree& tree) const { return tree.getType() == ids::Clips && isWatched(tree.getParent()); }
};

}  // namespace loquen
