#include "speech_session.h"

#include <malloc.h>

#include <charconv>
#include <filesystem>
#include <future>
#include <iostream>
#include <iterator>
#include <system_error>
#include <utility>

namespace loquen_cli {

namespace {

// <build>/tools/loquen-cli/loquen-cli gives <build>; empty when the
// executable's place is unknown.
std::filesystem::path BuildFolder() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return executable.parent_path().parent_path().parent_path();
}

// Bytes from which a text is long (a few dozen sentences): its analysis and
// its analysed text take megabytes, which a long text's start does not hold
// beside the rest (the voice after the analysis, the label after the text).
constexpr size_t kLongTextBytes = 4096;

}  // namespace

SpeechPaths DefaultSpeechPaths() {
  const std::filesystem::path build = BuildFolder();
  return {"", (build / "real-voice" / "voice.key").string(), (build / "language").string()};
}

std::string NaturalVoiceOf(const std::string& locale) {
  const std::filesystem::path voices = BuildFolder() / "real-voice";
  if (locale == "ja_JP") return (voices / "tohoku-f01-neutral.voice").string();
  if (locale == "en_US" || locale == "en_AU") return (voices / "cmu_us_slt_arctic_hts.voice").string();
  return {};
}

bool TakeSpeechPathOption(const std::vector<std::string>& arguments, size_t& i, SpeechPaths& paths) {
  if (i + 1 >= arguments.size()) return false;
  const std::string& option = arguments[i];
  std::string* target = option == "--voice"           ? &paths.voice
                        : option == "--key-file"      ? &paths.keyFile
                        : option == "--language-data" ? &paths.languageData
                        : option == "--locale"        ? &paths.locale
                                                      : nullptr;
  if (target == nullptr) return false;
  *target = arguments[++i];
  return true;
}

bool ParseNumber(const std::string& text, double& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  return error == std::errc() && stop == end && begin != end;
}

std::string TextOf(const std::vector<std::string>& words) {
  std::string text;
  if (words.empty()) {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    for (size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : " ") + words[i];
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

bool SpeechSession::Open(const std::string& command, const SpeechPaths& paths, const std::string& text) {
  if (paths.locale != "ja_JP" && paths.locale != "en_US" && paths.locale != "en_AU") {
    std::cerr << command << ": --locale takes ja_JP, en_US or en_AU, not " << paths.locale << "\n";
    return false;
  }
  // onnxruntime sets itself up once (a few tens of milliseconds) before its
  // first session, whichever load comes first: it starts now, beside the
  // reading of the files. A failure here is the loads' own to report.
  runtime_ = std::async(std::launch::async, plloquen2::OnnxRuntimeWrapper::PrepareEnvironment);
  // The analyzer (then the text's analysis) and the voice load on two
  // threads: they share no data, and one sentence spends most of its start
  // in these loads. Failures are reported in the order of the steps.
  text_ = std::make_unique<plloquen2::PLAnalyzedText>();
  // Once the text is analysed nothing reads the analyzer: it goes (and what
  // it held goes back to the system) beside the rest of the start, before
  // the label and the synthesis take their memory. On a failure it stays to
  // say why.
  std::future<void> analyzerRelease;
  std::future<std::pair<int, int>> analysis = std::async(std::launch::async, [&] {
    const int loaded = analyzer_->Load(paths.locale, paths.languageData, "", "");
    const int analysed = loaded == 0 ? analyzer_->Analyze(text, *text_) : 0;
    if (loaded == 0 && analysed == 0) {
      analyzerRelease = std::async(std::launch::async, [analyzer = std::move(analyzer_)]() mutable {
        analyzer.reset();
        malloc_trim(0);
      });
    }
    return std::make_pair(loaded, analysed);
  });
  // A long text's analysis holds megabytes of working data (the accent
  // network's label of the whole text) beside the analyzer: its voice is
  // loaded once both have gone rather than beside them, where the three made
  // the run's peak. A short text loads its voice meanwhile.
  const bool longText = text.size() >= kLongTextBytes;
  if (longText) {
    analysis.wait();
    if (analyzerRelease.valid()) analyzerRelease.wait();
  }
  const std::string voicePath = paths.voice.empty() ? NaturalVoiceOf(paths.locale) : paths.voice;
  voice_.SetKeyFile(paths.keyFile);
  const int voiceStatus = voice_.Load(voicePath, {});
  const auto [analyzerStatus, analysisStatus] = analysis.get();
  if (analyzerStatus != 0) {
    std::cerr << command << ": the " << (paths.locale == "ja_JP" ? "Japanese" : "English")
              << " analyzer could not be loaded from " << paths.languageData
              << " (build the language data, or name its folder with --language-data): " << analyzer_->GetFailureReason()
              << "\n";
    return false;
  }
  if (voiceStatus != 0) {
    std::cerr << command << ": the voice " << voicePath << " could not be loaded with the key file " << paths.keyFile
              << " (status " << voiceStatus << "): " << voice_.GetFailureReason() << "\n";
    return false;
  }
  if (analysisStatus != 0) {
    std::cerr << command << ": the text could not be analysed (status " << analysisStatus
              << "): " << analyzer_->GetFailureReason() << "\n";
    return false;
  }
  if (const int status = loquen_.SetVoice(&voice_); status != 0) {
    std::cerr << command << ": no synthesizer could be built for the voice (status " << status << ")\n";
    return false;
  }
  // The loads ran on threads of their own, each with its own malloc arena
  // (one shared arena made their allocations wait on each other): what they
  // and the analysed text (hundreds of bytes a phoneme of a long text) freed
  // goes back to the system rather than raising the synthesis' peak. Off the
  // synthesis' own thread, and as soon as the label's analysis has read the
  // text: a long text's analysis is not held beside its label and the first
  // steps of the synthesis. A long text goes at once, on this thread, before
  // the label lays out its entries and the synthesis decides the whole
  // text's timing: freed beside them, its pages were still resident as they
  // took theirs. A short one freed here would only make the start wait.
  auto releaseText = [&] {
    if (longText) {
      text_.reset();
      malloc_trim(0);
      return;
    }
    release_ = std::async(std::launch::async,
                          [text = std::move(text_), analyzer = std::move(analyzerRelease)]() mutable {
                            text.reset();
                            analyzer.wait();
                            malloc_trim(0);
                          });
  };
  if (const int status = loquen_.SetLabel(*text_, releaseText); status != 0) {
    std::cerr << command << ": the analysed text could not be set (status " << status << ")\n";
    return false;
  }
  if (text_ != nullptr && !release_.valid()) releaseText();
  return true;
}

}  // namespace loquen_cli
