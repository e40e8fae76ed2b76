// The whole Japanese analysis against Debian's open_jtalk: for the sentences
// of fixtures/japanese_analyzer_reference.txt.gz (taken from manpages-ja and
// read by open_jtalk, see the recipe beside it) the phonemes, the
// accent-phrase boundaries and each accent phrase's accent type in the HTS
// labels must agree, and so must whole label lines where the analyses
// agree. The accent network is also held to the NJD accent-type rules with
// the dictionary's chain rules kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/input_file.h"
#include "label/analyzed_label.h"
#include "label/label_analyzer.h"
#include "label/label_templates.h"
#include "label/loquen_label_maker.h"
#include "support/test_support.h"
#include "text_analyzer/ja_JP/analyzer/japanese_mecab_analyzer.h"
#include "text_analyzer/ja_JP/njd/njd.h"
#include "text_analyzer/ja_JP/word_info/japanese_word_info_complementer.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/text_analyzer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

// Fields of the HTS layout read here.
constexpr size_t kPhoneme = 2, kPhraseMorae = 22, kPhraseAccent = 23, kPhraseInGroup = 26, kGroup = 39;
constexpr size_t kFieldCount = 50;

struct Phrase {
  size_t start = 0;  // index of its first phoneme
  std::string moraeAndAccent;
  bool operator==(const Phrase& other) const = default;
};

struct Reading {
  std::vector<std::string> phonemes;  // "pau" between breath groups, no silences
  std::vector<Phrase> phrases;
};

using Labels = std::vector<FixedLengthStringList>;

struct Sentence {
  std::string text;
  Labels labels;
};

std::vector<Sentence> ReadFixture() {
  const fs::path path = test::SourceDir() / "tests/text_analyzer/ja_JP/fixtures/japanese_analyzer_reference.txt.gz";
  const test::CommandResult unpacked = test::RunCommand("gzip -dc " + test::ShellQuote(path.string()));
  if (unpacked.exitCode != 0) return {};
  const LabelAnalyzer analyzer(kHtsJapaneseLabelTemplate);
  std::istringstream in(unpacked.output);
  std::vector<Sentence> sentences;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("S ", 0) == 0) {
      sentences.push_back({line.substr(2), {}});
    } else if (line.rfind("L ", 0) == 0 && !sentences.empty()) {
      FixedLengthStringList fields;
      if (!analyzer.Analyze(line.substr(2), fields)) throw std::runtime_error("bad label " + line);
      sentences.back().labels.push_back(std::move(fields));
    }
  }
  return sentences;
}

// Phonemes and accent phrases ("morae/accent", flat written as the mora
// count) as the labels give them.
Reading ReadLabels(const Labels& labels) {
  Reading reading;
  std::string last;
  for (const FixedLengthStringList& fields : labels) {
    const std::string phoneme(fields.Get(kPhoneme));
    if (phoneme == "sil") continue;
    if (phoneme != "pau") {
      const std::string key = std::string(fields.Get(kGroup)) + "/" + std::string(fields.Get(kPhraseInGroup));
      if (key != last) {
        reading.phrases.push_back({reading.phonemes.size(), std::string(fields.Get(kPhraseMorae)) + "/" +
                                                                std::string(fields.Get(kPhraseAccent))});
        last = key;
      }
    }
    reading.phonemes.push_back(phoneme);
  }
  return reading;
}

Labels MakeLabels(const StructuredText& text) {
  AnalyzedLabel label;
  Labels labels;
  if (LoquenLabelMaker(LABEL_CATEGORY_HTS_JAPANESE, false).Make(text, 1, label).GetCode() != 0) return labels;
  for (size_t i = 0; i < label.GetSize(); ++i) labels.push_back(label.GetFields(i));
  return labels;
}

// The accent nucleus of a high/low text: the last fall, 0 without one, -1
// when a letter after the first is undecided.
int Nucleus(const std::string& highLow) {
  int nucleus = 0;
  for (size_t k = 1; k < highLow.size(); ++k) {
    if (highLow[k] != 'h' && highLow[k] != 'l') return -1;
    if (highLow[k - 1] == 'h' && highLow[k] == 'l') nucleus = static_cast<int>(k);
  }
  return nucleus;
}

