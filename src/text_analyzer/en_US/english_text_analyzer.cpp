/*
 * Runs the English text analysis from raw sentence to finished phonemes, phrases and pronunciation
 * attributes. Load fills the tables, dictionaries and models that the later steps share, and
 * Analyze then passes one StructuredText through a fixed chain in which each step reads what
 * earlier ones wrote into the words. Tags lead to parts of speech and word classes, the part of
 * speech helps to choose the pronunciation, and the phonemes are then adjusted to their
 * neighbours. Phrase breaks come either from the phrase model or, when the caller supplies a
 * phoneme list, from the pauses in it. Load starts with a reset, so extra configuration has to be
 * set after it.
 */
#include "text_analyzer/en_US/english_text_analyzer.h"

#include <exception>
#include <memory>

#include "foundation/config/flag_text.h"
#include "foundation/language/language.h"
#include "foundation/status/exceptions.h"
#include "foundation/stream/input_file.h"
#include "foundation/stream/stream_io.h"
#include "foundation/text/number_text.h"
#include "foundation/text/string_utilities.h"
#include "text_analyzer/common/language_data_folder.h"
#include "text_analyzer/common/word_boundary_estimator.h"
#include "text_analyzer/en_US/english_pos_info.h"
#include "text_analyzer/en_US/english_pronunciation_analyzer.h"
#include "text_analyzer/en_US/english_syllable_boundaries.h"
#include "text_analyzer/en_US/english_word_separator.h"

namespace plloquen2 {

namespace {

// A switch of the extra configuration: true when it was absent, empty or
// read; false for a text that is neither true nor false.
bool ReadSwitch(const Configuration& configuration, const char* key, bool& value) {
  const std::string text = configuration.Get(key);
  // An absent switch leaves the caller's value alone, so the setting in force before the call
  // stays.
  if (text.empty()) return true;
  const int parsed = ParseTrueFalse(text);
  if (parsed == 0) return false;
  value = parsed > 0;
  return true;
}

// A missing attribute counts as 0, which covers syllables added after the stress flags were
// written.
uint64_t ReadFlag(const StructuredTextSyllable& syllable, const char* name) {
  const std::string value = syllable.GetAttribute(name);
  return value.empty() ? 0 : ParseUnsigned64(value);
}

}  // namespace

// The letter-to-sound analyzer is handed the address of this object's own classifier, whose
// content arrives only in Load.
EnglishTextAnalyzer::EnglishTextAnalyzer(int language) : language_(language), unknownWords_(&syllableClassifier_) {}

EnglishTextAnalyzer::~EnglishTextAnalyzer() { Reset(); }

void EnglishTextAnalyzer::Reset() {
  configuration_.Clear();
  wordIds_.Clear();
  detailedPosTable_.Clear();
  posTable_.Clear();
  wordClassTable_.Clear();
  fourthTable_.Clear();
  replacer_.Clear();
  normalizer_.Clear();
  systemDictionary_.Clear();
  userDictionary_.Clear();
  syllableClassifier_.Clear();
  unknownWords_.Clear();
  posAnalyzer_.Clear();
  posConverter_.Clear();
  wordClassConverter_.Clear();
  phraseAnalyzer_.Clear();
  tobiAnalyzer_.Clear();
  linkingConverter_.Clear();
  nonRhoticRules_.clear();
  // Both switches go back to on, so turning one off lasts only until the next Load.
  flapping_ = true;
  linking_ = true;
}

std::string EnglishTextAnalyzer::ReplaceChar(const std::string& text) const { return replacer_.ReplaceChar(text); }

bool EnglishTextAnalyzer::Separate(const std::string& word, std::vector<uint64_t>& boundaries) {
  return SeparateSyllables(userDictionary_, systemDictionary_, syllableClassifier_, replacer_, wordIds_, word,
                           boundaries);
}

// ---- loading ----

bool EnglishTextAnalyzer::Load(StreamDictionary& data) {
  Reset();
  const std::string locale = GetLanguageName(static_cast<Language>(language_));
  try {
    // Comes first because the steps below need its content: the replacer and the linking rules
    // read the configuration, and the linking rules and the user dictionary also need the word
    // ids.
    LoadCompiledDictFromStream(*data.GetByPath(locale.c_str(), "/dict.bin"));
  } catch (const std::exception&) {
    return false;
  }
  if (!replacer_.Load(configuration_)) return false;
  if (!linkingConverter_.Load(configuration_, wordIds_)) return false;
  if (!LoadNonRhoticLinkingRules()) return false;
  const std::string userKey = locale + "/user.dict";
  // The user dictionary is optional, but one that is present and cannot be read fails the whole
  // load.
  if (data.Contains(userKey) && !userDictionary_.LoadText(*data.Get(userKey), wordIds_)) return false;
  if (!tobiAnalyzer_.Load(*data.GetByPath(locale.c_str(), "/tobi.bin"))) return false;
  if (!syllableClassifier_.LoadFromStream(*data.GetByPath(locale.c_str(), "/ssep.bin"))) return false;
  // Must follow the compiled dictionary, as reading the phrase analyzer from the stream resets its
  // scale to 1.0.
  phraseAnalyzer_.SetBreakScale(kLoadedBreakScale);
  return true;
}

bool EnglishTextAnalyzer::LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath) {
  return LoadLanguageDataFolder(directory, GetLanguageName(static_cast<Language>(language_)),
                                {"dict.bin", "tobi.bin", "ssep.bin"}, userDictionaryPath,
                                [this](StreamDictionary& data) { return Load(data); });
}

