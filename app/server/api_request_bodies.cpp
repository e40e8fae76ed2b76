/*
 * Turns the JSON body of a speech-synthesis or text-analysis request into a filled record, or into
 * status 400 with a reason. Both readers check members in a fixed order and return at the first
 * refusal, and later checks build on earlier ones: voice resolution needs the language, and the
 * style weights need the resolved voice. Members are stored as they are read, so a refused record
 * is left partly filled. The path and WAV helpers query the file system at the moment of the
 * check.
 */
#include "server/api_request_bodies.h"

#include "plml/plml_utilities.h"

#include <boost/json/parse.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace loquen::LoquenProcessorImpl {

namespace json = boost::json;
namespace fs = std::filesystem;

namespace {

// Both text limits count code points, not bytes: 500 kana pass although they take 1500 bytes.
constexpr std::size_t textLimit = 500;
constexpr std::size_t analyzedTextLimit = 50'000;
// findVoiceForRequest tests installation with its own constant of this value. The two have to
// agree, or a voice resolved here might not be found there.
constexpr int voiceFolderKind = 2;

// Starts from a fresh BodyCheck, so a force_enqueue read earlier does not survive a refusal.
BodyCheck refuse(std::string detail) { return BodyCheck{400, std::move(detail), false}; }

// Strict JSON (no comments, no trailing commas, valid UTF-8, 32 levels);
// null, with the reason in `detail`, when the body is not JSON or not an
// object.
std::optional<json::object> parseObject(std::string_view body, std::string& detail) {
  // With an error_code argument a syntax error comes back as a value instead of an exception, and
  // its message goes into the detail text.
  boost::system::error_code error;
  auto value = json::parse(body, error);
  if (error) {
    detail = "The body is not valid JSON: " + error.message();
    return std::nullopt;
  }
  if (!value.is_object()) {
    detail = "The body is not a JSON object";
    return std::nullopt;
  }
  return std::move(value.as_object());
}

// The parser keeps 1 as int64, 1.0 as double and uses uint64 only for integers above the int64
// range, so all three kinds have to be accepted as numbers. A string such as "1" gives null.
std::optional<double> numberOf(const json::value& value) {
  switch (value.kind()) {
    case json::kind::int64: return static_cast<double>(value.get_int64());
    case json::kind::uint64: return static_cast<double>(value.get_uint64());
    case json::kind::double_: return value.get_double();
    default: return std::nullopt;
  }
}

// Copies by length, so a NUL written as an escape in the JSON string survives and the callers' NUL
// checks can see it. The value must already be known to be a string.
std::string text(const json::value& value) {
  const auto& s = value.get_string();
  return std::string(s.data(), s.size());
}

bool isSupportedLanguage(const std::string& language) { return language == "ja_JP" || language == "en_US"; }

// True when `path`, its folder resolved with links followed, lies inside
// `folder`; a path that is itself a link is outside.
bool isInsideFolder(const fs::path& path, const fs::path& folder) {
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(path, error))) return false;
  const auto name = path.filename();
  // "/out/.." has the parent "/out" and would pass the folder comparison below while naming the
  // folder above, so such last parts are turned away first.
  if (name.empty() || name == "." || name == "..") return false;
  // Only the parent is resolved, since the target file need not exist yet. The parent itself must
  // exist, otherwise canonical fails and the path counts as outside.
  const auto parent = fs::canonical(path.parent_path(), error);
  if (error) return false;
  const auto root = fs::canonical(folder, error);
  if (error) return false;
  // Compares whole path components, not characters: for the root "/a/out" the parent "/a/out/sub"
  // passes and "/a/out2" fails. A parent with fewer components than the root runs out first and
  // fails too.
  auto p = parent.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p)
    if (p == parent.end() || *p != *r) return false;
  return true;
}

bool hasWavHeader(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(fs::symlink_status(path, error))) return false;
  std::ifstream in(path, std::ios::binary);
  // Bytes 0 to 3 must be "RIFF" and bytes 8 to 11 "WAVE"; the size field between them is not
  // looked at. A file shorter than 12 bytes fails the read.
  char header[12] = {};
  if (!in.read(header, sizeof header)) return false;
  return std::string_view(header, 4) == "RIFF" && std::string_view(header + 8, 4) == "WAVE";
}

}  // namespace

bool isInsideFolder(const std::string& path, const juce::File& folder) {
  return isInsideFolder(fs::path(path), fs::path(folder.getFullPathName().toStdString()));
}

bool isWavFile(const std::string& path) { return hasWavHeader(fs::path(path)); }

bool endsWithWav(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // of non-ASCII names would be where char is signed.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
  return tail == ".wav";
}