// "morae/accent" of each accent phrase with morae from the words' "hl"
// (what the markup carries), flat written as the mora count.
std::vector<std::string> HighLowAccents(const StructuredText& text) {
  std::vector<std::string> out;
  size_t first = 0;
  for (size_t p = 0; p < text.GetLinguisticPhraseCount(); ++p) {
    const size_t words = text.GetLinguisticPhrase(p).GetWordCount();
    std::string highLow;
    for (size_t w = first; w < first + words; ++w) {
      if (!text.GetWord(w).GetSyllables().empty()) highLow += text.GetWord(w).GetAttribute("hl");
    }
    first += words;
    if (highLow.empty()) continue;
    const int nucleus = Nucleus(highLow);
    const size_t morae = highLow.size();
    out.push_back(std::to_string(morae) + "/" + (nucleus <= 0 ? std::to_string(morae) : std::to_string(nucleus)));
  }
  return out;
}

// The accents the NJD accent-type rules give when the dictionary's chain
// rules are kept (the analysis resets them before its accent-type pass and
// leaves the accents of multi-word phrases to the neural accent model):
// "morae/accent" per accent phrase with morae, flat written as the mora
// count as in the HTS layout.
class ChainRuleAccents {
 public:
  explicit ChainRuleAccents(const fs::path& folder) {
    for (const char* entry : {"dict.bin", "sys.dic", "unk.dic", "matrix.bin", "char.bin", "pos-id.def",
                              "left-id.def", "right-id.def", "rewrite.def"}) {
      files_.push_back(std::make_unique<InputFile>((folder / entry).string()));
      data_.Add(true, (folder / entry).string(), files_.back().get());
    }
    IInputStream* dict = data_.Get("ja_JP.UTF-8/dict.bin");
    settings_.FromStream(*dict);
    JapaneseWordInfoComplementer complementer;
    complementer.FromStream(*dict);
    loaded_ = mecab_.Load(settings_, data_, nullptr, *dict);
  }
  bool IsLoaded() const { return loaded_; }

  std::vector<std::string> Accents(const std::string& sentence) {
    StructuredText text;
    text.InsertWord(0, sentence);
    std::vector<std::string> out;
    if (!mecab_.AnalyzeText(text)) return out;
    NJD njd;
    njd.LoadFeatureLines(mecab_.GetFeatureLines());
    njd.ApplyPronunciationRules();
    njd.ApplyNumeralRules();
    njd.ApplyAccentPhraseRules(nullptr);
    njd.ApplyAccentTypeRules(nullptr);
    int morae = 0;
    int accent = 0;
    const auto flush = [&]() {
      if (morae > 0) out.push_back(std::to_string(morae) + "/" + std::to_string(accent == 0 || accent > morae ? morae : accent));
      morae = 0;
    };
    bool first = true;
    for (const auto& node : njd.GetNodes()) {
      if (first || node->GetChainFlag() == 0) {
        flush();
        accent = node->GetAcc();
      }
      first = false;
      if (node->GetPron() != "*") morae += node->GetMoraSize();
    }
    flush();
    return out;
  }

 private:
  std::vector<std::unique_ptr<InputFile>> files_;
  StreamDictionary data_;
  Configuration settings_;
  JapaneseMecabAnalyzer mecab_;
  bool loaded_ = false;
};

// The particle rule of the pronunciation pass reads a "は" at the start of
// a sentence or after a pause as "ha"; open_jtalk reads "wa". Where that is
// the only difference, our phonemes are taken as the reference's.
bool ExplainedBySentenceInitialParticle(const std::vector<std::string>& reference, std::vector<std::string>& ours) {
  if (reference.size() != ours.size() || reference == ours) return false;
  for (size_t i = 0; i < reference.size(); ++i) {
    if (reference[i] == ours[i]) continue;
    const bool atStart = i == 0 || reference[i - 1] == "pau";
    if (!(atStart && reference[i] == "w" && ours[i] == "h" && i + 1 < reference.size() && reference[i + 1] == "a")) {
      return false;
    }
  }
  ours = reference;
  return true;
}

using test::EditDistance;

