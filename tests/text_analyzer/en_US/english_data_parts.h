#pragma once

// The English language data parts that tools/build-english-data writes
// into the build tree, loaded for the tests that use the real data.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "english_parts.h"
#include "foundation/text/utf8_char_range.h"
#include "text_analyzer/en_US/english_pos_info.h"
#include "text_analyzer/en_US/english_word_separator.h"
#include "foundation/stream/input_file.h"
#include "support/test_support.h"

namespace plloquen2::test {

inline std::filesystem::path EnglishPartsDir() { return BinaryDir() / "language" / "en_US" / "parts"; }

inline void ReadPart(const std::filesystem::path& path, IStreamReadable& object) {
  InputFile file(path.string(), std::ios::binary);
  ASSERT_FALSE(file.fail()) << path;
  object.FromStream(file);
}

// Loads every part; null (with a failure recorded) when the folder is missing.
inline std::unique_ptr<english_data::EnglishParts> LoadEnglishParts() {
  const std::filesystem::path dir = EnglishPartsDir();
  if (!std::filesystem::exists(dir / english_data::kPartFiles[0])) {
    ADD_FAILURE() << "no English data in " << dir << " (build the english_language_data target)";
    return nullptr;
  }
  auto parts = std::make_unique<english_data::EnglishParts>();
  IStreamReadable* objects[english_data::kStreamPartCount] = {
      &parts->wordIds,    &parts->detailedPosTable, &parts->posTable,     &parts->wordClassTable,
      &parts->normalizer, &parts->posAnalyzer,      &parts->posConverter, &parts->wordClassConverter,
      &parts->phraseAnalyzer, &parts->lexicon,   &parts->unknownWords};
  for (size_t i = 0; i < english_data::kStreamPartCount; ++i) ReadPart(dir / english_data::kPartFiles[i], *objects[i]);
  parts->numberGrammarText = ReadFileBytes(dir / english_data::kPartFiles[english_data::kStreamPartCount]);
  parts->phraseAnalyzer.SetBreakScale(2.5);
  return parts;
}

// The English steps up to the phrase breaks over one sentence: normalise,
// separate, tag, part of speech from the detailed tag, breaks. False when
// a step fails.
inline bool RunEnglishSteps(const english_data::EnglishParts& parts, StructuredText& text, bool breaks = true) {
  if (!parts.normalizer.Normalize(text)) return false;
  Utf8CharRange range;
  if (!EnglishWordSeparator(parts.wordIds, range).Separate(text)) return false;
  EnglishPosInfo info(parts.wordIds);
  info.Build(text, parts.detailedPosTable, parts.posTable, parts.wordClassTable);
  if (!parts.posAnalyzer.Analyze(info)) return false;
  for (const auto& unit : info.GetUnits()) {
    if (unit->GetDetailedPosId() != 0) unit->SetPosId(parts.posConverter.Convert(unit->GetDetailedPosId()));
  }
  return !breaks || parts.phraseAnalyzer.Analyze(info);
}

inline StructuredText SentenceText(const std::string& sentence) {
  StructuredText text;
  text.InsertWord(0, sentence);
  return text;
}

}  // namespace plloquen2::test
