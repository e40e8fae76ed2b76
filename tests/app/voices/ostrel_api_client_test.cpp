#include "voices/ostrel_api_client.h"

#include "common/common_utilities.h"
#include "app/platform/http_client.h"
#include "app/voices/web_service_standin.h"

#include <gtest/gtest.h>

#include <thread>

namespace loquen {
namespace {

using test::WebServiceStandin;

juce::var release(const juce::var& version, bool withUrl = true) {
  auto* editor = new juce::DynamicObject;
  editor->setProperty("version", version);
  auto* object = new juce::DynamicObject;
  object->setProperty("editor", juce::var(editor));
  if (withUrl) object->setProperty("download_url", "https://example.invalid/loqua.tar.gz");
  return juce::var(object);
}

TEST(OstrelApiClientTest, ReleaseCheckAcceptsOnlyRepliesSignedForThisRequest) {
  WebServiceStandin server;
  OstrelApiClient client;
  server.configure(client);
  client.setTokens("access-token", "refresh-token");
  server.set("release", release("1.4.0.0"));

  struct Case {
    const char* fault;
    int signWith;
    OstrelApiClient::ResultCode expected;
  };
  const Case cases[] = {
      {"", 0, OstrelApiClient::success},
      {"", 4, OstrelApiClient::success},  // the fifth key
      {"changed_body", 0, OstrelApiClient::invalid_server_error},
      {"stale_nonce", 0, OstrelApiClient::invalid_server_error},
      {"wrong_key", 0, OstrelApiClient::invalid_server_error},
      {"no_auth", 0, OstrelApiClient::invalid_server_error},
      {"404", 0, OstrelApiClient::server_error},
      {"huge_length", 0, OstrelApiClient::no_response_body_error},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    server.clearFaults();
    if (*c.fault != 0) server.setFault("/api/v1/editors", c.fault);
    server.set("sign_with", c.signWith);
    juce::String version = "stale";
    EXPECT_EQ(client.getLatestEditorVersion(version), c.expected);
    if (c.expected == OstrelApiClient::success) {
      EXPECT_EQ(version, "1.4.0.0");
      EXPECT_EQ(client.getLatestDownloadUrl(), "https://example.invalid/loqua.tar.gz");
    } else {
      EXPECT_EQ(version, "");
      EXPECT_EQ(client.getLatestDownloadUrl(), "");
    }
  }
  server.clearFaults();
  server.set("sign_with", 0);

  juce::String version;
  server.set("release", release(2));
  EXPECT_EQ(client.getLatestEditorVersion(version), OstrelApiClient::success);
  EXPECT_EQ(version, "2");
  server.set("release", release("1.0", false));
  EXPECT_EQ(client.getLatestEditorVersion(version), OstrelApiClient::unknown_error);
  server.set("release", juce::var(new juce::DynamicObject));
  EXPECT_EQ(client.getLatestEditorVersion(version), OstrelApiClient::unknown_error);

  const auto path = server.requests().getLast()["path"].toString();
  EXPECT_EQ(path, "/api/v1/editors/PLLoquen/latest/linux/");
}

TEST(OstrelApiClientTest, NothingIsSentWithoutSignInOrWithoutBase) {
  WebServiceStandin server;
  OstrelApiClient client;
  server.configure(client);
  juce::String version = "x";
  EXPECT_EQ(client.getLatestEditorVersion(version), OstrelApiClient::unknown_error);
  EXPECT_EQ(version, "");

  OstrelApiClient unconfigured;
  unconfigured.setTokens("a", "b");
  juce::String body;
  EXPECT_EQ(unconfigured.requestVoiceCatalogue(body), OstrelApiClient::network_error);
  EXPECT_TRUE(unconfigured.requestDownload("voicefiles", "v.dat", "1").isEmpty());
  EXPECT_EQ(server.requests().size(), 0);
}

TEST(OstrelApiClientTest, RequestHeadersAndAddresses) {
  WebServiceStandin server;
  OstrelApiClient client;
  server.configure(client);
  client.setBaseUrl(server.apiBase() + "/");  // no second "/"

  const auto url = client.requestDownload("voicefiles", juce::String::fromUTF8("my voice \xc3\xa9.dat"), "1.0.0");
  EXPECT_TRUE(url.toString(true).startsWith(server.origin() + "/files/"));
  client.setTokens("the-access", "the-refresh");
  EXPECT_FALSE(client.requestDownload("voicelibraries", "lib(1).so", "2").isEmpty());

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0]["path"].toString(), "/api/v1/voicefiles/my%20voice%20%C3%A9.dat/1.0.0/download");
  EXPECT_EQ(requests[1]["path"].toString(), "/api/v1/voicelibraries/lib(1).so/2/download");
  EXPECT_FALSE(WebServiceStandin::hasHeader(requests[0], "Authorization"));
  EXPECT_EQ(WebServiceStandin::header(requests[1], "Authorization"), "Bearer the-access");
  juce::StringArray nonces;
  for (const auto& request : requests) {
    EXPECT_EQ(WebServiceStandin::header(request, "PL-App-UUID"), CommonUtilities::getAppUuid());
    EXPECT_EQ(WebServiceStandin::header(request, "Content-Type"), "application/json");
    const auto nonce = WebServiceStandin::header(request, "PL-Auth");
    EXPECT_EQ(nonce.length(), 44);
    juce::MemoryOutputStream decoded;
    EXPECT_TRUE(juce::Base64::convertFromBase64(decoded, nonce));
    EXPECT_EQ(decoded.getDataSize(), 32u);
    nonces.addIfNotAlreadyThere(nonce);
  }
  EXPECT_EQ(nonces.size(), 2);
}

