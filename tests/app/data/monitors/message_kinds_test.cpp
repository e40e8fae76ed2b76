// Every message kind of the sentence, speech-track, audio-clip and
// project-root monitors, each caused once, reaches a recording listener
// with its operation and values.

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "data/monitors/recording_listeners.h"
#include "data/project_fixture.h"
#include "support/app_test_support.h"

namespace loquen::test {
namespace {

// One action and the exact log it must produce, in delivery order. A row may expect several lines,
// as clipCacheInvalidated does with six.
struct Kind {
  std::function<void()> cause;
  CallLog calls;  // one line per message kind
};

// Causes each row in turn and checks the calls it delivered; answers the
// number of kinds covered.
size_t checkKinds(const std::vector<Kind>& kinds, CallLog& log) {
  // Adds up expected calls and not rows, so the six-line row counts as six kinds.
  size_t count = 0;
  for (size_t row = 0; row < kinds.size(); ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    // Rows share one tree and run in order, so each starts from what the earlier ones left: the
    // SynthesisData property can change only after the row that appends the node.
    kinds[row].cause();
    // Monitors post their calls rather than making them inside the tree change, so nothing reaches
    // the log until the message loop has run.
    pumpFor(20);
    EXPECT_EQ(log, kinds[row].calls);
    // Emptied after every row so that the next comparison sees only its own calls.
    log.clear();
    count += kinds[row].calls.size();
  }
  return count;
}

// The default property is an invalid Identifier, which leaves the node bare; rows that only need a
// node of some type to arrive pass the type alone.
juce::ValueTree child(const juce::Identifier& type, const juce::Identifier& property = {}, const juce::var& value = {}) {
  juce::ValueTree node(type);
  if (property.isValid()) node.setProperty(property, value, nullptr);
  return node;
}

// The blocks share one project and one log, and each detaches its listener at the end. Otherwise a
// later block's changes could add lines from an earlier monitor.
TEST(MessageKinds, AllFiftyNine) {
  SmallProject project;
  auto& processor = project.processor;
  CallLog log;
  size_t total = 0;

  {  // Sentence: 41.
    juce::ValueTree sentence = project.sentences[0];
    RecordingUtteranceListener listener(log);
    UtteranceMonitor monitor;
    monitor.setNode(Utterance(project.node(sentence)));
    monitor.addListener(&listener);
    const Clip clip(project.node(sentence));
    // A second track to receive the sentence. It needs a Clips child to hold it, and a name,
    // because the recorded call prints the new track's name.
    juce::ValueTree other(ids::Track);
    other.setProperty(ids::name, "Loqua2", nullptr);
    other.appendChild(juce::ValueTree(ids::Clips), nullptr);
    project.tracks.appendChild(other, nullptr);
    // Fetched once, before the sentence changes tracks; the reference stays good because the move
    // carries the whole subtree along.
    juce::ValueTree frameStyle = sentence.getChildWithName(ids::FrameStyle);

    // These rows account for 19 of the 41 calls: 13 rows with one call each and the cache row with
    // six. The loops below add the rest.
    std::vector<Kind> kinds{
        {[&] { sentence.setProperty(ids::disable, true, nullptr); }, {"clipDisableChanged"}},
        {[&] { sentence.setProperty(ids::start, "1.000", nullptr); }, {"clipStartChanged"}},
        {[&] { sentence.setProperty(ids::export_name, "n", nullptr); }, {"clipExportNameChanged"}},
        {[&] { sentence.setProperty(ids::comment, "c", nullptr); }, {"clipCommentChanged"}},
        {[&] { processor.getClipCacheBroadcaster().call(&ClipCacheListener::clipAudioCached, clip); },
         {"clipAudioChanged"}},
        {[&] {
           sentence.getParent().removeChild(sentence, nullptr);
           other.getChildWithName(ids::Clips).appendChild(sentence, nullptr);
         },
         {"clipTrackChanged Loqua2"}},
        {[&] { sentence.setProperty(ids::text, "t", nullptr); }, {"utteranceTextChanged"}},
        {[&] { sentence.appendChild(child(ids::SynthesisData, ids::data, "<plml/>"), nullptr); },
         {"utteranceAnalysedDataChanged"}},
        {[&] { sentence.getChildWithName(ids::SynthesisData).setProperty(ids::data, "<plml a=\"1\"/>", nullptr); },
         {"utteranceAnalysedDataChanged"}},
        {[&] {
           processor.getTextAnalyzerBroadcaster().call(&TextAnalyzerListener::textAnalyzerChanged,
                                                       juce::String("ja_JP"));
         },
         {"utteranceTextAnalyzerChanged ja_JP"}},
        {[&] { processor.getClipCacheBroadcaster().call(&ClipCacheListener::clipCacheInvalidated, clip); },
         {"utteranceTimeseriesChanged 2", "utteranceTimeseriesChanged 5", "utteranceTimeseriesChanged 6",
          "utteranceTimeseriesChanged 7", "utteranceTimeseriesChanged 8", "clipAudioChanged"}},
        {[&] { frameStyle.appendChild(child(ids::Value), nullptr); }, {"styleWaypointAdded Value"}},
        {[&] { frameStyle.moveChild(0, 1, nullptr); }, {"styleWaypointsReordered"}},
        {[&] { frameStyle.removeChild(1, nullptr); }, {"styleWaypointRemoved"}},
    };
    // Each child type is paired with the id its call must report; the ids are spelled out because
    // they are not consecutive.
    const std::pair<const juce::Identifier*, int> parameters[] = {
        {&ids::SpeedRatio, 0}, {&ids::LogF0Shift, 1}, {&ids::C0Shift, 2},
        {&ids::AlphaShift, 3}, {&ids::HuskyShift, 4}, {&ids::LogF0Scale, 6}};
    // Each parameter gives two rows with the same expected call, one for the node arriving and one
    // for its value changing: SpeedRatio yields "utteranceGlobalParameterChanged 0" twice. Six
    // types make 12 calls.
    for (const auto& [type, id] : parameters) {
      const std::string call = "utteranceGlobalParameterChanged " + std::to_string(id);
      // A local copy for the lambdas to capture by value: they run after this loop has ended, and
      // C++17 does not let them capture the structured binding itself. The sentence can go by
      // reference, as it outlives the rows.
      const juce::Identifier name = *type;
      kinds.push_back({[&sentence, name] { sentence.appendChild(child(name), nullptr); }, {call}});
      kinds.push_back(
          {[&sentence, name] { sentence.getChildWithName(name).setProperty(ids::value, 1.5, nullptr); }, {call}});
    }
    const std::pair<const juce::Identifier*, int> curves[] = {
        {&ids::PhonemeDuration, 2}, {&ids::FrameAlpha, 5}, {&ids::FrameC0, 6}, {&ids::FrameLogF0, 7},
        {&ids::FrameHusky, 8}};
    // The same pair of rows for the curves, with the property "values" in place of "value". Five
    // types make 10 calls, and 19 + 12 + 10 = 41.
    for (const auto& [type, kind] : curves) {
      const std::string call = "utteranceTimeseriesChanged " + std::to_string(kind);
      const juce::Identifier name = *type;
      kinds.push_back({[&sentence, name] { sentence.appendChild(child(name), nullptr); }, {call}});
      kinds.push_back(
          {[&sentence, name] { sentence.getChildWithName(name).setProperty(ids::values, "1", nullptr); }, {call}});
    }
    const size_t count = checkKinds(kinds, log);
    EXPECT_EQ(count, 41u);
    total += count;
    monitor.removeListener(&listener);
  }

  {  // Speech track: 12.
    // The sentence block moved one sentence to the other track, so this track starts with two of
    // its three. The row that appends a sentence therefore comes before the move and the removal.
    juce::ValueTree track = project.speech;
    RecordingSpeechTrackListener listener(log);
    SpeechTrackMonitor monitor;
    monitor.setNode(SpeechTrack(project.node(track)));
    monitor.addListener(&listener);
    // Held here so that the voice survives its own removal and can be put back by the next row.
    // The vocoder row needs it back under the track, where the monitor can hear it.
    juce::ValueTree voice = track.getChildWithName(ids::Voice);
    juce::ValueTree clips = track.getChildWithName(ids::Clips);
    // The voice node has two messages: a change of its version, its removal and its return all
    // report the voice, while a change of its vocoder reports the vocoder alone.
    const std::vector<Kind> kinds{
        {[&] { track.setProperty(ids::name, "n", nullptr); }, {"trackNameChanged"}},
        {[&] { track.setProperty(ids::mute, true, nullptr); }, {"trackMuteChanged true"}},
        {[&] { track.setProperty(ids::solo, true, nullptr); }, {"trackSoloChanged true"}},
        {[&] { track.setProperty(ids::pan, 0.1, nullptr); }, {"trackPanChanged"}},
        {[&] { track.setProperty(ids::volume, 0.1, nullptr); }, {"trackVolumeChanged"}},
        {[&] { voice.setProperty(ids::version, "3", nullptr); }, {"speechTrackVoiceChanged"}},
        {[&] { track.removeChild(voice, nullptr); }, {"speechTrackVoiceChanged"}},
        {[&] { track.appendChild(voice, nullptr); }, {"speechTrackVoiceChanged"}},
        {[&] { voice.setProperty(ids::vocoder, "v", nullptr); }, {"speechTrackVocoderChanged"}},
        {[&] { clips.appendChild(child(ids::Utterance), nullptr); }, {"utteranceAdded Utterance"}},
        {[&] { clips.moveChild(0, 1, nullptr); }, {"utterancesReordered 0 1"}},
        {[&] { clips.removeChild(0, nullptr); }, {"utteranceRemoved 0"}},
    };
    const size_t count = checkKinds(kinds, log);
    EXPECT_EQ(count, 12u);
    total += count;
    monitor.removeListener(&listener);
  }

  {  // Audio clip's own properties: 2.
    RecordingAudioClipListener listener(log);
    AudioClipMonitor monitor;
    monitor.setAudioClip(AudioClip(project.node(project.audioClip)));
    monitor.addListener(&listener);
    // Only the two properties peculiar to audio clips are caused here; the messages shared by all
    // clips were covered through the sentence.
    const std::vector<Kind> kinds{
        {[&] { project.audioClip.setProperty(ids::path, "/tmp/c.wav", nullptr); }, {"audioClipPathChanged"}},
        {[&] { project.audioClip.setProperty(ids::duration, "2.000", nullptr); }, {"audioClipDurationChanged"}},
    };
    const size_t count = checkKinds(kinds, log);
    EXPECT_EQ(count, 2u);
    total += count;
    monitor.removeListener(&listener);
  }

  {  // Project root: 4.
    RecordingPluginDataListener listener(log);
    PluginDataMonitor monitor;
    monitor.setNode(processor.getPluginData());
    monitor.addListener(&listener);
    // Gives the spare root a parent, since the replacement message is caused by taking a root out
    // of its parent. The project's own root stays where it is.
    juce::ValueTree holder(ids::ValueTree);
    juce::ValueTree root = LoquenProcessorServices::makeProjectRoot();
    holder.appendChild(root, nullptr);
    // The replacement row must stay last: it points the monitor at the spare root, after which
    // changes to project.tracks would no longer reach the listener.
    const std::vector<Kind> kinds{
        {[&] { project.tracks.appendChild(child(ids::AudioTrack), nullptr); }, {"trackAdded AudioTrack"}},
        {[&] { project.tracks.moveChild(0, 2, nullptr); }, {"tracksReordered 0 2"}},
        {[&] { project.tracks.removeChild(0, nullptr); }, {"trackRemoved 0"}},
        {[&] {
           monitor.setNode(PluginData::fromTree(&processor, root, &processor.getProjectLock()));
           holder.removeChild(root, nullptr);
         },
         {"pluginDataReplaced"}},
    };
    const size_t count = checkKinds(kinds, log);
    EXPECT_EQ(count, 4u);
    total += count;
    monitor.removeListener(&listener);
  }
  // 41 + 12 + 2 + 4; a new message kind needs a row in its block and changes both that block's
  // count and this sum.
  EXPECT_EQ(total, 59u);
}

}  // namespace
}  // namespace loquen::test
