/*
 * Builds the JSON of the API's answers from request records and voice data. Bodies are written in
 * two ways: makeJsonResponse uses the recursive writeJson, which fixes the number format, while
 * makeProblemResponse uses the boost.json serializer directly. The request lists go through
 * makeList, which does the locking; the summary functions take no lock themselves and rely on
 * their caller for that. The voice functions work only on the data handed to them.
 */
#include "server/json_bodies.h"

#include "server/api_requests.h"

#include <boost/json/serialize.hpp>
#include <boost/json/string.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace loquen {

namespace http = boost::beast::http;
namespace json = boost::json;
using LoquenProcessorImpl::HttpServerImplBase;

namespace {

// Recurses through arrays and objects to reach the floating-point numbers inside them; other
// scalars go to boost.json. The kind of a number, not its value, picks the format: the double
// 100.0 becomes 100.000, the integer 100 stays 100.
void writeJson(const json::value& value, std::string& out) {
  switch (value.kind()) {
    case json::kind::double_: {
      const double number = value.get_double();
      // JSON has no notation for infinity or NaN, and to_chars would write them as words such as
      // inf.
      if (!std::isfinite(number)) {
        out += '0';
        return;
      }
      // Large enough for any finite double in fixed notation: at most 309 digits before the point,
      // plus a sign, the point and three decimals, 314 characters. So to_chars cannot run out of
      // room here and its error code is not consulted.
      char text[400];
      const auto result = std::to_chars(text, text + sizeof text, number, std::chars_format::fixed, 3);
      out.append(text, result.ptr);
      return;
    }
    case json::kind::array: {
      out += '[';
      bool first = true;
      for (const auto& element : value.get_array()) {
        if (!first) out += ',';
        first = false;
        writeJson(element, out);
      }
      out += ']';
      return;
    }
    case json::kind::object: {
      out += '{';
      bool first = true;
      for (const auto& member : value.get_object()) {
        if (!first) out += ',';
        first = false;
        // Serialized as a JSON string, so that quotes, backslashes and control characters in a key
        // are escaped.
        out += json::serialize(json::string(member.key()));
        out += ':';
        writeJson(member.value(), out);
      }
      out += '}';
      return;
    }
    default:
      out += json::serialize(value);
      return;
  }
}

std::string_view destinationName(std::int32_t destination) {
  switch (destination) {
    case HttpServerImplBase::UtteranceRequest::audioDevice: return "audio_device";
    case HttpServerImplBase::UtteranceRequest::file: return "file";
    case HttpServerImplBase::UtteranceRequest::memory: return "memory";
    default: return "unknown";
  }
}

}  // namespace

std::string serializeJson(const json::value& value) {
  std::string out;
  writeJson(value, out);
  return out;
}

std::string_view stateName(std::int32_t state) {
  switch (state) {
    case HttpServerImplBase::ApiRequest::queued: return "queued";
    case HttpServerImplBase::ApiRequest::running: return "running";
    case HttpServerImplBase::ApiRequest::succeeded: return "succeeded";
    case HttpServerImplBase::ApiRequest::failed: return "failed";
    default: return "unknown";
  }
}

json::object makeProblemBody(unsigned status) {
  json::object body;
  body["status"] = status;
  switch (status) {
    case 400: body["title"] = "Bad Request"; break;
    case 404: body["title"] = "Not Found"; break;
    case 409: body["title"] = "Conflict"; break;
    case 429: body["title"] = "Too Many Requests"; break;
    case 503: body["title"] = "Service Unavailable"; break;
    default: break;
  }
  return body;
}

HttpServer::StringResponse makeProblemResponse(const HttpServer::Request& request, unsigned status,
                                               std::string_view detail, const json::object& furtherMembers) {
  auto body = makeProblemBody(status);
  if (!detail.empty()) body["detail"] = detail;
  // Assignment by key: a further member named "status", "title" or "detail" replaces the value set
  // above instead of appearing twice.
  for (const auto& member : furtherMembers) body[member.key()] = member.value();
  HttpServer::StringResponse answer{static_cast<http::status>(status), request.version()};
  answer.keep_alive(request.keep_alive());
  answer.set(http::field::content_type, "application/problem+json");
  answer.body() = json::serialize(body);
  // Must follow the body, since it derives Content-Length from the body's size.
  answer.prepare_payload();
  return answer;
}

HttpServer::StringResponse makeConflictWithStateResponse(const HttpServer::Request& request, std::string_view detail,
                                                         std::string_view memberName, const json::value& memberValue) {
  json::object further;
  further[memberName] = memberValue;
  return makeProblemResponse(request, 409, detail, further);
}

HttpServer::StringResponse makeJsonResponse(const HttpServer::Request& request, const json::value& body,
                                            unsigned status) {
  HttpServer::StringResponse answer{static_cast<http::status>(status), request.version()};
  answer.keep_alive(request.keep_alive());
  answer.set(http::field::content_type, "application/json");
  answer.body() = serializeJson(body);
  answer.prepare_payload();
  return answer;
}

