// The JSON serializer of successful answers, the problem answers, state
// names, the two list summaries and the unit conversions.

#include "server/api_requests.h"
#include "server/json_bodies.h"

#include <gtest/gtest.h>

#include <boost/json/serialize.hpp>

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <random>

namespace loquen {
namespace {

namespace json = boost::json;
using LoquenProcessorImpl::HttpServerImplBase;

// Compares JSON texts with exact literals, member order included, and the unit conversions with
// known values. No server runs: values, records and requests are built in memory, passed to the
// functions, and the results are read back. Two ways of writing reals are held apart here:
// serializeJson gives three decimals, while problem answers use Boost.JSON's own form, so 2.0 is
// "2.000" in one and "2E0" in the other.
TEST(SerializeJson, WritesRealsWithThreeDecimalsAndEverythingElseAsStandardJson) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // NaN and the infinities have no form in JSON and become 0. 0.0005 rounds up, as the nearest
  // double lies just above it. The largest unsigned 64-bit number must not pass through a signed
  // type, and object members keep the order in which they were added.
  const std::vector<std::pair<json::value, std::string>> table = {
      {2.0, "2.000"},
      {-600.0, "-600.000"},
      {0.0005, "0.001"},
      {1.23456, "1.235"},
      {nan, "0"},
      {inf, "0"},
      {-inf, "0"},
      {std::int64_t{2}, "2"},
      {std::uint64_t{18446744073709551615u}, "18446744073709551615"},
      {nullptr, "null"},
      {true, "true"},
      {"a\"b\\\n\x01", "\"a\\\"b\\\\\\n\\u0001\""},
      {json::array{1.0, 2, "x"}, "[1.000,2,\"x\"]"},
      {json::object{{"z", 1.5}, {"a\"", json::array{}}, {"m", json::object{}}},
       "{\"z\":1.500,\"a\\\"\":[],\"m\":{}}"},
  };
  for (const auto& [value, text] : table) EXPECT_EQ(serializeJson(value), text) << json::serialize(value);

