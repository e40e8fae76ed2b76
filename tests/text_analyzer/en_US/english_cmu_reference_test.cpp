// The English analysis against the CMU pronouncing dictionary that Debian
// ships with pocketsphinx-en-us (a newer release than the festlex-cmu copy
// the data is built from): every distinct word of the GNU GPL version 3 text
// (base-files) that the dictionary holds, analysed alone, must equal one of
// its entries, allowing the reductions of connected speech (a vowel reduced
// to a schwa, t or d flapped). The figure is printed.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/language/language.h"
#include "support/test_support.h"
#include "text_analyzer/en_US/english_text_analyzer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

const char* const kDictionary = "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict";
const char* const kText = "/usr/share/common-licenses/GPL-3";

using Phones = std::vector<std::string>;

// A CMU entry in our phones: lower case, ER as axr.
Phones FromCmu(const std::string& entry) {
  Phones phones;
  std::istringstream in(entry);
  for (std::string phone; in >> phone;) {
    for (char& c : phone) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    phones.push_back(phone == "er" ? "axr" : phone);
  }
  return phones;
}

bool IsVowel(const std::string& phone) {
  static const std::set<std::string> vowels = {"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh",
                                               "ey", "ih", "iy", "ow", "oy", "uh", "uw"};
  return vowels.count(phone) != 0;
}

// Ours against one entry: equal phone by phone, where our schwa may stand
// for any of its vowels (ah is the schwa's own spelling there), our axr for
// its vowel and r, and our flaps dd and tt for its t or d.
bool Matches(const Phones& ours, const Phones& theirs) {
  size_t i = 0, j = 0;
  while (i < ours.size() && j < theirs.size()) {
    const std::string& a = ours[i];
    const std::string& b = theirs[j];
    const bool flap = (a == "dd" || a == "tt") && (b == "t" || b == "d");
    if (a == b || (a == "ax" && IsVowel(b)) || flap) {
      ++i, ++j;
    } else if (a == "axr" && IsVowel(b) && j + 1 < theirs.size() && theirs[j + 1] == "r") {
      ++i, j += 2;
    } else {
      return false;
    }
  }
  return i == ours.size() && j == theirs.size();
}

TEST(EnglishCmuReferenceTest, WordsOfTheGplAgreeWithTheCmuDictionary) {
  const fs::path data = test::BinaryDir() / "language";
  if (!fs::exists(data / "en_US/dict.bin")) GTEST_SKIP() << "no English data (build english_language_data)";
  if (!fs::exists(kDictionary)) GTEST_SKIP() << "pocketsphinx-en-us is not installed; run scripts/setup.sh";
  if (!fs::exists(kText)) GTEST_SKIP() << kText << " is missing (base-files)";
  std::map<std::string, std::vector<Phones>> dictionary;
  {
    std::istringstream lines(test::ReadFileBytes(kDictionary));
    for (std::string line; std::getline(lines, line);) {
      const size_t space = line.find(' ');
      if (space == std::string::npos) continue;
      std::string word = line.substr(0, space);
      if (const size_t variant = word.find('('); variant != std::string::npos) word.erase(variant);
      dictionary[word].push_back(FromCmu(line.substr(space + 1)));
    }
  }
  std::set<std::string> words;
  {
    const std::string text = test::ReadFileBytes(kText);
    std::string word;
    for (size_t k = 0; k <= text.size(); ++k) {
      const char c = k < text.size() ? text[k] : ' ';
      if (std::isalpha(static_cast<unsigned char>(c))) {
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        continue;
      }
      if (word.size() >= 2 && dictionary.count(word)) words.insert(word);
      word.clear();
    }
  }
  ASSERT_GE(words.size(), 500u);
  EnglishTextAnalyzer analyzer(LANGUAGE_EN_US);
  ASSERT_TRUE(analyzer.LoadFromDirectory(data.string(), ""));
  size_t agree = 0, listed = 0;
  for (const std::string& word : words) {
    StructuredText text;
    text.InsertWord(0, word);
    ASSERT_TRUE(analyzer.Analyze(text, nullptr)) << word;
    Phones ours;
    for (size_t w = 0; w < text.GetWordCount(); ++w) {
      for (const StructuredTextSyllable& syllable : text.GetWord(w).GetSyllables()) {
        for (const StructuredTextPhoneme& phoneme : syllable.GetPhonemes()) ours.push_back(phoneme.GetName());
      }
    }
    bool same = false;
    for (const Phones& entry : dictionary[word]) same = same || Matches(ours, entry);
    agree += same;
    if (!same && listed++ < 40) {
      std::string joined;
      for (const std::string& p : ours) joined += p + " ";
      std::cout << "  " << word << ": ours " << joined << "\n";
    }
  }
  const double share = static_cast<double>(agree) / static_cast<double>(words.size());
  std::cout << "words of the GPL in the CMU dictionary: " << share * 100 << " % of " << words.size()
            << " agree (reductions allowed)\n";
  EXPECT_GE(share, 0.98);
}

}  // namespace
}  // namespace plloquen2
