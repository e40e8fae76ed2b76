#include "voices/ostrel_api_client.h"

#include "common/common_utilities.h"
#include "app/platform/http_client.h"

#include <sodium.h>

#include <cstring>

namespace loquen {

namespace OstrelApiClientImpl {

const juce::String productKey{"PLLoquen"};
const juce::String platformWord{"linux"};

bool decodeHexKey(const juce::String& text, juce::MemoryBlock& out) {
  const auto trimmed = text.trim();
  if (trimmed.length() != 64 || !trimmed.containsOnly("0123456789abcdefABCDEF")) return false;
  out.setSize(32);
  auto* bytes = static_cast<juce::uint8*>(out.getData());
  for (int i = 0; i < 32; ++i) bytes[i] = static_cast<juce::uint8>(trimmed.substring(i * 2, i * 2 + 2).getHexValue32());
  return true;
}

}  // namespace OstrelApiClientImpl

void OstrelApiClient::setBaseUrl(const juce::String& base) {
  const juce::ScopedLock scoped(lock);
  baseUrl = base;
}

void OstrelApiClient::setReplyKeys(const juce::StringArray& keys) {
  const juce::ScopedLock scoped(lock);
  replyKeys = keys;
}

void OstrelApiClient::setCaFile(const juce::File& file) {
  const juce::ScopedLock scoped(lock);
  caFile = file;
}

void OstrelApiClient::setTokens(const juce::String& access, const juce::String& refresh) {
  const juce::ScopedLock scoped(lock);
  accessToken = access;
  refreshToken = refresh;
}

juce::File OstrelApiClient::getCaFile() const {
  const juce::ScopedLock scoped(lock);
  return caFile;
}

bool OstrelApiClient::isSignedIn() const {
  const juce::ScopedLock scoped(lock);
  return accessToken.isNotEmpty() && refreshToken.isNotEmpty();
}

juce::String OstrelApiClient::getLatestDownloadUrl() const {
  const juce::ScopedLock scoped(lock);
  return latestDownloadUrl;
}

juce::String OstrelApiClient::escapeSegment(const juce::String& segment) {
  static const char* const kept = ",$_-.*!'()";
  juce::String out;
  for (const char* p = segment.toRawUTF8(); *p != 0; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    const bool alphanumeric =
        (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
    if (alphanumeric || std::strchr(kept, byte) != nullptr)
      out << static_cast<char>(byte);
    else
      out << "%" << juce::String::toHexString(static_cast<int>(byte)).paddedLeft('0', 2).toUpperCase();
  }
  return out;
}

juce::String OstrelApiClient::appendSegment(const juce::String& address, const juce::String& segment) {
  auto result = address;
  if (!result.endsWithChar('/')) result << "/";
  result << (segment.startsWithChar('/') ? segment.substring(1) : segment);
  return result;
}

void OstrelApiClient::appendHeaderLine(juce::String& headers, const juce::String& line) {
  if (headers.isNotEmpty() && !headers.endsWithChar('\n')) headers << "\r\n";
  headers << line;
  headers << "\r\n";
}

void OstrelApiClient::addAppUuidHeader(juce::String& headers) {
  appendHeaderLine(headers, "PL-App-UUID: " + CommonUtilities::getAppUuid());
}

bool OstrelApiClient::verifyResponse(const juce::String& signature, const juce::MemoryBlock& nonce, const void* body,
                                     std::size_t bodySize) const {
  if (nonce.getSize() != 32) return false;
  juce::MemoryOutputStream decodedStream;
  if (!juce::Base64::convertFromBase64(decodedStream, signature.trim())) return false;
  const auto decoded = decodedStream.getMemoryBlock();
  if (decoded.getSize() != 32) return false;
  juce::StringArray keys;
  {
    const juce::ScopedLock scoped(lock);
    keys = replyKeys;
  }
  for (int i = 0; i < juce::jmin(replyKeyCount, keys.size()); ++i) {
    juce::MemoryBlock key;
    if (!OstrelApiClientImpl::decodeHexKey(keys[i], key)) continue;
    key.append(nonce.getData(), nonce.getSize());
    const auto mac = CommonUtilities::hmacSha256(key.getData(), key.getSize(), body, bodySize);
    sodium_memzero(key.getData(), key.getSize());
    if (mac.getSize() == 32 && sodium_memcmp(mac.getData(), decoded.getData(), 32) == 0) return true;
  }
  return false;
}

OstrelApiClient::ResultCode OstrelApiClient::runRequest(const juce::String& address, bool withAuthorization,
                                                        juce::String& body, std::size_t maxBytes) {
  const juce::ScopedLock scoped(lock);
  body.clear();
  if (baseUrl.isEmpty()) return network_error;  // no service configured: nothing is sent

  if (sodium_init() < 0) return network_error;
  juce::MemoryBlock nonce(32);
  randombytes_buf(nonce.getData(), nonce.getSize());

  HttpRequest request;
  request.url = address;
  addAppUuidHeader(request.extraHeaders);
  appendHeaderLine(request.extraHeaders, "Content-Type:application/json");
  if (withAuthorization) appendHeaderLine(request.extraHeaders, "Authorization: Bearer " + accessToken);
  appendHeaderLine(request.extraHeaders, "PL-Auth: " + juce::Base64::toBase64(nonce.getData(), nonce.getSize()));
  request.connectTimeoutMs = connectTimeoutMs;
  request.maxRedirects = 0;
  request.maxBodyBytes = static_cast<std::int64_t>(maxBytes);
  request.caFile = caFile;

  const auto reply = HttpClient::get(request);
  if (reply.outcome == HttpOutcome::refused || reply.outcome == HttpOutcome::connectFailed) return network_error;
  if (reply.status != 200) return server_error;
  if (reply.outcome != HttpOutcome::ok) return no_response_body_error;
  // A reply without a length gives an empty body.
  const auto size = reply.announcedLength < 0 ? std::size_t{0} : reply.body.getSize();

  const auto signature = reply.getHeader("PL-Auth");
  if (signature.isEmpty()) return invalid_server_error;
  if (!verifyResponse(signature, nonce, reply.body.getData(), size)) return invalid_server_error;
  body = juce::String::fromUTF8(static_cast<const char*>(reply.body.getData()), static_cast<int>(size));
  return success;
}

OstrelApiClient::ResultCode OstrelApiClient::getLatestEditorVersion(juce::String& version) {
  const juce::ScopedLock scoped(lock);
  version.clear();
  latestDownloadUrl.clear();
  if (!isSignedIn()) return unknown_error;
  auto address = appendSegment(baseUrl, "editors");
  address = appendSegment(address, escapeSegment(OstrelApiClientImpl::productKey));
  address = appendSegment(address, "latest");
  address = appendSegment(address, escapeSegment(OstrelApiClientImpl::platformWord)) + "/";
  juce::String body;
  const auto code = runRequest(address, true, body);
  if (code != success) return code;
  juce::var parsed;
  if (!juce::JSON::parse(body, parsed).wasOk() || body.trim().isEmpty()) return parse_error;
  auto* object = parsed.getDynamicObject();
  if (object == nullptr || !object->hasProperty("download_url") || !object->hasProperty("editor")) return unknown_error;
  auto* editor = object->getProperty("editor").getDynamicObject();
  if (editor == nullptr || !editor->hasProperty("version")) return unknown_error;
  version = editor->getProperty("version").toString();
  latestDownloadUrl = object->getProperty("download_url").toString();
  return success;
}

juce::URL OstrelApiClient::requestDownload(const juce::String& kind, const juce::String& name,
                                           const juce::String& version) {
  const juce::ScopedLock scoped(lock);
  auto address = appendSegment(baseUrl, escapeSegment(kind));
  address = appendSegment(address, escapeSegment(name));
  address = appendSegment(address, escapeSegment(version));
  address = appendSegment(address, "download");
  juce::String body;
  if (runRequest(address, isSignedIn(), body) != success) return {};
  const auto text = body.trim();
  if (text.isEmpty()) return {};
  return juce::URL(text);
}

OstrelApiClient::ResultCode OstrelApiClient::requestVoiceCatalogue(juce::String& body) {
  const juce::ScopedLock scoped(lock);
  return runRequest(appendSegment(baseUrl, "voices") + "/", isSignedIn(), body, maxCatalogueBytes);
}

}  // namespace loquen
