/*
 * Turns one request record into a sentence on a track of the API project and writes the outcome
 * back into the same record. A fitting track is searched first, or another one is given a new
 * voice; it then moves to the front and receives the sentence. Parameters, style weights, text and
 * phoneme durations are applied next, and the values the sentence ends up with replace the
 * requested ones. The record is thus both input and output: a voice resolved by one build narrows
 * the track search of a later build with the same record.
 */
#include "server/api_utterance.h"

#include "data/speech_track.h"
#include "data/ticks.h"
#include "data/value_lists.h"
#include "server/json_bodies.h"

#include <cmath>
#include <limits>

namespace loquen::LoquenProcessorImpl {

namespace {

using UtteranceRequest = HttpServerImplBase::UtteranceRequest;
using ApiRequest = HttpServerImplBase::ApiRequest;

// Stands for a duration without a value in both directions: negative requested durations become
// NaN, and unset ticks are reported as NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void markFailed(UtteranceRequest& record, std::string reason) {
  std::lock_guard lock(record.mutex);
  record.state = ApiRequest::failed;
  record.failureReason = std::move(reason);
}

// A track fits when its voice speaks the request's language and, once the
// request resolved a voice, is exactly that voice.
bool trackFits(const SpeechTrack& track, const UtteranceRequest& record) {
  if (!track.isValid()) return false;
  const auto voice = track.getVoiceInformation();
  if (!voice || voice->speaker.language.toStdString() != record.language) return false;
  if (record.resolvedVoiceLibraryName.isEmpty()) return true;
  return voice->voice.fileName == record.resolvedVoiceLibraryName &&
         voice->voice.version.toStdString() == record.resolvedVoiceVersion;
}

// The result can be invalid, so both searches test isValid before they settle on an index.
SpeechTrack speechTrackAt(const PluginData& project, int index) {
  return SpeechTrack::fromTrack(project.getTrack(index));
}

double ticksToSeconds(int64_t ticks) {
  return ticks == kUnsetTicks ? kNaN : static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
}

}  // namespace

bool isCompleteAudio(const ClipAudioBuffer* audio) {
  if (audio == nullptr) return false;
  const int length = audio->samples.getNumSamples();
  // With 48000 samples, a valid range of 0 to 48000 passes and 0 to 47999 does not; a buffer
  // without samples never counts as complete.
  return length > 0 && audio->validStart <= 0 && audio->validEnd >= length;
}

