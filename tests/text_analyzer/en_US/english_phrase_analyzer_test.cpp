#include "text_analyzer/en_US/english_phrase_analyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "english_stream_checks.h"
#include "foundation/table/string_id_map.h"
#include "foundation/table/string_id_tree.h"

namespace plloquen2 {
namespace {

constexpr uint64_t kNoBreak = 1;
constexpr uint64_t kBreak = 2;

// Parts of speech punc 1, n 2, cc 3, x 4 (x is beyond the models' widths).
struct Fixture {
  StringIdTree words;
  StringIdMap tags, pos, classes;
  EnglishPhraseAnalyzer analyzer;

  // order 3: a break after punctuation (0.8) or between a noun and a
  // conjunction (0.3), else 0.02; order 2: a break before a noun (0.9).
  explicit Fixture(int order = 3) {
    for (const char* p : {"punc", "n", "cc", "x"}) pos.Add(p);
    FullNgrammar& marks = analyzer.GetMarkModel();
    marks.Initialize({3, 3});
    for (uint64_t m : {kNoBreak, kBreak}) {
      marks.SetCount(&m, 1, 0.5);
      for (uint64_t previous = 0; previous < 3; ++previous) {
        const uint64_t seq[2] = {previous, m};
        marks.SetCount(seq, 2, 0.5);
      }
    }
    marks.SetTotal(1.0);
    FullNgrammar& context = analyzer.GetContextModel();
    if (order == 3) {
      context.Initialize({3, 4, 4});
      for (uint64_t previous = 0; previous < 4; ++previous) {
        for (uint64_t current = 0; current < 4; ++current) {
          const double q = previous == 1 ? 0.8 : (previous == 2 && current == 3) ? 0.3 : 0.02;
          const uint64_t b[3] = {previous, current, kBreak}, nb[3] = {previous, current, kNoBreak};
          context.SetCount(b, 3, q);
          context.SetCount(nb, 3, 1 - q);
        }
      }
    } else {
      context.Initialize({3, 4});
      for (uint64_t current = 0; current < 4; ++current) {
        const double q = current == 2 ? 0.9 : 0.01;
        const uint64_t b[2] = {current, kBreak}, nb[2] = {current, kNoBreak};
        context.SetCount(b, 2, q);
        context.SetCount(nb, 2, 1 - q);
      }
    }
    context.SetTotal(1.0);
    analyzer.SetStartSymbolId(1);
    analyzer.SetBreakMarkId(kBreak);
    analyzer.SetNoBreakMarkId(kNoBreak);
  }

  static StructuredText Sentence(const std::vector<std::string>& posNames) {
    StructuredText text;
    for (const std::string& name : posNames) {
      text.InsertWord(text.GetWordCount(), "w" + std::to_string(text.GetWordCount())).SetAttribute("pos", name);
    }
    return text;
  }