TEST(OstrelApiClientTest, ConcurrentRequestsRunOneAfterTheOther) {
  WebServiceStandin server;
  OstrelApiClient client;
  server.configure(client);
  server.set("delay_ms", 300);
  std::thread other([&] { juce::String body; client.requestVoiceCatalogue(body); });
  juce::String body;
  EXPECT_EQ(client.requestVoiceCatalogue(body), OstrelApiClient::success);
  other.join();
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2);
  const double firstEnd = juce::jmin(static_cast<double>(requests[0]["end"]), static_cast<double>(requests[1]["end"]));
  const double secondStart =
      juce::jmax(static_cast<double>(requests[0]["start"]), static_cast<double>(requests[1]["start"]));
  EXPECT_GE(secondStart, firstEnd);
}

TEST(OstrelApiClientTest, StallAfterTheHeadersEndsWithinTheTimeOut) {
  WebServiceStandin server;
  OstrelApiClient client;
  server.configure(client);
  server.setFault("/api/v1/voices", "stall");
  server.set("pause_ms", OstrelApiClient::connectTimeoutMs + 5000);
  const auto started = juce::Time::getMillisecondCounter();
  juce::String body;
  EXPECT_EQ(client.requestVoiceCatalogue(body), OstrelApiClient::no_response_body_error);
  EXPECT_LT(juce::Time::getMillisecondCounter() - started, static_cast<juce::uint32>(OstrelApiClient::connectTimeoutMs + 3000));
}

TEST(OstrelApiClientTest, HttpsChecksTheCertificate) {
  WebServiceStandin server(true);
  OstrelApiClient client;
  server.configure(client);
  server.set("catalogue", juce::JSON::parse("[{\"speaker_name\":\"A\"}]"));
  juce::String body;
  EXPECT_EQ(client.requestVoiceCatalogue(body), OstrelApiClient::success);
  EXPECT_TRUE(body.contains("speaker_name"));
  client.setCaFile({});  // the system store does not know the test CA
  EXPECT_EQ(client.requestVoiceCatalogue(body), OstrelApiClient::network_error);
}

TEST(HttpClientTest, PlainHttpOnlyToLoopback) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.invalid/api/v1", true},   {"http://127.0.0.1:8080/x", true},
      {"http://[::1]:99/x", true},                {"http://localhost/x", false},
      {"http://example.invalid/api/v1", false},   {"http://127.0.0.1@example.invalid/", false},
      {"http://127.0.0.10/x", false},              {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(HttpClient::isAllowedAddress(url), allowed) << url;

  OstrelApiClient client;
  client.setBaseUrl("http://example.invalid/api/v1");
  juce::String body;
  EXPECT_EQ(client.requestVoiceCatalogue(body), OstrelApiClient::network_error);
}

}  // namespace
}  // namespace loquen
