#pragma once

// The records of the API's text-analysis and speech-synthesis requests.
// Every member is read and written under the record's own mutex once the
// record is in the request list.

#include "server/http_server_impl_base.h"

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
  // 0..100; 100 comes with the state succeeded.
  std::int32_t progress = 0;
  // The complete WAV file for the destination memory.
  std::string wavData;
};

}  // namespace loquen::LoquenProcessorImpl
