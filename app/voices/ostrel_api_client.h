#pragma once

// The application's client of the maker's web service. Every request shares
// one frame: the address built from the base by escaped path segments, the
// installation-id, content-type, optional bearer and nonce header lines, a
// 10 s connect time-out, the body of the announced length and the check that
// the reply's "PL-Auth" header signs the body with one of five reply keys and
// this request's nonce. Requests block their caller and run one at a time.
//
//   OstrelApiClient client;
//   client.setBaseUrl(config.getWebServiceBaseUrl());
//   client.setReplyKeys(keysFromSettings);
//   juce::String version;
//   if (client.getLatestEditorVersion(version) == OstrelApiClient::success) ...

#include <juce_core/juce_core.h>

#include <cstddef>

namespace loquen {

class OstrelApiClient {
 public:
  enum ResultCode : unsigned {
    success = 0,
    unknown_error = 1,
    network_error = 3,
    no_response_body_error = 4,
    server_error = 5,
    parse_error = 6,
    invalid_server_error = 8
  };

  static constexpr int connectTimeoutMs = 10000;
  static constexpr std::size_t maxReplyBytes = 1 << 20;
  // The speaker catalogue grows with the speakers (about 1 KiB each): its
  // reply may be as large as the catalogue file the processor reads.
  static constexpr std::size_t maxCatalogueBytes = std::size_t{64} << 20;
  static constexpr int replyKeyCount = 5;

  OstrelApiClient() = default;
  ~OstrelApiClient() = default;

  // The API root (its path ends in "api/v1"); empty sends nothing.
  void setBaseUrl(const juce::String& base);
  // Five keys of 64 hexadecimal digits each; a malformed key never matches.
  void setReplyKeys(const juce::StringArray& keys);
  // CA certificates to check the service against; empty: the system store.
  void setCaFile(const juce::File& caFile);
  juce::File getCaFile() const;
  // The sign-in; both empty means not signed in. Never logged.
  void setTokens(const juce::String& accessToken, const juce::String& refreshToken);
  bool isSignedIn() const;

  // The latest release's version text; the client keeps its download address.
  ResultCode getLatestEditorVersion(juce::String& version);
  juce::String getLatestDownloadUrl() const;

  // Where one file of a voice or vocoder is downloaded; empty on any failure.
  juce::URL requestDownload(const juce::String& kind, const juce::String& name, const juce::String& version);

  // The verified body of "voices/" under the base (the speaker catalogue).
  ResultCode requestVoiceCatalogue(juce::String& body);

  // Appends "PL-App-UUID: <installation id>" to `headers` (CR LF joined).
  static void addAppUuidHeader(juce::String& headers);
  // Appends one header line, joining with CR LF.
  static void appendHeaderLine(juce::String& headers, const juce::String& line);

  // Whether `signature` (the "PL-Auth" reply value) signs `body` with the
  // request's 32-byte nonce under one of the reply keys.
  bool verifyResponse(const juce::String& signature, const juce::MemoryBlock& nonce, const void* body,
                      std::size_t bodySize) const;

  // Address building: escapes a data segment (letters, digits and ,$_-.*!'()
  // stay; every other UTF-8 byte becomes %XX) and appends a segment.
  static juce::String escapeSegment(const juce::String& segment);
  static juce::String appendSegment(const juce::String& address, const juce::String& segment);

 private:
  ResultCode runRequest(const juce::String& address, bool withAuthorization, juce::String& body,
                        std::size_t maxBytes = maxReplyBytes);

  mutable juce::CriticalSection lock;  // held through every request
  juce::String baseUrl;
  juce::StringArray replyKeys;
  juce::File caFile;
  juce::String accessToken;
  juce::String refreshToken;
  juce::String latestDownloadUrl;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OstrelApiClient)
};

}  // namespace loquen
