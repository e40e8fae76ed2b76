#pragma once

// The check that keeps one entry from disabling Japanese analysis: the
// engine's Japanese analyzer refuses to load with a user dictionary that
// holds an entry it cannot complete (a part of speech it does not know, a
// COST that is not an integer, a comma in a field). This check loads the
// Japanese analyzer once, without any user dictionary, and asks it which
// entries of a dictionary text it would refuse and why. Files are only read.

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

namespace plloquen2 {
class PLAnalyzer;
}

namespace loquen {

class UserDictionaryEntryCheck {
 public:
  struct Refusal {
    // 1 for the first line; 0 when the text as a whole cannot be read.
    int lineNumber = 0;
    juce::String line;
    // The engine's reason, naming the file key of the refused value.
    juce::String reason;
  };

  // `dictionaryFolder` empty: the installation's system dictionaries.
  explicit UserDictionaryEntryCheck(const juce::File& dictionaryFolder = {});
  ~UserDictionaryEntryCheck();

  // Whether the Japanese analyzer loaded (tried on first use, once).
  bool isAvailable();
  // The refused entries of a dictionary text, in line order; empty when all
  // pass or the check is not available.
  std::vector<Refusal> checkText(const juce::String& text);
  // The first refused entry of a dictionary file (its bytes as they are).
  std::optional<Refusal> checkFile(const juce::File& file);

 private:
  std::vector<Refusal> checkBytes(const std::string& bytes);

  juce::File folder;
  std::unique_ptr<plloquen2::PLAnalyzer> analyzer;
  bool tried = false;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UserDictionaryEntryCheck)
};

}  // namespace loquen
