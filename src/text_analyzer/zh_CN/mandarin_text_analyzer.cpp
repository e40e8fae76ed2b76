/*
 * Runs a sentence through number normalization, word separation, pronunciation and phrase
 * breaking, then derives attributes from the result. The normalizer and the pronunciation analyzer
 * hold references to symbol tables and transducers owned here, so loading refills those members in
 * place. Load reads the data first, since the stages configure themselves from the configuration
 * found in it. Analyze passes one shared text along, and a stage that fails ends the analysis.
 */
#include "text_analyzer/zh_CN/mandarin_text_analyzer.h"

#include <exception>

#include "foundation/text/string_tokenizer.h"
#include "text_analyzer/common/language_data_folder.h"
#include "text_analyzer/common/word_boundary_estimator.h"
#include "text_analyzer/zh_CN/mandarin_dictionary_converter.h"
#include "text_analyzer/zh_CN/mandarin_word_separator.h"

namespace plloquen2 {
namespace {

constexpr const char* kLocale = "zh_CN";
constexpr const char* kPhraseTypeAttribute = "_lang_dependent_attr1";
constexpr size_t kPhraseTypeBits = 64;

}  // namespace

// The members passed here are declared before the two analyzers, so they are already constructed
// when the references are taken.
MandarinTextAnalyzer::MandarinTextAnalyzer()
    : normalizer_(numberInputSymbols_, characterSymbols_, numberTransducer_),
      pronunciation_(characterSymbols_, pronunciationSymbols_, pronunciationTransducer_, syllableTable_,
                     syllableEstimator_) {}

MandarinTextAnalyzer::~MandarinTextAnalyzer() = default;

void MandarinTextAnalyzer::Clear() {
  configuration_.Clear();
  numberInputSymbols_.Clear();
  characterSymbols_.Clear();
  markSymbols_.Clear();
  pronunciationSymbols_.Clear();
  numberTransducer_.Clear();
  pronunciationTransducer_.Clear();
  userDictionary_.Clear();
  normalizer_.Clear();
  syllableTable_.Clear();
  phraseTypes_.clear();
}

bool MandarinTextAnalyzer::Load(StreamDictionary& data) {
  Clear();
  try {
    LoadCompiledDictFromStream(*data.GetByPath(kLocale, "/dict.bin"));
  } catch (const std::exception&) {
    return false;
  }
  try {
    if (!syllableEstimator_.Load(*data.GetByPath(kLocale, "/initial.bin"), *data.GetByPath(kLocale, "/final.bin"))) {
      return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  if (!normalizer_.Load(configuration_)) return false;
  if (!pronunciation_.Load(configuration_)) return false;
  if (!phraseAnalyzer_.Load(configuration_)) return false;
  LoadPhraseTypes();

  const std::string userKey = std::string(kLocale) + "/user.dict";
  // Without a user dictionary the load is complete here. Otherwise its words are converted into
  // the pronunciation transducer, which needs the transducer and symbols from dict.bin to be in
  // place.
  if (!data.Contains(userKey)) return true;
  if (!userDictionary_.LoadText(*data.Get(userKey), characterSymbols_)) return false;
  MandarinDictionaryConverter converter(pronunciationTransducer_, characterSymbols_, pronunciationSymbols_);
  if (!converter.Load(configuration_)) return false;
  return converter.Convert(userDictionary_, characterSymbols_);
}

bool MandarinTextAnalyzer::LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath) {
  return LoadLanguageDataFolder(directory, kLocale, {"dict.bin", "initial.bin", "final.bin"}, userDictionaryPath,
                                [this](StreamDictionary& data) { return Load(data); });
}

void MandarinTextAnalyzer::LoadCompiledDictFromStream(IInputStream& stream) {
  // The parts are read one after another from the same stream, so this order has to match the
  // container's and no part can be left out.
  ReadDictionaryVersion(stream, "MandarinTextAnalyzer", kDictMajorVersion, kDictMinorVersion);
  configuration_.FromStream(stream);
  numberInputSymbols_.FromStream(stream);
  characterSymbols_.FromStream(stream);
  markSymbols_.FromStream(stream);
  pronunciationSymbols_.FromStream(stream);
  numberTransducer_.FromStream(stream);
  pronunciationTransducer_.FromStream(stream);
  syllableTable_.FromStream(stream);
}

void MandarinTextAnalyzer::LoadPhraseTypes() {
  phraseTypes_.clear();
  std::vector<std::string> rows;
  Configuration::ListGetter getter(rows, ';');
  configuration_.GetList("PHRASE_TYPES", getter);
  // The position of a row becomes its bit in SetPhraseTypeAttributes: "a,b;c" gives bit 0 for a or
  // b and bit 1 for c, so reordering the rows changes the attribute's values.
  for (const std::string& row : rows) {
    const StringTokenizer marks(row, ",", true);
    phraseTypes_.push_back(marks.GetTokens());
  }
}

bool MandarinTextAnalyzer::Analyze(StructuredText& text, const std::vector<std::string>* phonemes) {
  if (text.GetText().empty()) return false;
  if (!normalizer_.Normalize(text)) return false;
  MandarinWordSeparator separator(characterSymbols_, markSymbols_);
  if (!separator.Separate(text)) return false;
  if (!pronunciation_.Analyze(text)) return false;
  if (phonemes != nullptr) {
    if (!EstimatePhrases(text, *phonemes)) return false;
  } else if (!phraseAnalyzer_.Analyze(text)) {
    return false;
  }
  // The types go on the phrases as they stand before the merge below, and need the phrase ends set
  // just above.
  SetPhraseTypeAttributes(text);
  // Relies on the "pos" tags written by the pronunciation stage, so it cannot move ahead of that.
  SetWordClassFromPos(text);
  text.MergeSilentAcousticPhrases();
  text.SetPhonemeAttributes();
  text.AddMissingPronunciationAttributes();
  return true;
}

bool MandarinTextAnalyzer::EstimatePhrases(StructuredText& text, const std::vector<std::string>& phonemes) const {
  WordBoundaryEstimator estimator;
  estimator.LoadConfiguration(configuration_);
  WordBoundaryEstimator::Result result;
  // The estimation's own answer is not used: the word count and the
  // reflection decide.
  estimator.Estimate(text, phonemes, result);
  // The count is checked first; on a mismatch the short circuit skips ReflectPauses and the
  // analysis fails.
  return CountsPronouncedWords(result.GetWordCount(), text) && estimator.ReflectPauses(result, text);
}

// Gathers the text of adjacent mark words during the walk. A word that is not a mark empties the
// run, so a phrase ending on such a word gets "0" unless some type lists an empty mark text.
void MandarinTextAnalyzer::SetPhraseTypeAttributes(StructuredText& text) const {
  std::string run;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredText::Word& word = text.GetWord(i);
    if (word.IsMark()) {
      run += word.GetText();
    } else {
      run.clear();
    }
    if (!text.IsEndOfAcousticPhrase(word)) continue;
    uint64_t bits = 0;
    // Types after the 64th get no bit, because shifting a 64-bit value by 64 or more is undefined.
    for (size_t k = 0; k < phraseTypes_.size() && k < kPhraseTypeBits; ++k) {
      for (const std::string& mark : phraseTypes_[k]) {
        if (mark.empty() || run.find(mark) != std::string::npos) {
          // One matching mark is enough for a type. Matches for types 0 and 2 give 1 + 4, stored
          // as "5".
          bits |= uint64_t{1} << k;
          break;
        }
      }
    }
    const size_t phrase = text.GetPhraseIndexFromWordIndex(i, text.GetAcousticPhrases());
    text.GetAcousticPhrase(phrase).SetAttribute(kPhraseTypeAttribute, std::to_string(bits));
  }
}

void MandarinTextAnalyzer::SetWordClassFromPos(StructuredText& text) {
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    StructuredText::Word& word = text.GetWord(i);
    if (word.IsMark()) continue;
    const std::string pos = word.GetAttribute("pos");
    // An existing class wins over "pos", and an empty "pos" writes nothing.
    if (word.GetAttribute("_word_class").empty() && !pos.empty()) word.SetAttribute("_word_class", pos);
  }
}

}  // namespace plloquen2
