#pragma once

// The records of the API's text-analysis and speech-synthesis requests.
// Every member is read and written under the record's own mutex once the
// record is in the request list.

#include "data/utterance.h"
#include "server/http_server_impl_base.h"
#include "voices/speaker_information.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace loquen::LoquenProcessorImpl {

struct HttpServerImplBase::ApiRequest {
  enum State : std::int32_t { queued = 0, running = 1, succeeded = 2, failed = 3 };

  ApiRequest() = default;
  virtual ~ApiRequest() = default;

  std::recursive_mutex mutex;
  std::int32_t state = queued;
  // Why the state is failed; empty otherwise.
  std::string failureReason;
  // All zero until the creating handler sets it.
  RequestId id{};

  JUCE_DECLARE_NON_COPYABLE(ApiRequest)
};

struct HttpServerImplBase::TextAnalysisRequest : HttpServerImplBase::ApiRequest {
  std::string language;
  std::string text;
  // The analysed-text markup; empty until the request has succeeded.
  std::string analyzedText;
};

struct HttpServerImplBase::UtteranceRequest : HttpServerImplBase::ApiRequest {
  enum Destination : std::int32_t { audioDevice = 0, file = 1, memory = 2 };

  std::int32_t destination = audioDevice;
  bool canOverwriteFile = false;
  std::string outputFilePath;
  std::string language;
  // Global parameters as sent (pitch in cents, volume in dB); once the
  // sentence is built, the values in effect.
  std::optional<double> alp;
  std::optional<double> huskiness;
  std::optional<double> intonation;
  std::optional<double> pitch;
  std::optional<double> speed;
  std::optional<double> volume;
  std::vector<double> styleWeights;
  std::string analyzedText;
  std::string text;
  std::string voiceName;
  std::string voiceVersion;
  std::string resolvedVoiceName;
  std::string resolvedVoiceVersion;
  // The library name of the chosen voice in the installed voice records;
  // empty when none was chosen.
  juce::String resolvedVoiceLibraryName;
  // Length of the built sentence in seconds.
  std::optional<double> duration;
  std::vector<std::string> phonemes;
  // In seconds; a negative value leaves that phoneme to the synthesizer.
  std::optional<std::vector<double>> requestedPhonemeDurations;
  std::vector<double> phonemeDurations;
  // The sentence on an API track while the request is served; empty
  // otherwise.
  Utterance sentence;
  // 0..100; 100 comes with the state succeeded.
  std::int32_t progress = 0;
  // The complete WAV file for the destination memory.
  std::string wavData;
};

// The installed voice a speech-synthesis request is built with: the first
// installed voice of the first speaker of the request's language, or, once a
// voice was resolved, the installed voice of that library name and version.
// Both null when none fits. The pointers are into `speakers`.
std::pair<const SpeakerInformation_V2*, const VoiceInformation_V2*> findVoiceForRequest(
    const std::vector<SpeakerInformation_V2>& speakers, const HttpServerImplBase::UtteranceRequest& request);

}  // namespace loquen::LoquenProcessorImpl