  // Any finite number: the same text as printf's "%.3f" in the C locale.
  std::mt19937_64 random(11);
  // The fixed seed repeats the same numbers on each run of a build, so a failure can be
  // reproduced.
  std::uniform_real_distribution<double> spread(-1e6, 1e6);
  for (int i = 0; i < 1000; ++i) {
    // Odd rounds scale by powers of two from -39 to 39. The small end yields numbers that round to
    // zero, where printf keeps the sign as "-0.000"; the large end reaches about 5.5e17, which
    // still fits the buffer.
    const double number = i % 2 == 0 ? spread(random) : std::ldexp(spread(random), static_cast<int>(i % 80) - 40);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.3f", number);
    ASSERT_EQ(serializeJson(number), expected) << number;
  }
}

// The version is 11 for HTTP/1.1 and 10 for HTTP/1.0. It is set first because keep_alive writes
// the Connection field by the version's default: 1.1 stays open unless told to close, 1.0 the
// other way round.
HttpServer::Request requestOf(unsigned version, bool keepAlive) {
  HttpServer::Request request{boost::beast::http::verb::get, "/", version};
  request.keep_alive(keepAlive);
  return request;
}

TEST(ProblemAnswers, CarryTitlesOnlyForTheirFourStatusesAndAreWrittenByTheStandardSerializer) {
  struct Case {
    unsigned status;
    std::string detail;
    json::object further;
    std::string body;
  };
  // An empty detail is left out of the body, not written as an empty string, and further members
  // follow after the detail. 500 and 401 have no title, but keep their status.
  const std::vector<Case> table = {
      {404, "", {}, R"({"status":404,"title":"Not Found"})"},
      {400, "text is too long", {}, R"({"status":400,"title":"Bad Request","detail":"text is too long"})"},
      {409, "", {{"state", "queued"}}, R"({"status":409,"title":"Conflict","state":"queued"})"},
      {503, "", {}, R"({"status":503,"title":"Service Unavailable"})"},
      {500, "", {}, R"({"status":500})"},
      {500, "boom", {{"value", 2.0}}, R"({"status":500,"detail":"boom","value":2E0})"},
      {401, "", {}, R"({"status":401})"},
  };
  for (const auto& c : table) {
    const auto answer = makeProblemResponse(requestOf(11, true), c.status, c.detail, c.further);
    EXPECT_EQ(answer.result_int(), c.status);
    EXPECT_EQ(answer.body(), c.body);
    EXPECT_EQ(answer[boost::beast::http::field::content_type], "application/problem+json");
    EXPECT_EQ(answer[boost::beast::http::field::content_length], std::to_string(c.body.size()));
    EXPECT_EQ(answer.count(boost::beast::http::field::server), 0u);
  }
  // Version and keep-alive come from the request, so an HTTP/1.0 client that asked to stay
  // connected is kept too.
  EXPECT_TRUE(makeProblemResponse(requestOf(11, true), 404).keep_alive());
  EXPECT_FALSE(makeProblemResponse(requestOf(11, false), 404).keep_alive());
  EXPECT_TRUE(makeProblemResponse(requestOf(10, true), 404).keep_alive());
  EXPECT_EQ(makeProblemResponse(requestOf(10, false), 404).version(), 10u);

  const auto conflict = makeConflictWithStateResponse(requestOf(11, true), "not yet", "state", "running");
  EXPECT_EQ(conflict.body(), R"({"status":409,"title":"Conflict","detail":"not yet","state":"running"})");
}

TEST(Summaries, FollowTheRecordsMemberOrderAndState) {
  HttpServerImplBase::TextAnalysisRequest failedText;
  failedText.state = HttpServerImplBase::ApiRequest::failed;
  failedText.text = "abc";
  EXPECT_EQ(serializeJson(makeTextAnalysisSummary(failedText)),
            R"({"progress_percentage":0,"state":"failed","text":"abc","uuid":"00000000-0000-0000-0000-000000000000"})");
  // The record's text is unchanged; the percentage follows from the state alone, 0 when failed and
  // 100 when succeeded.
  failedText.state = HttpServerImplBase::ApiRequest::succeeded;
  EXPECT_EQ(makeTextAnalysisSummary(failedText).at("progress_percentage").as_int64(), 100);

  HttpServerImplBase::UtteranceRequest speech;
  // Parsed from 32 digits in mixed case without hyphens; the summary must print it in lower case
  // with them.
  speech.id = *parseRequestIdFromTarget("0123456789ABCDEF0123456789abcdef", "", "");
  speech.language = "ja_JP";
  speech.text = "t";
  speech.progress = 42;
  speech.state = HttpServerImplBase::ApiRequest::running;
  speech.outputFilePath = "/x.wav";
  speech.destination = HttpServerImplBase::UtteranceRequest::memory;
  // The members that both destinations share, so the two checks differ only in what comes before
  // them.
  const std::string tail =
      R"("language":"ja_JP","progress_percentage":42,"state":"running","text":"t","uuid":"01234567-89ab-cdef-0123-456789abcdef"})";
  // The record has an output path, but a summary for memory leaves it out; only the file
  // destination shows it, with the overwrite flag.
  EXPECT_EQ(serializeJson(makeSpeechSynthesisSummary(speech)), R"({"destination":"memory",)" + tail);
  speech.destination = HttpServerImplBase::UtteranceRequest::file;
  EXPECT_EQ(serializeJson(makeSpeechSynthesisSummary(speech)),
            R"({"can_overwrite_file":false,"destination":"file","output_file_path":"/x.wav",)" + tail);
  // 7 and 9 match no named destination or state. Such values are shown as "unknown" and do not
  // make the summary fail.
  speech.destination = 7;
  speech.state = 9;
  const auto odd = makeSpeechSynthesisSummary(speech);
  EXPECT_EQ(odd.at("destination"), "unknown");
  EXPECT_EQ(odd.at("state"), "unknown");
  EXPECT_EQ(stateName(-1), "unknown");
}

TEST(UnitConversions, MapAnOctaveTo1200CentsAndTenfoldAmplitudeTo20Decibels) {
  // Pitch ratios are natural logarithms, so ln 2 is an octave and -600 cents is half of one
  // downwards.
  EXPECT_NEAR(centsFromLogRatio(std::numbers::ln2), 1200.0, 1e-9);
  EXPECT_NEAR(logRatioFromCents(-600.0), -std::numbers::ln2 / 2, 1e-12);
  EXPECT_NEAR(decibelsFromLogAmplitude(std::numbers::ln10), 20.0, 1e-9);
  // Amplitudes are natural logarithms too: -8 dB is the factor 10 to the power -0.4, whose
  // logarithm is about -0.921.
  EXPECT_NEAR(logAmplitudeFromDecibels(-8.0), std::log(std::pow(10.0, -8.0 / 20.0)), 1e-12);
}

}  // namespace
}  // namespace loquen