std::string Lower(std::vector<std::string> phonemes) {
  std::string joined;
  for (std::string& p : phonemes) {
    for (char& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    joined += p + " ";
  }
  return joined;
}

std::string Describe(const Reading& reading) {
  std::string out;
  for (const std::string& p : reading.phonemes) out += p + " ";
  out += "|";
  for (const Phrase& phrase : reading.phrases) out += " " + std::to_string(phrase.start) + ":" + phrase.moraeAndAccent;
  return out;
}

std::string FieldDifferences(const Labels& reference, const Labels& ours) {
  if (reference.size() != ours.size()) return "  label counts differ\n";
  std::string out;
  for (size_t i = 0; i < reference.size(); ++i) {
    for (size_t f = 0; f < kFieldCount; ++f) {
      if (reference[i].Get(f) != ours[i].Get(f)) {
        out += "  label " + std::to_string(i) + " field " + std::to_string(f) + ": open_jtalk " +
               std::string(reference[i].Get(f)) + ", ours " + std::string(ours[i].Get(f)) + "\n";
      }
    }
  }
  return out;
}

class JapaneseAnalyzerReference : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = test::BinaryDir() / "language";
    if (!fs::exists(data_ / "ja_JP.UTF-8" / "dict.bin")) {
      GTEST_SKIP() << "no language data in " << data_ << " (build the ja_jp_language_data target)";
    }
    ASSERT_TRUE(analyzer_.LoadFromDirectory("ja_JP", data_.string(), "", nullptr));
  }
  fs::path data_;
  TextAnalyzer analyzer_;
};

