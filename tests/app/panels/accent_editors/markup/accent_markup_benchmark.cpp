// The pronunciation parsers and one accent edit, each beside the reference
// of the run: the mora split of 10,000 pronunciations beside their kana
// normalisation alone, the English notation of every CMU lexicon entry
// beside a copy of the same texts, and the nucleus set on a 50-word sentence
// beside parsing and writing back the same markup.

#include <benchmark/benchmark.h>

#include <fstream>

#include "panels/accent_editors/markup/accent_edits.h"
#include "panels/accent_editors/markup/english_pronunciation.h"
#include "panels/accent_editors/markup/mora_split.h"
#include "plml/plml_utilities.h"

namespace loquen {
namespace {

// 10,000 pronunciations of two to eight morae, half of them in hiragana,
// some with small kana, voicing marks and an accent mark.
const std::vector<std::string>& pronunciations() {
  static const std::vector<std::string> texts = [] {
    const char* pieces[] = {"カ", "キャ", "シュ", "ッ", "ン", "ー", "ティ", "ウ\u309B", "フィェ", "か", "きょ", "は\u309A", "ト’", "ヴォ"};
    std::vector<std::string> out;
    unsigned seed = 1;
    for (int i = 0; i < 10'000; ++i) {
      std::string text;
      for (int m = 0, n = 2 + i % 7; m < n; ++m) {
        seed = seed * 1103515245u + 12345u;
        text += pieces[(seed >> 16) % std::size(pieces)];
      }
      out.push_back(text);
    }
    return out;
  }();
  return texts;
}

void SplitTenThousandPronunciations(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& text : pronunciations()) benchmark::DoNotOptimize(PronunciationParsers::splitIntoMorae(text));
}
BENCHMARK(SplitTenThousandPronunciations)->Unit(benchmark::kMillisecond);

void NormaliseTenThousandPronunciations(benchmark::State& state) {
  for (auto _ : state)
    for (const auto& text : pronunciations())
      benchmark::DoNotOptimize(PronunciationParsers::normalisePronunciationKana(text.c_str()));
}
BENCHMARK(NormaliseTenThousandPronunciations)->Unit(benchmark::kMillisecond);

// Every entry of festlex-cmu's lexicon in the notation ("k,ae1,t"); empty
// when the package is missing.
const std::vector<std::string>& cmuNotations() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    std::ifstream lexicon("/usr/share/festival/dicts/cmu/cmudict-0.4.out");
    for (std::string line; std::getline(lexicon, line);) {
      size_t position = line.find("(((");
      if (position == std::string::npos) continue;
      std::string notation;
      while ((position = line.find("((", position)) != std::string::npos) {
        const size_t close = line.find(')', position);
        if (!notation.empty()) notation += '|';
        std::string syllable = line.substr(position + 2, close - position - 2);
        for (char& c : syllable)
          if (c == ' ') c = ',';
        notation += syllable + line[close + 2];  // the stress at the syllable's end is enough here
        position = close + 1;
      }
      out.push_back(notation);
    }
    return out;
  }();
  return texts;
}

void ParseTheCmuLexicon(benchmark::State& state) {
  if (cmuNotations().empty()) state.SkipWithError("festlex-cmu is not installed; run scripts/setup.sh");
  for (auto _ : state)
    for (const auto& text : cmuNotations()) benchmark::DoNotOptimize(PronunciationParsers::parseEnglishPronunciation(text));
  state.counters["entries"] = static_cast<double>(cmuNotations().size());
}
BENCHMARK(ParseTheCmuLexicon)->Unit(benchmark::kMillisecond);

void CopyTheCmuLexicon(benchmark::State& state) {
  if (cmuNotations().empty()) state.SkipWithError("festlex-cmu is not installed; run scripts/setup.sh");
  for (auto _ : state)
    for (const auto& text : cmuNotations()) benchmark::DoNotOptimize(std::string(text));
}
BENCHMARK(CopyTheCmuLexicon)->Unit(benchmark::kMillisecond);

// 50 words of two to four morae in ten accent phrases over two acoustic phrases.
juce::String fiftyWordSentence() {
  juce::String markup = "<plml>";
  for (int phrase = 0; phrase < 2; ++phrase) {
    markup << "<acoustic_phrase>";
    for (int w = 0; w < 25; ++w) {
      const int morae = 2 + w % 3;
      markup << "<word pronunciation=\"" << juce::String::fromUTF8("カキクケ").substring(0, morae)
             << "\" phoneme=\"k,a|k,i|k,u|k,e\" hl=\"" << juce::String::repeatedString("l", morae) << "\" chain=\""
             << (w % 5 == 0 ? "0" : "1") << "\" pos=\"noun\">w" << w << "</word>";
    }
    markup << "</acoustic_phrase>";
  }
  return markup + "</plml>";
}

void SetNucleusOnFiftyWords(benchmark::State& state) {
  const juce::String markup = fiftyWordSentence();
  for (auto _ : state) benchmark::DoNotOptimize(setNucleusInMarkup(markup, 70));
}
BENCHMARK(SetNucleusOnFiftyWords)->Unit(benchmark::kMicrosecond);

void ParseAndWriteFiftyWords(benchmark::State& state) {
  const juce::String markup = fiftyWordSentence();
  for (auto _ : state) benchmark::DoNotOptimize(PlmlUtilities::toMarkupString(*PlmlUtilities::parseMarkup(markup)));
}
BENCHMARK(ParseAndWriteFiftyWords)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace loquen