  // The words that end an acoustic phrase, e.g. "0 2" (the last word always does).
  std::string Ends(StructuredText& text, bool expectOk = true) {
    EnglishPosInfo info(words);
    info.Build(text, tags, pos, classes);
    EXPECT_EQ(analyzer.Analyze(info), expectOk);
    std::string out;
    for (size_t i = 0; i < text.GetWordCount(); ++i) {
      if (text.IsEndOfAcousticPhrase(text.GetWord(i))) out += (out.empty() ? "" : " ") + std::to_string(i);
    }
    return out;
  }
};

TEST(EnglishPhraseAnalyzerTest, BreaksFollowTheContextModelAndTheScale) {
  Fixture f;
  struct Case {
    std::vector<std::string> pos;
    double scale;
    std::string ends;
  };
  const std::vector<Case> cases{
      {{"n", "punc", "n", "n"}, 2.5, "1 3"},   // after the comma only
      {{"n", "punc", "n", "n"}, 0.2, "3"},     // 0.8 x 0.2 < 0.2: none
      {{"n", "cc", "n"}, 2.5, "0 2"},          // 0.3 x 2.5 > 0.7
      {{"n", "cc", "n"}, 1.0, "2"},
      {{"cc", "cc", "n"}, 10.0, "2"},          // the previous unit counts: cc before cc is 0.02
      {{"n", "punc", "n"}, 0.0, "2"},          // scale 0 switches the analysis off
      {{}, 2.5, ""},
      {{}, 0.0, ""},
  };
  for (const Case& c : cases) {
    f.analyzer.SetBreakScale(c.scale);
    StructuredText text = Fixture::Sentence(c.pos);
    EXPECT_EQ(f.Ends(text), c.ends) << c.pos.size() << " units at scale " << c.scale;
  }
}

TEST(EnglishPhraseAnalyzerTest, OrderTwoContextIsTheCurrentUnitAlone) {
  Fixture f(2);
  StructuredText text = Fixture::Sentence({"cc", "n", "cc", "punc", "n"});
  EXPECT_EQ(f.Ends(text), "0 3 4");  // before each noun, whatever precedes it
}

TEST(EnglishPhraseAnalyzerTest, FixedBoundariesForceTheirMarkAndExistingEndsStay) {
  Fixture f;
  f.analyzer.SetBreakScale(2.5);
  // [w0 w1 w2] fixed, then w3 w4 w5: the comma at w1 is inside a fixed
  // phrase, so no break follows it; w2 ends a fixed phrase, so w2 ends.
  StructuredText text = Fixture::Sentence({"n", "punc", "n", "n", "n", "n"});
  text.SetEndOfAcousticPhrase(text.GetWord(2), true);
  text.GetAcousticPhrase(0).SetBoundaryFixed(true);
  // w3 already ends a free phrase where the model would place no break.
  text.SetEndOfAcousticPhrase(text.GetWord(3), true);
  EXPECT_EQ(f.Ends(text), "2 3 5");
}

TEST(EnglishPhraseAnalyzerTest, BreakScaleRefusesNegativeAndNonFiniteValues) {
  EnglishPhraseAnalyzer analyzer;
  EXPECT_EQ(analyzer.GetBreakScale(), 1.0);
  analyzer.SetBreakScale(0.0);
  analyzer.SetBreakScale(3.0);
  for (double bad : {-1.0, -1e-300, std::nan(""), std::numeric_limits<double>::infinity()}) {
    try {
      analyzer.SetBreakScale(bad);
      ADD_FAILURE() << bad << " accepted";
    } catch (const std::range_error& error) {
      EXPECT_STREQ(error.what(), "EnglishPhraseAnalyzer::SetBreakScale() Scale is out of range.");
    }
    EXPECT_EQ(analyzer.GetBreakScale(), 3.0);
  }
  analyzer.Clear();
  EXPECT_EQ(analyzer.GetBreakScale(), 1.0);
}

TEST(EnglishPhraseAnalyzerTest, StreamFormAndItsErrors) {
  Fixture f;
  f.analyzer.SetBreakScale(2.5);
  test::ExpectRoundTripAndTruncationErrors(f.analyzer);
  const std::string bytes = test::StreamBytes(f.analyzer);
  EnglishPhraseAnalyzer loaded;
  loaded.SetBreakScale(4.0);
  MemoryStream good(bytes.data(), bytes.size());
  loaded.FromStream(good);
  EXPECT_EQ(loaded.GetBreakScale(), 1.0);  // a load resets the scale

  const size_t idsAt = bytes.size() - 24;
  for (const auto& [offset, message] : std::vector<std::pair<size_t, std::string>>{
           {idsAt, "PosAnalyzer::FromStream() Symbol ID is too large."},
           {idsAt + 8, "PosAnalyzer::FromStream() Phrase mark ID is too large."},
           {idsAt + 16, "PosAnalyzer::FromStream() Phrase mark ID is too large."}}) {
    std::string bad = bytes;
    for (size_t i = 0; i < 8; ++i) bad[offset + i] = '\xFF';
    MemoryStream stream(bad.data(), bad.size());
    try {
      loaded.FromStream(stream);
      ADD_FAILURE() << "no exception";
    } catch (const StreamException& error) {
      EXPECT_STREQ(error.what(), message.c_str());
    }
    EXPECT_EQ(loaded.GetContextModel().GetOrder(), 0u);
    EXPECT_EQ(loaded.GetBreakMarkId(), 0u);
  }

  // A context model of order 1 leaves no room for a symbol before the mark.
  EnglishPhraseAnalyzer shallow;
  shallow.GetMarkModel().Initialize({3});
  shallow.GetContextModel().Initialize({3});
  const std::string shallowBytes = test::StreamBytes(shallow);
  MemoryStream stream(shallowBytes.data(), shallowBytes.size());
  EXPECT_THROW(loaded.FromStream(stream), StreamException);
  EXPECT_EQ(loaded.GetMarkModel().GetOrder(), 0u);
}

TEST(EnglishPhraseAnalyzerTest, PosIdOutsideTheContextWidthsRaisesTheModelsError) {
  Fixture f;
  StructuredText text = Fixture::Sentence({"n", "x"});
  EnglishPosInfo info(f.words);
  info.Build(text, f.tags, f.pos, f.classes);
  EXPECT_THROW(f.analyzer.Analyze(info), std::logic_error);
}

}  // namespace
}  // namespace plloquen2
