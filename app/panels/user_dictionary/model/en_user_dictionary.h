#pragma once

// The English user dictionary ("en_US", "user_dict_en_us.dic"): an entry is
// its representation, its pronunciation (may be empty) and a part of speech
// "pos" (key POS) kept as the file gives it. Representations are kept in
// plain ASCII where full-width or typographic forms were typed.

#include "panels/user_dictionary/model/user_dictionary.h"

namespace loquen {

class EnUserDictionary : public ValueTreeUserDictionary {
 public:
  EnUserDictionary() = default;

  bool parseText(const juce::String& text) override;
  int normaliseRepresentations() override;
  void writeText(const juce::ValueTree& wordList, juce::OutputStream& stream) const override;
};

}  // namespace loquen
