/*
 * Owns the tables of the Korean front end and runs its steps over a sentence, each building on the
 * words the earlier ones left. Load must succeed before Analyze can give pronunciations; it
 * empties the old tables first, and a failed load can leave some of the new ones filled.
 */
#include "text_analyzer/ko_KR/korean_text_analyzer.h"

#include <exception>
#include <memory>

#include "foundation/status/exceptions.h"
#include "foundation/stream/input_file.h"
#include "foundation/stream/stream_io.h"
#include "text_analyzer/common/language_data_folder.h"
#include "text_analyzer/ko_KR/korean_word_separator.h"

namespace plloquen2 {
namespace {

constexpr const char* kLocale = "ko_KR";

}  // namespace

// The analyzer keeps references to these three members. They are declared before it, so they are
// built earlier and destroyed later.
KoreanTextAnalyzer::KoreanTextAnalyzer() : pronunciation_(systemDictionary_, userDictionary_, vocabulary_) {}

KoreanTextAnalyzer::~KoreanTextAnalyzer() { Clear(); }

void KoreanTextAnalyzer::Clear() {
  configuration_.Clear();
  vocabulary_.Clear();
  replacer_.Clear();
  systemDictionary_.Clear();
  userDictionary_.Clear();
  pronunciation_.Clear();
}

std::string KoreanTextAnalyzer::ReplaceChar(const std::string& text) const { return replacer_.ReplaceChar(text); }

bool KoreanTextAnalyzer::Separate(const std::string& word, std::vector<uint64_t>& boundaries) {
  if (word.empty()) return false;
  // For "a가", of 1 and 3 bytes, the result is 1, 0, 0, 1. A length of 0 would never advance i, so
  // the rest of the word is then taken as one character.
  boundaries.assign(word.size(), 0);
  size_t i = 0;
  while (i < word.size()) {
    size_t length = charRange_.GetCharSize(static_cast<unsigned char>(word[i]));
    // A character cut off by the end of the word ends there.
    if (length == 0 || i + length > word.size()) length = word.size() - i;
    boundaries[i + length - 1] = 1;
    i += length;
  }
  return true;
}

bool KoreanTextAnalyzer::Load(StreamDictionary& data) {
  Clear();
  try {
    LoadCompiledDictFromStream(*data.GetByPath(kLocale, "/dict.bin"));
  } catch (const std::exception&) {
    return false;
  }
  // The user dictionary is read after the compiled one because its text is loaded against the
  // vocabulary.
  const std::string userKey = std::string(kLocale) + "/user.dict";
  if (data.Contains(userKey) && !userDictionary_.LoadText(*data.Get(userKey), vocabulary_)) return false;
  if (!pronunciation_.Load(configuration_)) return false;
  if (configuration_.Get("NORMALIZATION_RULES").empty()) return true;
  return replacer_.Load(configuration_);
}

bool KoreanTextAnalyzer::LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath) {
  return LoadLanguageDataFolder(directory, kLocale, {"dict.bin"}, userDictionaryPath,
                                [this](StreamDictionary& data) { return Load(data); });
}

void KoreanTextAnalyzer::LoadCompiledDictFromStream(IInputStream& stream) {
  ReadDictionaryVersion(stream, "KoreanTextAnalyzer", kDictMajorVersion, kDictMinorVersion);
  configuration_.FromStream(stream);
  vocabulary_.FromStream(stream);
  systemDictionary_.FromStream(stream);
}

bool KoreanTextAnalyzer::Analyze(StructuredText& text, const std::vector<std::string>* /*phonemes*/) {
  if (text.GetText().empty()) return false;
  try {
    // A character cut off by the end of a word (broken UTF-8) makes the
    // replacer throw; the sentence is then refused.
    if (!replacer_.ReplaceWords(text)) return false;
  } catch (const std::invalid_argument&) {
    return false;
  }
  KoreanWordSeparator separator(vocabulary_);
  if (!separator.Separate(text)) return false;
  // Digits are not Hangul and would get no reading of their own, so numbers are spelled out before
  // pronunciation.
  numberNormalizer_.Normalize(text);
  // Phrase ends must be set before pronunciation, which stops the sound changes at them.
  if (!phraseAnalyzer_.Analyze(text)) return false;
  if (!pronunciation_.Analyze(text)) return false;
  text.SetPhonemeAttributes();
  text.AddMissingPronunciationAttributes();
  return true;
}

}  // namespace plloquen2
