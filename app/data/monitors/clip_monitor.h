#pragma once

// What the two clip monitors share: the ClipListener interface and the clip
// layer LoquenDataImpl::ClipMonitorImpl, which adds the clip accessors and a
// ClipCacheListener face registered with both of the processor's clip-cache
// broadcasters while the monitor is attached.

#include "data/clip.h"
#include "data/clip_impl_base.h"
#include "data/monitors/data_node_monitor.h"
#include "data/monitors/processor_listeners.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/track.h"

namespace loquen {

class ClipListener {
 public:
  virtual ~ClipListener() = 0;
  virtual void clipDisableChanged(const Clip&) {}
  virtual void clipStartChanged(const Clip&) {}
  virtual void clipExportNameChanged(const Clip&) {}
  virtual void clipCommentChanged(const Clip&) {}
  // The clip's audio in the processor's cache was stored or dropped.
  virtual void clipAudioChanged(const Clip&) {}
  // The clip now lies in (another) track.
  virtual void clipTrackChanged(const Clip&, const Track&) {}
};

namespace LoquenDataImpl {

template <class Monitor, class Node, class ListenerType>
class ClipMonitorImpl : public DataNodeMonitorImpl<Monitor, Node, ListenerType>,
                        public ClipImplBase,
                        public ClipCacheListener {
  using Base = DataNodeMonitorImpl<Monitor, Node, ListenerType>;

 public:
  ClipMonitorImpl() = default;
  ClipMonitorImpl(ClipMonitorImpl&& other) noexcept : Base(std::move(other)), ClipImplBase(), ClipCacheListener() {}

  const DataNode& accessedNode() const override { return this->node; }

  // Hooks: the tree, then the clip-cache face.
  void attachToNode() {
    const DataNode::ScopedLock held(this->node);
    Base::attachToNode();
    if (auto* processor = this->node.getProcessor()) {
      processor->getClipCacheBroadcaster().add(this);
      processor->getAudioCacheBroadcaster().add(this);
    }
  }
  void detachFromNode() {
    const DataNode::ScopedLock held(this->node);
    if (auto* processor = this->node.getProcessor()) {
      processor->getClipCacheBroadcaster().remove(this);
      processor->getAudioCacheBroadcaster().remove(this);
    }
    Base::detachFromNode();
  }

  // The four clip properties of the clip itself.
  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override {
    const DataNode::ScopedLock held(this->node);
    if (!this->isWatched(tree)) return;
    const Clip clip(this->node);
    if (property == ids::disable)
      this->post(&ClipListener::clipDisableChanged, clip);
    else if (property == ids::start)
      this->post(&ClipListener::clipStartChanged, clip);
    else if (property == ids::export_name)
      this->post(&ClipListener::clipExportNameChanged, clip);
    else if (property == ids::comment)
      this->post(&ClipListener::clipCommentChanged, clip);
  }

  // The clip entered a track (a parent change of the clip or above it).
  void valueTreeParentChanged(juce::ValueTree& tree) override {
    if (tree.getType() != ids::Utterance && tree.getType() != ids::AudioClip) return;
    const Clip clip(this->node);
    const Track track = clip.getTrack();
    if (track.isValid()) this->post(&ClipListener::clipTrackChanged, clip, track);
  }
};

}  // namespace LoquenDataImpl
}  // namespace loquen
