#pragma once

// The API side of the REST server that needs no processor: the request list
// with its mutex and limit, and the router that authenticates a request,
// matches its target and method, looks up the request record it names and
// calls the endpoint handler. The processor's REST part derives from it and
// implements the handlers.

#include "settings/api_password.h"
#include "server/http_server.h"
#include "server/request_id.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace loquen::LoquenProcessorImpl {

class HttpServerImplBase {
 public:
  struct ApiRequest;
  struct TextAnalysisRequest;
  struct UtteranceRequest;

  using Request = HttpServer::Request;
  using Response = HttpServer::Response;

  // Records of both kinds together.
  static constexpr std::size_t requestLimit = 100;
  static constexpr std::string_view apiPrefix = "/api/loqua/v1/";

  // Failed logins in a row from one client answered at once; after them,
  // each request of that client is answered in turn, no sooner than the
  // delay after the one before: doubling from the first delay up to the
  // last. A client is an IPv4 address or an IPv6 /64 prefix; only its own
  // successful login ends its delays. A request that would wait longer than
  // the longest wait is refused with 429 without looking at its credentials.
  static constexpr int failuresBeforeDelay = 5;
  static constexpr std::chrono::milliseconds firstFailureDelay{250};
  static constexpr std::chrono::milliseconds longestFailureDelay{8000};
  static constexpr std::chrono::milliseconds longestLoginWait{30000};

  explicit HttpServerImplBase(ApiPasswordStore& settings);
  virtual ~HttpServerImplBase();

  // Appends a new record; with `force`, the oldest succeeded or failed
  // records make room first. False when the list stays full.
  bool enqueueRequest(std::shared_ptr<ApiRequest> request, bool force);

  // How long a request waits before it is answered: the servers' own
  // holdBeforeHandling. Server thread.
  std::chrono::milliseconds holdApiRequest(HttpServer& server, const Request& request);
  // Answers a request whose target begins with apiPrefix. Server thread.
  Response routeApiRequest(HttpServer& server, Request&& request);

  // The delay of the 401 answer after `failures` consecutive failed logins.
  static std::chrono::milliseconds failureDelay(int failures);

  // Guards `requests`; taken before any record's own mutex.
  std::recursive_mutex requestMutex;
  // In order of arrival.
  std::vector<std::shared_ptr<ApiRequest>> requests;

 protected:
  // The endpoint handlers. Each returns the complete answer; the id handlers
  // get the record the router found for the id.
  virtual Response getDefaultAudioDevice(HttpServer& server, const Request& request) = 0;
  virtual Response listLanguages(HttpServer& server, const Request& request) = 0;
  virtual Response listSpeechSynthesisRequests(HttpServer& server, const Request& request) = 0;
  virtual Response requestSpeechSynthesis(HttpServer& server, const Request& request) = 0;
  virtual Response getSynthesizedWav(HttpServer& server, const Request& request, const RequestId& id,
                                     std::shared_ptr<UtteranceRequest> record) = 0;
  virtual Response getSpeechSynthesisRequest(HttpServer& server, const Request& request, const RequestId& id,
                                             std::shared_ptr<UtteranceRequest> record) = 0;
  virtual Response deleteSpeechSynthesisRequest(HttpServer& server, const Request& request, const RequestId& id,
                                                std::shared_ptr<UtteranceRequest> record) = 0;
  virtual Response listTextAnalysisRequests(HttpServer& server, const Request& request) = 0;
  virtual Response requestTextAnalysis(HttpServer& server, const Request& request) = 0;
  virtual Response getTextAnalysisRequest(HttpServer& server, const Request& request, const RequestId& id,
                                          std::shared_ptr<TextAnalysisRequest> record) = 0;
  virtual Response deleteTextAnalysisRequest(HttpServer& server, const Request& request, const RequestId& id,
                                             std::shared_ptr<TextAnalysisRequest> record) = 0;
  virtual Response listVoices(HttpServer& server, const Request& request) = 0;
  virtual Response getVoiceInformation(HttpServer& server, const Request& request) = 0;

  // The first record of the list with that id, or none.
  std::shared_ptr<ApiRequest> findRequest(const RequestId& id);
  // Told after a record was added to the list or removed from it, outside
  // the request mutex. Server thread.
  virtual void requestListChanged() {}

  ApiPasswordStore& apiSettings;

 private:
  Response routeAuthenticated(HttpServer& server, const Request& request);

  struct ClientLogins {
    int consecutiveFailures = 0;
    // Requests held and not looked at yet, each counted as a failure to come.
    int held = 0;
    // The turn of the last held request.
    std::chrono::steady_clock::time_point lastAnswer;
  };
  ClientLogins& loginsOf(const boost::asio::ip::address& address, std::chrono::steady_clock::time_point now);

  // By client; server thread only.
  std::map<std::string, ClientLogins> logins;
};

}  // namespace loquen::LoquenProcessorImpl