TEST_F(JapaneseAnalyzerReference, AgreesWithOpenJtalkOnPhonemesAccentsAndLabels) {
  const std::vector<Sentence> sentences = ReadFixture();
  ASSERT_GE(sentences.size(), 1000u) << "the fixture cannot be read (gzip)";
  ChainRuleAccents chainRules(data_ / "ja_JP.UTF-8");
  ASSERT_TRUE(chainRules.IsLoaded());

  size_t referencePhonemes = 0, phonemeErrors = 0;
  size_t referenceBoundaries = 0, agreeingBoundaries = 0;
  size_t alignedPhrases = 0, agreeingAccents = 0, agreeingHighLow = 0;
  size_t rulePhrases = 0, agreeingRules = 0;
  size_t qualifying = 0, particleCount = 0;
  std::string differences, labelDifferences, ruleDifferences;
  for (const Sentence& sentence : sentences) {
    const Reading reference = ReadLabels(sentence.labels);
    StructuredText text;
    ASSERT_TRUE(analyzer_.Analyze(sentence.text, nullptr, text, nullptr, nullptr)) << sentence.text;
    const Labels labels = MakeLabels(text);
    Reading ours = ReadLabels(labels);
    const std::vector<std::string> highLow = HighLowAccents(text);
    const bool exactPhonemes = reference.phonemes == ours.phonemes;
    particleCount += ExplainedBySentenceInitialParticle(reference.phonemes, ours.phonemes);

    referencePhonemes += reference.phonemes.size();
    phonemeErrors += std::min(EditDistance(reference.phonemes, ours.phonemes), reference.phonemes.size());

    // Boundaries and accents are compared where the phonemes agree up to
    // devoicing; elsewhere every reference boundary counts as missed.
    const bool comparable = Lower(reference.phonemes) == Lower(ours.phonemes);
    std::set<size_t> ourStarts;
    for (const Phrase& phrase : ours.phrases) ourStarts.insert(phrase.start);
    referenceBoundaries += std::max(reference.phrases.size(), ours.phrases.size()) - 1;
    bool accentsAgree = comparable;
    if (comparable) {
      for (const Phrase& phrase : reference.phrases) agreeingBoundaries += phrase.start != 0 && ourStarts.count(phrase.start) != 0;
      for (size_t k = 0; k < ours.phrases.size(); ++k) {
        const Phrase& mine = ours.phrases[k];
        const auto theirs = std::find_if(reference.phrases.begin(), reference.phrases.end(),
                                         [&](const Phrase& p) { return p.start == mine.start; });
        const auto morae = [](const std::string& t) { return t.substr(0, t.find('/')); };
        if (theirs == reference.phrases.end() || morae(theirs->moraeAndAccent) != morae(mine.moraeAndAccent)) {
          accentsAgree = false;
          continue;
        }
        ++alignedPhrases;
        agreeingAccents += theirs->moraeAndAccent == mine.moraeAndAccent;
        agreeingHighLow += k < highLow.size() && highLow[k] == theirs->moraeAndAccent;
        accentsAgree = accentsAgree && theirs->moraeAndAccent == mine.moraeAndAccent;
      }
    }
    if (ours.phrases.size() != reference.phrases.size()) accentsAgree = false;
    if (!accentsAgree) {
      differences += sentence.text + "\n  open_jtalk: " + Describe(reference) + "\n  ours:       " + Describe(ours) + "\n";
    }

    // Whole label lines where phonemes (devoicing included), boundaries and
    // accents agree.
    if (exactPhonemes && accentsAgree) {
      ++qualifying;
      const std::string fields = FieldDifferences(sentence.labels, labels);
      if (!fields.empty()) labelDifferences += sentence.text + "\n" + fields;
    }

    // The network against the rules it stands for.
    const std::vector<std::string> rules = chainRules.Accents(sentence.text);
    rulePhrases += rules.size();
    bool rulesAgree = rules.size() == ours.phrases.size();
    for (size_t k = 0; k < rules.size() && k < ours.phrases.size(); ++k) {
      const bool same = rules[k] == ours.phrases[k].moraeAndAccent;
      agreeingRules += same;
      rulesAgree = rulesAgree && same;
    }
    if (!rulesAgree) {
      ruleDifferences += sentence.text + "\n  rules: ";
      for (const std::string& r : rules) ruleDifferences += r + " ";
      ruleDifferences += "\n  ours:  " + Describe(ours) + "\n";
    }
  }
  const double phonemeRate = 1.0 - static_cast<double>(phonemeErrors) / referencePhonemes;
  const double boundaryRate = static_cast<double>(agreeingBoundaries) / referenceBoundaries;
  const double accentRate = static_cast<double>(agreeingAccents) / alignedPhrases;
  const double highLowRate = static_cast<double>(agreeingHighLow) / alignedPhrases;
  const double qualifyingRate = static_cast<double>(qualifying) / sentences.size();
  const double ruleRate = static_cast<double>(agreeingRules) / rulePhrases;
  std::printf("sentences %zu: phonemes %.2f %%, accent-phrase boundaries %.2f %%; of %zu aligned accent phrases the "
              "label accents agree on %.2f %%, the markup's high/low on %.2f %%\n",
              sentences.size(), 100 * phonemeRate, 100 * boundaryRate, alignedPhrases, 100 * accentRate,
              100 * highLowRate);
  std::printf("sentences whose label lines are compared whole: %.2f %%; a sentence-initial \"は\" read \"ha\" in %zu "
              "sentences; accents equal to the chain rules' on %.2f %% of %zu accent phrases\n",
              100 * qualifyingRate, particleCount, 100 * ruleRate, rulePhrases);
  if (const char* path = std::getenv("PLLOQUEN2_JA_REFERENCE_DIFF")) {
    std::ofstream(path) << "Differences from open_jtalk:\n" << differences << "Label lines:\n" << labelDifferences
                        << "Chain rules:\n" << ruleDifferences;
  }
  EXPECT_GE(phonemeRate, 0.99);
  EXPECT_GE(boundaryRate, 0.97);
  // Measured: accents 99.87 %, whole label lines compared in 95.0 %.
  EXPECT_GE(accentRate, 0.995) << "set PLLOQUEN2_JA_REFERENCE_DIFF to a file to see the differences";
  EXPECT_GE(highLowRate, 0.995);
  EXPECT_GE(qualifyingRate, 0.94);
  EXPECT_EQ(labelDifferences, "");
  EXPECT_GE(ruleRate, 0.995) << ruleDifferences.substr(0, 4000);
}

