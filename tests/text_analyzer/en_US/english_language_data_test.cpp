// The English data parts built from Debian's festlex-poslex and festival
// files: their readers, the ids they hold against the models' widths, the
// number reading against python3-num2words and libfst-tools, and the steps
// up to the phrase breaks on bad input.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "english_data_parts.h"
#include "english_stream_checks.h"
#include "festival_sources.h"
#include "number_grammar.h"

namespace plloquen2 {
namespace {

using english_data::EnglishParts;

// Checks the English data at three levels: the source readers on small made-up inputs and on the
// installed festival files, the loaded parts against one another, and whole readings and analyses
// against outside tools or fixed results. The two reader tests need the festival files only. The
// other tests share one loaded set of parts through a fixture and are skipped when it could not be
// loaded. Number readings come from the normalizer's Convert, which is compared with num2words
// and, separately, with the paths libfst finds in the grammar text. Random inputs use fixed seeds,
// so a failing token comes back on the next run.
const std::string kFestival = "/usr/share/festival";

// Writes each double with its most significant byte first whatever the host's byte order, because
// the bits are taken by shifting and not by copying memory. 1.0, with the bits 0x3FF0000000000000,
// becomes the bytes 3F F0 followed by six zero bytes.
std::string BigEndianDoubles(const std::vector<double>& values) {
  std::string out;
  for (double v : values) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int b = 7; b >= 0; --b) out += static_cast<char>((bits >> (8 * b)) & 0xFF);
  }
  return out;
}

TEST(EnglishDataSourcesTest, TagTrigramReaderExpandsRunsAndChecksTheCount) {
  const std::string header = "NgramBin_2 3\na b\na b\n";
  // 2 tags: 8 frequencies, 2.5 stands for three of them.
  const auto trigram = english_data::ReadTagTrigram(header + BigEndianDoubles({1, 2.5, -3, 4, 5, 6, 7}));
  EXPECT_EQ(trigram.frequencies, (std::vector<double>{1, 2.5, 2.5, 2.5, 4, 5, 6, 7}));
  EXPECT_EQ(trigram.tags, (std::vector<std::string>{"a", "b"}));
  // Expands to 1, 2, 2, 4: four values where the header calls for eight.
  EXPECT_THROW(english_data::ReadTagTrigram(header + BigEndianDoubles({1, 2, -2, 4})), std::runtime_error);
  // Here the count is right, 1 + 7 = 8, so the refusal has to come from the zero frequency and not
  // from the length.
  EXPECT_THROW(english_data::ReadTagTrigram(header + BigEndianDoubles({1, 0, -7})), std::runtime_error);
  EXPECT_THROW(english_data::ReadTagTrigram("NgramBin_2 2\na b\na b\n"), std::runtime_error);

  const std::string real = test::ReadFileBytes(kFestival + "/dicts/wsj.wp39.tri.ngrambin");
  ASSERT_FALSE(real.empty()) << "festlex-poslex is not installed; run scripts/setup.sh";
  const auto festival = english_data::ReadTagTrigram(real);
  EXPECT_EQ(festival.tags.size(), 38u);
  // 54872 is 38 * 38 * 38, one frequency for each sequence of three tags.
  EXPECT_EQ(festival.frequencies.size(), 54872u);
  EXPECT_GT(*std::min_element(festival.frequencies.begin(), festival.frequencies.end()), 0.0);
}