// Counts every byte that is not a UTF-8 continuation byte (binary 10xxxxxx). A kana stored as E3
// 81 82 counts once, for its E3.
std::size_t codePointCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The record should be new: a member missing from the body leaves its field as it was, so the
// defaults, such as the audio device as destination, come from the record.
BodyCheck readSpeechSynthesisBody(std::string_view body, const std::vector<SpeakerInformation_V2>& speakers,
                                  const juce::File& outputFolder, HttpServerImplBase::UtteranceRequest& record) {
  using Request = HttpServerImplBase::UtteranceRequest;
  std::string notAnObject;
  const auto parsed = parseObject(body, notAnObject);
  if (!parsed) return refuse(notAnObject);
  const auto& object = *parsed;
  BodyCheck result;

  if (const auto* force = object.if_contains("force_enqueue")) {
    if (!force->is_bool()) return refuse("force_enqueue is not a boolean");
    result.forceEnqueue = force->get_bool();
  }

  const auto* language = object.if_contains("language");
  if (language == nullptr) return refuse("language is required");
  if (!language->is_string()) return refuse("language must be a string");
  record.language = text(*language);
  if (!isSupportedLanguage(record.language)) return refuse("Unsupported language");

  if (const auto* analyzed = object.if_contains("analyzed_text")) {
    if (!analyzed->is_string()) return refuse("analyzed_text must be a string");
    record.analyzedText = text(*analyzed);
    // The readers below stop at a NUL: what is spoken must be all that came.
    if (record.analyzedText.find('\0') != std::string::npos) return refuse("analyzed_text must not contain NUL");
    if (codePointCount(record.analyzedText) > analyzedTextLimit) return refuse("analyzed_text is too long");
    // An empty analyzed_text counts as not sent. Otherwise it must parse as markup with the root
    // tag "plml". The cast to int cannot overflow, as 50,000 code points take at most 200,000
    // bytes.
    if (!record.analyzedText.empty()) {
      const auto root = PlmlUtilities::parseMarkup(juce::String::fromUTF8(
          record.analyzedText.data(), static_cast<int>(record.analyzedText.size())));
      if (root == nullptr || root->getTagName() != "plml") return refuse("analyzed_text is invalid");
    }
  }

  if (const auto* typed = object.if_contains("text")) {
    if (!typed->is_string()) return refuse("text must be a string");
    record.text = text(*typed);
    if (record.text.find('\0') != std::string::npos) return refuse("text must not contain NUL");
    if (codePointCount(record.text) > textLimit) return refuse("text is too long");
  }
  // One of the two is enough, and both may be sent together.
  if (record.text.empty() && record.analyzedText.empty()) return refuse("text cannot be empty");

  if (const auto* destination = object.if_contains("destination")) {
    if (!destination->is_string()) return refuse("destination must be a string");
    const auto name = text(*destination);
    if (name == "audio_device")
      record.destination = Request::audioDevice;
    else if (name == "file")
      record.destination = Request::file;
    else if (name == "memory")
      record.destination = Request::memory;
    else
      return refuse("Unsupported destination");
  }

  // The path and the overwrite flag are read only for the destination "file"; with another
  // destination they are ignored, even when malformed.
  if (record.destination == Request::file) {
    const auto* path = object.if_contains("output_file_path");
    if (path == nullptr) return refuse("output_file_path is required");
    if (!path->is_string()) return refuse("output_file_path must be a string");
    record.outputFilePath = text(*path);
    // A file name cut at a NUL would name another file.
    if (record.outputFilePath.find('\0') != std::string::npos) return refuse("output_file_path must not contain NUL");
    if (!record.outputFilePath.starts_with("/")) return refuse("output_file_path must be an absolute path");
    const fs::path target(record.outputFilePath);
    if (!isInsideFolder(target, fs::path(outputFolder.getFullPathName().toStdString())))
      return refuse("output_file_path must be inside the output folder " + outputFolder.getFullPathName().toStdString());
    if (!endsWithWav(record.outputFilePath)) return refuse("output_file_path must end with .wav");

    if (const auto* overwrite = object.if_contains("can_overwrite_file")) {
      if (!overwrite->is_bool()) return refuse("can_overwrite_file must be a boolean");
      record.canOverwriteFile = overwrite->get_bool();
    }
    std::error_code error;
    const auto status = fs::status(target, error);
    // A target that does not exist yet needs no further check. An existing one needs
    // can_overwrite_file and a WAV header, so a file of another kind is refused even with the flag
    // set.
    if (fs::exists(status)) {
      if (fs::is_directory(status)) return refuse("Filepath must point to a file");
      if (!record.canOverwriteFile) return refuse("File already exists");
      if (!hasWavHeader(target)) return refuse("File is not a WAV file");
    }
  }

  if (const auto* parameters = object.if_contains("global_parameters")) {
    if (!parameters->is_object()) return refuse("global_parameters must be an object");
    const auto& members = parameters->get_object();
    struct Parameter {
      const char* name;
      double low, high;
      std::optional<double> Request::*field;
    };
    // Each row ties a JSON name to its range and to the record field it fills, so a further
    // numeric parameter takes just one more row.
    static const Parameter table[] = {
        {"alp", -1.0, 1.0, &Request::alp},         {"huskiness", -20.0, 20.0, &Request::huskiness},
        {"intonation", 0.0, 2.0, &Request::intonation}, {"pitch", -600.0, 600.0, &Request::pitch},
        {"speed", 0.2, 5.0, &Request::speed},      {"volume", -8.0, 8.0, &Request::volume},
    };
    for (const auto& parameter : table) {
      if (const auto* value = members.if_contains(parameter.name)) {
        const auto number = numberOf(*value);
        if (!number) return refuse(std::string(parameter.name) + " must be a number");
        // Values out of range are pulled to the nearest limit, not refused: a speed of 9 becomes
        // 5.0 and a speed of 0 becomes 0.2. A parameter that was not sent stays null.
        record.*parameter.field = std::clamp(*number, parameter.low, parameter.high);
      }
    }
    if (const auto* weights = members.if_contains("style_weights")) {
      if (!weights->is_array()) return refuse("style_weights must be an array");
      std::vector<double> values;
      for (const auto& item : weights->get_array()) {
        const auto number = numberOf(item);
        if (!number) return refuse("style_weights must be an array of numbers");
        values.push_back(*number);
      }
      record.styleWeights = std::move(values);
    }
  }

  if (const auto* durations = object.if_contains("phoneme_durations")) {
    if (!durations->is_array()) return refuse("phone_durations must be an array");
    std::vector<double> values;
    for (const auto& item : durations->get_array()) {
      const auto number = numberOf(item);
      if (!number) return refuse("phoneme_durations must be an array of numbers");
      // Unlike the global parameters, a duration out of range refuses the whole request. Both
      // limits are allowed themselves.
      if (*number < -1.0 || *number > 10.0) return refuse("items in phoneme_durations must be between -1.0 and 10.0");
      values.push_back(*number);
    }
    record.requestedPhonemeDurations = std::move(values);
  }

  if (const auto* name = object.if_contains("voice_name")) {
    if (!name->is_string()) return refuse("voice_name must be a string");
    record.voiceName = text(*name);
  }
  if (const auto* version = object.if_contains("voice_version")) {
    if (!version->is_string()) return refuse("voice_version must be a string");
    record.voiceVersion = text(*version);
  }

  // Voice resolution: the voice of that name and version, else the last
  // installed voice of the first speaker of that name.
  std::size_t styleCount = 0;
  bool resolved = false;
  for (const auto& speaker : speakers) {
    if (speaker.language.toStdString() != record.language) continue;
    // The API name of a voice is the speaker name, an underscore and the language, as in
    // "name_ja_JP". An empty voice_name therefore matches no speaker and leaves the resolved
    // fields empty.
    if ((speaker.speakerName + "_").toStdString() + record.language != record.voiceName) continue;
    for (const auto& voice : speaker.voices) {
      if (!voice.isInstalled(voiceFolderKind)) continue;
      // Each installed voice overwrites the one before, and an exact version ends the loop. With
      // 1.0, 1.1 and 2.0 installed, asking for 1.1 stops there, while asking for 3.0 or for no
      // version ends on 2.0.
      record.resolvedVoiceName = record.voiceName;
      record.resolvedVoiceVersion = voice.version.toStdString();
      record.resolvedVoiceLibraryName = voice.fileName;
      styleCount = static_cast<std::size_t>(voice.emotions.size());
      resolved = true;
      if (voice.version.toStdString() == record.voiceVersion) break;
    }
    // A matching speaker without an installed voice does not end the search; a later speaker of
    // the same name can still resolve it.
    if (resolved) break;
  }
  // An unknown version alone does not lead here, because the loop falls back to another installed
  // voice of that name.
  if (!record.voiceName.empty() && !resolved) return refuse("Invalid voice name or version");

  if (!record.styleWeights.empty()) {
    if (record.voiceName.empty() || !resolved) return refuse("Valid voice name is required for style weights");
    if (record.styleWeights.size() > styleCount) return refuse("Invalid style weights");
    // Missing weights are filled with zeros: two weights for a voice with five styles become five,
    // the last three 0.0. An empty array skips this block and stays empty.
    record.styleWeights.resize(styleCount, 0.0);
  }
  return result;
}