void EnglishTextAnalyzer::LoadCompiledDictFromStream(IInputStream& stream) {
  const auto major = ReadValue<uint16_t>(stream);
  const auto minor = ReadValue<uint16_t>(stream);
  // The major number has to match exactly, while an equal or lower minor number is accepted.
  if (major != kDictMajorVersion) {
    throw StreamException("EnglishTextAnalyzer::LoadCompiledDictFromStream() Major version is different.");
  }
  if (minor > kDictMinorVersion) {
    throw StreamException("EnglishTextAnalyzer::LoadCompiledDictFromStream() Minor version is newer than supported.");
  }
  // The sequence of reads is the file layout. Every part starts where the one before stopped, so
  // moving a line makes all later parts read the wrong bytes.
  configuration_.FromStream(stream);
  wordIds_.FromStream(stream);
  detailedPosTable_.FromStream(stream);
  posTable_.FromStream(stream);
  wordClassTable_.FromStream(stream);
  fourthTable_.FromStream(stream);
  normalizer_.FromStream(stream);
  systemDictionary_.FromStream(stream);
  posAnalyzer_.FromStream(stream);
  posConverter_.FromStream(stream);
  wordClassConverter_.FromStream(stream);
  phraseAnalyzer_.FromStream(stream);
  unknownWords_.FromStream(stream);
}

bool EnglishTextAnalyzer::LoadNonRhoticLinkingRules() {
  return plloquen2::LoadNonRhoticLinkingRules(configuration_, nonRhoticRules_);
}

// Settings take effect one at a time: if the flapping text is unreadable, the result is false but
// the linking switch has already been changed.
bool EnglishTextAnalyzer::SetAdditionalConfiguration(const Configuration& additional) {
  if (!ReadSwitch(additional, "ENGLISH_LINKING", linking_)) return false;
  if (!ReadSwitch(additional, "ENGLISH_FLAPPING", flapping_)) return false;
  const std::string scale = additional.Get("PHRASE_BREAK_SCALE");
  // A negative, infinite or NaN scale leaves here as std::range_error, not as a false result.
  if (!scale.empty()) phraseAnalyzer_.SetBreakScale(ParseDouble(scale));
  return true;
}

// ---- the analysis ----

bool EnglishTextAnalyzer::Analyze(StructuredText& text, const std::vector<std::string>* phonemes) {
  if (text.GetText().empty()) return false;
  replacer_.ReplaceWords(text);
  if (!normalizer_.Normalize(text)) return false;
  EnglishWordSeparator separator(wordIds_, charRange_);
  if (!separator.Separate(text)) return false;
  // Has to run before the units are built, so that the closing mark gets its unit and takes part
  // in tagging.
  EnsureSentenceEndMark(text);

  EnglishPosInfo info(wordIds_);
  info.Build(text, detailedPosTable_, posTable_, wordClassTable_);
  if (!posAnalyzer_.Analyze(info)) return false;
  // Order matters for these two: the word class is looked up from the part of speech that the
  // conversion has just written.
  ConvertPos(info);
  AssignWordClasses(info);

  // Chooses among dictionary candidates by the "pos" attribute, so it needs the converted tags in
  // the words.
  const EnglishPronunciationAnalyzer pronunciation(systemDictionary_, userDictionary_, unknownWords_);
  if (!pronunciation.Analyze(text)) return false;
  // Compares phoneme types, which are "v" or "c" only after the pronunciation step.
  ReflectTheBeforeVowel(text);
  MergePossessiveS(text);

  WordBoundaryEstimator::Result boundaries;
  bool estimated = false;
  if (phonemes != nullptr) {
    WordBoundaryEstimator estimator;
    estimator.LoadConfiguration(configuration_);
    estimated = estimator.Estimate(text, *phonemes, boundaries);
    // A false estimate does not end the analysis by itself; the word count and the pauses decide
    // that. The flag estimated is kept to decide further down whether the flaps of the phoneme
    // list are taken over.
    if (!CountsPronouncedWords(boundaries.GetWordCount(), text) || !estimator.ReflectPauses(boundaries, text)) {
      return false;
    }
    ReflectLinkingOff(boundaries, text);
  } else if (!phraseAnalyzer_.Analyze(info)) {
    return false;
  }
  ApplyNonRhoticLinkingRules(nonRhoticRules_, text);
  if (linking_) linkingConverter_.Apply(text);
  if (flapping_) {
    ApplyFlapping(text);
    if (phonemes != nullptr && estimated) ReflectFlapping(boundaries, text);
  }
  boundaries.Clear();
  info.Clear();  // the units point at words about to be deleted
  // Removes, among others, the "'s" words that MergePossessiveS emptied, so that the steps below
  // see only words with text.
  DeleteEmptyWords(text);

  if (!tobiAnalyzer_.Analyze(text)) return false;
  text.MergeSilentAcousticPhrases();
  // Placed late so that the attribute records the phonemes as merging, linking and flapping have
  // left them.
  BuildPronunciationAttributes(text);
  text.SetPhonemeAttributes();
  text.AddMissingPronunciationAttributes();
  return true;
}

