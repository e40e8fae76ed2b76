// The news records read from the service's reply, the choice of language,
// the hiding by application version, and the download against the loopback
// stand-in of the web service.

#include <gtest/gtest.h>

#include "app/voices/web_service_standin.h"
#include "ui/news_list.h"

namespace loquen::test {
namespace {

// Text that is not valid JSON gives a void value, not an error.
juce::var parse(const juce::String& json) { return juce::JSON::parse(json); }

// Builds a complete item with one en_US locale. The version key is left out when no version is
// given, so the item then looks like one that never expires.
juce::var item(int id, const juce::String& hiddenAfter = {}) {
  auto* object = new juce::DynamicObject;
  object->setProperty("id", id);
  object->setProperty("url", "https://example.com/news/" + juce::String(id));
  object->setProperty("released_at", "2024-03-05T10:00:00Z");
  if (hiddenAfter.isNotEmpty()) object->setProperty("hidden_after_this_version", hiddenAfter);
  juce::Array<juce::var> locales;
  locales.add(parse(R"({"title": "T)" + juce::String(id) + R"(", "summary_gui": "S", "language": {"name": "en_US"}})"));
  object->setProperty("newsinformations", locales);
  // The returned value takes shared ownership of the object created above, so nothing has to
  // delete it.
  return juce::var(object);
}

// The limit falls between 1.3.10, dropped, and 1.3.11, kept. Parts must be compared as numbers: as
// text, 1.3.9 would sort after 1.3.11 and be kept. A trailing .0 makes no difference, and an item
// without a version stays.
TEST(NewsRecordsTest, ItemsHiddenFromThisVersionOnAreDropped) {
  struct Case {
    const char* hiddenAfter;
    bool kept;
  };
  const Case cases[] = {{"1.3.10.0", false}, {"1.3.10", false}, {"1.3.9", false}, {"1.3.11", true}, {"1.4", true}, {"", true}};
  for (const Case& c : cases) {
    NewsList news;
    juce::Array<juce::var> reply;
    reply.add(item(7, c.hiddenAfter));
    // Dropping an item is not a failure: the reply was a proper array, so the call still returns
    // true.
    ASSERT_TRUE(news.setFromJson(reply));
    EXPECT_EQ(news.size(), c.kept ? 1 : 0) << c.hiddenAfter;
  }
}

// Values of the wrong type are ignored, not converted: the numeric url and title read as empty. Of
// the three locales only the first has a language object with a name, so one remains.
TEST(NewsRecordsTest, MissingOrMistypedKeysKeepTheirDefaults) {
  const NewsInformation information(
      parse(R"({"url": 5, "newsinformations": [{"title": 12, "summary_gui": "s", "language": {"name": "ja_JP"}},
               {"title": "skipped", "language": {"label": "x"}}, {"title": "also skipped", "language": "en"}]})"));
  EXPECT_EQ(information.getId(), -1);
  EXPECT_EQ(information.getUrl(), "");
  EXPECT_EQ(information.getReleasedAt().toMilliseconds(), 0);
  ASSERT_EQ(information.getLocales().size(), 1);
  EXPECT_EQ(information.getTitle("ja"), "");
  EXPECT_EQ(information.getSummary("ja"), "s");

  // An empty language object is skipped like the ones above, which leaves no locale and therefore
  // an empty title.
  const NewsInformation noLocales(parse(R"({"id": 3, "newsinformations": [{"title": "x", "language": {}}]})"));
  EXPECT_EQ(noLocales.getId(), 3);
  EXPECT_EQ(noLocales.getTitle("en"), "");
  // A fractional id is not cut down to 2 but treated as missing.
  EXPECT_EQ(NewsInformation(parse(R"({"id": 2.5})")).getId(), -1);

  const NewsInformation dated(item(1));
  EXPECT_EQ(dated.getReleasedAt(), juce::Time::fromISO8601("2024-03-05T10:00:00Z"));
}

// The choice has three steps: a locale of the wanted language, else an English one, else the
// first. Only the language part counts, and case does not: JA finds ja_JP, and EN_us serves as the
// English fallback for ko.
TEST(NewsRecordsTest, LanguageChoice) {
  // Titles name the position, "one" or "two", so a result shows which locale was picked.
  const auto twoLocales = [](const char* first, const char* second) {
    return NewsInformation(parse(juce::String(R"({"newsinformations": [{"title": "one", "language": {"name": ")") +
                                 first + R"("}}, {"title": "two", "language": {"name": ")" + second + R"("}}]})"));
  };
  struct Case {
    NewsInformation information;
    const char* wanted;
    const char* title;
  };
  const Case cases[] = {
      {NewsInformation(parse(R"({"newsinformations": [{"title": "fr", "language": {"name": "fr_FR"}}]})")), "ja", "fr"},
      {twoLocales("en_US", "ja_JP"), "ja", "two"},
      {twoLocales("en_US", "ja_JP"), "JA", "two"},
      {twoLocales("en_US", "ja_JP"), "ko", "one"},
      {twoLocales("ja_JP", "EN_us"), "ko", "two"},
      {twoLocales("ja_JP", "zh_CN"), "ko", "one"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.information.getTitle(c.wanted), c.title) << c.wanted;
}

