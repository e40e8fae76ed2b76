/*
 * Checks how a bigram tag model and per-word candidate lists together choose one tag per word, and
 * how words turn into the units that the tagger works on. The fixture fills the word tree and the
 * tag map first, because the lists, the model and the OOV key are all written in the IDs those two
 * hand out. A test builds a text, EnglishPosInfo wraps it into units, and Analyze writes the
 * chosen tag back to the text as "_detailed_pos". Other cases cover phrase break states, damaged
 * streams and tag IDs the model has no room for.
 */
#include "text_analyzer/en_US/english_pos_analyzer.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "english_stream_checks.h"
#include "foundation/stream/stream_io.h"
#include "foundation/table/string_id_map.h"
#include "foundation/table/string_id_tree.h"
#include "text_analyzer/en_US/english_pos_info.h"

namespace plloquen2 {
namespace {

// Tags punc 1, nn 2, vb 3, dt 4; a bigram tag model in which a noun follows
// a determiner and a verb follows a noun.
struct Fixture {
  StringIdTree words;
  // Only tags gets entries; pos and classes stay empty and are there because Build takes all three
  // maps.
  StringIdMap tags, pos, classes;
  EnglishPosAnalyzer analyzer;

  Fixture() {
    for (const char* w : {"the", "dog", "_OOV_", "?", "!", "runs"}) words.Add(w);
    for (const char* t : {"punc", "nn", "vb", "dt"}) tags.Add(t);
    // Slot 0 stays empty because ID 0 means "not in the tree", so the vector needs one slot more
    // than there are words.
    std::vector<std::vector<CandidateTable::Candidate>> lists(words.GetSize() + 1);
    lists[words.GetId("the")] = {{4, -0.1}};
    lists[words.GetId("dog")] = {{2, -1.0}, {3, -0.5}};
    lists[words.GetId("runs")] = {{3, -0.2}, {2, -0.3}};
    lists[words.GetId("_OOV_")] = {{3, 0.0}};
    lists[words.GetId("?")] = {{1, 0.0}};
    lists[words.GetId("!")] = {{1, 0.0}};
    analyzer.GetCandidateTable().Assign(lists);
    FullNgrammar& model = analyzer.GetTagModel();
    // Each position has room for IDs 0 to 4, which is just enough for the four tags. In a pair the
    // first ID is the earlier tag, so {4, 2} at 0.9 reads as nn after dt.
    model.Initialize({5, 5});
    for (uint64_t a = 0; a < 5; ++a) {
      for (uint64_t b = 1; b < 5; ++b) {
        const uint64_t seq[2] = {a, b};
        double p = 0.25;
        if (a == 4) p = b == 2 ? 0.9 : 0.03;
        if (a == 2) p = b == 3 ? 0.7 : 0.1;
        model.SetCount(seq, 2, p);
      }
      model.SetCount(&a, 1, 0.2);
    }
    model.SetTotal(1.0);
    analyzer.SetStartSymbolId(1);
    analyzer.SetOovKey(words.GetId("_OOV_"));
  }

  StructuredTextWord& Add(StructuredText& text, const std::string& word, bool mark = false) {
    StructuredTextWord& added = text.InsertWord(text.GetWordCount(), word, mark, false);
    // A word the tree lacks gets the ID of "_OOV_", which is also the analyzer's OOV key; a mark
    // word gets no ID here, since its units come from its text.
    if (!mark) added.SetId(words.GetId(word) != 0 ? words.GetId(word) : words.GetId("_OOV_"));
    return added;
  }

