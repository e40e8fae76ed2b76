// Speaks a Japanese or English text with a voice into a 16-bit WAV file.

#include <malloc.h>

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli_commands.h"
#include "facade/pl_synth_condition.h"
#include "foundation/status/exceptions.h"
#include "foundation/stream/output_file.h"
#include "speech_session.h"

namespace loquen_cli {

namespace {

const char* const kUsage =
    "usage: loquen-cli synth --out FILE [--locale ja_JP|en_US|en_AU] [--voice FILE] [--key-file FILE]\n"
    "                        [--language-data DIR] [--speed R] [--pitch P] [--volume V] [--alpha A]\n"
    "                        [--huskiness H] [--rate HZ] [TEXT...]\n"
    "  Speaks a TEXT of the locale (default ja_JP; standard input without TEXT) into the 16-bit WAV FILE.\n"
    "  --speed: speaking-rate ratio (2 is twice as fast); --pitch and --volume: shifts of log F0 and\n"
    "  log amplitude (ln 2 = 0.693 doubles); --alpha and --huskiness: -1 to 1; --rate: output sampling\n"
    "  rate. The voice and its key file default to the build tree's natural voice of the locale\n"
    "  (real-voice/: converted from the Japanese or the English HTS voice), the language data to the\n"
    "  build tree's.\n";

// Gives back to the system what the malloc arenas hold freed, on a thread
// of its own whenever asked: the synthesis' threads (each with an arena of
// its own) make and free their working memory block after block, and over
// a long text the freed pages they keep come to 10 MB and more of the peak.
// A trim takes a fraction of a millisecond, which the synthesis does not
// wait for. The thread starts at the first request; where none can be
// started, nothing is trimmed.
class ArenaTrimmer {
 public:
  ArenaTrimmer() = default;
  ~ArenaTrimmer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }
  ArenaTrimmer(const ArenaTrimmer&) = delete;
  ArenaTrimmer& operator=(const ArenaTrimmer&) = delete;

  // Called from one thread only (the one the waveform reaches).
  void Request() {
    {
      std::lock_guard lock(mutex_);
      requested_ = true;
    }
    if (thread_.joinable()) {
      wake_.notify_one();
      return;
    }
    try {
      thread_ = std::thread([this] { Trim(); });
    } catch (const std::system_error&) {
    }
  }

 private:
  void Trim() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return requested_ || stopping_; });
      if (stopping_) return;
      requested_ = false;
      lock.unlock();
      malloc_trim(0);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// Counts the samples as they pass to the WAV file, which keeps no copy of
// them, and has the arenas trimmed every two seconds of speech.
class SampleCounter : public plloquen2::IPLNotifier {
 public:
  void NotifyBegin(int) override {}
  void NotifyWaveform(std::vector<double>& samples) override {
    count += samples.size();
    if (count >= kFirstTrimSamples && count - trimmedAt_ >= kTrimSamples) {
      trimmedAt_ = count;
      trimmer_.Request();
    }
  }
  void NotifyEnd(int) override {}

  uint64_t count = 0;

 private:
  // Two seconds at the natural voice's 48 kHz, from ten seconds on: a
  // sentence or two keeps too little to be worth a thread.
  static constexpr uint64_t kTrimSamples = 96000;
  static constexpr uint64_t kFirstTrimSamples = 480000;
  uint64_t trimmedAt_ = 0;
  ArenaTrimmer trimmer_;
};

struct Modifier {
  const char* option;
  int (plloquen2::PLLoquen::*set)(double);
  bool given = false;
  double value = 0.0;
};

int Run(const std::vector<std::string>& arguments) {
  SpeechPaths paths = DefaultSpeechPaths();
  std::string output;
  std::vector<std::string> words;
  std::vector<Modifier> modifiers = {{"--speed", &plloquen2::PLLoquen::SetSpeed},
                                     {"--pitch", &plloquen2::PLLoquen::SetPitch},
                                     {"--volume", &plloquen2::PLLoquen::SetVolume},
                                     {"--alpha", &plloquen2::PLLoquen::SetAlpha},
                                     {"--huskiness", &plloquen2::PLLoquen::SetHuskiness}};
  double rate = 0.0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (TakeSpeechPathOption(arguments, i, paths)) continue;
    if (argument == "--help" || argument == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if ((argument == "--out" || argument == "-o") && hasValue) {
      output = arguments[++i];
      continue;
    }
    if (argument == "--rate" && hasValue) {
      if (!ParseNumber(arguments[++i], rate) || rate < 1.0 || rate > 384000.0 || rate != std::floor(rate)) {
        std::cerr << "synth: --rate takes a whole number of hertz, not " << arguments[i] << "\n";
        return 2;
      }
      continue;
    }
    bool taken = false;
    for (Modifier& modifier : modifiers) {
      if (argument != modifier.option || !hasValue) continue;
      if (!ParseNumber(arguments[++i], modifier.value) || !std::isfinite(modifier.value)) {
        std::cerr << "synth: " << argument << " takes a number, not " << arguments[i] << "\n";
        return 2;
      }
      modifier.given = true;
      taken = true;
      break;
    }
    if (taken) continue;
    if (argument.rfind("--", 0) == 0) {
      std::cerr << "synth: unknown or incomplete option " << argument << "\n" << kUsage;
      return 2;
    }
    words.push_back(argument);
  }
  if (output.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  // A path that cannot take the file is refused before the long loads.
  try {
    plloquen2::ResolveOutputTarget(output);
  } catch (const plloquen2::StreamException& error) {
    std::cerr << "synth: " << error.what() << "\n";
    return 1;
  }
  const std::string text = TextOf(words);
  if (text.empty()) {
    std::cerr << "synth: there is no text to speak\n";
    return 2;
  }

  SpeechSession session;
  if (!session.Open("synth", paths, text)) return 1;
  plloquen2::PLLoquen& loquen = session.Loquen();
  for (const Modifier& modifier : modifiers) {
    if (!modifier.given) continue;
    if (const int status = (loquen.*modifier.set)(modifier.value); status != 0) {
      std::cerr << "synth: " << modifier.option << " " << modifier.value << " was refused (status " << status
                << ")\n";
      return 1;
    }
  }
  if (rate > 0.0) {
    if (const int status = loquen.SetSamplingFrequency(static_cast<unsigned>(rate)); status != 0) {
      std::cerr << "synth: the sampling rate " << rate << " was refused (status " << status << ")\n";
      return 1;
    }
  }
  SampleCounter counter;
  plloquen2::PLSynthCondition condition;
  condition.SetNotifier(&counter);
  condition.SetOutputFile(output, 0);
  if (const int status = loquen.Synthesize(condition, false); status != 0) {
    std::cerr << "synth: the synthesis into " << output << " failed (status " << status << ")\n";
    return 1;
  }
  std::cout << output << ": " << counter.count << " samples\n";
  // The WAV file is complete and in place. The process ends here rather than
  // taking the voice, the analyzer and onnxruntime apart object by object
  // (a tenth of a one-sentence run); the system frees them all at once.
  std::cout.flush();
  std::_Exit(0);
}

}  // namespace

Command SynthCommand() { return {"synth", "speak a Japanese or English text with a voice into a WAV file", Run}; }

}  // namespace loquen_cli