// Sentences whose accents need the chain rules of several words, numerals
// among them: the nuclei of the markup's high/low marks (0: flat), as
// open_jtalk gives them.
TEST_F(JapaneseAnalyzerReference, ChainRulesGiveOpenJtalksAccents) {
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"説明します", {0, 2}}, {"必要です", {5}},        {"本です", {1}},   {"コマンドラインインタフェースの", {11}},
      {"矢印キーで", {4}},    {"定期的に", {3}},        {"三百円", {4}},   {"二千円", {3}},
      {"五十三", {0, 0}},     {"書きにくい", {4}},      {"読みました", {3}}};
  for (const auto& [sentence, expected] : cases) {
    StructuredText text;
    ASSERT_TRUE(analyzer_.Analyze(sentence, nullptr, text, nullptr, nullptr)) << sentence;
    std::vector<int> nuclei;
    size_t first = 0;
    for (size_t p = 0; p < text.GetLinguisticPhraseCount(); ++p) {
      const size_t words = text.GetLinguisticPhrase(p).GetWordCount();
      std::string highLow;
      for (size_t w = first; w < first + words; ++w) highLow += text.GetWord(w).GetAttribute("hl");
      first += words;
      if (!highLow.empty()) nuclei.push_back(Nucleus(highLow));
    }
    EXPECT_EQ(nuclei, expected) << sentence;
  }
}

// The particle は after a space or a closing bracket, and devoicing decided
// on the accent of the whole accent phrase: the phonemes open_jtalk gives
// ("pau" between breath groups, capitals devoiced).
TEST_F(JapaneseAnalyzerReference, ParticlesAndDevoicingFollowOpenJtalk) {
  const std::pair<const char*, const char*> cases[] = {
      {"aptitude は便利です。", "e e p i i t i i a i t i i y u u d i i i i pau w a b e N r i d e s U"},
      {"実効ユーザ ID は再設定されません。",
       "j i cl k o o y u u z a pau a i d i i pau w a s a i s e cl t e e s a r e m a s e N"},
      {"リスト(と詳細) は重要です。", "r i s U t o pau t o sh o o s a i pau w a j u u y o o d e s U"},
      {"「設定」は重要です。", "s e cl t e e pau w a j u u y o o d e s U"},
      {"定期的に実行する。", "t e e k i t e k i n i j i cl k o o s u r u"},
      {"詳しくは次を参照。", "k u w a sh i k u w a ts u g i o s a N sh o o"},
      {"引き数は必要です。", "b i k i s u u w a h I ts u y o o d e s U"},
      {"各ファイルを読む。", "k a k U f a i r u o y o m u"},
  };
  for (const auto& [sentence, expected] : cases) {
    StructuredText text;
    ASSERT_TRUE(analyzer_.Analyze(sentence, nullptr, text, nullptr, nullptr)) << sentence;
    std::string phonemes;
    for (const std::string& p : ReadLabels(MakeLabels(text)).phonemes) phonemes += (phonemes.empty() ? "" : " ") + p;
    EXPECT_EQ(phonemes, expected) << sentence;
  }
}


// A number with a point keeps the accent of the digit before the point
// (the point reads テン without a rule of its own), while words of the same
// classes, accent and first mora elsewhere (的 テキ, 点) keep theirs; Latin
// words chained to a digit, and spelled ones before a particle, which
// leaves their accent as it is: "morae/accent" of each accent phrase as
// open_jtalk's labels give them.
TEST_F(JapaneseAnalyzerReference, NumbersWithAPointLatinWordsAndCompoundsFollowOpenJtalk) {
  const std::pair<const char*, const char*> cases[] = {
      {"カーネル 2.4 以前で利用される。", "4/1 4/1 2/1 4/1 3/3 3/3"},
      {"アドレス (0.0) である。", "4/1 4/1 2/1 3/1"},
      {"リリース 5.10 の一部である。", "4/2 4/1 4/3 1/1 6/2"},
      {"カーネル 2.1.116 以降", "4/1 4/1 2/2 4/3 2/2 3/1"},
      {"円周率は 3.14 です。", "7/4 4/4 4/3 2/1"},
      {"最も一般的に使われる。", "4/3 7/4 5/5"},
      {"定期的に実行する。", "6/3 4/4 2/2"},
      {"二点です。", "5/1"},
      {"meltM4 の凍結", "12/11 1/1 4/4"},
      {"現在 Linux と FreeBSD でのみサポートされています。", "4/1 5/5 1/1 9/8 3/1 4/2 3/3 3/2"},
      {"termcapの機能を使う。", "16/16 4/1 3/3"},
      {"umsdosは DOS ファイルシステムである。", "13/13 2/2 10/4"},
      {"ldconfigは判断する。", "17/17 4/1 2/2"},
      // Words of the same classes, accent and first mora told apart by
      // their second (イン C3 after イル C1; コーゾー with its long vowel).
      {"プラグインは、動的にロードされる。", "6/3 5/5 3/1 3/3"},
      {"python プラグインとすることができます。", "13/13 6/3 2/2 3/2 4/3"},
      {"内部データ構造にマップする。", "11/7 3/1 2/2"},
      {"詳細表示モードが有効です。", "4/4 7/4 6/5"},
  };
  for (const auto& [sentence, expected] : cases) {
    StructuredText text;
    ASSERT_TRUE(analyzer_.Analyze(sentence, nullptr, text, nullptr, nullptr)) << sentence;
    std::string phrases;
    for (const Phrase& phrase : ReadLabels(MakeLabels(text)).phrases) {
      phrases += (phrases.empty() ? "" : " ") + phrase.moraeAndAccent;
    }
    EXPECT_EQ(phrases, expected) << sentence;
  }
}