Utterance buildApiUtterance(const PluginData& apiProject, UtteranceRequest& record,
                            const std::vector<SpeakerInformation_V2>& installedSpeakers) {
  // Held until return, because the index found by the searches is used again by setVoice and
  // moveTrack.
  const DataNode::ScopedLock projectLock(apiProject);
  const int trackCount = apiProject.getNumTracks();
  if (trackCount == 0) {
    markFailed(record, "There is no track to speak on");
    return {};
  }

  int chosen = -1;
  for (int index = 0; index < trackCount && chosen < 0; ++index)
    if (trackFits(speechTrackAt(apiProject, index), record)) chosen = index;

  if (chosen < 0) {
    // No track fits, so the last valid one gets a new voice. Used tracks move to the front, which
    // leaves those unused for longest at the end: with speech tracks A, B, C, track C is taken and
    // the order becomes C, A, B.
    for (int index = trackCount - 1; index >= 0 && chosen < 0; --index)
      if (speechTrackAt(apiProject, index).isValid()) chosen = index;
    if (chosen < 0) {
      markFailed(record, "There is no speech track to speak on");
      return {};
    }
    const auto [speaker, voice] = findVoiceForRequest(installedSpeakers, record);
    if (speaker == nullptr || voice == nullptr) {
      markFailed(record, record.voiceName.empty()
                             ? "No installed voice speaks " + record.language
                             : "No installed voice " + record.voiceName +
                                   (record.voiceVersion.empty() ? "" : " " + record.voiceVersion) + " speaks " +
                                   record.language);
      return {};
    }
    speechTrackAt(apiProject, chosen).setVoice(SpeakerVoice{*speaker, *voice}, nullptr);
  }

  apiProject.moveTrack(chosen, 0, nullptr);
  // Fetched again at index 0, since after the move the old index names another track unless it was
  // 0 already.
  const SpeechTrack track = speechTrackAt(apiProject, 0);
  const Utterance sentence = track.insertNewUtteranceAtTime(0, nullptr);
  if (!sentence.isValid()) {
    markFailed(record, "The sentence could not be made");
    return {};
  }

  std::lock_guard recordLock(record.mutex);
  // Once the library name is set here, trackFits no longer accepts a track on its language alone.
  if (const auto voice = sentence.getTrack().getVoiceInformation()) {
    record.resolvedVoiceName = (voice->speaker.speakerName + "_" + voice->speaker.language).toStdString();
    record.resolvedVoiceVersion = voice->voice.version.toStdString();
    record.resolvedVoiceLibraryName = voice->voice.fileName;
  }

  using namespace GlobalParameter;
  // A parameter the request left out keeps the sentence's own value, which the read-back further
  // down then reports.
  if (record.speed) sentence.setGlobalParameter(kSpeedRatio, *record.speed, nullptr);
  if (record.volume) sentence.setGlobalParameter(kC0Shift, logAmplitudeFromDecibels(*record.volume), nullptr);
  if (record.pitch) sentence.setGlobalParameter(kLogF0Shift, logRatioFromCents(*record.pitch), nullptr);
  if (record.alp) sentence.setGlobalParameter(kAlphaShift, *record.alp, nullptr);
  if (record.intonation) sentence.setGlobalParameter(kLogF0Scale, *record.intonation, nullptr);
  if (record.huskiness) sentence.setGlobalParameter(kHuskyShift, *record.huskiness, nullptr);

  // A new sentence has a first waypoint only when the voice's default
  // weights are known; without one the requested weights have nowhere to go.
  if (!record.styleWeights.empty() && sentence.getNumStyleWaypoints() > 0)
    sentence.getStyleWaypoint(0).setValues(record.styleWeights, nullptr, true);

  // Analysed text wins over plain text: when both are present, the plain text is not read.
  if (!record.analyzedText.empty()) {
    sentence.setAnalysedData(juce::String::fromUTF8(record.analyzedText.c_str()), nullptr);
    if (sentence.isEmpty()) {
      // Written directly rather than through markFailed, which takes the lock itself, as
      // recordLock already covers these fields.
      record.state = ApiRequest::failed;
      record.failureReason = "analyzed_text holds nothing to speak";
      return {};
    }
  } else {
    sentence.setText(juce::String::fromUTF8(record.text.c_str()), std::nullopt, nullptr, false, false);
  }

  if (record.requestedPhonemeDurations && !record.requestedPhonemeDurations->empty()) {
    std::vector<double> durations;
    durations.reserve(record.requestedPhonemeDurations->size());
    // The comparison is false for NaN too, so -1 and NaN both become kNaN, while 0 stays a real
    // duration of zero.
    for (const double value : *record.requestedPhonemeDurations) durations.push_back(value >= 0.0 ? value : kNaN);
    sentence.setTimeseriesValues(CurveKind::kPhonemeDurations, durations, nullptr);
  }

  record.state = ApiRequest::running;

  record.duration = static_cast<double>(sentence.getDuration()) / static_cast<double>(kTicksPerSecond);
  // Volume and pitch return to the request's units, decibels and cents, so the record can be fed
  // to another build unchanged.
  record.speed = sentence.getGlobalParameter(kSpeedRatio);
  record.volume = decibelsFromLogAmplitude(sentence.getGlobalParameter(kC0Shift));
  record.pitch = centsFromLogRatio(sentence.getGlobalParameter(kLogF0Shift));
  record.alp = sentence.getGlobalParameter(kAlphaShift);
  record.intonation = sentence.getGlobalParameter(kLogF0Scale);
  record.huskiness = sentence.getGlobalParameter(kHuskyShift);
  // Requested weights that found no waypoint are dropped here, so the record lists only weights
  // the sentence holds.
  record.styleWeights.clear();
  if (sentence.getNumStyleWaypoints() > 0) record.styleWeights = sentence.getStyleWaypoint(0).getValues();
  record.phonemes.clear();
  const juce::String markup = sentence.getAnalysedData();
  for (const auto& phoneme : phonemesFromAnalysedMarkup(markup)) record.phonemes.push_back(phoneme.toStdString());
  record.phonemeDurations.clear();
  for (const int64_t ticks : sentence.getPhonemeTiming(CurveKind::kPhonemeDurations))
    record.phonemeDurations.push_back(ticksToSeconds(ticks));
  record.analyzedText = markup.toStdString();

  // Plain text with nothing to speak is not marked failed: the state stays running, the results
  // are already copied, and the caller must check for an empty Utterance.
  if (sentence.isEmpty()) return {};
  return sentence;
}

}  // namespace loquen::LoquenProcessorImpl