// Reads the record without locking, so the caller must hold the record's mutex while others may
// change it, as makeList does.
json::object makeTextAnalysisSummary(const HttpServerImplBase::TextAnalysisRequest& record) {
  json::object summary;
  // An analysis shows no intermediate progress: queued, running and failed records all give 0.
  summary["progress_percentage"] = record.state == HttpServerImplBase::ApiRequest::succeeded ? 100 : 0;
  summary["state"] = stateName(record.state);
  summary["text"] = record.text;
  summary["uuid"] = requestIdText(record.id);
  if (record.state == HttpServerImplBase::ApiRequest::failed && !record.failureReason.empty())
    summary["failure_reason"] = record.failureReason;
  return summary;
}

json::object makeSpeechSynthesisSummary(const HttpServerImplBase::UtteranceRequest& record) {
  json::object summary;
  if (record.destination == HttpServerImplBase::UtteranceRequest::file) {
    summary["can_overwrite_file"] = record.canOverwriteFile;
    summary["destination"] = "file";
    summary["output_file_path"] = record.outputFilePath;
  } else {
    summary["destination"] = destinationName(record.destination);
  }
  summary["language"] = record.language;
  summary["progress_percentage"] = record.progress;
  summary["state"] = stateName(record.state);
  summary["text"] = record.text;
  summary["uuid"] = requestIdText(record.id);
  if (record.state == HttpServerImplBase::ApiRequest::failed && !record.failureReason.empty())
    summary["failure_reason"] = record.failureReason;
  return summary;
}

namespace {

template <typename Record, typename Summary>
json::array makeList(HttpServerImplBase& server, Summary summaryOf) {
  json::array items;
  // Held for the whole walk, so that other holders of this mutex cannot change the list under the
  // loop. Each record's mutex is taken inside it; code that took the two in the opposite order
  // could deadlock with this.
  std::lock_guard lock(server.requestMutex);
  for (const auto& entry : server.requests) {
    // Picks the records of the wanted kind; the others, and a null entry, give a null pointer and
    // are passed over unlocked.
    if (const auto* record = dynamic_cast<Record*>(entry.get())) {
      std::lock_guard recordLock(entry->mutex);
      items.push_back(summaryOf(*record));
    }
  }
  return items;
}

}  // namespace

json::array makeTextAnalysisList(HttpServerImplBase& server) {
  return makeList<HttpServerImplBase::TextAnalysisRequest>(
      server, [](const auto& record) { return makeTextAnalysisSummary(record); });
}

json::array makeSpeechSynthesisList(HttpServerImplBase& server) {
  return makeList<HttpServerImplBase::UtteranceRequest>(
      server, [](const auto& record) { return makeSpeechSynthesisSummary(record); });
}

std::string apiVoiceName(const SpeakerInformation_V2& speaker) {
  return (speaker.speakerName + "_" + speaker.language).toStdString();
}

json::array makeDisplayNames(const SpeakerInformation_V2& speaker) {
  json::array names;
  for (const auto& info : speaker.localizedInfos)
    names.push_back(json::object{{"language", info.language.toStdString()}, {"name", info.name.toStdString()}});
  return names;
}

// The name and language come from the speaker alone, so all voices of one speaker share them and
// only "voice_version" can tell their objects apart.
json::object makeVoiceObject(const SpeakerInformation_V2& speaker, const VoiceInformation_V2& voice) {
  json::object object;
  object["display_names"] = makeDisplayNames(speaker);
  object["languages"] = json::array{speaker.language.toStdString()};
  object["voice_name"] = apiVoiceName(speaker);
  object["voice_version"] = voice.version.toStdString();
  return object;
}

json::array makeVoiceList(const std::vector<SpeakerInformation_V2>& speakers) {
  constexpr int voiceFolderKind = 2;
  json::array items;
  for (const auto& speaker : speakers) {
    for (const auto& voice : speaker.voices) {
      if (!voice.isInstalled(voiceFolderKind)) continue;
      // The empty list needs its own test, because any_of answers false for an empty range and
      // would drop voices that name no vocoder.
      const bool vocoderReady =
          voice.vocoders.empty() || std::any_of(voice.vocoders.begin(), voice.vocoders.end(), [](const auto& vocoder) {
            return vocoder.isInstalled(voiceFolderKind);
          });
      if (vocoderReady) items.push_back(makeVoiceObject(speaker, voice));
    }
  }
  return items;
}

json::array makeStyleNames(const VoiceInformation_V2& voice) {
  json::array names;
  for (const auto& name : voice.emotions) names.push_back(json::string(name.toStdString()));
  return names;
}

// Dividing by ln 2 turns the natural logarithm into octaves of 1200 cents each: x = 0.6931, a
// doubled frequency, gives about 1200.
double centsFromLogRatio(double x) { return x * 1200.0 / std::numbers::ln2; }
double logRatioFromCents(double cents) { return cents * std::numbers::ln2 / 1200.0; }
// An amplitude ratio r is 20 * log10(r) decibels, hence the factor ln 10 / 20: 20 dB gives about
// 2.3026, the logarithm of a tenfold amplitude.
double logAmplitudeFromDecibels(double decibels) { return decibels * std::numbers::ln10 / 20.0; }
double decibelsFromLogAmplitude(double x) { return x * 20.0 / std::numbers::ln10; }

}  // namespace loquen