  // Joins the tags with spaces, one place per word, and returns "false" when Analyze fails, so one
  // string comparison covers both outcomes. A word left without a tag adds an empty string.
  std::string Tag(StructuredText& text) {
    EnglishPosInfo info(words);
    info.Build(text, tags, pos, classes);
    if (!analyzer.Analyze(info)) return "false";
    std::string out;
    for (size_t i = 0; i < text.GetWordCount(); ++i) out += (i ? " " : "") + text.GetWord(i).GetAttribute("_detailed_pos");
    return out;
  }
};

TEST(EnglishPosAnalyzerTest, ChoosesTheBestSequenceAndKeepsKnownTags) {
  Fixture f;
  StructuredText text;
  f.Add(text, "the");
  f.Add(text, "dog");
  f.Add(text, "runs");
  f.Add(text, "?!", true);
  // After dt the model gives nn 0.9 and vb 0.03, which outweighs dog's own scores of -1.0 for nn
  // and -0.5 for vb. The word "?!" yields two units, "?" and "!", but still has a single tag.
  EXPECT_EQ(f.Tag(text), "dt nn vb punc");  // the model outweighs dog's own verb score

  StructuredText given;
  f.Add(given, "the");
  f.Add(given, "dog").SetAttribute("_detailed_pos", "vb");   // a known tag stays
  f.Add(given, "runs").SetAttribute("_detailed_pos", "xyz");  // an unknown one is replaced
  EXPECT_EQ(f.Tag(given), "dt vb vb");

  StructuredText empty;
  EXPECT_EQ(f.Tag(empty), "");
  StructuredText marksOnly;
  f.Add(marksOnly, "...", true);  // no symbol of the table: no unit at all
  EXPECT_EQ(f.Tag(marksOnly), "");
}

TEST(EnglishPosAnalyzerTest, OovKeyTriesTheTokensBeforeTheOovList) {
  Fixture f;
  StructuredText text;
  StructuredTextWord& compound = f.Add(text, "e-dog");
  // The token "e" carries the OOV ID and "-" carries 0, so "dog" is the one token with candidates
  // of its own. Taken alone they favour vb, but vb follows nn at 0.7 and vb at only 0.25, which
  // tips the choice to nn.
  compound.PushBackToken("e", f.words.GetId("_OOV_"));
  compound.PushBackToken("-", 0);
  compound.PushBackToken("dog", f.words.GetId("dog"));
  compound.PushBackToken("-", 0);
  f.Add(text, "zork");
  // e-dog takes dog's candidates (the OOV list has no noun), zork the OOV
  // list's verb, which follows a noun best.
  EXPECT_EQ(f.Tag(text), "nn vb");

  // With no OOV candidates, a word that has none of its own fails the call.
  StructuredText other;
  f.Add(other, "zork");
  // Assigning empty lists replaces the whole table, the "_OOV_" entry included. The failed call
  // must also leave the word without a tag.
  std::vector<std::vector<CandidateTable::Candidate>> lists(f.words.GetSize() + 1);
  f.analyzer.GetCandidateTable().Assign(lists);
  EXPECT_EQ(f.Tag(other), "false");
  EXPECT_EQ(other.GetWord(0).FindAttribute("_detailed_pos"), nullptr);
}

TEST(EnglishPosAnalyzerTest, MarkWordsGiveUnitsByLongestMatch) {
  for (const auto& [symbols, expected] : std::vector<std::pair<std::vector<std::string>, size_t>>{
           {{"?!", "?", "!"}, 1}, {{"?", "!"}, 2}, {{"."}, 0}}) {
    // The tree decides how "?!" is cut: with "?!" in it the whole text is one unit, with only "?"
    // and "!" it is two, and with neither there is none.
    StringIdTree marks;
    for (const std::string& s : symbols) marks.Add(s);
    StringIdMap tags, pos, classes;
    StructuredText text;
    text.InsertWord(0, "?!", true, false);
    EnglishPosInfo info(marks);
    info.Build(text, tags, pos, classes);
    ASSERT_EQ(info.GetUnits().size(), expected) << symbols[0];
    if (expected > 0) {
      EXPECT_EQ(info.GetUnits()[0]->GetWordId(), marks.GetId(expected == 1 ? "?!" : "?"));
      EXPECT_EQ(info.GetUnits()[0]->GetTokenWordId(), info.GetUnits()[0]->GetWordId());
      EXPECT_EQ(info.GetUnits()[0]->GetText(), "");
    }
  }
}

TEST(EnglishPosAnalyzerTest, UnitsReportAndSetPhraseBreaks) {
  Fixture f;
  StructuredText text;
  for (const char* w : {"the", "dog", "runs"}) f.Add(text, w);
  text.SetEndOfAcousticPhrase(text.GetWord(0), true);  // phrases: [the] [dog runs]
  text.GetAcousticPhrase(1).SetBoundaryFixed(true);
  EnglishPosInfo info(f.words);
  info.Build(text, f.tags, f.pos, f.classes);
  const auto& units = info.GetUnits();
  // The word ends its phrase, yet the state is 0 because that phrase's boundary is not fixed.
  EXPECT_EQ(units[0]->GetPhraseBreakState(), 0);  // free
  EXPECT_EQ(units[1]->GetPhraseBreakState(), 2);  // fixed, not an end
  EXPECT_EQ(units[2]->GetPhraseBreakState(), 1);  // fixed end
  // The call writes through to the text, even inside a fixed phrase, so the unit works on the
  // text's own word and not on a copy.
  units[1]->SetPhraseBreak();
  EXPECT_TRUE(text.IsEndOfAcousticPhrase(text.GetWord(1)));
  EXPECT_EQ(units[1]->GetText(), "dog");
}

TEST(EnglishPosAnalyzerTest, StreamFormAndItsErrors) {
  Fixture f;
  test::ExpectRoundTripAndTruncationErrors(f.analyzer);
  const std::string bytes = test::StreamBytes(f.analyzer);
  // The form ends with two 8-byte IDs, the start symbol and then the OOV key. Filling either with
  // 0xFF bytes makes it larger than any permitted ID.
  const size_t idsAt = bytes.size() - 16;
  for (const auto& [offset, message] : std::vector<std::pair<size_t, std::string>>{
           {idsAt, "PosAnalyzer::FromStream() Symbol ID is too large."},
           {idsAt + 8, "PosAnalyzer::FromStream() OOV ID is too large."}}) {
    std::string bad = bytes;
    for (size_t i = 0; i < 8; ++i) bad[offset + i] = '\xFF';
    EnglishPosAnalyzer loaded;
    MemoryStream stream(bad.data(), bad.size());
    try {
      loaded.FromStream(stream);
      ADD_FAILURE() << "no exception";
    } catch (const StreamException& error) {
      EXPECT_STREQ(error.what(), message.c_str());
    }
    // The IDs come last in the stream, so the model and the table precede the error; nothing of
    // them may remain in the object.
    EXPECT_EQ(loaded.GetTagModel().GetOrder(), 0u);
    EXPECT_EQ(loaded.GetCandidateTable().GetKeyCount(), 0u);
    EXPECT_EQ(loaded.GetOovKey(), 0u);
  }
}

TEST(EnglishPosAnalyzerTest, TagIdOutsideTheModelWidthsRaisesTheModelsError) {
  Fixture f;
  std::vector<std::vector<CandidateTable::Candidate>> lists(f.words.GetSize() + 1);
  // Tag 7 lies outside the model's width of 5. This has to surface as an exception, unlike a word
  // without candidates, for which Analyze returns false.
  lists[f.words.GetId("dog")] = {{7, 0.0}};
  f.analyzer.GetCandidateTable().Assign(lists);
  StructuredText text;
  f.Add(text, "dog");
  EnglishPosInfo info(f.words);
  info.Build(text, f.tags, f.pos, f.classes);
  EXPECT_THROW(f.analyzer.Analyze(info), std::logic_error);
}

}  // namespace
}  // namespace plloquen2
