// The request list and its limit, the forced room-making, the lists of
// summaries, and request ids checked by python's uuid module.

#include "app/server/support/server_test_support.h"

#include "server/api_requests.h"
#include "server/json_bodies.h"

#include <gtest/gtest.h>

#include <set>

namespace loquen::test {
namespace {

using LoquenProcessorImpl::HttpServerImplBase;

// Drives the server's request list directly: the fixture never starts the server, it enqueues
// records made in chosen states and then reads the shared list to see which were kept. The
// fixture's list tests cover the limit of 100, the room made for a forced record, and the two
// summary lists. The id tests need no server; they turn new ids into text, parse them back and let
// python judge the same text.
class RequestList : public ::testing::Test {
 protected:
  std::shared_ptr<HttpServerImplBase::TextAnalysisRequest> record(std::int32_t state) {
    auto request = std::make_shared<HttpServerImplBase::TextAnalysisRequest>();
    request->state = state;
    request->id = newRequestId();
    return request;
  }

  // Enqueues without force, so the count must fit into the room left. A failed assertion returns
  // only from this helper, and the calling test goes on.
  void fill(std::size_t count, std::int32_t state = HttpServerImplBase::ApiRequest::queued) {
    for (std::size_t i = 0; i < count; ++i) ASSERT_TRUE(server.enqueueRequest(record(state), false));
  }

  MemoryApiSettings settings;
  TestApiServer server{settings};
};

TEST_F(RequestList, AFullListTakesANewRecordOnlyWhenForcedAndAFinishedOneMakesRoom) {
  using State = HttpServerImplBase::ApiRequest;
  // All 100 places hold unfinished records, so even a forced record finds nothing to push out.
  fill(100, State::running);
  EXPECT_FALSE(server.enqueueRequest(record(State::queued), false));
  EXPECT_FALSE(server.enqueueRequest(record(State::queued), true));
  EXPECT_EQ(server.requests.size(), 100u);

  // The oldest finished records go, as many as needed; unfinished ones stay.
  server.requests[3] = record(State::failed);
  server.requests[50] = record(State::succeeded);
  // Shared pointers kept here let the test look for the same two records after the list has
  // changed.
  const auto keptFinished = server.requests[50];
  const auto pushedOut = server.requests[3];
  auto added = record(State::queued);
  // Finished records alone make no room; without force the full list still refuses.
  EXPECT_FALSE(server.enqueueRequest(record(State::queued), false));
  EXPECT_TRUE(server.enqueueRequest(added, true));
  // One finished record left and one new record came, 100 - 1 + 1. One removal was enough, so the
  // younger finished record at index 50 stays.
  EXPECT_EQ(server.requests.size(), 100u);
  EXPECT_EQ(server.requests.back(), added);
  EXPECT_EQ(std::count(server.requests.begin(), server.requests.end(), pushedOut), 0);
  EXPECT_EQ(std::count(server.requests.begin(), server.requests.end(), keptFinished), 1);
}

TEST_F(RequestList, AForcedRecordIntoAListWithRoomRemovesNothing) {
  // 98 and 1 make 99 finished records. The forced one takes the last place; had it pushed out a
  // finished one, the size would be 99.
  fill(98, HttpServerImplBase::ApiRequest::failed);
  fill(1, HttpServerImplBase::ApiRequest::succeeded);
  EXPECT_TRUE(server.enqueueRequest(record(HttpServerImplBase::ApiRequest::queued), true));
  EXPECT_EQ(server.requests.size(), 100u);
}

TEST_F(RequestList, ListsHoldOneSummaryPerRecordOfTheirKindInOrderOfArrival) {
  auto first = record(HttpServerImplBase::ApiRequest::queued);
  first->text = "first";
  auto speech = std::make_shared<HttpServerImplBase::UtteranceRequest>();
  speech->text = "speech";
  auto second = record(HttpServerImplBase::ApiRequest::succeeded);
  second->text = "second";
  // The speech record stands between the two texts, so each list has to pick by kind and still
  // keep the order.
  for (const auto& entry : std::vector<std::shared_ptr<HttpServerImplBase::ApiRequest>>{first, speech, second})
    ASSERT_TRUE(server.enqueueRequest(entry, false));
  const auto texts = makeTextAnalysisList(server);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].at("text"), "first");
  EXPECT_EQ(texts[1].at("text"), "second");
  const auto speeches = makeSpeechSynthesisList(server);
  ASSERT_EQ(speeches.size(), 1u);
  EXPECT_EQ(speeches[0].at("text"), "speech");
}

TEST(RequestIds, AreDistinctVersion4UuidsAsPythonsUuidReadsThem) {
  std::set<std::string> ids;
  std::string arguments;
  for (int i = 0; i < 200; ++i) {
    const auto text = requestIdText(newRequestId());
    ids.insert(text);
    arguments += " " + text;
    ASSERT_EQ(parseRequestIdFromTarget(text, "", ""), *parseRequestIdFromTarget(text, "", "")) << text;
  }
  EXPECT_EQ(ids.size(), 200u);
  // With -c python counts itself as the first argument, so 200 ids make a length of 201. Comparing
  // with str(uuid) also demands the lower-case form with hyphens, since the UUID class accepts
  // other spellings.
  const auto result = runCommand(
      "python3 -c 'import sys, uuid\n"
      "bad = [t for t in sys.argv[1:] if uuid.UUID(t).version != 4 or uuid.UUID(t).variant != uuid.RFC_4122"
      " or str(uuid.UUID(t)) != t]\n"
      "print(bad); sys.exit(1 if bad or len(sys.argv) != 201 else 0)'" +
      arguments);
  EXPECT_EQ(result.exitCode, 0) << result.output;
}

TEST(RequestIds, ParseOnlyBetweenTheirPrefixAndSuffix) {
  const std::string id = "01234567-89ab-cdef-0123-456789abcdef";
  const auto expected = parseRequestIdFromTarget(id, "", "");
  ASSERT_TRUE(expected);
  EXPECT_EQ(requestIdText(*expected), id);
  EXPECT_EQ(parseRequestIdFromTarget("/p/" + id + "/s", "/p/", "/s"), expected);
  // In turn: the suffix missing, another prefix, nothing between prefix and suffix, one character
  // too many, and a "g" in place of the first hyphen.
  for (const auto& target : {"/p/" + id, "/q/" + id + "/s", std::string("/p//s"), "/p/" + id + "x/s",
                             "/p/" + id.substr(0, 8) + "g" + id.substr(9) + "/s"})
    EXPECT_FALSE(parseRequestIdFromTarget(target, "/p/", "/s")) << target;
}

}  // namespace
}  // namespace loquen::test
