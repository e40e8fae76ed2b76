/*
 * Runs the converter that writes user dictionary words into a small hand-made transducer and reads
 * the resulting arcs back as texts. Each candidate must become a path that leaves the last of the
 * original states and returns to the one before it, with characters as input and syllables, tags
 * and a length as output. The tests build a Fixture, call Convert and compare arcs or counts, so
 * state numbers matter: appended states start at 100. Other cases cover the cost of a candidate,
 * refused cost tables, and entries that must leave the network unchanged.
 */
#include "text_analyzer/zh_CN/mandarin_dictionary_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/stream/memory_stream.h"
#include "foundation/table/string_id_tree.h"
#include "math/wfst/wfst_text_builder.h"

namespace plloquen2 {
namespace {

// One arc as read back from the network, symbols as texts.
struct Arc {
  uint64_t from;
  uint64_t to;
  std::string input;
  std::string output;
  double weight;
  // Weights are compared exactly, so expected arcs have to state the very value the network
  // returns, not an approximation.
  bool operator==(const Arc&) const = default;
};

// GoogleTest finds this operator through the namespace of Arc and uses it to print arcs when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Arc& arc) {
  return out << arc.from << "->" << arc.to << " " << arc.input << ":" << arc.output << " " << arc.weight;
}

// A network of 100 states (0 .. 99) linked to the hooks 98 and 99 as the
// compiled data links them, and the user dictionary loaded over its
// character symbols.
struct Fixture {
  StringIdTree characters;
  StringIdTree pronunciations;
  WfstNetwork network;
  WordDictionary dictionary;
  // Declared last because members are initialized in declaration order, and the converter takes
  // the three members above. The constructor body fills them afterwards; Convert then works on
  // their loaded contents.
  MandarinDictionaryConverter converter{network, characters, pronunciations};

  explicit Fixture(const std::string& userDictionary) {
    WfstTextBuilder builder;
    builder.AddArc(0, 0, "<s>", "<eps>", 0.0);
    builder.AddArc(0, 1, "好", "<eps>", 5.0);
    // This chain only pads the network up to state 97, so that 98 and 99 are the last two states,
    // where the converter looks for its hooks.
    for (uint64_t s = 1; s < 97; ++s) builder.AddArc(s, s + 1, "<eps>", "<eps>", 0.0);
    builder.AddArc(97, 0, "<eps>", "<wb>", 0.0);
    // The entry hook: state 99 has no arcs of its own until Convert adds some, so reaching it
    // leads nowhere before that.
    builder.AddArc(0, 99, "<eps>", "<eps>", 0.0);
    // The exit hook: a path ending in 98 gets its word boundary here and returns to the start, so
    // user paths carry no "<wb>" themselves.
    builder.AddArc(98, 0, "<eps>", "<wb>", 0.0);
    builder.AddFinal(0);
    EXPECT_TRUE(builder.LoadInto(network, characters, pronunciations));
    EXPECT_EQ(network.GetStateCount(), 100u);
    MemoryStream text(userDictionary.data(), userDictionary.size());
    EXPECT_TRUE(dictionary.LoadText(text, characters));
  }

  bool Convert() { return converter.Convert(dictionary, characters); }

