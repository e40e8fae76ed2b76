#pragma once

// What the project data model and the data operations use of the audio
// processor: the project tree with its one re-entrant lock and undo
// manager, the track name counters, the voice catalogue under its spin lock,
// the project file, and the engine-backed services behind virtual calls.
// The processor derives from it; tests use a fake with canned answers.
//
// The project: a holder node "ValueTree" whose only child is the root
// "PLLoquen" ("format_version" 7, "editor_version" "1.3.10.0"), made once
// and kept until the services are destroyed; handles that hold the root
// stay valid across project changes.

#include <juce_data_structures/juce_data_structures.h>

#include <cstdint>
#include <vector>

#include "data/clip_audio_cache.h"
#include "data/curve_kind.h"
#include "data/monitors/async_broadcaster.h"
#include "data/monitors/processor_listeners.h"
#include "data/plugin_data.h"
#include "voices/speaker_information.h"

namespace loquen {

class LoquenConfig;
class TextAnalyzer;

class LoquenProcessorServices {
 public:
  LoquenProcessorServices();
  virtual ~LoquenProcessorServices();
  LoquenProcessorServices(const LoquenProcessorServices&) = delete;
  LoquenProcessorServices& operator=(const LoquenProcessorServices&) = delete;

  // A new project root: "format_version" 7, "editor_version" "1.3.10.0",
  // no children.
  static juce::ValueTree makeProjectRoot();

  // ---- Project, lock and undo ----
  juce::CriticalSection& getProjectLock() noexcept { return projectLock; }
  // The handle of the open project's root (this processor, the lock).
  const PluginData& getPluginData() const noexcept { return pluginData; }
  const juce::ValueTree& getProjectHolder() const noexcept { return holder; }
  juce::UndoManager& getUndoManager() noexcept { return undoManager; }

  // The speech-track and audio-track name counters: each insertion of a
  // track increments its counter and uses the new value.
  int nextSpeechTrackNumber() { return ++speechTrackCounter; }
  int nextAudioTrackNumber() { return ++audioTrackCounter; }
  void resetTrackNameCounters() { speechTrackCounter = audioTrackCounter = 0; }

  // The settings object; null when none was given.
  LoquenConfig* getProcessorConfig() const noexcept { return config; }
  void setProcessorConfig(LoquenConfig* settings) noexcept { config = settings; }
  // The "new_track_template" setting (a "Track" node as XML), empty when
  // unset.
  virtual juce::String getNewTrackTemplate() const { return {}; }
  // The "default_export_name" setting ("%T_%u" when unset).
  virtual juce::String getDefaultExportName() const { return "%T_%u"; }
  // The "clip_gap_duration" setting in ticks (0 when unset).
  virtual int64_t getClipGapDuration() const { return 0; }

  // The path of the project file currently open; empty when none.
  juce::String getProjectFilePath() const;
  void setProjectFilePath(const juce::String& path);

  // ---- Voice catalogue ----
  // A copy of the speaker list, taken under its spin lock.
  std::vector<SpeakerInformation_V2> getSpeakers() const;
  void setSpeakers(std::vector<SpeakerInformation_V2> speakers);
  // The spin lock of the speaker list and the list it guards, for lookups
  // that copy one speaker while the project lock is held.
  juce::SpinLock& getSpeakerLock() const noexcept { return speakerLock; }
  const std::vector<SpeakerInformation_V2>& getSpeakersUnlocked() const noexcept { return speakerList; }

  // ---- Text analysers and style weights ----
  // The text analyser of a language; null when none can be made.
  virtual TextAnalyzer* getTextAnalyzer(const juce::String& language);
  // The analyser for the track's "lang" (read under the project lock).
  TextAnalyzer* getTextAnalyzerForTrack(const juce::ValueTree& track);
  // The default style weights of the voice loaded for the track; empty when
  // none is loaded.
  virtual std::vector<double> getDefaultStyleWeights(const juce::ValueTree& track);

  // ---- Synthesis data and caches ----
  // Drops everything derived for the sentence so that it is synthesised
  // again.
  virtual void invalidateUtteranceCache(const juce::ValueTree& utterance);
  // Brings the sentence's synthesis data up to date after an edit (message
  // thread only).
  virtual void updateUtteranceSynthesisData(const juce::ValueTree& utterance, juce::UndoManager* undoManager);
  // Recomputes the project end and the speech end.
  virtual void updateProjectLength();
  // The project end and the speech end in ticks as last recorded.
  virtual int64_t getProjectLength() const;
  virtual int64_t getSpeechEnd() const;
  // The synthesized (model) values of a drawn curve kind, one per 5 ms
  // frame; empty without analysed data.
  virtual std::vector<double> getSynthesisValues(const juce::ValueTree& utterance, CurveKind kind);
  // The synthesized timing (CurveKind::kTiming: the state ends) in ticks;
  // in seconds, for the frame curves the current values; empty without
  // analysed data.
  virtual std::vector<int64_t> getSynthesisTiming(const juce::ValueTree& utterance, CurveKind kind);
  virtual std::vector<double> getSynthesisTimingSeconds(const juce::ValueTree& utterance, CurveKind kind);
  // Phoneme entries of the sentence's cache; 0 without a cache.
  virtual int getUtteranceFrameCount(const juce::ValueTree& utterance);
  // The cache of clip audio; null when there is none.
  virtual ClipAudioCache* getClipAudioCache() { return nullptr; }

  // ---- Broadcasters of the processor (calls delivered on the message thread) ----
  // The processor's own clip-cache notifications (synthesis dropped, synthesized audio stored).
  AsyncBroadcaster<ClipCacheListener>& getClipCacheBroadcaster() noexcept { return clipCacheBroadcaster; }
  // The clip-audio cache's notifications (imported audio stored or shared).
  AsyncBroadcaster<ClipCacheListener>& getAudioCacheBroadcaster() noexcept { return audioCacheBroadcaster; }
  // A language's text analyser was rebuilt.
  AsyncBroadcaster<TextAnalyzerListener>& getTextAnalyzerBroadcaster() noexcept { return textAnalyzerBroadcaster; }
  // The project end changed.
  AsyncBroadcaster<EndTimeListener>& getEndTimeBroadcaster() noexcept { return endTimeBroadcaster; }

 protected:
  // Records the ends that updateProjectLength computed.
  void setRecordedLengths(int64_t projectEnd, int64_t speechEnd);

 private:
  juce::CriticalSection projectLock;
  juce::ValueTree holder;
  PluginData pluginData;
  juce::UndoManager undoManager;
  int speechTrackCounter = 0;
  int audioTrackCounter = 0;
  LoquenConfig* config = nullptr;

  mutable juce::SpinLock speakerLock;
  std::vector<SpeakerInformation_V2> speakerList;

  mutable juce::SpinLock lengthLock;
  int64_t projectLength = 0;
  int64_t speechEnd = 0;

  juce::String projectFilePath;

  AsyncBroadcaster<EndTimeListener> endTimeBroadcaster;
  AsyncBroadcaster<TextAnalyzerListener> textAnalyzerBroadcaster;
  AsyncBroadcaster<ClipCacheListener> audioCacheBroadcaster;
  AsyncBroadcaster<ClipCacheListener> clipCacheBroadcaster;

  JUCE_LEAK_DETECTOR(LoquenProcessorServices)
};

}  // namespace loquen