// Makes sure the sentence closes with a mark that has visible text. The trailing marks are trimmed
// from the back until one with text is found; if there is none, a full stop is put into the last
// mark or added as a new word. A text without words is left alone.
void EnglishTextAnalyzer::EnsureSentenceEndMark(StructuredText& text) {
  const size_t count = text.GetWordCount();
  if (count == 0) return;
  for (size_t i = count; i-- > 0;) {
    StructuredTextWord& word = text.GetWord(i);
    if (!word.IsMark()) break;
    std::string trimmed = word.GetText();
    Trim(trimmed);
    word.SetText(trimmed);
    if (!trimmed.empty()) return;
  }
  StructuredTextWord& last = text.GetWord(count - 1);
  // Reached only when the loop has trimmed this mark to nothing, so "hi" followed by a blank mark
  // ends in ".". The tokens are dropped because they describe the former text.
  if (last.IsMark()) {
    last.SetText(last.GetText() + ".");
    last.ClearTokens();
    return;
  }
  text.InsertWord(count, ".", true, false);
  // Index count - 1 is the former last word, fetched again after the insertion. Taking away its
  // two phrase ends keeps the new mark in the same phrases as that word.
  const StructuredTextWord& previous = text.GetWord(count - 1);
  text.SetEndOfAcousticPhrase(previous, false);
  text.SetEndOfLinguisticPhrase(previous, false);
}

void EnglishTextAnalyzer::ConvertPos(EnglishPosInfo& info) const {
  for (const auto& unit : info.GetUnits()) {
    // A detailed tag that its table does not know reads back as 0 and is not converted; a "pos"
    // the word already carries stays.
    if (unit->GetDetailedPosId() != 0) unit->SetPosId(posConverter_.Convert(unit->GetDetailedPosId()));
  }
}

// Tries four sources in order: a part of speech that is itself the name of a word class, the class
// of the word id, the class of the part before an apostrophe, and last "content". Units with word
// id 0 get no class.
void EnglishTextAnalyzer::AssignWordClasses(EnglishPosInfo& info) const {
  for (const auto& unit : info.GetUnits()) {
    const uint64_t wordId = unit->GetWordId();
    if (wordId == 0) continue;
    const std::string pos = posTable_.GetString(unit->GetPosId());
    if (!pos.empty()) {
      const uint64_t asClass = wordClassTable_.GetId(pos);
      if (asClass != 0) {
        unit->SetWordClassId(asClass);
        continue;
      }
    }
    uint64_t wordClass = wordClassConverter_.Convert(wordId);
    if (wordClass == 0) {
      // "It's" without a class of its own is looked up again as "it". Mark units return an empty
      // text and therefore skip this step.
      std::string piece = unit->GetText();
      const size_t apostrophe = piece.find('\'');
      if (!piece.empty() && apostrophe != std::string::npos) {
        piece.erase(apostrophe);
        ToLowerAscii(piece);
        const uint64_t pieceId = wordIds_.GetId(piece);
        if (pieceId != 0) wordClass = wordClassConverter_.Convert(pieceId);
      }
    }
    if (wordClass == 0) wordClass = wordClassTable_.GetId("content");
    unit->SetWordClassId(wordClass);
  }
}

// Gives "the" its form before a vowel: in "the apple", a final vowel such as "ah" becomes "iy".
// Words that came with their own pronunciation keep it. The loop stops one short because the last
// word has no follower.
void EnglishTextAnalyzer::ReflectTheBeforeVowel(StructuredText& text) {
  for (size_t i = 0; i + 1 < text.GetWordCount(); ++i) {
    StructuredTextWord& word = text.GetWord(i);
    if (word.IsMark() || word.FindAttribute("pronunciation") != nullptr) continue;
    std::string lower = word.GetText();
    ToLowerAscii(lower);
    if (lower != "the") continue;
    const StructuredTextPhoneme* next = GetNextPhonemeInAcousticPhrase(text, i);
    StructuredTextPhoneme* last = word.GetLastPhoneme();
    // The last phoneme must itself be a vowel, so a "the" that ends in a consonant is not altered.
    if (next != nullptr && next->GetType() == "v" && last != nullptr && last->GetType() == "v") last->SetName("iy");
  }
}