TEST(NewsRecordsTest, ReplyThatIsNoArrayGivesNoNews) {
  NewsList news;
  EXPECT_FALSE(news.setFromJson(parse(R"({"id": 1})")));
  EXPECT_EQ(news.size(), 0);
}

// Order and unknown ids do not matter: 2, 1, 9 covers both items, so nothing is new.
TEST(NewsRecordsTest, NewArrivalsAreItemsWhoseIdsWereNotRead) {
  NewsList news;
  juce::Array<juce::var> reply{item(1), item(2)};
  news.setFromJson(reply);
  EXPECT_TRUE(news.hasNewArrivals({1}));
  EXPECT_FALSE(news.hasNewArrivals({2, 1, 9}));
  EXPECT_FALSE(NewsList().hasNewArrivals({}));
}

class NewsDownloadTest : public ::testing::Test {
 public:
  NewsDownloadTest() {
    juce::Array<juce::var> reply{item(1), item(2, "1.3.9"), item(3)};
    standin.set("news", reply);
    news.setCredential("newsuser:Abc!def#1234");
  }

  WebServiceStandin standin;
  NewsList news;
};

TEST_F(NewsDownloadTest, TheStandinServesTheNewsToTheCredentialAndEngineType) {
  ASSERT_TRUE(news.download(standin.apiBase(), "PLLoquen"));
  ASSERT_EQ(news.size(), 2);
  EXPECT_EQ(news.getItems()[0].getId(), 1);
  EXPECT_EQ(news.getItems()[1].getId(), 3);
  // Japanese is not offered, so the English title is returned.
  EXPECT_EQ(news.getItems()[1].getTitle("ja"), "T3");

  const auto requests = standin.requests();
  // One download makes exactly one request.
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0]["path"].toString(), "/api/v1/news/");
  EXPECT_EQ(WebServiceStandin::header(requests[0], "Authorization"),
            "Basic " + juce::Base64::toBase64(juce::String("newsuser:Abc!def#1234")));
  EXPECT_EQ(WebServiceStandin::header(requests[0], "PL-EngineType"), "PLLoquen");
  EXPECT_EQ(WebServiceStandin::header(requests[0], "Content-Type"), "application/json");
  // A UUID written as text has 32 hex digits and 4 hyphens.
  EXPECT_EQ(WebServiceStandin::header(requests[0], "PL-App-UUID").length(), 36);
  EXPECT_FALSE(WebServiceStandin::hasHeader(requests[0], "PL-Auth"));

  // A base ending in "/" gets no second "/"; without an engine type no such header.
  ASSERT_TRUE(news.download(standin.apiBase() + "/", ""));
  EXPECT_EQ(standin.requests()[1]["path"].toString(), "/api/v1/news/");
  EXPECT_FALSE(WebServiceStandin::hasHeader(standin.requests()[1], "PL-EngineType"));
}

TEST_F(NewsDownloadTest, HeaderLinesAreJoinedByCrLf) {
  const juce::String headers = news.makeRequestHeaders("PLLoquen");
  // Splits at each CR or LF character, so a CRLF pair leaves an empty token between two lines. The
  // loop below drops those.
  const juce::StringArray lines = juce::StringArray::fromTokens(headers.trimEnd(), "\r\n", "");
  juce::StringArray nonEmpty;
  for (const auto& line : lines)
    if (line.isNotEmpty()) nonEmpty.add(line);
  ASSERT_EQ(nonEmpty.size(), 4);
  EXPECT_TRUE(nonEmpty[0].startsWith("PL-App-UUID: "));
  EXPECT_TRUE(nonEmpty[1].startsWith("Authorization: Basic "));
  // The whole line is pinned, including the missing space after the colon, which the first two
  // headers do have.
  EXPECT_EQ(nonEmpty[2], "Content-Type:application/json");
  EXPECT_EQ(nonEmpty[3], "PL-EngineType:PLLoquen");
  // Once the complete pairs are removed, any CR or LF left over stood alone.
  EXPECT_FALSE(headers.replace("\r\n", "").containsAnyOf("\r\n"));
}

// Covers an error status, two faults in the announced length, a reply that is no array, an empty
// base address and a port that refuses connections.
TEST_F(NewsDownloadTest, FailuresLeaveTheListEmpty) {
  struct Case {
    const char* fault;
    juce::var reply;
  };
  juce::Array<juce::var> good{item(1)};
  const Case cases[] = {{"404", good}, {"no_length", good}, {"huge_length", good}, {"", parse(R"({"id": 1})")}};
  for (const Case& c : cases) {
    // The fault of the previous round would otherwise still apply. The last case sets none and
    // fails through its reply.
    standin.clearFaults();
    if (juce::String(c.fault).isNotEmpty()) standin.setFault("/api/v1/news", c.fault);
    standin.set("news", c.reply);
    // Fills the list first, so the size of 0 below shows that a failed download clears old items
    // and not just that none were added.
    ASSERT_TRUE(news.setFromJson(good));
    EXPECT_FALSE(news.download(standin.apiBase(), "PLLoquen")) << c.fault;
    EXPECT_EQ(news.size(), 0) << c.fault;
  }
  EXPECT_FALSE(news.download("", "PLLoquen"));
  EXPECT_FALSE(news.download("http://127.0.0.1:1/api/v1", "PLLoquen"));
}

}  // namespace
}  // namespace loquen::test