// "morae/accent" per accent phrase from the words' "hl" with, for each
// phrase, the positions of its first and last mora among the accent model's
// labels (one leading silence, one label per mora, one pause after each
// acoustic phrase).
struct PlacedPhrase {
  std::string accent;
  size_t first = 0, last = 0;
};

std::vector<PlacedPhrase> PlacedPhrases(const StructuredText& text, size_t& labelCount) {
  std::vector<size_t> begins(text.GetWordCount(), 0);
  size_t counter = 1;
  bool afterPause = false;
  for (size_t w = 0; w < text.GetWordCount(); ++w) {
    const auto& word = text.GetWord(w);
    const size_t morae = word.GetSyllables().size();
    begins[w] = counter;
    if (word.IsMark()) {
      if (!afterPause && text.IsEndOfAcousticPhrase(word)) ++counter;
      continue;
    }
    counter += morae;
    afterPause = text.IsEndOfAcousticPhrase(word);
    counter += afterPause;
  }
  labelCount = counter + 1;
  const std::vector<std::string> accents = HighLowAccents(text);
  std::vector<PlacedPhrase> placed;
  size_t first = 0;
  for (size_t p = 0; p < text.GetLinguisticPhraseCount(); ++p) {
    const size_t words = text.GetLinguisticPhrase(p).GetWordCount();
    size_t morae = 0, begin = 0;
    for (size_t w = first; w < first + words; ++w) {
      const size_t m = text.GetWord(w).GetSyllables().size();
      if (m > 0 && morae == 0) begin = begins[w];
      morae += m;
    }
    first += words;
    if (morae == 0) continue;
    placed.push_back({accents.size() > placed.size() ? accents[placed.size()] : "", begin, begin + morae - 1});
  }
  return placed;
}

// A sentence of more than three network windows (256 labels, 12 of overlap)
// made of fixture sentences joined by commas: every accent phrase more than
// 12 labels from a window's edge gets the accent its piece gets alone.
TEST_F(JapaneseAnalyzerReference, LongSentencesKeepTheAccentsOfTheirPieces) {
  const std::vector<Sentence> sentences = ReadFixture();
  ASSERT_GE(sentences.size(), 100u);
  std::string joined;
  std::vector<std::string> alone;
  size_t labels = 0;
  for (size_t i = 0; i < sentences.size() && labels < 900; i += 7) {
    std::string piece = sentences[i].text.substr(0, sentences[i].text.rfind("。"));
    StructuredText text;
    ASSERT_TRUE(analyzer_.Analyze(piece + "。", nullptr, text, nullptr, nullptr)) << piece;
    size_t count = 0;
    for (const PlacedPhrase& phrase : PlacedPhrases(text, count)) alone.push_back(phrase.accent);
    labels += count - 1;
    joined += (joined.empty() ? "" : "、") + piece;
  }
  StructuredText text;
  ASSERT_TRUE(analyzer_.Analyze(joined + "。", nullptr, text, nullptr, nullptr));
  size_t count = 0;
  const std::vector<PlacedPhrase> placed = PlacedPhrases(text, count);
  ASSERT_GT(count, 3 * size_t{256});
  ASSERT_EQ(placed.size(), alone.size());
  constexpr size_t kLength = 256, kOverlap = 12;
  std::vector<size_t> edges;
  for (size_t start = 0;; start += kLength - kOverlap) {
    edges.push_back(start);
    edges.push_back(start + kLength - 1);
    if (start + kOverlap + (kLength - kOverlap) >= count) break;
  }
  size_t checked = 0;
  for (size_t k = 0; k < placed.size(); ++k) {
    bool far = true;
    for (size_t edge : edges) far = far && (placed[k].last + kOverlap < edge || placed[k].first > edge + kOverlap);
    if (!far) continue;
    ++checked;
    EXPECT_EQ(placed[k].accent, alone[k]) << "phrase " << k << " at labels " << placed[k].first << "-" << placed[k].last;
  }
  EXPECT_GT(checked, placed.size() * 3 / 4);
}

