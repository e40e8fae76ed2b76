#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/status/exceptions.h"
#include "synthesis/support/stage_fixtures.h"
#include "synthesis/timing/pdf_sequence_info_generator.h"
#include "synthesis/timing/static_address_vector.h"
#include "synthesis/timing/timing_manager.h"

namespace plloquen2 {
namespace {

// Serves fixed boundary rows, one per phoneme, and counts the rows read.
class RowSource : public IRandomAccessParameter<unsigned long long> {
 public:
  RowSource(std::vector<std::vector<unsigned long long>> rows, const ILabel* label) : rows_(std::move(rows)), label_(label) {}
  const ILabel* GetLabel() override { return label_; }
  bool Open() override {
    position_ = 0;
    return true;
  }
  void Close() override {}
  uint64_t Seek(int32_t offset, SeekBase base) override { return position_ = ComputeSeekPosition(position_, offset, base); }
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<unsigned long long>& out) override {
    uint64_t n = 0;
    for (; n < count && position_ < rows_.size(); ++n, ++position_) {
      std::copy(rows_[position_].begin(), rows_[position_].end(), out.GetVector(n));
      ++reads;
    }
    return n;
  }
  uint64_t reads = 0;

 private:
  std::vector<std::vector<unsigned long long>> rows_;
  const ILabel* label_;
  uint64_t position_ = 0;
};

class TimingManagerTest : public ::testing::Test {
 protected:
  LabelAnalyzer analyzer{test::TestLabelTemplate()};
  AnalyzedLabel label = test::MakeLabel(analyzer, {"a", "b"});
  RowSource source{{{0, 2, 4, 6, 8, 10}, {10, 12, 12, 15, 18, 20}}, &label};
};

template <typename Manager>
void CheckRecords(Manager& manager, RowSource& source) {
  ASSERT_TRUE(manager.Open());
  const auto* record = manager.GetTimingInfo(12);
  EXPECT_EQ(record->phoneme, 1);
  EXPECT_EQ(record->state, 2);
  EXPECT_EQ(record->frameInPhoneme, 2u);
  EXPECT_EQ(record->frameInState, 0u);
  EXPECT_EQ(record->phonemeFrames, 10u);
  EXPECT_EQ(record->stateFrames, 3u);
  EXPECT_EQ(record->states, 5);
  EXPECT_EQ(manager.GetPdfDuration(1, 1), 0);
  EXPECT_EQ(manager.GetPdfDuration(1, 2), 3);
  EXPECT_EQ(manager.GetTimingInfo(11)->state, 0);
  EXPECT_EQ(manager.GetTimingInfo(3)->phoneme, 0);
  const auto* end = manager.GetTimingInfo(20);
  EXPECT_FALSE(end->IsValid());
  EXPECT_EQ(manager.GetTimingInfo(20), end);
  EXPECT_FALSE(manager.GetTimingInfo(UINT64_MAX)->IsValid());
  EXPECT_LT(manager.GetStoreSize(), 100u);  // asking far past the end allocates nothing
  try {
    manager.GetPdfDuration(0, 5);
    FAIL();
  } catch (const SynthesizerException& e) {
    EXPECT_STREQ(e.what(), "TimingManager::GetPdfDuration() PDF index is invalid.");
  }
  EXPECT_THROW(manager.GetPdfDuration(2, 0), SynthesizerException);  // no such row: "Unknown error."
  const uint64_t reads = source.reads;
  manager.ReleaseCache();
  EXPECT_EQ(manager.GetTimingInfo(12)->state, 2);
  EXPECT_GT(source.reads, reads);
}

TEST_F(TimingManagerTest, RecordsFollowTheBoundaryRows) {
  TimingManager manager(&source, 5);
  CheckRecords(manager, source);
}

TEST_F(TimingManagerTest, ExclusiveManagerGivesTheSameRecords) {
  ExclusiveTimingManager manager(&source, 5);
  CheckRecords(manager, source);
}

TEST_F(TimingManagerTest, ExclusiveManagerServesSeveralThreads) {
  ExclusiveTimingManager manager(&source, 5);
  ASSERT_TRUE(manager.Open());
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        const uint64_t frame = static_cast<uint64_t>((i * 7 + t) % 22);
        const auto* record = manager.GetTimingInfo(frame);
        if (frame < 20 && (!record->IsValid() || record->phoneme != (frame < 10 ? 0 : 1))) ++wrong;
        if (frame >= 20 && record->IsValid()) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

TEST_F(TimingManagerTest, RefusesLabelsBeyondThePhonemeIndex) {
  AnalyzedLabel huge;
  for (int i = 0; i < 65537; ++i) huge.Add(AnalyzedLabel::Entry{});
  RowSource rows({}, &huge);
  TimingManager manager(&rows, 1);
  EXPECT_THROW(manager.Open(), SynthesizerException);
  test::StaticLabelHolder holder(&huge);
  PdfSequenceInfoGenerator sequence(&holder, 1);
  EXPECT_THROW(sequence.Open(), SynthesizerException);
  RowSource none({}, nullptr);
  TimingManager unlabelled(&none, 1);
  EXPECT_THROW(unlabelled.GetTimingInfo(0), SynthesizerException);
}

// A long text: phonemes of 997 frames (five states of 199 or 201 frames)
// reach well past the frames the manager keeps behind its frontier.
template <typename Manager>
void CheckRecordsFarBehindAreWorkedOutAgain() {
  constexpr uint64_t kPhonemes = 200;
  constexpr uint64_t kFrames = 997;
  LabelAnalyzer analyzer(test::TestLabelTemplate());
  AnalyzedLabel label = test::MakeLabel(analyzer, std::vector<std::string>(kPhonemes, "a"));
  std::vector<std::vector<unsigned long long>> rows;
  for (uint64_t p = 0; p < kPhonemes; ++p) {
    const unsigned long long b = p * kFrames;
    rows.push_back({b, b + 199, b + 398, b + 598, b + 797, b + kFrames});
  }
  RowSource source(rows, &label);
  Manager manager(&source, 5);
  ASSERT_TRUE(manager.Open());
  ASSERT_GT(kPhonemes * kFrames, 2 * Manager::kKeptFrames);
  const uint64_t early = 1234;
  const auto* first = manager.GetTimingInfo(early);
  const auto before = *first;
  for (uint64_t f = 0; f < kPhonemes * kFrames; f += 50) ASSERT_TRUE(manager.GetTimingInfo(f)->IsValid()) << f;
  // Every phoneme was read once, and the early records were let go with
  // their phonemes' state ranges.
  EXPECT_EQ(source.reads, kPhonemes);
  constexpr uint64_t kBlock = StaticAddressVector<ITimingInfoGetter::TimingInfo>::kBlockElements;
  EXPECT_LE(manager.GetTableSize(), ((Manager::kKeptFrames + kBlock) / kFrames + 2) * 5);
  const uint64_t reads = source.reads;
  const auto* again = manager.GetTimingInfo(early);
  EXPECT_GT(source.reads, reads);
  EXPECT_EQ(again->phoneme, before.phoneme);
  EXPECT_EQ(again->state, before.state);
  EXPECT_EQ(again->frameInPhoneme, before.frameInPhoneme);
  EXPECT_EQ(again->frameInState, before.frameInState);
  EXPECT_EQ(again->phonemeFrames, before.phonemeFrames);
  EXPECT_EQ(again->stateFrames, before.stateFrames);
  EXPECT_EQ(manager.GetPdfDuration(1, 2), 200);
  // Near the end nothing was let go or read again.
  const uint64_t late = source.reads;
  EXPECT_EQ(manager.GetTimingInfo(kPhonemes * kFrames - 1)->phoneme, kPhonemes - 1);
  EXPECT_EQ(source.reads, late);
}

TEST(TimingManagerLongText, RecordsFarBehindAreWorkedOutAgain) {
  CheckRecordsFarBehindAreWorkedOutAgain<TimingManager>();
  CheckRecordsFarBehindAreWorkedOutAgain<ExclusiveTimingManager>();
}

// The walk to a frame with no record before it starts at the last phoneme
// with a begin time up to the first one that ends after the frame; a long
// label's times are looked through in ranges, which must agree with one pass
// (the rows read show where the walk started).
TEST(TimingManagerLongText, TheWalkStartsAtTheLastBeginTimeBeforeTheFirstLaterEnd) {
  constexpr uint64_t kPhonemes = 20000;
  constexpr uint64_t kAsked = 12000;  // the phoneme whose first frame is asked for
  struct Case {
    const char* name;
    std::vector<std::pair<uint64_t, double>> begins;
    std::vector<std::pair<uint64_t, double>> ends;
    uint64_t start;
  };
  const Case cases[] = {
      {"no times", {}, {}, 0},
      {"begins on either side of the first later end", {{3000, 1.0}, {10000, 1.0}, {17000, 1.0}}, {{14000, 1e9}}, 10000},
      {"an end not after the frame does not stop", {{10000, 1.0}, {16000, 1.0}}, {{11000, 5.0}, {17000, 1e9}}, 16000},
      {"a begin on the phoneme that stops counts", {{9000, 0.0}, {15000, 0.0}}, {{15000, 1e9}}, 15000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalyzedLabel label;
    for (uint64_t p = 0; p < kPhonemes; ++p) label.Add(AnalyzedLabel::Entry{});
    for (const auto& [phoneme, time] : c.begins) label.SetValues(phoneme, 0, {time, -1.0}, kNoDuration, 0.0);
    for (const auto& [phoneme, time] : c.ends) {
      label.SetValues(phoneme, 0, {label.GetBeginTime(phoneme), time}, kNoDuration, 0.0);
    }
    std::vector<std::vector<unsigned long long>> rows;
    for (uint64_t p = 0; p < kPhonemes; ++p) rows.push_back({2 * p, 2 * p + 2});
    RowSource source(rows, &label);
    ExclusiveTimingManager manager(&source, 1);
    ASSERT_TRUE(manager.Open());
    const auto* record = manager.GetTimingInfo(2 * kAsked);
    ASSERT_TRUE(record->IsValid());
    EXPECT_EQ(record->phoneme, kAsked);
    const uint64_t walked = c.start <= kAsked ? kAsked - c.start + 1 : c.start - kAsked + 1;
    EXPECT_EQ(source.reads, walked);
  }
}

TEST(PdfSequenceInfoGenerator, EveryStateLastsOneFrame) {
  LabelAnalyzer analyzer(test::TestLabelTemplate());
  AnalyzedLabel label = test::MakeLabel(analyzer, {"a", "b", "c", "d"});
  test::StaticLabelHolder holder(&label);
  PdfSequenceInfoGenerator generator(&holder, 1);
  ASSERT_TRUE(generator.Open());
  for (uint64_t f = 0; f < 4; ++f) {
    EXPECT_EQ(generator.GetTimingInfo(f)->phoneme, f);
    EXPECT_EQ(generator.GetTimingInfo(f)->stateFrames, 1u);
  }
  EXPECT_FALSE(generator.GetTimingInfo(4)->IsValid());
  EXPECT_EQ(generator.GetPdfDuration(0, 0), 1);
  generator.Close();
  EXPECT_FALSE(generator.GetTimingInfo(0)->IsValid());
  PdfSequenceInfoGenerator stateless(&holder, 0);
  EXPECT_FALSE(stateless.Open());
}

TEST(PdfSequenceInfoGenerator, ALongTextsRecordsAreTheSameWhicheverThreadReadsThemFirst) {
  // 3000 phonemes of 3 states: records over several blocks, each first read
  // by whichever of four threads (each going its own way) gets there first.
  constexpr uint64_t kStates = 3;
  constexpr uint64_t kPhonemes = 3000;
  AnalyzedLabel label;
  for (uint64_t i = 0; i < kPhonemes; ++i) label.Add(AnalyzedLabel::Entry{});
  test::StaticLabelHolder holder(&label);
  PdfSequenceInfoGenerator generator(&holder, kStates);
  ASSERT_TRUE(generator.Open());
  constexpr uint64_t kRecords = kPhonemes * kStates;
  std::vector<std::vector<const ITimingInfoGetter::TimingInfo*>> seen(4);
  std::vector<std::thread> readers;
  for (uint64_t t = 0; t < 4; ++t) {
    readers.emplace_back([&, t] {
      seen[t].resize(kRecords);
      for (uint64_t n = 0; n < kRecords; ++n) {
        // Forwards, backwards, and two strides through the blocks.
        const uint64_t index = t == 0 ? n : t == 1 ? kRecords - 1 - n : (n * (t == 2 ? 4099 : 7919)) % kRecords;
        seen[t][index] = generator.GetTimingInfo(index);
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (uint64_t index = 0; index < kRecords; ++index) {
    const ITimingInfoGetter::TimingInfo* record = seen[0][index];
    for (uint64_t t = 1; t < 4; ++t) ASSERT_EQ(seen[t][index], record) << index;
    ASSERT_EQ(record->phoneme, index / kStates) << index;
    ASSERT_EQ(record->state, index % kStates) << index;
    ASSERT_EQ(record->frameInPhoneme, index % kStates) << index;
    ASSERT_EQ(record->frameInState, 0u) << index;
    ASSERT_EQ(record->phonemeFrames, kStates) << index;
    ASSERT_EQ(record->stateFrames, 1u) << index;
    ASSERT_EQ(record->states, kStates) << index;
  }
  EXPECT_FALSE(generator.GetTimingInfo(kRecords)->IsValid());
  // Opened again, on a shorter label, the records past its end are gone.
  label.Clear();
  label.Add(AnalyzedLabel::Entry{});
  ASSERT_TRUE(generator.Open());
  EXPECT_EQ(generator.GetTimingInfo(kStates - 1)->state, kStates - 1);
  EXPECT_FALSE(generator.GetTimingInfo(kStates)->IsValid());
}

// The records of the largest label, three states a phoneme: 24 blocks.
class LongestLabelRecords : public ::testing::Test {
 protected:
  static constexpr uint64_t kStates = 3;
  static constexpr uint64_t kPhonemes = ITimingInfoGetter::kMaxPhonemes;
  static constexpr uint64_t kRecords = kPhonemes * kStates;
  static constexpr uint64_t kBlock = PdfSequenceInfoGenerator::kBlockRecords;
  static constexpr uint64_t kKeptBlocks = PdfSequenceInfoGenerator::kKeptRecords / kBlock;

  void SetUp() override {
    for (uint64_t i = 0; i < kPhonemes; ++i) label.Add(AnalyzedLabel::Entry{});
    ASSERT_TRUE(generator.Open());
  }

  AnalyzedLabel label;
  test::StaticLabelHolder holder{&label};
  PdfSequenceInfoGenerator generator{&holder, kStates};
};

TEST_F(LongestLabelRecords, RecordsFarBehindAreLetGoAndWrittenAgain) {
  auto expectRecord = [&](const ITimingInfoGetter::TimingInfo* record, uint64_t index) {
    EXPECT_EQ(record->phoneme, index / kStates) << index;
    EXPECT_EQ(record->state, index % kStates) << index;
    EXPECT_EQ(record->frameInPhoneme, index % kStates) << index;
    EXPECT_EQ(record->phonemeFrames, kStates) << index;
    EXPECT_EQ(record->stateFrames, 1u) << index;
    EXPECT_EQ(record->states, kStates) << index;
  };
  // A read indexed by phoneme, over the whole text, lets nothing go: every
  // record it was handed stays where it was.
  std::vector<const ITimingInfoGetter::TimingInfo*> byPhoneme(kPhonemes);
  for (uint64_t p = 0; p < kPhonemes; ++p) byPhoneme[p] = generator.GetTimingInfo(p);
  EXPECT_EQ(generator.GetHeldBlocks(), kPhonemes / kBlock);
  for (uint64_t p = 0; p < kPhonemes; p += 97) {
    ASSERT_EQ(generator.GetTimingInfo(p), byPhoneme[p]) << p;
    expectRecord(byPhoneme[p], p);
  }
  // Read forwards to the end, the text holds a window, not every block. A
  // record found just before its block is let go still reads the same.
  const uint64_t releasesSecondBlock = (kKeptBlocks + 2) * kBlock;
  for (uint64_t index = kPhonemes; index < kRecords; ++index) {
    const ITimingInfoGetter::TimingInfo* held = index == releasesSecondBlock ? generator.GetTimingInfo(kBlock) : nullptr;
    const ITimingInfoGetter::TimingInfo* record = generator.GetTimingInfo(index);
    if (held != nullptr) expectRecord(held, kBlock);
    if (index % 1009 == 0) expectRecord(record, index);
  }
  EXPECT_LE(generator.GetHeldBlocks(), kKeptBlocks + 3);
  // The first records, asked for again, are written again the same.
  expectRecord(generator.GetTimingInfo(0), 0);
  expectRecord(generator.GetTimingInfo(kBlock + 5), kBlock + 5);
  EXPECT_FALSE(generator.GetTimingInfo(kRecords)->IsValid());
  generator.Close();
  EXPECT_EQ(generator.GetHeldBlocks(), 0u);
}

TEST_F(LongestLabelRecords, ASynthesisFromTheStartAfterAWholeTextReadLetsTheEndGo) {
  // The durations read every state once, to the end; the synthesis then
  // reads from the start again and holds a window there, not the end too.
  for (uint64_t index = 0; index < kRecords; ++index) generator.GetTimingInfo(index);
  for (uint64_t index = 0; index <= (kKeptBlocks + 2) * kBlock; ++index) {
    const ITimingInfoGetter::TimingInfo* record = generator.GetTimingInfo(index);
    ASSERT_EQ(record->phoneme, index / kStates) << index;
    ASSERT_EQ(record->state, index % kStates) << index;
  }
  // The window up to the block read last and the blocks let go last.
  EXPECT_LE(generator.GetHeldBlocks(), kKeptBlocks + 3);
}

TEST(StaticAddressVector, GrowthNeverMovesElements) {
  StaticAddressVector<int> vector;
  vector.Resize(3);
  int* first = vector[0];
  *first = 7;
  vector.Resize(1000);
  EXPECT_EQ(vector[0], first);
  EXPECT_EQ(*vector[0], 7);
  EXPECT_GE(vector.GetCapacity(), 1000u);
  vector.Resize(0);
  vector.Resize(1);
  EXPECT_EQ(*vector[0], 0);  // shrinking reset it
}

TEST(StaticAddressVector, ReleasedBlocksReadAsAbsentUntilWrittenAgain) {
  constexpr uint64_t kBlock = StaticAddressVector<int>::kBlockElements;
  StaticAddressVector<int> vector;
  vector.Resize(3 * kBlock);
  for (uint64_t i = 0; i < 3 * kBlock; i += kBlock / 2) *vector[i] = static_cast<int>(i + 1);
  const int* held = vector.Find(0);
  vector.ReleaseBefore(2 * kBlock - 1);  // only the first block lies wholly before
  EXPECT_EQ(vector.Find(0), nullptr);
  EXPECT_EQ(*held, 1);  // a released block is still readable until the next release
  EXPECT_EQ(*vector.Find(kBlock), static_cast<int>(kBlock + 1));
  EXPECT_EQ(vector.GetCapacity(), 2 * kBlock);
  EXPECT_EQ(*vector[kBlock / 2], 0);  // a fresh block
  vector.ReleaseBefore(kBlock);       // the block made again goes, the first is freed
  EXPECT_EQ(vector.Find(kBlock / 2), nullptr);
  EXPECT_EQ(*vector.Find(2 * kBlock), static_cast<int>(2 * kBlock + 1));
  EXPECT_THROW(vector.Resize(StaticAddressVector<int>::kMaxElements + 1), std::length_error);
}

}  // namespace
}  // namespace plloquen2
