/*
 * Implements the handlers behind the HTTP API. handleRequest sends targets under apiPrefix to the
 * router and the rest to the document server. The POST handlers fill a new record from the body,
 * give it an id and queue it; the GET handlers report on a record while holding its mutex, and the
 * DELETE handlers take it off the list. The request list and the audio device each have a mutex of
 * their own, so that threads can share them.
 */
#include "server/api_endpoints.h"

#include "server/api_documents.h"
#include "server/api_paths.h"
#include "server/api_request_bodies.h"
#include "server/json_bodies.h"

#include <boost/url/parse.hpp>

#include <algorithm>

namespace loquen::LoquenProcessorImpl {

namespace http = boost::beast::http;
namespace json = boost::json;

namespace {

constexpr int voiceFolderKind = 2;

// Takes the response by value so that a freshly made answer can be wrapped in one expression.
// "no-store" tells caches to keep no copy, so a client that polls sees the current state.
HttpServer::StringResponse withNoStore(HttpServer::StringResponse answer) {
  answer.set(http::field::cache_control, "no-store");
  return answer;
}

// The body stays empty, as status 204 allows none.
HttpServer::StringResponse noContent(const HttpServer::Request& request) {
  HttpServer::StringResponse answer{http::status::no_content, request.version()};
  answer.keep_alive(request.keep_alive());
  answer.set(http::field::content_type, "application/json");
  answer.prepare_payload();
  return answer;
}

HttpServer::StringResponse created(const HttpServer::Request& request, std::string_view collection,
                                   const RequestId& id) {
  // The same text goes into the body's "uuid" and the Location header. It is appended directly, so
  // `collection` must end with "/".
  const auto text = requestIdText(id);
  auto answer = makeJsonResponse(request, json::object{{"uuid", text}}, 201);
  answer.set(http::field::location, std::string(collection) + text);
  return answer;
}

json::array numbers(const std::vector<double>& values) {
  json::array array;
  for (const double value : values) array.push_back(value);
  return array;
}

}  // namespace

HttpServer::Response HttpServerImplEndpoints::handleRequest(HttpServer& server, Request&& request) {
  // The target is a view into `request`, so it is tested before the request is moved to the
  // router.
  const auto target = request.target();
  if (std::string_view(target.data(), target.size()).starts_with(apiPrefix))
    return routeApiRequest(server, std::move(request));
  return answerDocumentRequest(server, request);
}

void HttpServerImplEndpoints::setAudioDeviceInfo(const std::string& deviceName, const std::string& deviceTypeName) {
  std::lock_guard lock(audioDeviceMutex);
  // Name and type are replaced together under the lock, so a reader cannot see the name of one
  // device with the type of another.
  audioDevice = std::make_pair(deviceName, deviceTypeName);
}

// Returns a copy made under the lock, which the caller can use without holding it.
std::optional<std::pair<std::string, std::string>> HttpServerImplEndpoints::getAudioDeviceInfo() {
  std::lock_guard lock(audioDeviceMutex);
  return audioDevice;
}

// From here until the next setAudioDeviceInfo, getDefaultAudioDevice answers 404.
void HttpServerImplEndpoints::clearAudioDeviceInfo() {
  std::lock_guard lock(audioDeviceMutex);
  audioDevice.reset();
}

// Finds the entry by address and does not dereference `record`. If two deletions of one request
// overlap, the second finds nothing and returns without a notification.
void HttpServerImplEndpoints::removeRequest(const ApiRequest* record) {
  {
    std::lock_guard lock(requestMutex);
    const auto found =
        std::find_if(requests.begin(), requests.end(), [record](const auto& entry) { return entry.get() == record; });
    if (found == requests.end()) return;
    requests.erase(found);
  }
  // Called after the inner block has released requestMutex, so the notification does not run under
  // that lock.
  requestListChanged();
}

HttpServer::Response HttpServerImplEndpoints::getDefaultAudioDevice(HttpServer&, const Request& request) {
  const auto device = getAudioDeviceInfo();
  if (!device) return makeProblemResponse(request, 404, "No audio device is selected.");
  return makeJsonResponse(request, json::object{{"device_name", device->first}, {"device_type", device->second}});
}

HttpServer::Response HttpServerImplEndpoints::listLanguages(HttpServer&, const Request& request) {
  // The list never changes: it is built once.
  static const json::value languages =
      json::object{{"items", json::array{json::object{{"language", "ja_JP"}}, json::object{{"language", "en_US"}}}}};
  return makeJsonResponse(request, languages);
}

HttpServer::Response HttpServerImplEndpoints::listSpeechSynthesisRequests(HttpServer&, const Request& request) {
  return withNoStore(makeJsonResponse(request, json::object{{"items", makeSpeechSynthesisList(*this)}}));
}

HttpServer::Response HttpServerImplEndpoints::requestSpeechSynthesis(HttpServer&, const Request& request) {
  auto record = std::make_shared<UtteranceRequest>();
  // The body is read straight into the new record. If it is refused, the record is simply dropped:
  // it has no id yet and is in no list.
  const auto check = readSpeechSynthesisBody(request.body(), getInstalledSpeakers(), getApiOutputFolder(), *record);
  if (!check.accepted()) return makeProblemResponse(request, check.status, check.detail);
  record->id = newRequestId();
  // Copied before queueing, because the record may be in use elsewhere once enqueueRequest has it.
  const auto id = record->id;
  // forceEnqueue comes from the request body. A refusal by the queue becomes 409, and the new id
  // is not reported.
  if (!enqueueRequest(record, check.forceEnqueue)) return makeProblemResponse(request, 409, "Request queue is full");
  return created(request, std::string(apiPrefix) + "speech-syntheses/", id);
}

HttpServer::Response HttpServerImplEndpoints::getSynthesizedWav(HttpServer&, const Request& request,
                                                               const RequestId& id,
                                                               std::shared_ptr<UtteranceRequest> record) {
  const auto text = requestIdText(id);
  // One answer for two cases, an unknown id and a request whose audio does not go to memory.
  const auto notFound = [&] {
    return makeProblemResponse(request, 404, "Speech synthesis request \"" + text + "\" or its WAV endpoint was not found.");
  };
  if (!record) return notFound();
  // Taken after the null check, since the mutex belongs to the record. It is held until the
  // return, so the state tested and the audio copied belong together.
  std::lock_guard lock(record->mutex);
  // Tested before the state, so a request with another destination gets 404 at every stage and not
  // a 409 that suggests waiting.
  if (record->destination != UtteranceRequest::memory) return notFound();
  if (record->state != ApiRequest::succeeded)
    return makeConflictWithStateResponse(request,
                                         "WAV endpoint for request \"" + text +
                                             "\" is currently unavailable. The request is not in the \"succeeded\" state.",
                                         "state", json::string(stateName(record->state)));
  HttpServer::StringResponse answer{http::status::ok, request.version()};
  answer.keep_alive(request.keep_alive());
  answer.set(http::field::content_type, "audio/wav");
  // A copy: the record keeps its audio, and the WAV can be fetched again.
  answer.body() = record->wavData;
  answer.prepare_payload();
  return answer;
}

HttpServer::Response HttpServerImplEndpoints::getSpeechSynthesisRequest(HttpServer&, const Request& request,
                                                                       const RequestId& id,
                                                                       std::shared_ptr<UtteranceRequest> record) {
  if (!record)
    return makeProblemResponse(request, 404, "Speech synthesis request \"" + requestIdText(id) + "\" was not found.");
  std::lock_guard lock(record->mutex);
  // Starts from the summary and adds the details. Optional values that are not set are left out of
  // the object and not written as null.
  auto object = makeSpeechSynthesisSummary(*record);
  object["voice_name"] = record->resolvedVoiceName;
  object["voice_version"] = record->resolvedVoiceVersion;
  if (record->duration) object["duration"] = *record->duration;
  json::object parameters;
  // The pairs hold pointers to the optionals, so **value goes through the pointer and then the
  // optional. If pitch alone is set, "global_parameters" holds just "pitch"; if nothing is set and
  // there are no style weights, the whole member is omitted.
  for (const auto& [name, value] : {std::pair<const char*, const std::optional<double>*>{"alp", &record->alp},
                                    {"huskiness", &record->huskiness},
                                    {"intonation", &record->intonation},
                                    {"pitch", &record->pitch},
                                    {"speed", &record->speed},
                                    {"volume", &record->volume}})
    if (value->has_value()) parameters[name] = **value;
  if (!record->styleWeights.empty()) parameters["style_weights"] = numbers(record->styleWeights);
  if (!parameters.empty()) object["global_parameters"] = std::move(parameters);
  if (!record->phonemes.empty()) {
    json::array phonemes;
    for (const auto& phoneme : record->phonemes) phonemes.push_back(json::string(phoneme));
    object["phonemes"] = std::move(phonemes);
  }
  // The test is for presence, so a requested list that is present but empty appears as []. The
  // resulting durations below are left out when empty.
  if (record->requestedPhonemeDurations)
    object["requested_phoneme_durations"] = numbers(*record->requestedPhonemeDurations);
  if (!record->phonemeDurations.empty()) object["phoneme_durations"] = numbers(record->phonemeDurations);
  // Written whatever the state, unlike in getTextAnalysisRequest, which adds the text after
  // success only.
  object["analyzed_text"] = record->analyzedText;
  return withNoStore(makeJsonResponse(request, object));
}

HttpServer::Response HttpServerImplEndpoints::deleteSpeechSynthesisRequest(HttpServer&, const Request& request,
                                                                          const RequestId& id,
                                                                          std::shared_ptr<UtteranceRequest> record) {
  if (!record)
    return makeProblemResponse(request, 404, "Speech synthesis request \"" + requestIdText(id) + "\" was not found.");
  // The state is not checked, so a request can be deleted at any stage. The handler's own
  // shared_ptr keeps the record alive during the call.
  removeRequest(record.get());
  return noContent(request);
}

HttpServer::Response HttpServerImplEndpoints::listTextAnalysisRequests(HttpServer&, const Request& request) {
  return makeJsonResponse(request, json::object{{"items", makeTextAnalysisList(*this)}});
}

HttpServer::Response HttpServerImplEndpoints::requestTextAnalysis(HttpServer&, const Request& request) {
  auto record = std::make_shared<TextAnalysisRequest>();
  // The same steps as requestSpeechSynthesis, but the check needs neither the installed speakers
  // nor the output folder.
  const auto check = readTextAnalysisBody(request.body(), *record);
  if (!check.accepted()) return makeProblemResponse(request, check.status, check.detail);
  record->id = newRequestId();
  const auto id = record->id;
  if (!enqueueRequest(record, check.forceEnqueue)) return makeProblemResponse(request, 409, "Request queue is full");
  return created(request, std::string(apiPrefix) + "text-analyses/", id);
}

HttpServer::Response HttpServerImplEndpoints::getTextAnalysisRequest(HttpServer&, const Request& request,
                                                                    const RequestId& id,
                                                                    std::shared_ptr<TextAnalysisRequest> record) {
  if (!record)
    return makeProblemResponse(request, 404, "Text analysis request \"" + requestIdText(id) + "\" was not found.");
  std::lock_guard lock(record->mutex);
  auto object = makeTextAnalysisSummary(*record);
  // Until the analysis has succeeded the client gets the summary alone, and the missing
  // "analyzed_text" member shows that there is no result yet.
  if (record->state == ApiRequest::succeeded) object["analyzed_text"] = record->analyzedText;
  return makeJsonResponse(request, object);
}

HttpServer::Response HttpServerImplEndpoints::deleteTextAnalysisRequest(HttpServer&, const Request& request,
                                                                       const RequestId& id,
                                                                       std::shared_ptr<TextAnalysisRequest> record) {
  if (!record)
    return makeProblemResponse(request, 404, "Text analysis request \"" + requestIdText(id) + "\" was not found.");
  removeRequest(record.get());
  return noContent(request);
}

HttpServer::Response HttpServerImplEndpoints::listVoices(HttpServer&, const Request& request) {
  return makeJsonResponse(request, json::object{{"items", makeVoiceList(getInstalledSpeakers())}});
}

// Takes the voice name and version from the path itself, finds the installed voice and adds its
// default style weights from a cache.
HttpServer::Response HttpServerImplEndpoints::getVoiceInformation(HttpServer& server, const Request& request) {
  const auto target = request.target();
  const auto url = boost::urls::parse_origin_form(std::string_view(target.data(), target.size()));
  if (!url) return server.internalServerError(request);
  const auto segments = url->encoded_segments();
  auto position = segments.begin();
  // Leaves `position` at the segment after the prefix, which is read as the voice name. A target
  // without the prefix gives 500 and not 404.
  if (!consumeVoicesPathPrefix(segments, position)) return server.internalServerError(request);
  constexpr std::string_view noNameAndVersion = "The path does not name a voice and its version.";
  if (position == segments.end()) return makeProblemResponse(request, 404, noNameAndVersion);
  // Decoded before the comparison, so a name sent with "%20" matches one that contains a space.
  const std::string voiceName = (*position).decode();
  ++position;
  if (position == segments.end()) return makeProblemResponse(request, 404, noNameAndVersion);
  const std::string voiceVersion = (*position).decode();

  // A local copy that must outlive foundSpeaker and foundVoice, which point into it.
  const auto speakers = getInstalledSpeakers();
  const SpeakerInformation_V2* foundSpeaker = nullptr;
  const VoiceInformation_V2* foundVoice = nullptr;
  for (const auto& speaker : speakers) {
    if (apiVoiceName(speaker) != voiceName) continue;
    // Goes from the last voice to the first, so if two installed entries have the same version,
    // the later one is used.
    for (auto voice = speaker.voices.rbegin(); voice != speaker.voices.rend(); ++voice) {
      if (voice->isInstalled(voiceFolderKind) && voice->version.toStdString() == voiceVersion) {
        foundSpeaker = &speaker;
        foundVoice = &*voice;
        break;
      }
    }
    // If a speaker of that name lacks the version, the search goes on, since another speaker may
    // have the same API name.
    if (foundVoice != nullptr) break;
  }
  if (foundVoice == nullptr) return makeProblemResponse(request, 404, "No installed voice has that name and version.");

  auto object = makeVoiceObject(*foundSpeaker, *foundVoice);
  // The version is part of the key, so two versions of one voice file name do not share weights.
  const auto key = std::make_pair(foundVoice->fileName, foundVoice->version);
  auto cached = defaultStyleWeightsCache.find(key);
  if (cached == defaultStyleWeightsCache.end()) {
    auto weights = loadDefaultStyleWeights(*foundSpeaker, *foundVoice);
    // An empty result is not cached: `cached` stays at end(), the member is omitted below, and the
    // next request tries to load the weights again.
    if (!weights.empty()) cached = defaultStyleWeightsCache.emplace(key, std::move(weights)).first;
  }
  if (cached != defaultStyleWeightsCache.end() && !cached->second.empty())
    object["default_style_weights"] = numbers(cached->second);
  if (!foundVoice->emotions.isEmpty()) object["style_names"] = makeStyleNames(*foundVoice);
  return makeJsonResponse(request, object);
}

}  // namespace loquen::LoquenProcessorImpl