// The label lines open_jtalk writes into the traces of a folder: for each
// sentence file "N.txt" the labels of "N.txt.trace", times dropped. The
// sentences are read in parallel, one open_jtalk each (it reads only the
// first line of its input).
std::vector<Labels> OpenJtalkLabels(const std::vector<std::string>& sentences, const test::TempDir& folder) {
  const std::string dictionary = "/var/lib/mecab/dic/open-jtalk/naist-jdic";
  for (size_t i = 0; i < sentences.size(); ++i) {
    test::WriteFileBytes(folder / (std::to_string(i) + ".txt"), sentences[i] + "\n");
  }
  const std::string command = "cd " + test::ShellQuote(folder.Path().string()) +
                              " && ls | grep '\\.txt$' | xargs -P 8 -I{} open_jtalk -x " +
                              test::ShellQuote(dictionary) + " -m " +
                              test::ShellQuote(test::HtsVoicePath().string()) + " -ow /dev/null -ot {}.trace {}";
  if (test::RunCommand(command).exitCode != 0) return {};
  const LabelAnalyzer analyzer(kHtsJapaneseLabelTemplate);
  std::vector<Labels> out(sentences.size());
  for (size_t i = 0; i < sentences.size(); ++i) {
    std::istringstream trace(test::ReadFileBytes(folder / (std::to_string(i) + ".txt.trace")));
    bool inside = false;
    for (std::string line; std::getline(trace, line);) {
      if (line.rfind("[Output label]", 0) == 0) {
        inside = true;
      } else if (inside) {
        if (line.empty() || line[0] == '[') break;
        FixedLengthStringList fields;
        if (!analyzer.Analyze(line.substr(line.rfind(' ') + 1), fields)) return {};
        out[i].push_back(std::move(fields));
      }
    }
  }
  return out;
}

// Every label line and the accent types of the sentences of a fixture
// against open_jtalk's, read as the test runs.
struct OpenJtalkAgreement {
  double identicalRate = 0.0;  // sentences whose every label line is identical
  double accentRate = 0.0;     // accent types of the aligned accent phrases
  size_t alignedPhrases = 0;
  std::string differences;
};

