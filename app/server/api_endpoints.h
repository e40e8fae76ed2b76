#pragma once

// The API's endpoint handlers that need nothing of the processor: the
// languages and the default audio device, the text-analysis and
// speech-synthesis requests (create with validation, list, read, delete,
// WAV data) and the voices. What they need of the processor side comes
// through the hooks below; starting and serving the requests is the
// processor's part.

#include "server/api_requests.h"
#include "server/http_server_impl_base.h"
#include "voices/speaker_information.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace loquen::LoquenProcessorImpl {

class HttpServerImplEndpoints : public HttpServerImplBase {
 public:
  using HttpServerImplBase::HttpServerImplBase;

  // Every request of the program's server: targets below apiPrefix go to
  // the router (which asks for credentials), the others to the documents
  // under "/docs/". Server thread.
  Response handleRequest(HttpServer& server, Request&& request);

  // The audio device the processor last prepared to play on (name, type).
  void setAudioDeviceInfo(const std::string& deviceName, const std::string& deviceTypeName);
  std::optional<std::pair<std::string, std::string>> getAudioDeviceInfo();
  // Forgets the record (the device manager has no device any more).
  void clearAudioDeviceInfo();

 protected:
  // A copy of the installed speakers, taken for one request.
  virtual std::vector<SpeakerInformation_V2> getInstalledSpeakers() = 0;
  // The folder that speech syntheses with the destination "file" write into.
  virtual juce::File getApiOutputFolder() = 0;
  // The default style weights of a voice, loading it when needed; empty when
  // it cannot be loaded. Results that are not empty are cached per voice
  // file and version.
  virtual std::vector<double> loadDefaultStyleWeights(const SpeakerInformation_V2& speaker,
                                                      const VoiceInformation_V2& voice) = 0;

  Response getDefaultAudioDevice(HttpServer& server, const Request& request) override;
  Response listLanguages(HttpServer& server, const Request& request) override;
  Response listSpeechSynthesisRequests(HttpServer& server, const Request& request) override;
  Response requestSpeechSynthesis(HttpServer& server, const Request& request) override;
  Response getSynthesizedWav(HttpServer& server, const Request& request, const RequestId& id,
                             std::shared_ptr<UtteranceRequest> record) override;
  Response getSpeechSynthesisRequest(HttpServer& server, const Request& request, const RequestId& id,
                                     std::shared_ptr<UtteranceRequest> record) override;
  Response deleteSpeechSynthesisRequest(HttpServer& server, const Request& request, const RequestId& id,
                                        std::shared_ptr<UtteranceRequest> record) override;
  Response listTextAnalysisRequests(HttpServer& server, const Request& request) override;
  Response requestTextAnalysis(HttpServer& server, const Request& request) override;
  Response getTextAnalysisRequest(HttpServer& server, const Request& request, const RequestId& id,
                                  std::shared_ptr<TextAnalysisRequest> record) override;
  Response deleteTextAnalysisRequest(HttpServer& server, const Request& request, const RequestId& id,
                                     std::shared_ptr<TextAnalysisRequest> record) override;
  Response listVoices(HttpServer& server, const Request& request) override;
  Response getVoiceInformation(HttpServer& server, const Request& request) override;

 private:
  void removeRequest(const ApiRequest* record);

  std::recursive_mutex audioDeviceMutex;
  std::optional<std::pair<std::string, std::string>> audioDevice;
  // (voice file name, version) -> default style weights; server thread only.
  std::map<std::pair<juce::String, juce::String>, std::vector<double>> defaultStyleWeightsCache;
};

}  // namespace loquen::LoquenProcessorImpl
