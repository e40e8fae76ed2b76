/*
 * Reads and changes one audio clip through its node in the project tree. Callers work in ticks,
 * 27,000,000 to the second, while the tree holds start and duration in seconds. Moving a clip ties
 * the parts together: the length bounds the new start, the stored text decides the order among the
 * siblings, and the processor is told once the tree is settled. Where both locks are needed, the
 * project lock is taken before the audio cache's lock.
 */
#include "data/audio_clip.h"

#include <algorithm>

#include "data/audio_track.h"
#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/ticks.h"

namespace loquen {

AudioClip::AudioClip(DataNode node) : Clip(narrowed(std::move(node), {&ids::AudioClip})) {}

AudioTrack AudioClip::getAudioTrack() const { return AudioTrack(DataNode::getTrack()); }

namespace LoquenDataImpl {

int64_t AudioClipImplBase::getStartTime() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  return secondsToTicks(static_cast<double>(node.getTree()[ids::start]));
}

}  // namespace LoquenDataImpl
}  // namespace loquen

namespace loquen::LoquenDataImpl {

namespace {

// A stored start as the comparisons of the start setter read it.
int64_t storedStart(const juce::ValueTree& clip) {
  // An unset start counts as 0, and "1.500" as 40,500,000 ticks.
  const juce::String text = clip[ids::start].toString();
  return text.isEmpty() ? 0 : secondsToTicks(text.getDoubleValue());
}

}  // namespace

juce::String AudioClipImplBase::getPath() const {
  const DataNode::ScopedLock held(accessedNode());
  return accessedNode().getTree()[ids::path].toString();
}

juce::String AudioClipImplBase::getDisplayPath() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  const juce::String path = node.getTree()[ids::path].toString();
  const juce::String project = node.getProcessor() != nullptr ? node.getProcessor()->getProjectFilePath() : juce::String();
  // A clip without a path, or a project not yet saved, has nothing to be relative to, so the
  // stored path is returned as it is.
  if (path.isEmpty() || project.isEmpty()) return path;
  const juce::File file(path);
  const juce::String relative = file.getRelativePathFrom(juce::File(project).getParentDirectory());
  const juce::String name = path.fromLastOccurrenceOf("/", false, false);
  // For a project in /a/p, /a/p/x.wav becomes "./x.wav" and /a/p/s/x.wav becomes "s/x.wav";
  // /a/q/x.wav, beside the folder, becomes "../q/x.wav".
  return relative == name ? "./" + name : relative;
}

int64_t AudioClipImplBase::getDuration() const {
  const DataNode& node = accessedNode();
  LoquenProcessorServices* processor = node.getProcessor();
  // Without a processor the answer is 0 even when the node has a stored "duration".
  if (processor == nullptr) return 0;
  const DataNode::ScopedLock held(node);
  if (ClipAudioCache* cache = processor->getClipAudioCache()) {
    std::shared_ptr<ClipAudioBuffer> audio;
    {
      // The cache's lock covers only the lookup; the shared pointer keeps the audio alive
      // afterwards, even if the entry is removed meanwhile.
      const juce::ScopedLock cacheHeld(cache->getLock());
      audio = cache->findSourceAudio(node.getTree());
    }
    if (audio != nullptr && audio->sampleRate > 0.0 && audio->samples.getNumSamples() > 0) {
      // 48,000 samples at 24,000 Hz last 2 seconds, which gives 54,000,000 ticks.
      return static_cast<int64_t>(static_cast<double>(audio->samples.getNumSamples()) *
                                  static_cast<double>(kTicksPerSecond) / audio->sampleRate);
    }
  }
  return secondsToTicks(static_cast<double>(node.getTree()[ids::duration]));
}

bool AudioClipImplBase::isEmpty() const {
  const DataNode::ScopedLock held(accessedNode());
  const juce::ValueTree& tree = accessedNode().getTree();
  // Only the stored "duration" counts here, so cached audio does not make a clip non-empty. The
  // negated comparison also treats a value that is not a number as empty.
  return !tree.isValid() || !(static_cast<double>(tree[ids::duration]) > 0.0);
}

void AudioClipImplBase::setStartTime(int64_t start, juce::UndoManager* undoManager) const {
  const DataNode& node = accessedNode();
  LoquenProcessorServices* processor = node.getProcessor();
  if (processor == nullptr) return;
  const DataNode::ScopedLock held(node);
  juce::ValueTree tree = node.getTree();
  if (!tree.isValid()) return;
  // A clip longer than the limit starts at 0.
  int64_t t = std::max<int64_t>(start, 0);
  // A clip of 10 seconds can start at 3,590 seconds at the latest.
  t = std::min(t, kProjectLengthLimit - getDuration());
  t = std::max<int64_t>(t, 0);
  tree.setProperty(ids::start, formatTicksAsSeconds(t), undoManager);
  // The start is read back from the tree, so the clip is compared in the same stored precision as
  // its siblings.
  const int64_t b = storedStart(tree);

  juce::ValueTree parent = tree.getParent();
  if (!parent.isValid()) {
    processor->updateProjectLength();
    return;
  }
  const int index = parent.indexOf(tree);
  int target = index;
  // Looks for the earliest earlier sibling that now starts later. Equal starts are passed over
  // without becoming the target, so a tie alone moves nothing.
  for (int i = index - 1; i >= 0; --i) {
    const int64_t sibling = storedStart(parent.getChild(i));
    if (sibling < b) break;
    if (sibling > b) target = i;
  }
  for (int i = index + 1; i < parent.getNumChildren(); ++i) {
    const int64_t sibling = storedStart(parent.getChild(i));
    if (sibling > b) break;
    if (sibling < b) target = i + 1;
  }
  if (target != index) {
    // The target was counted with the clip still in its old place, and taking it out shifts later
    // siblings down by one. With starts 0, 5 and 10, moving the first clip to 7 gives target 2,
    // hence 1, and the order 5, 7, 10.
    if (target > index) --target;
    if (target != index) parent.moveChild(index, std::min(target, parent.getNumChildren() - 1), undoManager);
  }
  processor->updateProjectLength();
}

juce::ValueTree AudioClipImplBase::createPortableTree() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  if (!node.getTree().isValid()) return {};
  juce::ValueTree copy = node.getTree().createCopy();
  const AudioTrack track(node.getTrack());
  // The copy has no parent and is not part of the project, so this change needs no undo record.
  copy.setProperty(ids::track_name, track.getName(), nullptr);
  return copy;
}

}  // namespace loquen::LoquenDataImpl
