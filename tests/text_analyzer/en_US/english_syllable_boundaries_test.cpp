#include "text_analyzer/en_US/english_syllable_boundaries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/table/string_id_tree.h"
#include "math/crfpp/crf_model_writer.h"

namespace plloquen2 {
namespace {

using Boundaries = std::vector<uint64_t>;

// A one-byte-column CRF labelling every byte "0".
void LoadZeroCrf(CrfClassifier& classifier) {
  CrfModelWriter writer({"0", "1"}, {"U00:%x[0,0]"}, 1);
  for (char c = 'a'; c <= 'z'; ++c) writer.AddFeature(std::string("U00:") + c, std::vector<float>{1.0f, 0.0f});
  MemoryStream stream;
  writer.ToStream(stream);
  stream.Rewind();
  ASSERT_TRUE(classifier.LoadFromStream(stream));
}

struct Fixture {
  StringIdTree ids;
  WordDictionary user, system;
  CharReplacer replacer;  // Ａ (full-width) → A; the soft hyphen removed
  CrfClassifier classifier;

  Fixture() {
    Configuration configuration;
    configuration.Set("NORMALIZATION_RULES", "\xEF\xBC\xA1:A,\xC2\xAD:");
    EXPECT_TRUE(replacer.Load(configuration));
    LoadZeroCrf(classifier);
  }
  void Add(WordDictionary& dictionary, const std::string& word, const std::string& syllables) {
    dictionary.AddCandidate(ids.Add(word), "x", {{"SYLLABLE", syllables}});
  }
  std::string Separate(const std::string& word) {
    Boundaries boundaries;
    if (!SeparateSyllables(user, system, classifier, replacer, ids, word, boundaries)) return "false";
    std::string out;
    for (uint64_t b : boundaries) out += std::to_string(b);
    return out;
  }
};

TEST(EnglishSyllableBoundariesTest, DictionariesThenTheClassifier) {
  Fixture f;
  f.Add(f.system, "hello", "2|5");
  f.Add(f.system, "abcde", "2|3");
  f.Add(f.system, "aaaaa", "2|2|5");
  f.Add(f.system, "Abcde", "5|2");   // falling: no answer, the lower-case retry answers
  f.Add(f.system, "bbbbb", "0|5");
  f.Add(f.system, "ccccc", "-2|5");
  f.Add(f.system, "ddddd", "2||5");
  f.Add(f.system, "eeeee", "2|6");
  f.Add(f.system, "fffff", "-");     // a lone "-" is no integer: the next source answers
  f.Add(f.user, "hello", "1|5");
  f.Add(f.system, "gg", "");          // no SYLLABLE: not this candidate
  f.system.AddCandidate(f.ids.GetId("gg"), "x", {{"SYLLABLE", "1|2"}});
  f.Add(f.system, "Ahi", "1|3");
  const std::vector<std::pair<std::string, std::string>> cases{
      {"hello", "10001"},  // the user dictionary first
      {"Hello", "10001"},  // found after the lower-case retry
      {"abcde", "01101"},
      {"aaaaa", "02001"},
      {"Abcde", "01101"},
      {"bbbbb", "00001"},  // the classifier; its last byte forced
      {"ccccc", "00001"},
      {"ddddd", "00001"},
      {"eeeee", "00001"},
      {"fffff", "00001"},
      {"gg", "11"},
      {"\xEF\xBC\xA1hi", "00101"},       // replaced: Ａ's last byte carries A's entry
      {"h\xC2\xADi", "0001"},             // removed character: copies the entry before it
      {"\xC2\xAD", "false"},              // nothing left for any source
      {"", "false"},
  };
  for (const auto& [word, expected] : cases) EXPECT_EQ(f.Separate(word), expected) << word;
  // A broken character makes the result false, not an exception.
  EXPECT_EQ(f.Separate("ab\xEF"), "false");
}

TEST(EnglishSyllableBoundariesTest, ClassifierPathRules) {
  Fixture f;
  CrfClassifier unloaded;
  Boundaries boundaries;
  EXPECT_FALSE(GetSyllableBoundariesFromClassifier(unloaded, f.replacer, "abc", boundaries));
  ASSERT_TRUE(GetSyllableBoundariesFromClassifier(f.classifier, f.replacer, "abc", boundaries));
  EXPECT_EQ(boundaries, (Boundaries{0, 0, 1}));
}

}  // namespace
}  // namespace plloquen2
