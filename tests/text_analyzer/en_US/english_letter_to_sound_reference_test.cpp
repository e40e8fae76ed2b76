// Printed only: how the trained letter-to-sound agrees with Debian's
// festival (its own letter-to-sound rules, through lex.lookup) and with
// espeak-ng (-v en-us -x, its symbols mapped to ours) on wamerican words
// that the CMU lexicon lacks. Neither is a reference to match; the test
// checks only that the comparison ran.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"
#include "english_data_parts.h"
#include "letter_to_sound.h"
#include "lexicon.h"

namespace plloquen2 {
namespace {

using Phones = std::vector<std::string>;

using test::EditDistance;

// espeak-ng's symbols in our phones, longest symbols first.
Phones FromEspeak(const std::string& text) {
  // The order decides the result, because the first symbol that fits is taken: "aI@" must come
  // before "aI", and "aI" before "a", or the diphthong would come out as ae followed by ih. A new
  // symbol has to go before every shorter one that it starts with.
  static const std::vector<std::pair<std::string, Phones>> kSymbols{
      {"aI@", {"ay", "axr"}}, {"aU@", {"aw", "axr"}}, {"A@", {"aa", "r"}}, {"e@", {"eh", "r"}}, {"o@", {"ao", "r"}},
      {"i@", {"ih", "r"}},    {"U@", {"uh", "r"}},    {"aI", {"ay"}},      {"aU", {"aw"}},      {"eI", {"ey"}},
      {"oU", {"ow"}},         {"OI", {"oy"}},         {"A:", {"aa"}},      {"i:", {"iy"}},      {"u:", {"uw"}},
      {"3:", {"axr"}},        {"O:", {"ao"}},         {"@L", {"ax", "l"}}, {"tS", {"ch"}},      {"dZ", {"jh"}},
      {"I2", {"ih"}},         {"aa", {"ae"}},         {"a#", {"ax"}},      {"@", {"ax"}},       {"3", {"axr"}},
      {"a", {"ae"}},          {"A", {"aa"}},          {"E", {"eh"}},       {"I", {"ih"}},       {"i", {"iy"}},
      {"0", {"aa"}},          {"O", {"ao"}},          {"U", {"uh"}},       {"V", {"ah"}},       {"u", {"uw"}},
      {"T", {"th"}},          {"D", {"dh"}},          {"S", {"sh"}},       {"Z", {"zh"}},       {"N", {"ng"}},
      {"h", {"hh"}},          {"j", {"y"}},           {"p", {"p"}},        {"b", {"b"}},        {"t", {"t"}},
      {"d", {"d"}},           {"k", {"k"}},           {"g", {"g"}},        {"f", {"f"}},        {"v", {"v"}},
      {"s", {"s"}},           {"z", {"z"}},           {"m", {"m"}},        {"n", {"n"}},        {"l", {"l"}},
      {"r", {"r"}},           {"w", {"w"}}};
  Phones out;
  size_t i = 0;
  while (i < text.size()) {
    bool matched = false;
    for (const auto& [symbol, phones] : kSymbols) {
      // Near the end of the text compare sees fewer characters than the symbol has and finds them
      // unequal, so nothing is read past the end.
      if (text.compare(i, symbol.size(), symbol) == 0) {
        // One symbol can stand for two phones, as "@L" gives ax and l. For "d'eIt@" the result is
        // d, ey, t, ax, with the stress mark passed over.
        out.insert(out.end(), phones.begin(), phones.end());
        i += symbol.size();
        matched = true;
        break;
      }
    }
    if (!matched) ++i;  // stress marks, separators and symbols without a counterpart
  }
  return out;
}

// Draws 200 words, has each program pronounce them in the same order, and pairs the results by
// position. The two percentages are only printed; what can fail is the loading, the supply of
// words and the number of pronunciations read back.
TEST(EnglishLetterToSoundReferenceTest, AgreementWithFestivalAndEspeakIsPrinted) {
  PLLOQUEN2_REQUIRE_TOOL("festival");
  PLLOQUEN2_REQUIRE_TOOL("espeak-ng");
  std::ifstream dictionary("/usr/share/dict/american-english");
  if (!dictionary) GTEST_SKIP() << "wamerican is not installed; run scripts/setup.sh";
  auto parts = test::LoadEnglishParts();
  ASSERT_TRUE(parts);
  CrfClassifier classifier;
  // The classifier's file lies in the folder above the parts, which is why LoadEnglishParts does
  // not bring it along. It is handed over by address before any word is analysed, and the local
  // object lives until the test ends.
  InputFile ssep((test::EnglishPartsDir().parent_path() / english_data::kSyllableFile).string(), std::ios::binary);
  ASSERT_TRUE(classifier.LoadFromStream(ssep));
  parts->unknownWords.SetClassifier(&classifier);

  const auto known = english_data::LtsWords(
      english_data::ReadCmuLexicon(test::ReadFileBytes("/usr/share/festival/dicts/cmu/cmudict-0.4.out")));
  // Holds the spellings from the CMU lexicon, so that the words drawn below are not in it and have
  // to go through letter-to-sound rules.
  std::set<std::string> inLexicon;
  for (const auto& word : known) inLexicon.insert(word.letters);
  std::vector<std::string> words;
  for (std::string line; std::getline(dictionary, line);) {
    // Only words of four or more plain lower-case letters are kept, which leaves out names, forms
    // with an apostrophe and accented words. What remains can be put between quotes in the
    // festival script without escaping.
    if (line.size() >= 4 && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
        !inLexicon.count(line)) {
      words.push_back(line);
    }
  }
  // Has to hold before the resize, which would otherwise fill the list up with empty words.
  ASSERT_GT(words.size(), 200u);
  // The seed is fixed, but how std::shuffle uses the generator is up to the standard library, so
  // the choice repeats only with the same library and word lists.
  std::mt19937 random(23);
  std::shuffle(words.begin(), words.end(), random);
  words.resize(200);

  test::TempDir dir;
  std::string script = "(load \"/usr/share/festival/dicts/cmu/cmulex.scm\")\n(lex.select \"cmu\")\n";
  std::string espeakInput;
  for (const std::string& word : words) {
    script += "(print (lex.lookup \"" + word + "\" nil))\n";
    espeakInput += word + ".\n\n";  // one sentence, one output line
  }
  test::WriteFileBytes(dir / "lts.scm", script);
  test::WriteFileBytes(dir / "words.txt", espeakInput);
  const auto festival = test::RunCommand("festival -b " + test::ShellQuote((dir / "lts.scm").string()) + " 2>/dev/null");
  const auto espeak = test::RunCommand("espeak-ng -v en-us -x -q -f " + test::ShellQuote((dir / "words.txt").string()));

  std::vector<Phones> festivalPhones, espeakPhones;
  std::istringstream festivalLines(festival.output);
  for (std::string line; std::getline(festivalLines, line);) {
    // Entries start with a bracket and the quoted word; other lines that festival prints are
    // passed over.
    if (line.rfind("(\"", 0) != 0) continue;
    Phones phones;
    // Starting at the first blank leaves out the headword, which would otherwise count as a phone.
    std::istringstream atoms(line.substr(line.find(' ')));
    for (std::string atom; atoms >> atom;) {
      // Removing the brackets flattens the syllables. An entry ending in "nil (((w er d) 1))" is
      // left with nil, w, er, d and 1; nil and the stress digit are then dropped and er is
      // renamed, giving w, axr, d.
      atom.erase(std::remove_if(atom.begin(), atom.end(), [](char c) { return c == '(' || c == ')'; }), atom.end());
      if (atom.empty() || atom == "nil" || std::isdigit(static_cast<unsigned char>(atom[0]))) continue;
      phones.push_back(atom == "er" ? "axr" : atom);
    }
    festivalPhones.push_back(phones);
  }
  std::istringstream espeakLines(espeak.output);
  for (std::string line; std::getline(espeakLines, line);) {
    // Removes the blank in front of a line and leaves out lines that are then empty, so that entry
    // i still belongs to word i.
    if (!line.empty() && line[0] == ' ') line.erase(0, 1);
    if (!line.empty()) espeakPhones.push_back(FromEspeak(line));
  }

  size_t festivalErrors = 0, espeakErrors = 0, festivalLength = 0, espeakLength = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    StructuredText text;
    StructuredTextWord& word = text.InsertWord(0, words[i]);
    parts->unknownWords.AnalyzeWord(words[i], word);
    Phones ours;
    for (const auto& syllable : word.GetSyllables()) {
      for (const auto& phoneme : syllable.GetPhonemes()) {
        // Digits at the end of a name are cut off, so ey1 becomes ey, because neither of the other
        // two lists carries stress on its phones.
        std::string name = phoneme.GetName();
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
        ours.push_back(name);
      }
    }
    // Guards against a program that returned fewer lines than words; the counts at the end then
    // make the test fail.
    if (i < festivalPhones.size()) {
      // Errors and lengths are summed over all words before dividing, so a long word weighs more
      // than a short one.
      festivalErrors += EditDistance(ours, festivalPhones[i]);
      festivalLength += festivalPhones[i].size();
    }
    if (i < espeakPhones.size()) {
      espeakErrors += EditDistance(ours, espeakPhones[i]);
      espeakLength += espeakPhones[i].size();
    }
  }
  // 150 edits over 1,500 phones would print as 90 %. Phones that we have in excess count as errors
  // too, so very different output could even give a negative figure.
  std::cout << "on " << words.size() << " wamerican words the CMU lexicon lacks: agreement with festival's "
            << "letter-to-sound " << 100.0 * (1.0 - static_cast<double>(festivalErrors) / static_cast<double>(festivalLength))
            << " % (" << festivalPhones.size() << " read), with espeak-ng "
            << 100.0 * (1.0 - static_cast<double>(espeakErrors) / static_cast<double>(espeakLength)) << " % ("
            << espeakPhones.size() << " read)\n";
  // Results are paired by position alone, so one missing or extra line would shift every later
  // pair and make the printed figure meaningless.
  EXPECT_EQ(festivalPhones.size(), words.size());
  EXPECT_EQ(espeakPhones.size(), words.size());
}

}  // namespace
}  // namespace plloquen2
