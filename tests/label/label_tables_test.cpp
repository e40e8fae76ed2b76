// Pattern lists, question tables and their binary forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/status/exceptions.h"
#include "label/hmm_question_table.h"
#include "label/label_pattern_list.h"
#include "label/label_templates.h"
#include "label/question_table.h"

namespace plloquen2 {
namespace {

// A byte buffer read and written through the engine's stream faces.
class ByteStream : public IInputStream, public IOutputStream {
 public:
  explicit ByteStream(std::string bytes = {}) : bytes_(std::move(bytes)) {}
  size_t Read(void* buffer, size_t size) override {
    const size_t n = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  size_t Write(const void* buffer, size_t size) override {
    bytes_.append(static_cast<const char*>(buffer), size);
    return size;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

FixedLengthStringList Cut(const LabelAnalyzer& analyzer, const char* line) {
  FixedLengthStringList fields;
  EXPECT_TRUE(analyzer.Analyze(line, fields)) << line;
  return fields;
}

const char* const kLineT = "o^i-t+e=N/A:0+1+6/B:01-7_2/C:02_xx+xx/D:10+7_2/E:2_1!0_xx-1/F:6_1#0_xx@3_1|6_6"
                           "/G:xx_xx%xx_xx_xx/H:xx_xx/I:3-11@1+1&1-3|1+11/J:xx_xx/K:1+3-11";
// Numbers of each stored form: three and five digits, past the number codes,
// with a leading zero.
const char* const kLineN = "o^i-t+e=N/A:0+1+6/B:01-7_2/C:02_xx+xx/D:10+7_2/E:2_1!0_xx-1/F:6_1#0_xx@3_1|6_6"
                           "/G:xx_xx%xx_xx_xx/H:xx_xx/I:300-65535@65536+1&1-3|1+011/J:xx_xx/K:1+3-11";
const char* const kLineXX = "xx^xx-XXXX+xx=xx/A:xx+xx+xx/B:xx-xx_xx/C:xx_xx+xx/D:xx+xx_xx/E:xx_xx!xx_xx-xx"
                            "/F:xx_xx#xx_xx@xx_xx|xx_xx/G:xx_xx%xx_xx_xx/H:xx_xx/I:xx-xx@xx+xx&xx-xx|xx+xx"
                            "/J:xx_xx/K:xx+xx-xx";

class LabelTables : public ::testing::Test {
 protected:
  LabelAnalyzer analyzer_{kHtsJapaneseLabelTemplate};
  LabelPatternPool pool_{analyzer_};
};

TEST_F(LabelTables, PatternListMatchesWhenAnyPatternMatches) {
  LabelPatternList list(pool_);
  const FixedLengthStringList line = Cut(analyzer_, kLineT);
  EXPECT_FALSE(list.Match(line));  // empty: never
  ASSERT_TRUE(list.AddPattern("*-a+*"));
  EXPECT_FALSE(list.Match(line));
  ASSERT_TRUE(list.AddPattern("*-t+*"));
  EXPECT_TRUE(list.Match(line));
  EXPECT_FALSE(list.AddPattern("*nothing*"));
  EXPECT_EQ(list.GetIndices().size(), 2u);
  list.Clear();
  EXPECT_FALSE(list.Match(line));
}

// Whatever form a list decides by (texts of one field, every label, its
// patterns one by one), it matches exactly where one of its patterns does;
// a list read back from its binary form too.
TEST_F(LabelTables, PatternListsMatchWhereTheirOwnPatternsDo) {
  const std::vector<std::vector<const char*>> lists = {
      {"*-a+*", "*-i+*", "*-u+*", "*-t+*"},  // one field, several texts
      {"*-t+*"},
      {"*^i-*"},                              // one field, another one
      {"*-o+*", "*^i-*"},                     // two fields
      {"*-t+e=*"},                            // two conditions
      {"*-?+*"},                              // a wildcard
      {"*-XXXX+*", "*-a+*"},
      {"*-YYYY+*", "*-XXXZ+*", "*-XXXX+*"},  // texts of one length, the last one held
      {"*-a+*", "*"},                         // a pattern that matches every label
      {"*/K:1+3-11"},
      {"*/K:1+3-1"},
      // Texts of one field by their stored forms: a leading zero, numbers
      // of two, three and five digits and past them, one character.
      {"*/B:01-*", "*/B:1-*"},
      {"*/B:1-*"},
      {"*/I:300-*", "*/I:3-*"},
      {"*/I:3-*", "*/I:30-*"},
      {"*-65535@*", "*-11@*"},
      {"*-6553@*"},
      {"*@65536+*"},
      {"*+011/J:*", "*+11/J:*"},
      {"*+11/J:*"},
  };
  const std::vector<FixedLengthStringList> labels = {Cut(analyzer_, kLineT), Cut(analyzer_, kLineN),
                                                     Cut(analyzer_, kLineXX),
                                                     FixedLengthStringList(3), FixedLengthStringList()};
  for (const auto& texts : lists) {
    LabelPatternList list(pool_);
    for (const char* text : texts) ASSERT_TRUE(list.AddPattern(text)) << text;
    ByteStream bytes;
    list.ToStream(bytes);
    LabelPatternList read(pool_);
    read.FromStream(bytes);
    for (size_t l = 0; l < labels.size(); ++l) {
      bool expected = false;
      for (int index : list.GetIndices()) expected = expected || pool_.GetPattern(index)->Match(labels[l]);
      EXPECT_EQ(list.Match(labels[l]), expected) << texts.front() << " label " << l;
      EXPECT_EQ(read.Match(labels[l]), expected) << texts.front() << " label " << l << " read back";
    }
  }
}

TEST_F(LabelTables, QuestionTextsAreSplitUnquotedAndClosed) {
  QuestionTable table(pool_);
  const FixedLengthStringList line = Cut(analyzer_, kLineT);
  const FixedLengthStringList unknown = Cut(analyzer_, kLineXX);
  struct Case {
    const char* text;
    int index;  // -1: refused
    bool matchesLine;
    bool matchesUnknown;
  };
  const Case cases[] = {
      {"*-a+*,*-t+*}", 0, true, false},
      {"\"*-a+*\",\"*-t+*\"}", 1, true, false},
      {" '*^i-*' , *-e+* }", 2, true, false},
      {"xx}", 3, false, true},           // "x" and "xx" stand for the unknown phoneme
      {"x,*-a+*}", 4, false, true},
      {"*-t+*} trailing *-a+* ignored", 5, true, false},
      {"*-t+*,*bad*}", -1, false, false},  // one bad pattern refuses the question
      {"*-t+*", -1, false, false},         // no closing brace
      {"}", 6, false, false},              // no patterns: never matches
  };
  for (const Case& c : cases) {
    const int index = table.AddQuestion(c.text);
    EXPECT_EQ(index, c.index) << c.text;
    if (index < 0) continue;
    EXPECT_EQ(Question(table, index).Match(line), c.matchesLine) << c.text;
    EXPECT_EQ(Question(table, index).Match(unknown), c.matchesUnknown) << c.text;
  }
  EXPECT_FALSE(Question(table, -1).Match(line));
  try {
    Question(table, 7).Match(line);
    FAIL() << "an index past the table must throw";
  } catch (const std::overflow_error& e) {
    EXPECT_STREQ(e.what(), "HmmQuestionTable::Match() Invalid question index.");
  }
  table.Clear();
  EXPECT_EQ(table.GetSize(), 0u);
  EXPECT_GT(pool_.GetSize(), 0u);  // the pool keeps its patterns
}

TEST_F(LabelTables, HmmQuestionLinesRegisterNames) {
  HmmQuestionTable table(pool_);
  ByteStream lines(
      " \"C-t\" {*-t+*}\n"
      " C-Vowel {*-a+*,*-i+*,*-u+*,*-e+*,*-o+*}\n"
      " \"C-t\" {*-t+*}\n"
      " Bad {*nothing*}\n"
      " Last {*-N+*}");
  int index = -2;
  EXPECT_TRUE(table.AddQuestion(lines, &index));
  EXPECT_EQ(index, 0);
  EXPECT_TRUE(table.AddQuestion(lines, &index));
  EXPECT_EQ(index, 1);
  EXPECT_FALSE(table.AddQuestion(lines));  // the name is already there
  EXPECT_TRUE(table.AddQuestion(lines, &index));
  EXPECT_EQ(index, -1);  // registered, with its patterns refused
  EXPECT_TRUE(table.AddQuestion(lines, &index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(table.AddQuestion(lines));  // nothing left
  EXPECT_EQ(table.Find("\"C-t\""), 0);   // quotes stay part of the name
  EXPECT_EQ(table.Find("C-t"), -1);
  EXPECT_EQ(table.Find("C-Vowel"), 1);
  EXPECT_EQ(table.Find("Bad"), -1);
  EXPECT_EQ(table.Find("Last"), 2);
  EXPECT_EQ(table.GetNameCount(), 4u);
}

TEST_F(LabelTables, BinaryFormsRoundTripAndRefuseTruncation) {
  HmmQuestionTable table(pool_);
  ByteStream lines("C-t {*-t+*}\nC-Vowel {*-a+*,*-i+*}\nBad {*oops*}\n");
  while (table.AddQuestion(lines)) {
  }
  LabelPatternList list(pool_);
  ASSERT_TRUE(list.AddPattern("*/K:1+*"));
  ByteStream out;
  pool_.ToStream(out);
  const size_t poolEnd = out.Bytes().size();
  table.ToStream(out);
  const size_t tableEnd = out.Bytes().size();
  list.ToStream(out);

  LabelPatternPool pool(analyzer_);
  HmmQuestionTable readTable(pool);
  LabelPatternList readList(pool);
  ByteStream in(out.Bytes());
  pool.FromStream(in);
  readTable.FromStream(in);
  readList.FromStream(in);
  EXPECT_EQ(pool.GetSize(), pool_.GetSize());
  for (size_t i = 0; i < pool.GetSize(); ++i) EXPECT_EQ(pool.GetText(int(i)), pool_.GetText(int(i)));
  EXPECT_EQ(readTable.Find("C-Vowel"), 1);
  EXPECT_EQ(readTable.Find("Bad"), -1);
  EXPECT_EQ(readTable.GetNameCount(), 3u);
  const FixedLengthStringList line = Cut(analyzer_, kLineT);
  EXPECT_TRUE(Question(readTable.GetQuestionTable(), readTable.Find("C-t")).Match(line));
  EXPECT_FALSE(Question(readTable.GetQuestionTable(), readTable.Find("C-Vowel")).Match(line));
  EXPECT_TRUE(readList.Match(line));

  // Every cut of the bytes fails with StreamException and leaves the objects as they were.
  for (size_t cut = 0; cut < out.Bytes().size(); ++cut) {
    LabelPatternPool p(analyzer_);
    p.AddPattern("*-z+*");
    HmmQuestionTable t(p);
    LabelPatternList l(p);
    ByteStream truncated(out.Bytes().substr(0, cut));
    EXPECT_THROW(
        {
          p.FromStream(truncated);
          t.FromStream(truncated);
          l.FromStream(truncated);
        },
        StreamException)
        << "cut at " << cut;
    if (cut < poolEnd) {
      ASSERT_EQ(p.GetSize(), 1u);
      EXPECT_EQ(p.GetText(0), "*-z+*");
    }
    if (cut < tableEnd) {
      EXPECT_EQ(t.GetNameCount(), 0u);
    }
    EXPECT_TRUE(l.GetIndices().empty());
  }
}

TEST_F(LabelTables, ReadingRefusesIndicesAndPatternsThatDoNotFit) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  const Case poolCases[] = {
      {"wrong version", u32(2) + u32(0)},
      {"pattern that does not fit", u32(1) + u32(1) + u32(5) + "*bad*"},
      {"repeated pattern", u32(1) + u32(2) + u32(5) + "*-a+*" + u32(5) + "*-a+*"},
      {"huge text length", u32(1) + u32(1) + u32(0xFFFFFFF0u)},
  };
  for (const Case& c : poolCases) {
    LabelPatternPool pool(analyzer_);
    ByteStream in(c.bytes);
    EXPECT_THROW(pool.FromStream(in), StreamException) << c.what;
    EXPECT_EQ(pool.GetSize(), 0u);
  }
  pool_.AddPattern("*-a+*");
  LabelPatternList list(pool_);
  ByteStream badIndex(u32(1) + u32(1));
  EXPECT_THROW(list.FromStream(badIndex), StreamException);
  HmmQuestionTable table(pool_);
  ByteStream badName(u32(1) + u32(1) + u32(1) + u32(0) + u32(1) + u32(1) + "q" + u32(1));
  EXPECT_THROW(table.FromStream(badName), StreamException);  // name points past the questions
}

}  // namespace
}  // namespace plloquen2