// Here text is required and there is no markup to take its place. The language is checked before
// the text, so a body lacking both is refused for the language.
BodyCheck readTextAnalysisBody(std::string_view body, HttpServerImplBase::TextAnalysisRequest& record) {
  std::string notAnObject;
  const auto parsed = parseObject(body, notAnObject);
  if (!parsed) return refuse(notAnObject);
  const auto& object = *parsed;
  BodyCheck result;
  if (const auto* force = object.if_contains("force_enqueue")) {
    if (!force->is_bool()) return refuse("force_enqueue is not a boolean");
    result.forceEnqueue = force->get_bool();
  }
  const auto* language = object.if_contains("language");
  if (language == nullptr) return refuse("language is required");
  if (!language->is_string()) return refuse("language must be a string");
  record.language = text(*language);
  if (!isSupportedLanguage(record.language)) return refuse("Unsupported language was specified");
  const auto* typed = object.if_contains("text");
  if (typed == nullptr) return refuse("text is required");
  if (!typed->is_string()) return refuse("text must be a string");
  record.text = text(*typed);
  if (record.text.empty()) return refuse("text cannot be empty");
  if (record.text.find('\0') != std::string::npos) return refuse("text must not contain NUL");
  if (codePointCount(record.text) > textLimit) return refuse("text is too long");
  return result;
}

}  // namespace loquen::LoquenProcessorImpl
