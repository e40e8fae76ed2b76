/*
 * Puts the REST API behind a password, slows down clients that keep failing to log in, and sends
 * each accepted request to the handler for its path and method. holdApiRequest comes first and
 * says how long the server should wait; routeApiRequest then refuses the request, rejects its
 * login or passes it on to routeAuthenticated. Both steps share the login table, which needs no
 * lock because only the server thread uses it, and rely on the server remembering whether a
 * request was held. The request list is separate and has its own mutex.
 */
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
// The slash tells one request from the whole list: without it the target must match exactly, with
// it the rest is read as an id.
constexpr std::string_view speechSynthesesPrefix = "speech-syntheses/";
constexpr std::string_view textAnalysesTarget = "text-analyses";
constexpr std::string_view textAnalysesPrefix = "text-analyses/";
constexpr std::string_view voicesTarget = "voices";
constexpr std::string_view voicesPrefix = "voices/";

// The path is not echoed: it may hold anything.
constexpr std::string_view notARequestId = "The path does not end in a request id (a UUID).";

HttpServer::StringResponse unauthorized(const HttpServer::Request& request) {
  // Does not copy the keep-alive wish: open for HTTP/1.1, closed for 1.0.
  HttpServer::StringResponse answer{http::status::unauthorized, request.version()};
  // HTTP requires this header on a 401 answer; it tells the client to send a user name and
  // password.
  answer.set(http::field::www_authenticate, "Basic realm=\"Protected Area\"");
  answer.set(http::field::content_type, "text/plain");
  answer.body() = "Unauthorized";
  // Sets the content length from the body, so it has to come after the body is filled.
  answer.prepare_payload();
  return answer;
}

// Queued and running requests do not count as finished, which keeps enqueueRequest from throwing
// out work still to be done.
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
      // Searches from the oldest and removes no more than it must: with 100 records of which the
      // fourth and eighth are finished, only the fourth goes. The index stands still after a
      // removal, because the next record has moved into its place. If all 100 are queued or
      // running, the list stays full and the new record is turned away below.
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

// Returns shared ownership, so a handler can go on using the record even if it is taken off the
// list meanwhile.
std::shared_ptr<HttpServerImplBase::ApiRequest> HttpServerImplBase::findRequest(const RequestId& id) {
  std::lock_guard lock(requestMutex);
  for (const auto& record : requests) {
    std::lock_guard recordLock(record->mutex);
    if (record->id == id) return record;
  }
  return nullptr;
}

// Up to 5 failures give 0 ms, 6 give 250, 7 give 500, and so on to 8000 at 11. The loop ends once
// the longest delay is reached, so a large count neither takes long nor overflows.
std::chrono::milliseconds HttpServerImplBase::failureDelay(int failures) {
  if (failures <= failuresBeforeDelay) return std::chrono::milliseconds(0);
  auto delay = firstFailureDelay;
  for (int i = failuresBeforeDelay + 1; i < failures && delay < longestFailureDelay; ++i) delay *= 2;
  return std::min(delay, longestFailureDelay);
}

HttpServerImplBase::ClientLogins& HttpServerImplBase::loginsOf(const boost::asio::ip::address& address,
                                                                std::chrono::steady_clock::time_point now) {
  std::string key;
  if (address.is_v6()) {
    // One site gets a whole /64: its hosts count as one client.
    auto bytes = address.to_v6().to_bytes();
    // Clears the last 8 of the 16 bytes, so addresses that differ only there share one key.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    key = boost::asio::ip::address_v6(bytes).to_string() + "/64";
  } else {
    key = address.to_string();
  }
  // Clients with nothing held are forgotten once there are many, so the
  // table stays small whatever the number of addresses.
  if (logins.size() >= 4096 && !logins.contains(key))
    std::erase_if(logins, [now](const auto& entry) {
      // An entry whose last turn is still to come is kept, or the spacing of its held requests
      // would be lost.
      return entry.second.consecutiveFailures <= failuresBeforeDelay && entry.second.lastAnswer <= now;
    });
  // A new client starts here with zero counts. References into a std::map survive insertions and
  // the removal of other entries, so the caller can keep this one while it handles the request.
  return logins[key];
}

// Zero means no hold and covers three cases: a path outside the API, a client with fewer than 5
// failures, and a wait that would be too long. routeApiRequest tells the last case by the failure
// count together with the missing hold.
std::chrono::milliseconds HttpServerImplBase::holdApiRequest(HttpServer& server, const Request& request) {
  const auto target = request.target();
  if (!std::string_view(target.data(), target.size()).starts_with(apiPrefix)) return std::chrono::milliseconds(0);
  const auto now = std::chrono::steady_clock::now();
  auto& client = loginsOf(server.currentClientAddress(), now);
  if (client.consecutiveFailures < failuresBeforeDelay) return std::chrono::milliseconds(0);
  // A held client's requests, good or bad, are looked at in turn, each its
  // delay after the one before: neither the number of guesses nor the time
  // of an answer grows with the connections, and a right guess comes no
  // sooner than a wrong one. Its credentials are checked only then, so a
  // crowd of guesses costs no password hashes up front.
  if (client.lastAnswer <= now) client.held = 0;  // whatever was held is done (or its connection gone)
  // Requests already held count as failures to come. With 5 failures and several requests arriving
  // together, the first waits 250 ms, the second 500 more (750), the third 1000 more (1750); the
  // seventh waits 23750 ms, and the eighth would need 31750, which is over the limit.
  const auto answerAt =
      std::max(now, client.lastAnswer) + failureDelay(client.consecutiveFailures + client.held + 1);
  // Rounded up, so that a request is not looked at before its turn.
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(answerAt - now);
  if (wait > longestLoginWait) return std::chrono::milliseconds(0);  // refused by routeApiRequest
  // Only a request that gets a turn moves these values, so refused ones do not push later turns
  // further back.
  client.lastAnswer = answerAt;
  ++client.held;
  // Zero would mean not held, and routeApiRequest would then answer 429.
  return std::max(wait, std::chrono::milliseconds(1));
}

