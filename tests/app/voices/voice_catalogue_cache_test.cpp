#include "voices/voice_catalogue_cache.h"

#include "app/support/app_test_support.h"
#include "app/voices/web_service_standin.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace loquen {
namespace {

using test::WebServiceStandin;

// jq's compact form of a JSON file ("" when jq rejects it).
juce::String jqCompact(const juce::File& file) {
  const auto command = "jq -c . '" + file.getFullPathName() + "' 2>/dev/null";
  std::FILE* pipe = popen(command.toRawUTF8(), "r");
  if (pipe == nullptr) return "jq missing";
  juce::MemoryOutputStream out;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.write(buffer, got);
  pclose(pipe);
  return out.toString().trim();
}

TEST(VoiceCatalogueCacheTest, OnlyAVerifiedArrayReplacesTheFile) {
  WebServiceStandin server;
  OstrelApiClient client;
  server.configure(client);
  const auto cache = test::testHome().getChildFile(VoiceCatalogueCache::fileName);
  const juce::String old = "[{\"speaker_name\":\"Old\"}]\n";
  cache.replaceWithText(old, false, false, "\n");

  struct Case { const char* fault; const char* catalogue; };
  const Case failures[] = {{"wrong_key", "[]"}, {"404", "[]"}, {"no_auth", "[]"}, {"", "{\"not\":\"an array\"}"}};
  for (const auto& c : failures) {
    SCOPED_TRACE(c.fault);
    server.clearFaults();
    if (*c.fault != 0) server.setFault("/api/v1/voices", c.fault);
    server.set("catalogue", juce::JSON::parse(c.catalogue));
    EXPECT_FALSE(VoiceCatalogueCache::refresh(client, cache));
    EXPECT_EQ(cache.loadFileAsString(), old);
  }

  server.clearFaults();
  const juce::String fresh = "[{\"speaker_name\":\"New\",\"voices\":[{\"file_name\":\"n\\u00e9.dat\"}]}]";
  server.set("catalogue", juce::JSON::parse(fresh));
  EXPECT_TRUE(VoiceCatalogueCache::refresh(client, cache));
  EXPECT_EQ(jqCompact(cache), "[{\"speaker_name\":\"New\",\"voices\":[{\"file_name\":\"n\xc3\xa9.dat\"}]}]");
  EXPECT_FALSE(cache.getSiblingFile(cache.getFileName() + ".tmp").exists());
}

TEST(VoiceCatalogueCacheTest, RefresherReportsOnTheMessageThread) {
  WebServiceStandin server;
  OstrelApiClient client;
  server.configure(client);
  server.set("catalogue", juce::JSON::parse("[]"));
  const auto cache = test::testHome().getChildFile(VoiceCatalogueCache::fileName);
  bool replacedOnMessageThread = false;
  VoiceCatalogueRefresher refresher(client, cache, [&] {
    replacedOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
  });
  refresher.start();
  EXPECT_TRUE(test::pumpUntil([&] { return replacedOnMessageThread; }, 10000));
  EXPECT_EQ(cache.loadFileAsString().trim(), "[]");
}

}  // namespace
}  // namespace loquen
