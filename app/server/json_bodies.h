#pragma once

// The JSON bodies of the API: the serializer of successful answers, the
// problem answers ("application/problem+json"), state names, the summaries
// of the two list endpoints, and the unit conversions of pitch and volume.

#include "server/http_server.h"
#include "server/http_server_impl_base.h"
#include "voices/speaker_information.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace loquen {

// Compact JSON with no blanks; a floating-point number has exactly three
// decimals (C locale), infinity and NaN are written as 0.
std::string serializeJson(const boost::json::value& value);

// "queued", "running", "succeeded", "failed", else "unknown".
std::string_view stateName(std::int32_t state);

// {"status": status} plus "title" for 400, 404, 409, 429 and 503.
boost::json::object makeProblemBody(unsigned status);

// A problem answer: the body of makeProblemBody, "detail" when not empty,
// then the further members in order; keep-alive as the request asked; no
// "Server" header. The body is written by boost.json's own serializer.
HttpServer::StringResponse makeProblemResponse(const HttpServer::Request& request, unsigned status,
                                               std::string_view detail = {},
                                               const boost::json::object& furtherMembers = {});

// 409 with the detail and exactly one further member.
HttpServer::StringResponse makeConflictWithStateResponse(const HttpServer::Request& request, std::string_view detail,
                                                         std::string_view memberName,
                                                         const boost::json::value& memberValue);

// A 200 (or the given status) answer with an "application/json" body written
// by serializeJson; keep-alive as the request asked.
HttpServer::StringResponse makeJsonResponse(const HttpServer::Request& request, const boost::json::value& body,
                                            unsigned status = 200);

boost::json::object makeTextAnalysisSummary(const LoquenProcessorImpl::HttpServerImplBase::TextAnalysisRequest& record);
boost::json::object makeSpeechSynthesisSummary(const LoquenProcessorImpl::HttpServerImplBase::UtteranceRequest& record);

// One summary per record of that kind, in list order, under the request
// mutex and then each record's own mutex.
boost::json::array makeTextAnalysisList(LoquenProcessorImpl::HttpServerImplBase& server);
boost::json::array makeSpeechSynthesisList(LoquenProcessorImpl::HttpServerImplBase& server);

// The voice object of one voice of a speaker: "display_names",
// "languages", "voice_name" (speaker name "_" language), "voice_version".
boost::json::object makeVoiceObject(const SpeakerInformation_V2& speaker, const VoiceInformation_V2& voice);
boost::json::array makeDisplayNames(const SpeakerInformation_V2& speaker);
// Every installed voice, in catalogue order, that names no vocoder or has at
// least one of its vocoders installed.
boost::json::array makeVoiceList(const std::vector<SpeakerInformation_V2>& speakers);
boost::json::array makeStyleNames(const VoiceInformation_V2& voice);
// The API name of a speaker's voices: speaker name "_" language.
std::string apiVoiceName(const SpeakerInformation_V2& speaker);

// The engine keeps pitch as a natural-log frequency ratio and volume as a
// natural-log amplitude ratio; the API speaks cents and decibels.
double centsFromLogRatio(double x);
double logRatioFromCents(double cents);
double logAmplitudeFromDecibels(double decibels);
double decibelsFromLogAmplitude(double x);

}  // namespace loquen