TEST(EnglishDataSourcesTest, TagLexiconAndPosScript) {
  const auto lexicon = english_data::ReadTagLexicon(test::ReadFileBytes(kFestival + "/dicts/wsj.wp39.poslexR"));
  EXPECT_EQ(lexicon.size(), 33417u);
  for (const auto& entry : lexicon) {
    ASSERT_FALSE(entry.candidates.empty()) << entry.word;
    // Only A to Z are looked for, so digits and marks may occur in lexicon words.
    ASSERT_TRUE(std::none_of(entry.word.begin(), entry.word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        << entry.word;
  }
  const auto script = english_data::ReadPosScript(test::ReadFileBytes(kFestival + "/pos.scm"));
  // A word that the script does not add reads as 0 candidates through operator[], so it fails its
  // comparison below instead of ending the test. If a word were added twice, the later entry would
  // count.
  std::map<std::string, size_t> added;
  for (const auto& entry : script.addedEntries) added[entry.word] = entry.candidates.size();
  EXPECT_EQ(added["_OOV_"], 12u);
  for (const char* mark : {",", ".", ":", "\"", "'", "`", "``"}) EXPECT_EQ(added[mark], 1u) << mark;
  // Fatal on a wrong size, because the next lines index the first and the last of the nine
  // classes.
  ASSERT_EQ(script.wordClasses.size(), 9u);
  EXPECT_EQ(script.wordClasses[0].first, "in");
  EXPECT_EQ(script.wordClasses[8].first, "punc");
}

// Loads the parts once for the whole suite, since all of its tests read the same data. The static
// pointer owns them from the release() in SetUpTestSuite to the delete in TearDownTestSuite. When
// loading gives null, LoadEnglishParts has already recorded the failure, and SetUp skips each test
// so that none dereferences the pointer.
class EnglishLanguageDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { parts_ = test::LoadEnglishParts().release(); }
  static void TearDownTestSuite() {
    delete parts_;
    parts_ = nullptr;
  }
  void SetUp() override {
    if (parts_ == nullptr) GTEST_SKIP();
  }
  // Turns a refusal into the text "<refused>", so that tests can compare readings and refusals
  // alike as strings.
  static std::string Convert(const std::string& token) {
    std::string out;
    if (!parts_->normalizer.Convert(token, out)) return "<refused>";
    return out;
  }
  static EnglishParts* parts_;
};
EnglishParts* EnglishLanguageDataTest::parts_ = nullptr;

// Ids run from 1 to the size of their table, with 0 left for "none", so a model's width has to be
// larger than the table's size: 38 tags would need a width of at least 39. An id at or above the
// width would fall outside the model's table.
TEST_F(EnglishLanguageDataTest, EveryIdOfTheDataLiesInsideTheModelsWidths) {
  const EnglishParts& p = *parts_;
  const FullNgrammar& tags = p.posAnalyzer.GetTagModel();
  ASSERT_EQ(tags.GetOrder(), 3u);
  for (uint32_t width : tags.GetWidths()) EXPECT_GT(width, p.detailedPosTable.GetSize());
  const CandidateTable& candidates = p.posAnalyzer.GetCandidateTable();
  // One key more than there are words, because the word ids start at 1 and key 0 has a place too.
  EXPECT_EQ(candidates.GetKeyCount(), p.wordIds.GetSize() + 1);
  uint64_t lexiconWords = 0;
  for (uint64_t key = 0; key < candidates.GetKeyCount(); ++key) {
    // Adds 1 for a key with at least one candidate and 0 otherwise, so words are counted and not
    // their candidates.
    lexiconWords += candidates.GetCandidateCount(key) > 0;
    for (uint64_t i = 0; i < candidates.GetCandidateCount(key); ++i) {
      const uint64_t id = candidates.GetCandidate(key, i).first;
      ASSERT_GE(id, 1u);
      ASSERT_LE(id, p.detailedPosTable.GetSize()) << p.wordIds.GetString(key);
    }
  }
  // 33417 is the number of entries ReadTagLexicon finds in the source file. The table may hold
  // more, such as _OOV_, which comes from the script.
  EXPECT_GE(lexiconWords, 33417u);
  EXPECT_EQ(p.detailedPosTable.GetString(p.posAnalyzer.GetStartSymbolId()), "punc");
  EXPECT_EQ(p.wordIds.GetString(p.posAnalyzer.GetOovKey()), "_OOV_");
  // The same 12 candidates that the script reader finds for _OOV_, now seen through the built
  // table.
  EXPECT_EQ(candidates.GetCandidateCount(p.posAnalyzer.GetOovKey()), 12u);
  // Every detailed tag converts to a part of speech the context model covers.
  const FullNgrammar& context = p.phraseAnalyzer.GetContextModel();
  // Fatal, because widths 0 to 2 are indexed below. Position 0 of the context model takes a break
  // mark, positions 1 and 2 take parts of speech, and each id is checked against the widths of the
  // positions it is used in.
  ASSERT_EQ(context.GetOrder(), 3u);
  const auto& contextWidths = context.GetWidths();
  for (uint64_t tag = 1; tag <= p.detailedPosTable.GetSize(); ++tag) {
    const uint64_t pos = p.posConverter.Convert(tag);
    ASSERT_NE(pos, 0u) << p.detailedPosTable.GetString(tag);
    EXPECT_LT(pos, contextWidths[1]);
    EXPECT_LT(pos, contextWidths[2]);
  }
  EXPECT_LT(p.phraseAnalyzer.GetStartSymbolId(), contextWidths[2]);
  for (uint64_t mark : {p.phraseAnalyzer.GetBreakMarkId(), p.phraseAnalyzer.GetNoBreakMarkId()}) {
    EXPECT_LT(mark, contextWidths[0]);
    for (uint32_t width : p.phraseAnalyzer.GetMarkModel().GetWidths()) EXPECT_LT(mark, width);
  }
  // Conditional tables: each history's predictions sum to 1.
  const uint64_t history[2] = {p.detailedPosTable.GetId("dt"), p.detailedPosTable.GetId("jj")};
  double sum = 0;
  for (uint64_t tag = 1; tag <= p.detailedPosTable.GetSize(); ++tag) {
    const uint64_t sequence[3] = {history[0], history[1], tag};
    sum += tags.GetProbability(sequence, 3);
  }
  EXPECT_NEAR(sum, 1.0, 1e-9);
}

// Goes through names on both sides, so it holds whatever ids the build gave out. Several detailed
// tags share one part of speech, as nn and nnps both give n, while dt, in and punc keep their own
// names.
TEST_F(EnglishLanguageDataTest, TagNamesWordClassesAndTheirConverters) {
  const EnglishParts& p = *parts_;
  for (const auto& [tag, pos] : std::vector<std::pair<std::string, std::string>>{
           {"nn", "n"}, {"nnps", "n"}, {"vbz", "v"}, {"vb", "v"}, {"jjr", "j"}, {"dt", "dt"}, {"in", "in"}, {"punc", "punc"}}) {
    EXPECT_EQ(p.posTable.GetString(p.posConverter.Convert(p.detailedPosTable.GetId(tag))), pos) << tag;
  }
  for (const auto& [word, wordClass] : std::vector<std::pair<std::string, std::string>>{
           {"the", "det"}, {"that", "in"}, {"to", "to"}, {"will", "md"}, {"and", "cc"}, {"who", "wp"},
           {"their", "pps"}, {"is", "aux"}, {",", "punc"}, {"?", "punc"}, {"dog", ""}}) {
    // A word without a class, such as dog, converts to an id whose string is empty.
    EXPECT_EQ(p.wordClassTable.GetString(p.wordClassConverter.Convert(p.wordIds.GetId(word))), wordClass) << word;
  }
  // No word in the list above converts to content, dog included, yet the name must have an id of
  // its own in the table.
  EXPECT_NE(p.wordClassTable.GetId("content"), 0u);
  // The colon has to be a known word: the test on marks further down relies on it standing alone.
  EXPECT_NE(p.wordIds.GetId(":"), 0u);
}

// Writing a loaded part must give back the bytes of its file. LoadEnglishParts has set the break
// scale by then, so the phrase analyzer matches only as long as that call does not change its
// stream form.
TEST_F(EnglishLanguageDataTest, PartsRoundTripThroughTheirStreamForms) {
  const EnglishParts& p = *parts_;
  const std::filesystem::path dir = test::EnglishPartsDir();
  EXPECT_EQ(test::StreamBytes(p.normalizer), test::ReadFileBytes(dir / "normalizer.bin"));
  EXPECT_EQ(test::StreamBytes(p.posAnalyzer), test::ReadFileBytes(dir / "pos-analyzer.bin"));
  EXPECT_EQ(test::StreamBytes(p.phraseAnalyzer), test::ReadFileBytes(dir / "phrase-analyzer.bin"));
  test::ExpectRoundTripAndTruncationErrors(p.normalizer);
  test::ExpectRoundTripAndTruncationErrors(p.phraseAnalyzer);
}

// Lower-case words of num2words' reading without "and", commas and hyphens.
std::string Plain(std::string text) {
  // Hyphens and commas become blanks instead of being removed, so that the words on either side
  // stay apart: "one hundred and twenty-three" ends as "one hundred twenty three".
  for (char& c : text) {
    if (c == '-' || c == ',') c = ' ';
  }
  std::istringstream words(text);
  std::string out, word;
  while (words >> word) {
    if (word == "and") continue;
    out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

// Puts a comma where the number of digits still to come is a multiple of three. For 1234567 that
// is before index 1 (6 left) and index 4 (3 left), giving 1,234,567. The test i > 0 keeps 123456
// from starting with a comma.
std::string WithCommas(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Runs num2words over "kind value" lines (cardinal, ordinal, decimal).
std::vector<std::string> Num2Words(const std::vector<std::pair<std::string, std::string>>& requests) {
  test::TempDir dir;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Python opens it. The same holds for the script below.
  std::ofstream(dir / "in.txt") << [&] {
    std::string s;
    for (const auto& [kind, value] : requests) s += kind + " " + value + "\n";
    return s;
  }();
  // Decimal takes the digits as they are written, so a fraction is not changed by a binary
  // floating-point value on the way.
  std::ofstream(dir / "n2w.py") << "import sys\nfrom decimal import Decimal\nfrom num2words import num2words\n"
                                   "for line in open(sys.argv[1]):\n"
                                   "    kind, value = line.split()\n"
                                   "    if kind == 'decimal': print(num2words(Decimal(value)))\n"
                                   "    elif kind == 'ordinal': print(num2words(int(value), to='ordinal'))\n"
                                   "    else: print(num2words(int(value)))\n";
  const test::CommandResult result = test::RunCommand("/usr/bin/python3 " + test::ShellQuote((dir / "n2w.py").string()) +
                                                      " " + test::ShellQuote((dir / "in.txt").string()));
  // Not fatal, since gtest's ASSERT macros cannot be used in a function that returns a value. The
  // caller stops on the wrong number of lines instead.
  EXPECT_EQ(result.exitCode, 0) << "python3-num2words is missing? run scripts/setup.sh";
  std::vector<std::string> lines;
  std::istringstream out(result.output);
  for (std::string line; std::getline(out, line);) lines.push_back(line);
  return lines;
}

bool HasNum2Words() { return test::RunCommand("/usr/bin/python3 -c 'import num2words' 2>/dev/null").exitCode == 0; }

// Builds two lists in step: requests holds what num2words is given and tokens holds the same
// number as it would stand in text, with commas or an ordinal ending. Entry i of one must always
// belong to entry i of the other.
TEST_F(EnglishLanguageDataTest, NumbersReadAsNum2WordsDoes) {
  if (!HasNum2Words()) GTEST_SKIP() << "python3-num2words is not installed; run scripts/setup.sh";
  std::mt19937_64 random(21);
  std::vector<std::pair<std::string, std::string>> requests;  // kind, num2words input
  std::vector<std::string> tokens;
  for (int i = 0; i < 2000; ++i) {
    // Lengths spread evenly over 1 to 12 digits.
    const int digits = 1 + static_cast<int>(random() % 12);
    // With 3 digits low is 100 and the value is 100 + r % 900, so 100 to 999. A single digit
    // starts from 0 so that zero is drawn as well.
    const uint64_t low = digits == 1 ? 0 : static_cast<uint64_t>(std::pow(10, digits - 1));
    const uint64_t value = low + random() % (static_cast<uint64_t>(std::pow(10, digits)) - low);
    requests.emplace_back("cardinal", std::to_string(value));
    // Every second number is written with commas, which changes nothing below 1000.
    tokens.push_back(i % 2 ? WithCommas(value) : std::to_string(value));
  }
  for (int i = 0; i < 500; ++i) {
    std::string fraction;
    const int length = 1 + static_cast<int>(random() % 4);
    // The last digit is drawn from 1 to 9, the ones before it from 0 to 9, so no fraction ends in
    // a zero.
    for (int k = 0; k < length; ++k) fraction += static_cast<char>('0' + (k + 1 == length ? 1 + random() % 9 : random() % 10));
    // Every third whole part has a single digit, which brings in cases such as 0.5 that would
    // hardly turn up among ten million values.
    const std::string value = std::to_string(random() % (i % 3 == 0 ? 10 : 10000000)) + "." + fraction;
    requests.emplace_back("decimal", value);
    tokens.push_back(value);
  }
  for (int i = 1; i <= 1000; ++i) {
    requests.emplace_back("ordinal", std::to_string(i));
    const int t = i % 100, u = i % 10;
    // The tens digit is looked at first, so 11, 12, 13 and also 111 take "th", while 21 takes "st"
    // and 102 "nd".
    tokens.push_back(std::to_string(i) + ((t / 10 != 1 && u == 1) ? "st" : (t / 10 != 1 && u == 2) ? "nd" : (t / 10 != 1 && u == 3) ? "rd" : "th"));
  }
  const std::vector<std::string> expected = Num2Words(requests);
  // A missing or extra line would pair every later token with a wrong reading, so the comparison
  // does not start.
  ASSERT_EQ(expected.size(), tokens.size());
  size_t wrong = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string ours = Convert(tokens[i]);
    // The counter goes up for every mismatch, but only the first ten are printed.
    if (ours != Plain(expected[i]) && ++wrong <= 10) ADD_FAILURE() << tokens[i] << ": " << ours << " | " << expected[i];
  }
  EXPECT_EQ(wrong, 0u) << "of " << tokens.size();
}

// Convert reads a whole token or refuses it. Normalize instead has to find the tokens within
// running text and cope with those that Convert refuses.
TEST_F(EnglishLanguageDataTest, NumberReadingsInText) {
  struct Case {
    std::string token, reading;
  };
  for (const Case& c : std::vector<Case>{{"0", "zero"},
                                         {"7", "seven"},
                                         {"1st", "first"},
                                         {"2nd", "second"},
                                         {"23rd", "twenty third"},
                                         {"100th", "one hundredth"},
                                         {"1,000th", "one thousandth"},
                                         {"12th", "twelfth"},
                                         {",", "comma"},
                                         {".", "point"},
                                         {"1,234,567", "one million two hundred thirty four thousand five hundred sixty seven"},
                                         {"1st1", "<refused>"},
                                         {"11st", "<refused>"},
                                         {"1,00", "<refused>"},
                                         {"0123", "<refused>"},
                                         {"1000000000000", "<refused>"},
                                         {"1.", "<refused>"}}) {
    EXPECT_EQ(Convert(c.token), c.reading) << c.token;
  }
  // Each piece tests one boundary: the full stop after 3 stays punctuation, two blanks become one,
  // a number after a letter or $ gets a blank before it but none before the following b, and 007,
  // which has leading zeros like the refused 0123, is read digit by digit.
  StructuredText text = test::SentenceText("On 3. May  2024, a12b paid $1,500.25 for 007.");
  ASSERT_TRUE(parts_->normalizer.Normalize(text));
  EXPECT_EQ(text.GetWord(0).GetText(),
            "On three. May two thousand twenty four, a twelveb paid $ one thousand five hundred point two five for "
            "zero zero seven.");
}

// Checks with libfst that the grammar text gives each token exactly one path, and that the words
// on it are what Convert returns. A second path would leave the reading to the order in which a
// search happens to run.
TEST_F(EnglishLanguageDataTest, GrammarHasOnePathPerTokenUnderLibfst) {
  PLLOQUEN2_REQUIRE_TOOL("fstcompile");
  test::TempDir dir;
  // Symbol tables from the text: <eps> 0, then every other symbol.
  std::map<std::string, int> inputs{{"<eps>", 0}}, outputs{{"<eps>", 0}};
  std::istringstream lines(parts_->numberGrammarText);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string a, b, in, out;
    // Only arc lines have four fields or more; lines for final states are shorter and fail here. A
    // symbol's id is the map's size before it goes in, and a repeated symbol changes nothing, so
    // the ids run without gaps and inputs.size() is the next free one.
    if (fields >> a >> b >> in >> out) {
      inputs.emplace(in, static_cast<int>(inputs.size()));
      outputs.emplace(out, static_cast<int>(outputs.size()));
    }
  }
  const auto writeSymbols = [](const std::filesystem::path& path, const std::map<std::string, int>& symbols) {
    std::ofstream file(path);
    for (const auto& [symbol, id] : symbols) file << symbol << ' ' << id << '\n';
  };
  writeSymbols(dir / "in.syms", inputs);
  writeSymbols(dir / "out.syms", outputs);
  test::WriteFileBytes(dir / "grammar.txt", parts_->numberGrammarText);
  const std::string d = test::ShellQuote(dir.Path().string());
  // The arcs are sorted by input label because fstcompose needs one of the two sides sorted on the
  // labels it matches.
  ASSERT_EQ(test::RunCommand("cd " + d + " && fstcompile --isymbols=in.syms --osymbols=out.syms grammar.txt | "
                             "fstarcsort --sort_type=ilabel > grammar.fst").exitCode, 0);

  std::mt19937_64 random(22);
  std::vector<std::string> tokens;
  for (int digit = 0; digit <= 9; ++digit) tokens.push_back(std::to_string(digit));
  for (int i = 0; i < 2000; ++i) {
    // Stays below 10^12, the first number that Convert refuses. About nine in ten of these values
    // have the full 12 digits; the single digits are added separately above.
    const uint64_t value = random() % 1000000000000ull;
    tokens.push_back(i % 2 ? WithCommas(value) : std::to_string(value));
  }

  // The ten digits one by one, as the search for two paths sees them.
  for (int digit = 0; digit <= 9; ++digit) {
    // For 3 this writes "0 1 3 3" and "1": one arc from state 0 to state 1 that reads 3, with
    // state 1 final.
    test::WriteFileBytes(dir / "digit.txt", "0 1 " + std::to_string(digit) + " " + std::to_string(digit) + "\n1\n");
    // Asks for up to two shortest paths, so a second reading shows up as further arcs. A digit is
    // read as one word, so a single path leaves one arc once the empty ones are removed.
    const test::CommandResult paths = test::RunCommand(
        "cd " + d + " && fstcompile --isymbols=in.syms --osymbols=in.syms digit.txt | fstcompose - grammar.fst | "
        "fstshortestpath --nshortest=2 | fstrmepsilon | fstproject --project_type=output | "
        "fstprint --isymbols=out.syms --osymbols=out.syms");
    ASSERT_EQ(paths.exitCode, 0);
    size_t arcs = 0;
    std::string word;
    std::istringstream printed(paths.output);
    for (std::string line; std::getline(printed, line);) {
      std::istringstream fields(line);
      std::string from, to, in;
      // After the projection to the output side, the third field is the spoken word.
      if (fields >> from >> to >> in) {
        ++arcs;
        word = in;
      }
    }
    EXPECT_EQ(arcs, 1u) << "digit " << digit << ":\n" << paths.output;
    EXPECT_EQ(word, Convert(std::to_string(digit)));
  }

  // All tokens at once: each behind a marker symbol of its own, composed
  // with the marker-prefixed grammar; the paths behind each marker are
  // counted in the printed result.
  {
    // Adds the markers to the symbol table after the grammar's own ids. The block closes the file
    // before the commands below read it.
    std::ofstream symbols(dir / "in.syms", std::ios::app);
    for (size_t i = 0; i < tokens.size(); ++i) symbols << "#" << i << ' ' << inputs.size() + i << '\n';
  }
  std::string markers, input;
  // State 0 is the common start of all tokens, so new states are numbered from 1.
  uint64_t next = 1;
  for (size_t i = 0; i < tokens.size(); ++i) {
    markers += "0 1 #" + std::to_string(i) + " <eps>\n";
    uint64_t from = 0;
    const std::string symbols = "#" + std::to_string(i);
    // Step 0 is the marker and step k the character k - 1, hence the <=. Token 5, if it were "42",
    // would give arcs for #5, 4 and 2 in a row and then a final state.
    for (size_t k = 0; k <= tokens[i].size(); ++k) {
      const std::string symbol = k == 0 ? symbols : std::string(1, tokens[i][k - 1]);
      input += std::to_string(from) + " " + std::to_string(next) + " " + symbol + " " + symbol + "\n";
      from = next++;
    }
    input += std::to_string(from) + "\n";
  }
  // The marker machine has one final state, reached by any one marker; fstconcat then joins the
  // grammar on behind it.
  markers += "1\n";
  test::WriteFileBytes(dir / "markers.txt", markers);
  test::WriteFileBytes(dir / "input.txt", input);
  // The marker is read first and gives no output, so every token enters the same grammar by its
  // own arc and one composition serves for all. The left side is sorted by output label and the
  // right side by input label.
  const test::CommandResult composed = test::RunCommand(
      "cd " + d + " && fstcompile --isymbols=in.syms --osymbols=out.syms markers.txt > markers.fst && "
      "fstcompile --isymbols=in.syms --osymbols=out.syms grammar.txt > plain.fst && "
      "fstconcat markers.fst plain.fst | fstarcsort --sort_type=ilabel > marked.fst && "
      "fstcompile --isymbols=in.syms --osymbols=in.syms input.txt | fstarcsort --sort_type=olabel | "
      "fstcompose - marked.fst | fstprint --isymbols=in.syms --osymbols=out.syms");
  ASSERT_EQ(composed.exitCode, 0);

  struct PrintedArc {
    std::string to, in, out;
  };
  std::map<std::string, std::vector<PrintedArc>> arcs;
  std::map<std::string, bool> finals;
  std::string start;
  std::istringstream printed(composed.output);
  for (std::string line; std::getline(printed, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; fields >> field;) f.push_back(field);
    if (f.empty()) continue;
    // fstprint writes the start state's lines first, so the first state seen is the start.
    if (start.empty()) start = f[0];
    // An arc has at least four fields, with a weight possibly behind them; a final state has its
    // number and at most a weight.
    if (f.size() >= 4) arcs[f[0]].push_back(PrintedArc{f[1], f[2], f[3]});
    else finals[f[0]] = true;
  }
  // Paths to a final state from each state (the composition is acyclic), capped at 2.
  std::map<std::string, int> pathCount;
  // Each state is worked out once and kept. The cap at 2 is enough to tell one path from several
  // and keeps the sums from growing. The recursion may insert into arcs while a vector in it is
  // being walked, which is allowed because std::map does not move its elements.
  std::function<int(const std::string&)> count = [&](const std::string& state) {
    if (const auto found = pathCount.find(state); found != pathCount.end()) return found->second;
    int n = finals.count(state) ? 1 : 0;
    for (const PrintedArc& arc : arcs[state]) n = std::min(2, n + count(arc.to));
    return pathCount[state] = n;
  };
  std::map<std::string, std::string> markerState;
  // The arcs leaving the start carry the markers, so each leads to the part of the result that
  // belongs to one token. An empty composition has no such arcs, and every token is then reported
  // as having no path.
  for (const PrintedArc& arc : arcs[start]) markerState[arc.in] = arc.to;
  size_t wrong = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const auto found = markerState.find("#" + std::to_string(i));
    std::string words = "<no path>";
    if (found != markerState.end()) {
      words = count(found->second) == 1 ? "" : "<more than one path>";
      // Walks only when there is exactly one path. A final state ends the walk without losing
      // words: its own ending is already that one path, so nothing behind it can reach another.
      for (std::string state = found->second; count(found->second) == 1 && !finals.count(state);) {
        for (const PrintedArc& arc : arcs[state]) {
          // Dead ends can stay in the printed result; the one arc with a count of 1 is the way on.
          if (count(arc.to) == 0) continue;
          if (arc.out != "<eps>") words += (words.empty() ? "" : " ") + arc.out;
          state = arc.to;
          break;
        }
      }
    }
    if (words != Convert(tokens[i]) && ++wrong <= 10) {
      ADD_FAILURE() << tokens[i] << ": fst gives " << words << ", Convert " << Convert(tokens[i]);
    }
  }
  EXPECT_EQ(wrong, 0u) << "of " << tokens.size();
}

// A sanitizer's instrumentation makes the analysis several times slower; the
// bound below is against blow-ups, not a speed goal.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr int kInstrumentedSlowdown = 10;
#else
constexpr int kInstrumentedSlowdown = 1;
#endif

// Runs all steps, phrase breaks included, on three extreme inputs: one huge number, a long text
// without marks, and marks alone. One time limit covers all three.
TEST_F(EnglishLanguageDataTest, BadInputStaysBoundedAndSound) {
  const auto started = std::chrono::steady_clock::now();
  // A 50,000-digit token is read digit by digit.
  StructuredText digits = test::SentenceText(std::string(50000, '9'));
  ASSERT_TRUE(test::RunEnglishSteps(*parts_, digits));
  // Counts only the words "nine", so the check does not depend on what else may be among the
  // words.
  size_t nines = 0;
  for (size_t i = 0; i < digits.GetWordCount(); ++i) nines += digits.GetWord(i).GetText() == "nine";
  EXPECT_EQ(nines, 50000u);

  // 10,000 words without punctuation: one tag per word, breaks only where the rules put them.
  std::string words;
  // Repeats "the dog barks". The blank after the last word must not add a word of its own, as the
  // exact count below shows.
  for (int i = 0; i < 10000; ++i) words += (i % 3 == 0 ? "the " : i % 3 == 1 ? "dog " : "barks ");
  StructuredText longText = test::SentenceText(words);
  ASSERT_TRUE(test::RunEnglishSteps(*parts_, longText));
  ASSERT_EQ(longText.GetWordCount(), 10000u);
  // Fatal, so that a step that tagged nothing is reported once and not 10,000 times.
  for (size_t i = 0; i < longText.GetWordCount(); ++i) ASSERT_FALSE(longText.GetWord(i).GetAttribute("_detailed_pos").empty());

  // Marks only: mark words (the colon, a known word, stands alone), each
  // tagged punc through its first symbol.
  StructuredText marks = test::SentenceText(std::string(5000, '!') + "?,;:");
  ASSERT_TRUE(test::RunEnglishSteps(*parts_, marks));
  // The first 5,003 symbols, from the first ! to the semicolon, form one word and the colon the
  // second.
  ASSERT_EQ(marks.GetWordCount(), 2u);
  EXPECT_EQ(marks.GetWord(1).GetText(), ":");
  for (size_t i = 0; i < marks.GetWordCount(); ++i) {
    EXPECT_TRUE(marks.GetWord(i).IsMark());
    EXPECT_EQ(marks.GetWord(i).GetAttribute("_detailed_pos"), "punc");
  }
  // 60 seconds in a plain build, 600 under a sanitizer.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60) * kInstrumentedSlowdown);
}

}  // namespace
}  // namespace plloquen2
