/*
 * Plain data filled by the catalogue reader and held by value in a voice's record, so copying a
 * voice copies its symbol sets and their localized texts too.
 */
#pragma once

// One special-symbol set that a voice understands.

#include <vector>

#include "voices/localized_info.h"

namespace loquen {

class SpecialSymbolInformation {
 public:
  SpecialSymbolInformation() = default;
  SpecialSymbolInformation(const SpecialSymbolInformation&) = default;
  SpecialSymbolInformation& operator=(const SpecialSymbolInformation&) = default;
  virtual ~SpecialSymbolInformation() = default;

  juce::String name;
  juce::StringArray symbols;
  std::vector<LocalizedInfo> localizedInfos;
};

}  // namespace loquen
