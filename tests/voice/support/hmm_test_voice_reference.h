#pragma once

// The label lines of the HMM-timed test voice's 144-field layout and the
// voice generator (tools/test-voice/make_hmm_test_voice.py) run on them, for
// the tests that compare the engine's HMM timing with the generator's own
// numpy reading of the duration rule.

#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "label/analyzed_label.h"
#include "label/label_templates.h"
#include "support/test_support.h"

namespace plloquen2::test {

// The label lines of the 144-field layout, one per entry.
inline std::string HmmTestVoiceLabelLines(const AnalyzedLabel& label) {
  std::string lines;
  for (size_t i = 0; i < label.GetSize(); ++i) {
    lines += FillLabelTemplate(kLoquenJapaneseLabelTemplate, label.GetFields(i)) + "\n";
  }
  return lines;
}

inline std::filesystem::path HmmTestVoiceGenerator() {
  return SourceDir() / "tools" / "test-voice" / "make_hmm_test_voice.py";
}

// The numbers the generator prints in the given mode (--pdfs, --durations)
// for the label file, with the further arguments in `more`; throws
// std::runtime_error when the generator fails.
inline std::vector<double> RunHmmTestVoiceGenerator(const std::string& mode, const std::filesystem::path& labels,
                                                    const std::string& more = "") {
  const CommandResult result = RunCommand(PythonExecutable() + " " + ShellQuote(HmmTestVoiceGenerator().string()) +
                                          " " + mode + " " + ShellQuote(labels.string()) + " " + more);
  if (result.exitCode != 0) throw std::runtime_error("make_hmm_test_voice.py failed: " + result.output);
  std::istringstream text(result.output);
  std::vector<double> values;
  for (double v; text >> v;) values.push_back(v);
  return values;
}

}  // namespace plloquen2::test
