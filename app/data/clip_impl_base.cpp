/*
 * Reads and writes the properties that both clip kinds share, and fetches their cached audio. The
 * property accessors hold the node's lock while they touch the tree; setters leave an invalid node
 * alone, and getters turn a missing property into false or an empty text. Audio requests go
 * through the processor to its cache, with the clip's tree as the key.
 */
#include "data/clip_impl_base.h"

#include "data/processor_services.h"
#include "data/project_tree.h"

namespace loquen::LoquenDataImpl {

void ClipImplBase::setDisabled(bool disabled, juce::UndoManager* undoManager) const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  if (tree.isValid()) tree.setProperty(ids::disable, disabled, undoManager);
}

void ClipImplBase::setComment(const juce::String& comment, juce::UndoManager* undoManager) const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  if (!tree.isValid()) return;
  // Removing the property makes a cleared comment the same as one never set; getComment reads both
  // as empty.
  if (comment.isEmpty()) {
    tree.removeProperty(ids::comment, undoManager);
  } else {
    tree.setProperty(ids::comment, comment, undoManager);
  }
}

bool ClipImplBase::isDisabled() const {
  const DataNode::ScopedLock held(accessedNode());
  return static_cast<bool>(accessedNode().getTree()[ids::disable]);
}

juce::String ClipImplBase::getComment() const {
  const DataNode::ScopedLock held(accessedNode());
  return accessedNode().getTree()[ids::comment].toString();
}

juce::String ClipImplBase::getExportName() const {
  const DataNode::ScopedLock held(accessedNode());
  return accessedNode().getTree()[ids::export_name].toString();
}

juce::String ClipImplBase::getStartText() const {
  const DataNode::ScopedLock held(accessedNode());
  return accessedNode().getTree()[ids::start].toString();
}

std::optional<juce::AudioBuffer<float>> ClipImplBase::getAudio(int first, int end, bool atProjectRate) const {
  const DataNode& node = accessedNode();
  // An empty range, with first equal to end, passes this test and is left to the cache to answer.
  if (first < 0 || end < first || node.getProcessor() == nullptr) return std::nullopt;
  ClipAudioCache* cache = node.getProcessor()->getClipAudioCache();
  if (cache == nullptr) return std::nullopt;
  const DataNode::ScopedLock held(node);
  return atProjectRate ? cache->getAudioAtProjectRate(node.getTree(), first, end)
                       : cache->getAudioAtPlaybackRate(node.getTree(), first, end);
}

std::shared_ptr<ClipImplBase::AudioBuffer> ClipImplBase::copyCachedAudio(ClipAudioCache& cache,
                                                                         const juce::ValueTree& clip) {
  const juce::ScopedLock held(cache.getLock());
  const std::shared_ptr<AudioBuffer> source = cache.findSourceAudio(clip);
  if (source == nullptr) return nullptr;
  // The copy is made while the cache's lock is still held, so a writer using that lock cannot
  // change the samples, rate or fill range halfway. The caller then reads the snapshot without the
  // lock.
  return std::make_shared<AudioBuffer>(*source);
}

}  // namespace loquen::LoquenDataImpl