// Joins a separate "'s" to the word before it, in sound and in spelling. It starts at index 1
// because there must be a word before, and a mark in that place prevents the merge.
void EnglishTextAnalyzer::MergePossessiveS(StructuredText& text) {
  for (size_t i = 1; i < text.GetWordCount(); ++i) {
    StructuredTextWord& word = text.GetWord(i);
    if (word.IsMark() || word.FindAttribute("pronunciation") != nullptr) continue;
    std::string lower = word.GetText();
    ToLowerAscii(lower);
    // Only a "'s" whose first syllable is a single phoneme is merged; one that already has a vowel
    // of its own there stays a separate word.
    if (lower != "'s" || word.GetSyllableCount() == 0 || word.GetSyllables()[0].GetPhonemeCount() != 1) continue;
    StructuredTextWord& previous = text.GetWord(i - 1);
    if (previous.IsMark()) continue;
    StructuredTextPhoneme* last = previous.GetLastPhoneme();
    StructuredTextSyllable* lastSyllable = previous.GetLastSyllable();
    if (last == nullptr || lastSyllable == nullptr || lastSyllable->GetPhonemeCount() == 0) continue;
    // After "s" or "z" the ending needs its own syllable, so "bus" gains "ih", "z", while "dog"
    // just gets "z" at the end of its last syllable. The new syllable has no stress flags and is
    // later written as unstressed, "ih0,z".
    if (last->GetName() == "s" || last->GetName() == "z") {
      StructuredTextSyllable added;
      added.PushBackPhoneme(StructuredTextPhoneme("ih", "v"));
      added.PushBackPhoneme(StructuredTextPhoneme("z", "c"));
      previous.PushBackSyllable(added);
    } else {
      lastSyllable->PushBackPhoneme(StructuredTextPhoneme("z", "c"));
    }
    // The text grows along with the phonemes, "dog" to "dog's", and the old tokens no longer match
    // it.
    previous.SetText(previous.GetText() + "'s");
    previous.ClearTokens();
    // The emptied word also gives up its syllable: its phoneme now belongs
    // to the word before, and linking or the phoneme-list estimate must
    // not see it a second time before the empty word is deleted.
    word.SetText("");
    word.ClearTokens();
    word.ClearSyllables();
  }
}

void EnglishTextAnalyzer::DeleteEmptyWords(StructuredText& text) {
  // The index moves on only when nothing was deleted, because the next word slides into the freed
  // place; otherwise the second of two empty words in a row would be missed.
  for (size_t i = 0; i < text.GetWordCount();) {
    if (text.GetWord(i).GetText().empty()) text.DeleteWord(i);
    else ++i;
  }
}

// Writes the syllables back in the notation that ParsePronunciation reads, with the stress digits
// restored from the flags. Syllables "hh", "ah" with flag 0 and "l", "ow" with flag 3 give
// "hh,ah0|l,ow1". A pronunciation that is already there and not empty is kept.
void EnglishTextAnalyzer::BuildPronunciationAttributes(StructuredText& text) {
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    StructuredTextWord& word = text.GetWord(i);
    const auto given = word.FindAttribute("pronunciation");
    if ((given != nullptr && !given->empty()) || word.GetSyllableCount() == 0) continue;
    std::string built;
    for (const StructuredTextSyllable& syllable : word.GetSyllables()) {
      // Skipped before the separator is written, since an empty piece between two "|" could not be
      // parsed again.
      if (syllable.GetPhonemeCount() == 0) continue;
      if (!built.empty()) built += '|';
      const uint64_t flag = ReadFlag(syllable, "_lang_dependent_flag");
      bool first = true;
      for (size_t p = 0; p < syllable.GetPhonemeCount(); ++p) {
        const StructuredTextPhoneme& phoneme = syllable.GetPhonemes()[p];
        if (p > 0) built += ',';
        built += phoneme.GetName();
        if (phoneme.GetType() != "v") continue;
        // The first vowel of the syllable takes the stress: flag 3 gives 1, flag 1 gives 2 and
        // flag 0 gives 0. Bit 2 is tested first because primary stress sets both bits. Further
        // vowels in the same syllable get 0.
        built += !first ? '0' : (flag & 2) ? '1' : (flag & 1) ? '2' : '0';
        first = false;
      }
    }
    if (!built.empty()) word.SetAttribute("pronunciation", built);
  }
}

}  // namespace plloquen2
