/*
 * Turns monitor callbacks into comparable text, so that a test can check which calls arrived, in
 * what order and with which values by comparing one vector. A test owns a CallLog, hands it to a
 * listener, attaches that listener to a monitor, changes the tree, lets the message queue run and
 * compares. Callbacks with values to show go through line(), the others push their bare name, so
 * the exact strings are a contract with the expectations in the tests. The listeners hold the log
 * by reference, so it must outlive them.
 */
#pragma once

// Listeners of every monitor kind that write each call they receive, with
// its values, as one line into a shared log.

#include <cstdint>
#include <string>
#include <vector>

#include "data/monitors/audio_clip_monitor.h"
#include "data/monitors/audio_track_monitor.h"
#include "data/monitors/plugin_data_monitor.h"
#include "data/monitors/speech_track_monitor.h"
#include "data/monitors/style_waypoint_monitor.h"
#include "data/monitors/track_monitor.h"
#include "data/monitors/utterance_monitor.h"

namespace loquen::test {

using CallLog = std::vector<std::string>;

// The node's type name stands for the node in the log, such as "AudioTrack". Two nodes of one type
// look alike there.
inline std::string typeOf(const DataNode& node) { return node.getTree().getType().toString().toStdString(); }
inline std::string flag(bool value) { return value ? "true" : "false"; }

// Joins an operation name and its values with spaces.
template <class... Values>
std::string line(const char* operation, const Values&... values) {
  // Folds over the values, so line("utterancesReordered", "0", "2") gives "utterancesReordered 0
  // 2". Values must already be strings: an integer added to the " " literal would move the pointer
  // instead of printing the number, which is why callers use std::to_string.
  std::string text = operation;
  ((text += " " + values), ...);
  return text;
}

class RecordingTrackListener : public TrackListener {
 public:
  explicit RecordingTrackListener(CallLog& calls) : log(calls) {}
  void trackNameChanged(const Track&) override { log.push_back("trackNameChanged"); }
  // Logs the flag that came with the call, not the track's present state, so two quick changes can
  // be told apart.
  void trackMuteChanged(const Track&, bool muted) override { log.push_back(line("trackMuteChanged", flag(muted))); }
  void trackSoloChanged(const Track&, bool soloed) override { log.push_back(line("trackSoloChanged", flag(soloed))); }
  void trackPanChanged(const Track&) override { log.push_back("trackPanChanged"); }
  void trackVolumeChanged(const Track&) override { log.push_back("trackVolumeChanged"); }
  CallLog& log;
};

// Puts the general track calls and the speech-track calls into one log, so their order relative to
// each other can be checked.
class RecordingSpeechTrackListener : public SpeechTrackListener {
 public:
  explicit RecordingSpeechTrackListener(CallLog& calls) : log(calls) {}
  void trackNameChanged(const Track&) override { log.push_back("trackNameChanged"); }
  void trackMuteChanged(const Track&, bool muted) override { log.push_back(line("trackMuteChanged", flag(muted))); }
  void trackSoloChanged(const Track&, bool soloed) override { log.push_back(line("trackSoloChanged", flag(soloed))); }
  void trackPanChanged(const Track&) override { log.push_back("trackPanChanged"); }
  void trackVolumeChanged(const Track&) override { log.push_back("trackVolumeChanged"); }
  void speechTrackVoiceChanged(const SpeechTrack&) override { log.push_back("speechTrackVoiceChanged"); }
  void speechTrackVocoderChanged(const SpeechTrack&) override { log.push_back("speechTrackVocoderChanged"); }
  void utteranceAdded(const SpeechTrack&, const Clip& clip) override {
    log.push_back(line("utteranceAdded", typeOf(clip)));
    // The log line holds just the type, so the tree is kept as well. A ValueTree copy refers to
    // the same node, which lets a test check with == that exactly its own sentence was reported.
    added.push_back(clip.getTree());
  }
  // An index is what gets logged, since the call brings no clip.
  void utteranceRemoved(const SpeechTrack&, int64_t index) override {
    log.push_back(line("utteranceRemoved", std::to_string(index)));
  }
  void utterancesReordered(const SpeechTrack&, int64_t from, int64_t to) override {
    log.push_back(line("utterancesReordered", std::to_string(from), std::to_string(to)));
  }
  CallLog& log;
  std::vector<juce::ValueTree> added;
};

// Of the general track calls, it records mute and pan. Name, solo and volume changes leave no
// line, so an expectation here says nothing about them.
class RecordingAudioTrackListener : public AudioTrackListener {
 public:
  explicit RecordingAudioTrackListener(CallLog& calls) : log(calls) {}
  void trackMuteChanged(const Track&, bool muted) override { log.push_back(line("trackMuteChanged", flag(muted))); }
  void trackPanChanged(const Track&) override { log.push_back("trackPanChanged"); }
  void audioClipAdded(const AudioTrack&, const Clip& clip) override {
    log.push_back(line("audioClipAdded", typeOf(clip)));
  }
  void audioClipRemoved(const AudioTrack&, int64_t index) override {
    log.push_back(line("audioClipRemoved", std::to_string(index)));
  }
  void audioClipsReordered(const AudioTrack&, int64_t from, int64_t to) override {
    log.push_back(line("audioClipsReordered", std::to_string(from), std::to_string(to)));
  }
  CallLog& log;
};

class RecordingUtteranceListener : public UtteranceListener {
 public:
  explicit RecordingUtteranceListener(CallLog& calls) : log(calls) {}
  void clipDisableChanged(const Clip&) override { log.push_back("clipDisableChanged"); }
  void clipStartChanged(const Clip&) override { log.push_back("clipStartChanged"); }
  void clipExportNameChanged(const Clip&) override { log.push_back("clipExportNameChanged"); }
  void clipCommentChanged(const Clip&) override { log.push_back("clipCommentChanged"); }
  void clipAudioChanged(const Clip&) override { log.push_back("clipAudioChanged"); }
  // The destination is identified by name, asked of the track when the call arrives, so a test
  // must name its tracks differently to tell them apart.
  void clipTrackChanged(const Clip&, const Track& track) override {
    log.push_back(line("clipTrackChanged", track.getName().toStdString()));
  }
  void utteranceTextChanged(const Utterance&) override { log.push_back("utteranceTextChanged"); }
  void utteranceAnalysedDataChanged(const Utterance&) override { log.push_back("utteranceAnalysedDataChanged"); }
  void utteranceTextAnalyzerChanged(const Utterance&, const juce::String& language) override {
    log.push_back(line("utteranceTextAnalyzerChanged", language.toStdString()));
  }
  void utteranceGlobalParameterChanged(const Utterance&, int id) override {
    log.push_back(line("utteranceGlobalParameterChanged", std::to_string(id)));
  }
  // Curve kinds are logged as numbers: a change to PhonemeDuration reads
  // "utteranceTimeseriesChanged 2".
  void utteranceTimeseriesChanged(const Utterance&, CurveKind kind) override {
    log.push_back(line("utteranceTimeseriesChanged", std::to_string(toInt(kind))));
  }
  void styleWaypointAdded(const Utterance&, const StyleWaypoint& waypoint) override {
    log.push_back(line("styleWaypointAdded", typeOf(waypoint)));
  }
  // Neither removal nor reordering carries a position, unlike the track lists, so the log shows
  // that a waypoint left but not which one.
  void styleWaypointRemoved(const Utterance&) override { log.push_back("styleWaypointRemoved"); }
  void styleWaypointsReordered(const Utterance&) override { log.push_back("styleWaypointsReordered"); }
  CallLog& log;
};

class RecordingAudioClipListener : public AudioClipListener {
 public:
  explicit RecordingAudioClipListener(CallLog& calls) : log(calls) {}
  void clipDisableChanged(const Clip&) override { log.push_back("clipDisableChanged"); }
  void clipStartChanged(const Clip&) override { log.push_back("clipStartChanged"); }
  void clipExportNameChanged(const Clip&) override { log.push_back("clipExportNameChanged"); }
  void clipCommentChanged(const Clip&) override { log.push_back("clipCommentChanged"); }
  void clipAudioChanged(const Clip&) override { log.push_back("clipAudioChanged"); }
  void clipTrackChanged(const Clip&, const Track& track) override {
    log.push_back(line("clipTrackChanged", track.getName().toStdString()));
  }
  void audioClipPathChanged(const AudioClip&) override { log.push_back("audioClipPathChanged"); }
  void audioClipDurationChanged(const AudioClip&) override { log.push_back("audioClipDurationChanged"); }
  CallLog& log;
};

class RecordingStyleWaypointListener : public StyleWaypointListener {
 public:
  explicit RecordingStyleWaypointListener(CallLog& calls) : log(calls) {}
  // The time is an argument, so two moves waiting in the queue are logged with two times.
  void styleWaypointMoved(const StyleWaypoint&, int64_t time) override {
    log.push_back(line("styleWaypointMoved", std::to_string(time)));
  }
  void styleWaypointValuesChanged(const StyleWaypoint&) override { log.push_back("styleWaypointValuesChanged"); }
  void styleWaypointParentChanged(const StyleWaypoint&) override { log.push_back("styleWaypointParentChanged"); }
  CallLog& log;
};

class RecordingPluginDataListener : public PluginDataListener {
 public:
  explicit RecordingPluginDataListener(CallLog& calls) : log(calls) {}
  void pluginDataReplaced(const PluginData&) override { log.push_back("pluginDataReplaced"); }
  void trackAdded(const PluginData&, const Track& track) override { log.push_back(line("trackAdded", typeOf(track))); }
  // The index is the one the track had when it was removed. Emptying three tracks from the end
  // logs 2, 1, 0.
  void trackRemoved(const PluginData&, int64_t index) override {
    log.push_back(line("trackRemoved", std::to_string(index)));
  }
  void tracksReordered(const PluginData&, int64_t from, int64_t to) override {
    log.push_back(line("tracksReordered", std::to_string(from), std::to_string(to)));
  }
  CallLog& log;
};

}  // namespace loquen::test
