#pragma once

// The application's HTTP client for the maker's web service, on libcurl.
// One blocking GET per call: extra header lines, a connect time-out that also
// bounds any silence while the reply arrives, the status, the reply headers
// and the body (into memory with a size cap, or streamed into a file with
// byte counters another thread may read). Addresses must be https; plain
// http is allowed only to 127.0.0.1 and ::1. Certificates are always checked,
// against the system store or a given CA file.
//
//   HttpRequest request{url};
//   request.extraHeaders = "PL-App-UUID: ...";
//   auto reply = HttpClient::get(request);
//   if (reply.outcome == HttpOutcome::ok && reply.status == 200) use(reply.body);

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace loquen {

enum class HttpOutcome {
  ok,            // a complete reply arrived (any status)
  refused,       // the address is not allowed (scheme or host)
  connectFailed, // no connection could be opened (or the TLS check failed)
  bodyFailed,    // the reply stopped, stalled, or was longer than allowed
  fileFailed     // the target file could not be written
};

struct HttpRequest {
  juce::String url;
  juce::String extraHeaders;  // lines joined by CR LF
  int connectTimeoutMs = 10000;
  int maxRedirects = 0;       // redirects followed (always https only)
  std::int64_t maxBodyBytes = 1 << 20;  // memory replies only
  juce::File caFile;          // empty: the system store
};

struct HttpReply {
  HttpOutcome outcome = HttpOutcome::connectFailed;
  int status = 0;
  juce::StringPairArray headers;  // names as sent; look up ignoring case
  juce::MemoryBlock body;
  std::int64_t announcedLength = -1;  // Content-Length, -1 when none

  juce::String getHeader(const juce::String& name) const;
};

// Byte counters of a download in progress, written by the download thread
// and read unlocked by others.
struct HttpProgress {
  std::atomic<std::int64_t> downloaded{0};
  std::atomic<std::int64_t> total{-1};  // -1 until a length is announced
  std::atomic<bool> cancel{false};
};

class HttpClient {
 public:
  // Whether `url` may be requested at all: https, or http to loopback.
  static bool isAllowedAddress(const juce::String& url);

  // GET into memory.
  static HttpReply get(const HttpRequest& request);

  // GET streamed into `target` (created or truncated); the body is not kept.
  static HttpReply download(const HttpRequest& request, const juce::File& target, HttpProgress& progress);

 private:
  HttpClient() = delete;
};

}  // namespace loquen
