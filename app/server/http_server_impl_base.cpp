#include "server/http_server_impl_base.h"

#include "server/api_requests.h"
#include "server/basic_authorization.h"
#include "server/json_bodies.h"

#include <algorithm>

namespace loquen::LoquenProcessorImpl {

namespace http = boost::beast::http;

namespace {

// The resources, below HttpServerImplBase::apiPrefix.
constexpr std::string_view audioDevicesDefaultTarget = "audio-devices/default";
constexpr std::string_view languagesTarget = "languages";
constexpr std::string_view speechSynthesesTarget = "speech-syntheses";
constexpr std::string_view speechSynthesesPrefix = "speech-syntheses/";
constexpr std::string_view textAnalysesTarget = "text-analyses";
constexpr std::string_view textAnalysesPrefix = "text-analyses/";
constexpr std::string_view voicesTarget = "voices";
constexpr std::string_view voicesPrefix = "voices/";

HttpServer::StringResponse unauthorized(const HttpServer::Request& request) {
  // Does not copy the keep-alive wish: open for HTTP/1.1, closed for 1.0.
  HttpServer::StringResponse answer{http::status::unauthorized, request.version()};
  answer.set(http::field::www_authenticate, "Basic realm=\"Protected Area\"");
  answer.set(http::field::content_type, "text/plain");
  answer.body() = "Unauthorized";
  answer.prepare_payload();
  return answer;
}

bool isFinished(HttpServerImplBase::ApiRequest& record) {
  std::lock_guard lock(record.mutex);
  return record.state == HttpServerImplBase::ApiRequest::succeeded ||
         record.state == HttpServerImplBase::ApiRequest::failed;
}

}  // namespace

HttpServerImplBase::HttpServerImplBase(ApiPasswordStore& settings) : apiSettings(settings) {}

HttpServerImplBase::~HttpServerImplBase() = default;

bool HttpServerImplBase::enqueueRequest(std::shared_ptr<ApiRequest> request, bool force) {
  {
    std::lock_guard lock(requestMutex);
    if (force) {
      for (std::size_t i = 0; requests.size() >= requestLimit && i < requests.size();) {
        if (isFinished(*requests[i]))
          requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(i));
        else
          ++i;
      }
    }
    if (requests.size() >= requestLimit) return false;
    requests.push_back(std::move(request));
  }
  requestListChanged();
  return true;
}

std::shared_ptr<HttpServerImplBase::ApiRequest> HttpServerImplBase::findRequest(const RequestId& id) {
  std::lock_guard lock(requestMutex);
  for (const auto& record : requests) {
    std::lock_guard recordLock(record->mutex);
    if (record->id == id) return record;
  }
  return nullptr;
}

std::chrono::milliseconds HttpServerImplBase::failureDelay(int failures) {
  if (failures <= failuresBeforeDelay) return std::chrono::milliseconds(0);
  auto delay = firstFailureDelay;
  for (int i = failuresBeforeDelay + 1; i < failures && delay < longestFailureDelay; ++i) delay *= 2;
  return std::min(delay, longestFailureDelay);
}

HttpServerImplBase::Response HttpServerImplBase::routeApiRequest(HttpServer& server, Request&& request) {
  if (!checkBasicAuthorization(apiSettings, request)) {
    if (consecutiveFailures < 1000) ++consecutiveFailures;
    server.delayCurrentAnswer(failureDelay(consecutiveFailures));
    return unauthorized(request);
  }
  consecutiveFailures = 0;
  return routeAuthenticated(server, request);
}

HttpServerImplBase::Response HttpServerImplBase::routeAuthenticated(HttpServer& server, const Request& request) {
  const auto rawTarget = request.target();
  const std::string_view fullTarget(rawTarget.data(), rawTarget.size());
  if (!fullTarget.starts_with(apiPrefix)) return server.notFound(request);
  const std::string_view target = fullTarget.substr(apiPrefix.size());
  const auto method = request.method();
  const bool get = method == http::verb::get;
  const bool post = method == http::verb::post;
  const bool del = method == http::verb::delete_;

  if (target == audioDevicesDefaultTarget)
    return get ? getDefaultAudioDevice(server, request) : Response(server.methodNotAllowed(request));
  if (target == languagesTarget)
    return get ? listLanguages(server, request) : Response(server.methodNotAllowed(request));
  if (target == speechSynthesesTarget) {
    if (get) return listSpeechSynthesisRequests(server, request);
    if (post) return requestSpeechSynthesis(server, request);
    return server.methodNotAllowed(request);
  }
  if (target.starts_with(speechSynthesesPrefix)) {
    if (const auto id = parseRequestIdFromTarget(target, speechSynthesesPrefix, "/wav")) {
      auto record = std::dynamic_pointer_cast<UtteranceRequest>(findRequest(*id));
      if (!record) return makeProblemResponse(request, 404);
      return get ? getSynthesizedWav(server, request, *id, std::move(record))
                 : Response(server.methodNotAllowed(request));
    }
    if (const auto id = parseRequestIdFromTarget(target, speechSynthesesPrefix, "")) {
      auto record = std::dynamic_pointer_cast<UtteranceRequest>(findRequest(*id));
      if (!record) return makeProblemResponse(request, 404);
      if (get) return getSpeechSynthesisRequest(server, request, *id, std::move(record));
      if (del) return deleteSpeechSynthesisRequest(server, request, *id, std::move(record));
      return server.methodNotAllowed(request);
    }
    return makeProblemResponse(request, 404);
  }
  if (target == textAnalysesTarget) {
    if (get) return listTextAnalysisRequests(server, request);
    if (post) return requestTextAnalysis(server, request);
    return server.methodNotAllowed(request);
  }
  if (target.starts_with(textAnalysesPrefix)) {
    if (const auto id = parseRequestIdFromTarget(target, textAnalysesPrefix, "")) {
      auto record = std::dynamic_pointer_cast<TextAnalysisRequest>(findRequest(*id));
      if (!record) return makeProblemResponse(request, 404);
      if (get) return getTextAnalysisRequest(server, request, *id, std::move(record));
      if (del) return deleteTextAnalysisRequest(server, request, *id, std::move(record));
      return server.methodNotAllowed(request);
    }
    return makeProblemResponse(request, 404);
  }
  if (target == voicesTarget)
    return get ? listVoices(server, request) : Response(server.methodNotAllowed(request));
  if (target.starts_with(voicesPrefix))
    return get ? getVoiceInformation(server, request) : Response(server.methodNotAllowed(request));
  return server.notFound(request);
}

}  // namespace loquen::LoquenProcessorImpl
