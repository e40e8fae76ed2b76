#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/status/exceptions.h"
#include "foundation/stream/memory_stream.h"
#include "hmm_test_voice.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/stages/split_parameter_reader.h"
#include "voice/hmm/converter_from_pdf_to_parameter.h"
#include "voice/hmm/hmm_voice.h"

namespace plloquen2::test {
namespace {

class FieldLabel : public ILabel {
 public:
  explicit FieldLabel(std::vector<FixedLengthStringList> entries) : entries_(std::move(entries)) {}
  size_t GetSize() const override { return entries_.size(); }
  const FixedLengthStringList& GetFields(size_t index) const override { return entries_.at(index); }
  int32_t GetLanguage(size_t) const override { return 1; }
  double GetDuration(size_t) const override { return -1e10; }
  double GetPitch(size_t) const override { return 0; }

 private:
  std::vector<FixedLengthStringList> entries_;
};

// One row per state of every phoneme, like the pdf-sequence timing (or,
// with frames, that many rows a state).
class StateTiming : public ITimingGenerator {
 public:
  StateTiming(const ILabel* label, uint8_t states, uint64_t frames = 1) : label_(label), states_(states), frames_(frames) {}
  const ILabel* GetLabel() override { return label_; }
  bool Open() override { return ++opens > 0; }
  void Close() override { ++closes; }
  const TimingInfo* GetTimingInfo(uint64_t frame) override {
    const uint64_t row = frame / frames_;
    record_ = TimingInfo();
    if (label_ == nullptr || row >= label_->GetSize() * states_) return &record_;
    record_.phoneme = static_cast<uint16_t>(row / states_);
    record_.state = static_cast<uint8_t>(row % states_);
    record_.frameInPhoneme = record_.state;
    record_.phonemeFrames = states_;
    record_.stateFrames = 1;
    record_.states = states_;
    return &record_;
  }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return 1; }
  int opens = 0;
  int closes = 0;

 private:
  const ILabel* label_;
  uint8_t states_;
  uint64_t frames_;
  TimingInfo record_;
};

// The base test voice, loaded for each test.
class ConverterFromPdfToParameterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MemoryStream stream(file_.data(), file_.size());
    ASSERT_TRUE(voice_.Load(stream));
  }
  const HmmModel& DurationModel() { return voice_.GetDuration().GetDurationModel(); }
  const HmmModel& PhonemeDurationModel() { return voice_.GetDuration().GetPhonemeDurationModel(); }

 private:
  const std::string file_ = MakeBaseVoice().Build();
  HmmVoice voice_{JapaneseAnalyzer()};
};

TEST_F(ConverterFromPdfToParameterTest, RowsAreThePdfsTheQuestionsPick) {
  // The duration tree: current a after a silence: pdf 2, a otherwise: 1, others: 0.
  const FieldLabel label({MakeFields({{1, "xx"}, {2, "sil"}}), MakeFields({{1, "sil"}, {2, "a"}}),
                          MakeFields({{1, "a"}, {2, "k"}}), MakeFields({{1, "k"}, {2, "a"}})});
  const int expected[] = {0, 2, 0, 1};
  StateTiming timing(&label, 5);
  ConverterFromPdfToParameter converter(&timing, &DurationModel(), 5, 1, false);
  ASSERT_TRUE(converter.Open());
  EXPECT_EQ(timing.opens, 1);
  GeneratedParameters<double> out(30, 10);
  ASSERT_EQ(converter.Read(7, out), 7u);
  ASSERT_EQ(converter.Read(30, out), 13u);  // the rest of the 20 rows
  EXPECT_EQ(converter.GetPosition(), 20u);
  converter.Seek(0, FROM_BEGIN);
  ASSERT_EQ(converter.Read(30, out), 20u);
  for (uint64_t row = 0; row < 20; ++row) {
    for (uint64_t i = 0; i < 10; ++i) {
      EXPECT_EQ(out.GetVector(row)[i], expected[row / 5] * 100.0 + static_cast<double>(i)) << row << " " << i;
    }
  }
  converter.Close();
  EXPECT_EQ(converter.GetPosition(), 0u);
  EXPECT_EQ(timing.closes, 1);

  GeneratedParameters<double> wrong(2, 9);
  EXPECT_THROW(converter.Read(1, wrong), SynthesizerException);
  ConverterFromPdfToParameter zero(&timing, &DurationModel(), 0, 1, false);
  EXPECT_THROW(zero.Read(1, out), SynthesizerException);
  StateTiming noLabel(nullptr, 5);
  ConverterFromPdfToParameter unlabelled(&noLabel, &DurationModel(), 5, 1, false);
  EXPECT_THROW(unlabelled.Read(1, out), std::runtime_error);
  // A model without pdfs has no rows of that width.
  ConverterFromPdfToParameter empty(&timing, &PhonemeDurationModel(), 5, 1, false);
  EXPECT_THROW(empty.Read(1, out), SynthesizerException);
}