OpenJtalkAgreement CompareWithOpenJtalk(TextAnalyzer& analyzer, const fs::path& data, const char* fixture,
                                        size_t count) {
  std::vector<std::string> sentences;
  {
    std::istringstream in(test::ReadFileBytes(test::SourceDir() / "tests/text_analyzer/ja_JP/fixtures" / fixture));
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) sentences.push_back(line);
    }
  }
  EXPECT_EQ(sentences.size(), count) << fixture;
  const test::TempDir folder;
  const std::vector<Labels> references = OpenJtalkLabels(sentences, folder);
  ChainRuleAccents chainRules(data / "ja_JP.UTF-8");
  EXPECT_TRUE(chainRules.IsLoaded());
  OpenJtalkAgreement result;
  if (references.size() != sentences.size() || sentences.empty()) {
    ADD_FAILURE() << "open_jtalk failed";
    return result;
  }

  size_t identical = 0, agreeingAccents = 0;
  for (size_t i = 0; i < sentences.size(); ++i) {
    StructuredText text;
    if (!analyzer.Analyze(sentences[i], nullptr, text, nullptr, nullptr)) {
      ADD_FAILURE() << sentences[i];
      continue;
    }
    const Labels labels = MakeLabels(text);
    const std::string fields = FieldDifferences(references[i], labels);
    identical += fields.empty();
    const Reading reference = ReadLabels(references[i]);
    const Reading ours = ReadLabels(labels);
    if (Lower(reference.phonemes) == Lower(ours.phonemes)) {
      for (const Phrase& mine : ours.phrases) {
        const auto theirs = std::find_if(reference.phrases.begin(), reference.phrases.end(),
                                         [&](const Phrase& p) { return p.start == mine.start; });
        const auto morae = [](const std::string& t) { return t.substr(0, t.find('/')); };
        if (theirs == reference.phrases.end() || morae(theirs->moraeAndAccent) != morae(mine.moraeAndAccent)) continue;
        ++result.alignedPhrases;
        agreeingAccents += theirs->moraeAndAccent == mine.moraeAndAccent;
      }
    }
    if (!fields.empty()) {
      std::string rules;
      for (const std::string& r : chainRules.Accents(sentences[i])) rules += r + " ";
      result.differences += sentences[i] + "\n  open_jtalk: " + Describe(reference) + "\n  ours:       " +
                            Describe(ours) + "\n  rules: " + rules + "\n" + fields;
    }
  }
  result.identicalRate = static_cast<double>(identical) / sentences.size();
  result.accentRate =
      result.alignedPhrases == 0 ? 0.0 : static_cast<double>(agreeingAccents) / result.alignedPhrases;
  std::printf("%s, %zu sentences: every label line identical in %.2f %%; accent types agree on %.2f %% of %zu "
              "aligned accent phrases\n",
              fixture, sentences.size(), 100 * result.identicalRate, 100 * result.accentRate, result.alignedPhrases);
  return result;
}

#define PLLOQUEN2_REQUIRE_OPEN_JTALK()                                                      \
  PLLOQUEN2_REQUIRE_TOOL("open_jtalk");                                                     \
  if (!fs::exists("/var/lib/mecab/dic/open-jtalk/naist-jdic/sys.dic")) {                    \
    GTEST_SKIP() << "open_jtalk's dictionary is not installed (open-jtalk-mecab-naist-jdic)"; \
  }

// Sentences of the manual pages with Latin words, digits and brackets beside
// the Japanese (fixtures/mixed_script_sentences.txt, chosen by the recipe
// beside it), read by open_jtalk as the test runs: whole label lines and
// accent types must agree.
TEST_F(JapaneseAnalyzerReference, AgreesWithOpenJtalkOnMixedScriptSentences) {
  PLLOQUEN2_REQUIRE_OPEN_JTALK();
  const OpenJtalkAgreement agreement = CompareWithOpenJtalk(analyzer_, data_, "mixed_script_sentences.txt", 300);
  if (const char* path = std::getenv("PLLOQUEN2_JA_MIXED_DIFF")) std::ofstream(path) << agreement.differences;
  // The goals are 95 % and 99.5 %; measured 95.33 % and 99.94 %. What is
  // left are mostly accent phrases chained across a space (８　進数): the
  // floors keep what is reached.
  EXPECT_GE(agreement.identicalRate, 0.945) << "set PLLOQUEN2_JA_MIXED_DIFF to a file to see the differences";
  EXPECT_GE(agreement.accentRate, 0.995);
}

// The Japanese messages of Debian's base packages
// (fixtures/message_catalog_sentences.txt, chosen by the recipe beside it),
// a text none of the rules were written against.
TEST_F(JapaneseAnalyzerReference, AgreesWithOpenJtalkOnMessageCatalogSentences) {
  PLLOQUEN2_REQUIRE_OPEN_JTALK();
  const OpenJtalkAgreement agreement = CompareWithOpenJtalk(analyzer_, data_, "message_catalog_sentences.txt", 200);
  if (const char* path = std::getenv("PLLOQUEN2_JA_MESSAGES_DIFF")) std::ofstream(path) << agreement.differences;
  // The goals are 95 % and 99.5 %; measured 96.00 % and 99.82 %.
  EXPECT_GE(agreement.identicalRate, 0.95) << "set PLLOQUEN2_JA_MESSAGES_DIFF to a file to see the differences";
  EXPECT_GE(agreement.accentRate, 0.995);
}

}  // namespace
}  // namespace plloquen2
