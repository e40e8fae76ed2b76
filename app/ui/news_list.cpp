#include "ui/news_list.h"

#include "app/platform/http_client.h"
#include "voices/ostrel_api_client.h"

namespace loquen {

juce::String NewsList::makeRequestHeaders(const juce::String& engineType) const {
  juce::String headers;
  OstrelApiClient::addAppUuidHeader(headers);
  OstrelApiClient::appendHeaderLine(headers, "Authorization: Basic " + juce::Base64::toBase64(credential));
  OstrelApiClient::appendHeaderLine(headers, "Content-Type:application/json");
  if (engineType.isNotEmpty()) OstrelApiClient::appendHeaderLine(headers, "PL-EngineType:" + engineType);
  return headers;
}

bool NewsList::download(const juce::String& baseAddress, const juce::String& engineType) {
  items.clear();
  if (baseAddress.isEmpty()) return false;
  HttpRequest request;
  request.url = OstrelApiClient::appendSegment(baseAddress, "news") + "/";
  request.extraHeaders = makeRequestHeaders(engineType);
  request.connectTimeoutMs = connectTimeoutMs;
  request.maxBodyBytes = maxReplyBytes;
  request.caFile = caFile;
  const HttpReply reply = HttpClient::get(request);
  if (reply.outcome != HttpOutcome::ok || reply.status != 200) return false;
  // Only a reply that announces its length is read.
  if (reply.announcedLength < 0) return false;
  const juce::String text = juce::String::fromUTF8(static_cast<const char*>(reply.body.getData()),
                                                   static_cast<int>(reply.body.getSize()));
  juce::var parsed;
  if (text.trim().isEmpty() || juce::JSON::parse(text, parsed).failed()) return false;
  return setFromJson(parsed);
}

bool NewsList::setFromJson(const juce::var& reply) {
  const juce::Array<juce::var>* elements = reply.getArray();
  if (elements == nullptr) return false;
  for (const juce::var& element : *elements) {
    NewsInformation information(element);
    if (information.isShownForVersion(applicationVersion)) items.push_back(std::move(information));
  }
  return true;
}

bool NewsList::hasNewArrivals(const juce::Array<int>& readIds) const {
  for (const NewsInformation& item : items)
    if (!readIds.contains(item.getId())) return true;
  return false;
}

}  // namespace loquen