// A long text for the reads split over threads: its phonemes cycle through
// four whose states the base voice's duration tree gives the pdfs 0, 2, 0
// and 1.
constexpr size_t kLongPhonemes = 3001;

FieldLabel MakeLongLabel() {
  const std::vector<FixedLengthStringList> cycle = {MakeFields({{1, "xx"}, {2, "sil"}}), MakeFields({{1, "sil"}, {2, "a"}}),
                                                    MakeFields({{1, "a"}, {2, "k"}}), MakeFields({{1, "k"}, {2, "a"}})};
  std::vector<FixedLengthStringList> entries;
  for (size_t i = 0; i < kLongPhonemes; ++i) entries.push_back(cycle[i % cycle.size()]);
  return FieldLabel(std::move(entries));
}

// Column i of a row of the long text's phoneme p (the pdf's number times
// 100 plus the column).
double LongLabelValue(uint64_t phoneme, uint64_t i) {
  constexpr int kPdfs[] = {0, 2, 0, 1};
  return kPdfs[phoneme % 4] * 100.0 + static_cast<double>(i);
}

// A whole text's rows in one read (its lookups split over threads) are the
// rows of each state on its own, across the ranges' edges, for a state of
// one row and of several.
TEST_F(ConverterFromPdfToParameterTest, ALongReadGivesEveryRowItsOwnPdf) {
  const FieldLabel label = MakeLongLabel();
  for (const uint64_t frames : {1, 3}) {
    StateTiming timing(&label, 5, frames);
    ConverterFromPdfToParameter converter(&timing, &DurationModel(), 5, 1, false);
    ASSERT_TRUE(converter.Open());
    const uint64_t rows = kLongPhonemes * 5 * frames;
    GeneratedParameters<double> out(rows + 3, 10);
    ASSERT_EQ(converter.Read(rows + 3, out), rows);
    for (uint64_t row = 0; row < rows; ++row) {
      for (uint64_t i = 0; i < 10; ++i) {
        ASSERT_EQ(out.GetVector(row)[i], LongLabelValue(row / frames / 5, i))
            << frames << " " << row << " " << i;
      }
    }
  }
}

// Two converters read together (a whole text's rows split over threads,
// the ranges cutting runs of rows of one state) give the rows each gives
// alone: the pdf the tree picks for each state.
TEST_F(ConverterFromPdfToParameterTest, TwoReadTogetherGiveTheRowsOfTheirOwnReads) {
  const FieldLabel label = MakeLongLabel();
  const HmmModel& model = DurationModel();
  // A row a state, and three rows a state.
  StateTiming oneRow(&label, 5, 1);
  StateTiming threeRows(&label, 5, 3);
  ConverterFromPdfToParameter first(&oneRow, &model, 5, 1, false);
  ConverterFromPdfToParameter second(&threeRows, &model, 5, 1, false);
  ASSERT_TRUE(first.Open());
  ASSERT_TRUE(second.Open());
  const uint64_t rows = kLongPhonemes * 5 * 3;
  GeneratedParameters<double> firstOut(rows, 10);
  GeneratedParameters<double> secondOut(rows, 10);
  const auto read = ReadTogether(rows, first, firstOut, second, secondOut);
  EXPECT_EQ(read.first, kLongPhonemes * 5);
  EXPECT_EQ(read.second, rows);
  EXPECT_EQ(first.GetPosition(), kLongPhonemes * 5);
  EXPECT_EQ(second.GetPosition(), rows);
  for (uint64_t row = 0; row < rows; ++row) {
    for (uint64_t i = 0; i < 10; ++i) {
      if (row < kLongPhonemes * 5) {
        ASSERT_EQ(firstOut.GetVector(row)[i], LongLabelValue(row / 5, i)) << row << " " << i;
      }
      ASSERT_EQ(secondOut.GetVector(row)[i], LongLabelValue(row / 15, i)) << row << " " << i;
    }
  }
  // A read of the wrong width is refused before any row is looked up.
  GeneratedParameters<double> wrong(2, 9);
  first.Seek(0, FROM_BEGIN);
  EXPECT_THROW(ReadTogether(1, first, firstOut, second, wrong), SynthesizerException);
}

}  // namespace
}  // namespace plloquen2::test
