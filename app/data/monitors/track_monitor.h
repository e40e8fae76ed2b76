#pragma once

// Watches one track of either kind and reports changes of its "name",
// "mute", "solo", "pan" and "volume" as TrackListener calls on the message
// thread. The speech-track and audio-track monitors share the property
// table (postTrackPropertyChange).

#include "data/monitors/data_node_monitor.h"
#include "data/project_tree.h"
#include "data/track.h"
#include "data/track_impl_base.h"

namespace loquen {

class TrackListener {
 public:
  virtual ~TrackListener() = 0;
  virtual void trackNameChanged(const Track&) {}
  virtual void trackMuteChanged(const Track&, bool /*muted*/) {}
  virtual void trackSoloChanged(const Track&, bool /*soloed*/) {}
  virtual void trackPanChanged(const Track&) {}
  virtual void trackVolumeChanged(const Track&) {}
};

namespace LoquenDataImpl {

// Posts the call for a property of the track node itself (the flags read
// from the tree now); nothing for other properties.
template <class Poster, class TrackHandle>
void postTrackPropertyChange(Poster&& post, const TrackHandle& track, const juce::Identifier& property) {
  const juce::ValueTree& tree = track.getTree();
  if (property == ids::name)
    post(&TrackListener::trackNameChanged, track);
  else if (property == ids::mute)
    post(&TrackListener::trackMuteChanged, track, static_cast<bool>(tree[ids::mute]));
  else if (property == ids::solo)
    post(&TrackListener::trackSoloChanged, track, static_cast<bool>(tree[ids::solo]));
  else if (property == ids::pan)
    post(&TrackListener::trackPanChanged, track);
  else if (property == ids::volume)
    post(&TrackListener::trackVolumeChanged, track);
}

}  // namespace LoquenDataImpl

class TrackMonitor : public LoquenDataImpl::TrackImplBase,
                     public DataNodeMonitorImpl<TrackMonitor, Track, TrackListener> {
  using Base = DataNodeMonitorImpl<TrackMonitor, Track, TrackListener>;

 public:
  TrackMonitor() = default;
  TrackMonitor(TrackMonitor&& other) noexcept : TrackImplBase(), Base(std::move(other)) { attachAfterMove(); }
  ~TrackMonitor() override { detachBeforeDestruction(); }

  const DataNode& accessedNode() const override { return node; }

  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
};

}  // namespace loquen