HttpServerImplBase::Response HttpServerImplBase::routeApiRequest(HttpServer& server, Request&& request) {
  const auto now = std::chrono::steady_clock::now();
  auto& client = loginsOf(server.currentClientAddress(), now);
  if (client.consecutiveFailures >= failuresBeforeDelay && !server.currentRequestWasHeld()) {
    // holdApiRequest found no turn within the longest wait.
    const auto retry = std::chrono::ceil<std::chrono::seconds>(client.lastAnswer - now);
    auto answer = makeProblemResponse(request, 429, "Too many failed logins from this address; try again later.");
    // With the last turn 23750 ms away the client is told 24 seconds; the lower bound keeps the
    // value at 1 or more.
    answer.set(http::field::retry_after, std::to_string(std::max<long long>(1, retry.count())));
    answer.keep_alive(false);
    return answer;
  }
  // The turn has come, so the request is no longer a failure to come; a wrong login is counted in
  // consecutiveFailures instead. The count can already be zero here, because holdApiRequest resets
  // it once the last turn has passed.
  if (server.currentRequestWasHeld() && client.held > 0) --client.held;
  if (!checkBasicAuthorization(apiSettings, request)) {
    // The delay is at its longest from 11 failures on, so the cap changes no wait and only keeps
    // the counter from growing without end.
    if (client.consecutiveFailures < 1000) ++client.consecutiveFailures;
    return unauthorized(request);
  }
  // Turns already given to held requests stay as they are, while new requests are answered at once
  // again.
  client.consecutiveFailures = 0;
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
    // Two forms are tried, an id followed by "/wav" and then a bare id; a target that fits neither
    // gets the 404 at the end of the branch.
    if (const auto id = parseRequestIdFromTarget(target, speechSynthesesPrefix, "/wav")) {
      // The cast gives null both for an unknown id and for the id of a text analysis, so either is
      // answered with 404. This comes before the method check: a wrong method on an unknown id is
      // also a 404.
      auto record = std::dynamic_pointer_cast<UtteranceRequest>(findRequest(*id));
      if (!record)
        return makeProblemResponse(
            request, 404, "Speech synthesis request \"" + requestIdText(*id) + "\" or its WAV endpoint was not found.");
      return get ? getSynthesizedWav(server, request, *id, std::move(record))
                 : Response(server.methodNotAllowed(request));
    }
    if (const auto id = parseRequestIdFromTarget(target, speechSynthesesPrefix, "")) {
      auto record = std::dynamic_pointer_cast<UtteranceRequest>(findRequest(*id));
      if (!record)
        return makeProblemResponse(request, 404,
                                   "Speech synthesis request \"" + requestIdText(*id) + "\" was not found.");
      if (get) return getSpeechSynthesisRequest(server, request, *id, std::move(record));
      if (del) return deleteSpeechSynthesisRequest(server, request, *id, std::move(record));
      return server.methodNotAllowed(request);
    }
    return makeProblemResponse(request, 404, notARequestId);
  }
  if (target == textAnalysesTarget) {
    if (get) return listTextAnalysisRequests(server, request);
    if (post) return requestTextAnalysis(server, request);
    return server.methodNotAllowed(request);
  }
  if (target.starts_with(textAnalysesPrefix)) {
    if (const auto id = parseRequestIdFromTarget(target, textAnalysesPrefix, "")) {
      // As above, the id of a speech synthesis is not found under this path.
      auto record = std::dynamic_pointer_cast<TextAnalysisRequest>(findRequest(*id));
      if (!record)
        return makeProblemResponse(request, 404, "Text analysis request \"" + requestIdText(*id) + "\" was not found.");
      if (get) return getTextAnalysisRequest(server, request, *id, std::move(record));
      if (del) return deleteTextAnalysisRequest(server, request, *id, std::move(record));
      return server.methodNotAllowed(request);
    }
    return makeProblemResponse(request, 404, notARequestId);
  }
  if (target == voicesTarget)
    return get ? listVoices(server, request) : Response(server.methodNotAllowed(request));
  // The name after the prefix is not parsed here; the handler gets the whole request and has to
  // read it from the target.
  if (target.starts_with(voicesPrefix))
    return get ? getVoiceInformation(server, request) : Response(server.methodNotAllowed(request));
  return server.notFound(request);
}

}  // namespace loquen::LoquenProcessorImpl