  // The arcs of the states from `first` on.
  std::vector<Arc> ArcsFrom(uint64_t first) const {
    std::vector<Arc> arcs;
    for (uint64_t s = first; s < network.GetStateCount(); ++s) {
      const WfstArcList list = network.GetArcList(s);
      for (uint32_t a = 0; a < list.GetSize(); ++a) {
        const WfstArc arc = list.GetArc(a);
        const auto text = [](const StringIdTree& symbols, uint64_t label) {
          // Label 0 is epsilon in both symbol sets and is named here instead of being looked up.
          return label == 0 ? std::string("<eps>") : symbols.GetString(label);
        };
        arcs.push_back({s, arc.GetNextState(), text(characters, arc.GetInputLabel()),
                        text(pronunciations, arc.GetOutputLabel()), arc.GetWeight()});
      }
    }
    // Arcs with the same input label keep no particular order.
    std::stable_sort(arcs.begin(), arcs.end(),
                     [](const Arc& a, const Arc& b) { return a.from != b.from ? a.from < b.from : a.to < b.to; });
    return arcs;
  }
};

TEST(MandarinDictionaryConverterTest, WritesOnePathPerCandidateBetweenTheHooks) {
  Fixture fixture("你好 [ni3hao3] POS=x\n");
  ASSERT_TRUE(fixture.Convert());
  // A path of four arcs from 99 to 98 needs three states in between, 100 to 102, hence 103.
  EXPECT_EQ(fixture.network.GetStateCount(), 103u);
  // The whole cost sits on the first arc; the rest of the path weighs 0.
  EXPECT_EQ(fixture.ArcsFrom(99), (std::vector<Arc>{{99, 100, "你", "ni3", 0.5},
                                                    {100, 101, "好", "hao3", 0.0},
                                                    {101, 102, "<eps>", "<pos:x>", 0.0},
                                                    {102, 98, "<eps>", "<length:2>", 0.0}}));
  // The system's arcs are untouched.
  EXPECT_EQ(fixture.ArcsFrom(98).front(), (Arc{98, 0, "<eps>", "<wb>", 0.0}));

  // Candidates with equal characters share no prefix: each gets its own first arc from 99 and its
  // own states, 100 and 101 for the first, 102 and 103 for the second.
  Fixture two("你好 [ni3hao3]\n你好 [ni2hao3] PRIORITY=5\n");
  ASSERT_TRUE(two.Convert());
  EXPECT_EQ(two.ArcsFrom(99), (std::vector<Arc>{{99, 100, "你", "ni3", 0.5},
                                                {99, 102, "你", "ni2", -100.0},
                                                {100, 101, "好", "hao3", 0.0},
                                                {101, 98, "<eps>", "<length:2>", 0.0},
                                                {102, 103, "好", "hao3", 0.0},
                                                {103, 98, "<eps>", "<length:2>", 0.0}}));
}

TEST(MandarinDictionaryConverterTest, PathLengthFollowsTheLongerSide) {
  // One character against three outputs (two syllables and the length): the input side is filled
  // up with epsilon. The length still counts characters, so it is 1.
  Fixture more("你 [ni3hao3]\n");
  ASSERT_TRUE(more.Convert());
  EXPECT_EQ(more.ArcsFrom(99),
            (std::vector<Arc>{
                {99, 100, "你", "ni3", 0.5}, {100, 101, "<eps>", "hao3", 0.0}, {101, 98, "<eps>", "<length:1>", 0.0}}));
  // Three characters against two outputs: the length tag moves up to the second arc and the third
  // has an epsilon output.
  Fixture fewer("你好吗 [ni3]\n");
  ASSERT_TRUE(fewer.Convert());
  EXPECT_EQ(fewer.ArcsFrom(99),
            (std::vector<Arc>{
                {99, 100, "你", "ni3", 0.5}, {100, 101, "好", "<length:3>", 0.0}, {101, 98, "吗", "<eps>", 0.0}}));
  // An empty pronunciation gives the length tag alone.
  Fixture none("好 []\n");
  // With a single arc there is no state in between, so it runs straight from 99 to 98 and carries
  // the cost.
  ASSERT_TRUE(none.Convert());
  EXPECT_EQ(none.ArcsFrom(99), (std::vector<Arc>{{99, 98, "好", "<length:1>", 0.5}}));
}

TEST(MandarinDictionaryConverterTest, CostFromTableCostAndPriority) {
  struct Case {
    std::string table;       // "TABLE_FROM_PRIORITY_TO_COST", "-" for absent
    std::string attributes;  // of the candidate
    double cost;
  };
  // Without a priority the cost is that of priority 3: "3:" turns it into 0.0, while "1:10,5:-50"
  // leaves it at 0.5. Priorities outside 1 to 5 are held to the nearest end, so 0 and -3 cost 5.0
  // and 9 costs -100.0. Table keys outside that range, such as 0 and 6, are accepted without
  // effect. COST wins over PRIORITY.
  const std::vector<Case> cases = {
      {"-", "", 0.5},
      {"-", "PRIORITY=1", 5.0},
      {"-", "PRIORITY=2", 3.0},
      {"-", "PRIORITY=4", 0.0},
      {"-", "PRIORITY=5", -100.0},
      {"-", "PRIORITY=0", 5.0},
      {"-", "PRIORITY=-3", 5.0},
      {"-", "PRIORITY=9", -100.0},
      {"-", "COST=1.25,PRIORITY=5", 1.25},
      {"-", "COST=-7", -7.0},
      {"", "PRIORITY=1", 5.0},
      {"1:10,5:-50", "PRIORITY=1", 10.0},
      {"1:10,5:-50", "PRIORITY=5", -50.0},
      {"1:10,5:-50", "", 0.5},
      {"0:7,6:8", "PRIORITY=1", 5.0},
      {"0:7,6:8", "PRIORITY=5", -100.0},
      {"3:", "", 0.0},
      {":4", "", 0.5},
  };
  for (const Case& c : cases) {
    Fixture fixture("好 [hao3] " + c.attributes + "\n");
    Configuration settings;
    if (c.table != "-") settings.Set("TABLE_FROM_PRIORITY_TO_COST", c.table);
    ASSERT_TRUE(fixture.converter.Load(settings)) << c.table;
    ASSERT_TRUE(fixture.Convert()) << c.attributes;
    const std::vector<Arc> arcs = fixture.ArcsFrom(99);
    ASSERT_FALSE(arcs.empty());
    EXPECT_EQ(arcs.front().weight, c.cost) << c.table << " / " << c.attributes;
  }
}

TEST(MandarinDictionaryConverterTest, LoadRefusesBadTables) {
  Fixture fixture("");
  Configuration settings;
  settings.Set("TABLE_FROM_PRIORITY_TO_COST", "1:10");
  // Loads a cost other than the default first, so that the refused table below has something to
  // reset.
  ASSERT_TRUE(fixture.converter.Load(settings));
  // A failed load starts from the defaults again.
  for (const char* bad : {"1:2:3", "1:2,1:3", "1"}) {
    // In turn: too many fields, a priority given twice, and a pair without a cost.
    settings.Set("TABLE_FROM_PRIORITY_TO_COST", bad);
    EXPECT_FALSE(fixture.converter.Load(settings)) << bad;
    EXPECT_EQ(fixture.converter.GetCosts(), MandarinDictionaryConverter::kDefaultCosts) << bad;
  }
  // Malformed structure makes Load return false, but text that is no number throws.
  for (const char* notNumber : {"x:1", "1:y"}) {
    settings.Set("TABLE_FROM_PRIORITY_TO_COST", notNumber);
    EXPECT_THROW(fixture.converter.Load(settings), std::invalid_argument) << notNumber;
  }
  settings.Set("TABLE_FROM_PRIORITY_TO_COST", "99999999999:1");
  EXPECT_THROW(fixture.converter.Load(settings), std::out_of_range);
}

TEST(MandarinDictionaryConverterTest, BadEntriesFailAndAppendNothing) {
  const std::vector<std::string> failing = {
      "你好 [ni3hao]\n",                 // letters after the last digit
      "你 [3ni]\n",                      // a digit first
      "你 [ni33]\n",                     // two digits in a row
      "你 [ni3 hao3]\n",                 // white space inside a syllable
      "你 [<length:>x1]\n",              // a syllable that would read as a tag
      "你 [ni3] POS='a b'\n",            // white space inside the tag
      "你 [ni3] COST=nan\n",             // no finite cost
      "好 [hao3]\n你 [ni3] COST=inf\n",  // an earlier good entry is not kept
  };
  for (const std::string& entry : failing) {
    Fixture fixture(entry);
    // Counted after loading, so a difference can only come from Convert.
    const uint64_t arcs = fixture.network.GetArcCount();
    const uint64_t symbols = fixture.pronunciations.GetSize();
    // The last entry shows that all candidates are checked before anything is written: the good 好
    // before the bad one leaves no arc or symbol behind.
    EXPECT_FALSE(fixture.Convert()) << entry;
    EXPECT_EQ(fixture.network.GetStateCount(), 100u) << entry;
    EXPECT_EQ(fixture.network.GetArcCount(), arcs) << entry;
    EXPECT_EQ(fixture.pronunciations.GetSize(), symbols) << entry;
  }
  for (const char* notNumber : {"你 [ni3] COST=cheap\n", "你 [ni3] PRIORITY=high\n"}) {
    Fixture fixture(notNumber);
    EXPECT_THROW(fixture.Convert(), std::invalid_argument) << notNumber;
  }
}

TEST(MandarinDictionaryConverterTest, NothingToWriteAndTooSmallTransducers) {
  Fixture empty("");
  const uint64_t arcs = empty.network.GetArcCount();
  // An empty dictionary is a success, not a failure, and adds no arcs.
  EXPECT_TRUE(empty.Convert());
  EXPECT_EQ(empty.network.GetArcCount(), arcs);

  // Lines the text form cannot read are skipped before the converter sees them.
  Fixture skipped("你好 ni3hao3\n");
  EXPECT_TRUE(skipped.Convert());
  EXPECT_EQ(skipped.network.GetStateCount(), 100u);

  StringIdTree characters, pronunciations;
  WordDictionary dictionary;
  const std::string text = "你 [ni3]\n";
  MemoryStream stream(text.data(), text.size());
  ASSERT_TRUE(dictionary.LoadText(stream, characters));
  // A network without states and one with the single state 0: neither has the two last states the
  // hooks need, so Convert fails even though the entry is good.
  for (const char* networkText : {"", "0\n"}) {
    WfstNetwork network;
    MemoryStream networkStream(networkText, std::char_traits<char>::length(networkText));
    ASSERT_TRUE(network.LoadFromText(networkStream, characters, pronunciations));
    MandarinDictionaryConverter converter(network, characters, pronunciations);
    EXPECT_FALSE(converter.Convert(dictionary, characters)) << network.GetStateCount();
  }
}

}  // namespace
}  // namespace plloquen2
