/*
 * Owns the project tree and guards the state that the data model shares with the processor. The
 * constructor builds the holder and its root, then a handle carrying this object and the project
 * lock. The file path is under the project lock, while the speaker list and the recorded lengths
 * have spin locks of their own. The engine-backed virtual methods here give empty answers or do
 * nothing until a derived class overrides them.
 */
#include "data/processor_services.h"

#include "constants/application_info.h"
#include "data/project_tree.h"

namespace loquen {

juce::ValueTree LoquenProcessorServices::makeProjectRoot() {
  juce::ValueTree root(ids::PLLoquen);
  // The null undo manager keeps the making of the root out of the undo history.
  root.setProperty(ids::format_version, ids::kFormatVersion, nullptr);
  root.setProperty(ids::editor_version, ApplicationInfo::version, nullptr);
  return root;
}

LoquenProcessorServices::LoquenProcessorServices() : holder(ids::ValueTree) {
  juce::ValueTree root = makeProjectRoot();
  // Appended before the move below empties `root`; holder and handle then refer to the same node.
  holder.appendChild(root, nullptr);
  pluginData = PluginData::fromTree(this, std::move(root), &projectLock);
}

LoquenProcessorServices::~LoquenProcessorServices() {
  // The root handle goes before the holder, which orphans the root.
  pluginData = PluginData();
  holder = juce::ValueTree();
}

juce::String LoquenProcessorServices::getProjectFilePath() const {
  const juce::ScopedLock held(projectLock);
  return projectFilePath;
}

void LoquenProcessorServices::setProjectFilePath(const juce::String& path) {
  const juce::ScopedLock held(projectLock);
  projectFilePath = path;
}

std::vector<SpeakerInformation_V2> LoquenProcessorServices::getSpeakers() const {
  // Held just for the copy, so callers can go through the result at leisure.
  const juce::SpinLock::ScopedLockType held(speakerLock);
  return speakerList;
}

void LoquenProcessorServices::setSpeakers(std::vector<SpeakerInformation_V2> speakers) {
  const juce::SpinLock::ScopedLockType held(speakerLock);
  speakerList = std::move(speakers);
}

TextAnalyzer* LoquenProcessorServices::getTextAnalyzer(const juce::String&) { return nullptr; }

TextAnalyzer* LoquenProcessorServices::getTextAnalyzerForTrack(const juce::ValueTree& track) {
  juce::String language;
  {
    // The inner block releases the project lock before the virtual call, so an override that takes
    // long to make an analyser does not hold up the project.
    const juce::ScopedLock held(projectLock);
    language = track[ids::lang].toString();
  }
  return getTextAnalyzer(language);
}

std::vector<double> LoquenProcessorServices::getDefaultStyleWeights(const juce::ValueTree&) { return {}; }

void LoquenProcessorServices::invalidateUtteranceCache(const juce::ValueTree&) {}

void LoquenProcessorServices::updateUtteranceSynthesisData(const juce::ValueTree&, juce::UndoManager*) {}

void LoquenProcessorServices::updateProjectLength() {}

int64_t LoquenProcessorServices::getProjectLength() const {
  const juce::SpinLock::ScopedLockType held(lengthLock);
  return projectLength;
}

int64_t LoquenProcessorServices::getSpeechEnd() const {
  const juce::SpinLock::ScopedLockType held(lengthLock);
  return speechEnd;
}

void LoquenProcessorServices::setRecordedLengths(int64_t projectEnd, int64_t speechEndTicks) {
  // Both ends change under one lock, but each getter locks separately, so two successive reads may
  // come from different updates.
  const juce::SpinLock::ScopedLockType held(lengthLock);
  projectLength = projectEnd;
  speechEnd = speechEndTicks;
}

std::vector<double> LoquenProcessorServices::getSynthesisValues(const juce::ValueTree&, CurveKind) { return {}; }

std::vector<int64_t> LoquenProcessorServices::getSynthesisTiming(const juce::ValueTree&, CurveKind) { return {}; }

std::vector<double> LoquenProcessorServices::getSynthesisTimingSeconds(const juce::ValueTree&, CurveKind) {
  return {};
}

int LoquenProcessorServices::getUtteranceFrameCount(const juce::ValueTree&) { return 0; }

}  // namespace loquen
