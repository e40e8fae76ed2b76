/*
 * Runs one arbitrary byte string through the API's path, body and header parsers in turn, and
 * aborts the process when a result breaks a property that must hold for any input. Rejected input
 * is normal and passes silently. The blocks are independent, so their order does not matter and a
 * call leaves nothing behind for the next one.
 */
#include "app/server/support/api_parsers_fuzz_input.h"

#include "server/api_paths.h"
#include "server/api_request_bodies.h"
#include "server/basic_authorization.h"
#include "server/request_id.h"

#include <boost/url/parse.hpp>

#include <cstdlib>
#include <string>
#include <string_view>

namespace loquen::test {

void runApiParsersFuzzInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // The id parsers with the router's prefixes and suffixes: a parsed id
  // written back in text form must parse to the same id.
  for (const auto& [prefix, suffix] : {std::pair<std::string_view, std::string_view>{"/api/loqua/v1/speech-syntheses/", "/wav"},
                                       {"/api/loqua/v1/speech-syntheses/", ""},
                                       {"/api/loqua/v1/text-analyses/", ""},
                                       {"", ""}}) {
    std::string target(prefix);
    target.append(text).append(suffix);
    if (const auto id = parseRequestIdFromTarget(target, prefix, suffix)) {
      // Empty prefix and suffix make the whole text count as the id.
      const auto again = parseRequestIdFromTarget(requestIdText(*id), "", "");
      if (!again || *again != *id) std::abort();
    }
  }

  // The one-voice target's segments.
  std::string target = "/api/loqua/v1/voices/";
  target.append(text);
  if (const auto url = boost::urls::parse_origin_form(target)) {
    const auto segments = url->encoded_segments();
    auto position = segments.begin();
    // The fixed prefix is already in the target, so whatever the input appends, consuming it has
    // to succeed.
    if (!consumeVoicesPathPrefix(segments, position)) std::abort();
    for (; position != segments.end(); ++position) (void)(*position).decode();
  }
  // Here the input is the whole target, so a missing prefix is legitimate and the result is
  // ignored.
  if (const auto url = boost::urls::parse_origin_form(text)) {
    const auto segments = url->encoded_segments();
    auto position = segments.begin();
    (void)consumeVoicesPathPrefix(segments, position);
  }

  // The two POST body checks answer 400 or accept, never anything else.
  {
    LoquenProcessorImpl::HttpServerImplBase::TextAnalysisRequest analysis;
    const auto check = LoquenProcessorImpl::readTextAnalysisBody(text, analysis);
    if (check.status != 0 && check.status != 400) std::abort();
    LoquenProcessorImpl::HttpServerImplBase::UtteranceRequest speech;
    static const std::vector<SpeakerInformation_V2> noSpeakers;
    const auto speechCheck =
        LoquenProcessorImpl::readSpeechSynthesisBody(text, noSpeakers, juce::File("/nonexistent-output"), speech);
    if (speechCheck.status != 0 && speechCheck.status != 400) std::abort();
    // An accepted synthesis request must have something to speak, as plain or analysed text.
    if (speechCheck.accepted() && speech.text.empty() && speech.analyzedText.empty()) std::abort();
  }

  // The Basic header decoder: never more than three bytes per four
  // characters.
  const auto decoded = decodeBase64Lenient(text);
  // Up to three leftover characters add at most two whole bytes: 7 characters carry 42 bits, so 5
  // bytes, and the limit is 1 * 3 + 2 = 5.
  if (decoded.size() > (size / 4) * 3 + 2) std::abort();
  std::string userName;
  std::string password;
  // The first colon ends the user name, so only the password may contain one.
  if (parseBasicCredentials(text, userName, password) && userName.find(':') != std::string::npos) std::abort();
}

}  // namespace loquen::test
