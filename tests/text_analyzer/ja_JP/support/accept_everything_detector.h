#pragma once

// A word-category detector for tests whose one path takes seven wildcards and
// spells the given category id, so every word gets that category.

#include <gtest/gtest.h>

#include <string>

#include "foundation/stream/memory_stream.h"
#include "text_analyzer/ja_JP/word_info/japanese_word_info_complementer.h"

namespace plloquen2::test {

inline void AcceptEverything(JapaneseWordCategoryDetector& detector, const std::string& id) {
  std::string text;
  for (int i = 0; i < 7; ++i) {
    text += std::to_string(i) + " " + std::to_string(i + 1) + " * " + (i == 0 ? id : "<eps>") + "\n";
  }
  text += "7\n";
  MemoryStream stream(text.data(), text.size());
  ASSERT_TRUE(detector.GetNetwork().LoadFromText(stream, detector.GetInputSymbols(), detector.GetOutputSymbols()));
}

}  // namespace plloquen2::test
