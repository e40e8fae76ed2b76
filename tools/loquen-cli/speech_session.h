#pragma once

// What the speaking commands share: the voice, key file and language data
// options (with defaults found beside the tool in its build tree), the
// language, the load of the voice and the analyzer of that language, and one
// analysed text set on a synthesizer.

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "facade/pl_analyzed_text.h"
#include "facade/pl_analyzer.h"
#include "facade/pl_loquen.h"
#include "facade/pl_neural_voice.h"
#include "runtime/onnxruntime_wrapper.h"

namespace loquen_cli {

struct SpeechPaths {
  std::string voice;  // empty: the natural voice of the locale
  std::string keyFile;
  std::string languageData;  // the folder that holds ja_JP.UTF-8/, en_US/, en_AU/
  std::string locale = "ja_JP";
};

// The defaults: no voice named (the locale's natural voice), the key file
// <build>/real-voice/voice.key, <build>/language and Japanese, where
// <build> is the build folder the tool was built in.
SpeechPaths DefaultSpeechPaths();

// The natural voice of a locale in the build tree: the voice converted from
// the Japanese HTS voice (<build>/real-voice/tohoku-f01-neutral.voice) for
// ja_JP, the one converted from the English HTS voice
// (<build>/real-voice/cmu_us_slt_arctic_hts.voice) for en_US and en_AU;
// empty for a locale without one.
std::string NaturalVoiceOf(const std::string& locale);

// Takes "--voice", "--key-file", "--language-data" and "--locale" with their
// values; false for any other argument.
bool TakeSpeechPathOption(const std::vector<std::string>& arguments, size_t& i, SpeechPaths& paths);

// A number parsed without the process locale; false for anything else.
bool ParseNumber(const std::string& text, double& value);

// Loads the voice and the analyzer, analyses the text and sets it on the
// synthesizer. On failure prints why (prefixed with the command's name) and
// returns false.
class SpeechSession {
 public:
  bool Open(const std::string& command, const SpeechPaths& paths, const std::string& text);
  plloquen2::PLLoquen& Loquen() { return loquen_; }

 private:
  // onnxruntime, set up on a thread of its own as the loads begin: every
  // network's load waits first for its one-time set-up. Held (declared
  // first, released last) until the loads' own handles are gone.
  std::future<std::unique_ptr<plloquen2::ort::Environment>> runtime_;
  plloquen2::PLNeuralVoice voice_;
  // Let go once the text is analysed: nothing after that analyses, and its
  // dictionaries and accent network need not stay for the label and the
  // synthesis.
  std::unique_ptr<plloquen2::PLAnalyzer> analyzer_ = std::make_unique<plloquen2::PLAnalyzer>();
  // Frees the analysed text beside the synthesis, then hands what the loads
  // and the analysis freed back to the system.
  std::future<void> release_;
  // Held until its label is set: a long text is not kept twice.
  std::unique_ptr<plloquen2::PLAnalyzedText> text_;
  plloquen2::PLLoquen loquen_;
};

// The text of the positional arguments joined by spaces, or standard input
// when there are none; trailing line breaks removed.
std::string TextOf(const std::vector<std::string>& words);

}  // namespace loquen_cli
