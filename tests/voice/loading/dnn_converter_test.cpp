// The two network stages of the pipeline over small fakes: label rows from
// timing and questions, and network output from upstream rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>

#include "foundation/signal/seek_position.h"
#include "label/analyzed_label.h"
#include "label/label_templates.h"
#include "synthesis/stages/parameter_containers.h"
#include "voice/dnn/dnn_label_converter.h"
#include "voice/dnn/dnn_model.h"
#include "voice/dnn/dnn_parameter_converter.h"
#include "runtime/dnn_label_compiler.h"

namespace plloquen2 {
namespace {

// Frames of a fixed width whose values are frame index x 100 + column.
class RowSource : public IRandomAccessParameter<double> {
 public:
  RowSource(uint64_t frames, uint64_t width, const ILabel* label) : frames_(frames), width_(width), label_(label) {}
  const ILabel* GetLabel() override { return label_; }
  bool Open() override { return true; }
  void Close() override {}
  uint64_t Seek(int32_t offset, SeekBase base) override { return position_ = ComputeSeekPosition(position_, offset, base); }
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    uint64_t done = 0;
    for (; done < count && position_ < frames_; ++done, ++position_) {
      for (uint64_t j = 0; j < std::min(width_, out.GetDimension()); ++j) out.GetVector(done)[j] = position_ * 100.0 + j;
    }
    return done;
  }

 private:
  uint64_t frames_, width_;
  const ILabel* label_;
  uint64_t position_ = 0;
};

// Two frames per phoneme; frames at or past `known` have no timing yet.
class FakeTiming : public ITimingInfoGetter {
 public:
  uint64_t known = 1000;
  const TimingInfo* GetTimingInfo(uint64_t frame) override {
    info_ = TimingInfo();
    if (frame >= known) return &info_;
    info_.phoneme = static_cast<uint16_t>(frame / 2);
    info_.frameInPhoneme = static_cast<uint32_t>(frame % 2);
    info_.phonemeFrames = 2;
    info_.stateFrames = 1;
    info_.states = 2;
    info_.state = static_cast<uint8_t>(frame % 2);
    return &info_;
  }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return -1; }

 private:
  TimingInfo info_;
};

// Doubles one segment of 4 rows of 2 floats; counts runs and can fail.
class DoublingProcessor : public IDnnProcessor {
 public:
  int runs = 0;
  bool fail = false;
  bool Run(const float* input, float* output) override {
    ++runs;
    for (int i = 0; i < 8; ++i) output[i] = 2 * input[i];
    output[1] = std::numeric_limits<float>::infinity();
    return !fail;
  }
};

TEST(DnnLabelConverterTest, CompilesRangesAndStopsWhereTimingIsUnknown) {
  LabelAnalyzer analyzer(kHtsJapaneseLabelTemplate);
  LabelPatternPool pool(analyzer);
  DnnLabelCompiler compiler(analyzer, pool);
  ASSERT_EQ(int(compiler.LoadText("C-a {*-a+*}\nC-i {*-i+*}\nPos_C-State_in_Phone(Fw) MIN=2 MAX=4\n"
                                  "C-u {*-u+*}\nC-e {*-e+*}\nC-o {*-o+*}\nC-k {*-k+*}\n")
                    .GetCode()),
            0);
  AnalyzedLabel label;
  for (const char* phoneme : {"a", "i", "k"}) {
    AnalyzedLabel::Entry entry;
    std::string text = std::string("xx^xx-") + phoneme + "+xx=xx/A:xx+xx+xx/B:xx-xx_xx/C:xx_xx+xx/D:xx+xx_xx"
                       "/E:xx_xx!xx_xx-xx/F:xx_xx#xx_xx@xx_xx|xx_xx/G:xx_xx%xx_xx_xx/H:xx_xx/I:xx-xx@xx+xx&xx-xx|xx+xx"
                       "/J:xx_xx/K:xx+xx-xx";
    ASSERT_TRUE(analyzer.Analyze(text, entry.fields)) << text;
    label.Add(entry);
  }
  RowSource source(6, 7, &label);
  FakeTiming timing;
  DnnLabelConverter converter(compiler, source, timing);
  converter.AddRange(0, 2);
  converter.AddRange(5, 7);
  GeneratedParameters<double> rows(4, 7);
  ASSERT_EQ(converter.Read(4, rows), 4u);
  // Frame 2 is phoneme "i": questions 0, 1 and 5, 6 written, 2 to 4 as the upstream left them.
  const double* row = rows.GetVector(2);
  EXPECT_EQ(row[0], 0.0);
  EXPECT_EQ(row[1], 1.0);
  EXPECT_EQ(row[2], 202.0);
  EXPECT_EQ(row[4], 204.0);
  EXPECT_EQ(row[5], 0.0);
  EXPECT_EQ(row[6], 0.0);
  EXPECT_EQ(rows.GetVector(0)[0], 1.0);
  // Timing known up to frame 5: the read stops there and resumes at it.
  timing.known = 5;
  EXPECT_EQ(converter.Read(4, rows), 1u);
  EXPECT_EQ(converter.GetPosition(), 5u);
  EXPECT_EQ(rows.GetVector(0)[6], 1.0);  // frame 4: "k"
  timing.known = 1000;
  EXPECT_EQ(converter.Read(4, rows), 1u);
  RowSource empty(1, 1, nullptr);
  DnnLabelConverter unlabeled(compiler, empty, timing);
  EXPECT_THROW(unlabeled.Read(1, rows), SynthesizerException);
}

// Phonemes of 3, 1 and 4 frames, one state each.
class UnevenTiming : public ITimingInfoGetter {
 public:
  const TimingInfo* GetTimingInfo(uint64_t frame) override {
    static const uint32_t kFrames[] = {3, 1, 4};
    info_ = TimingInfo();
    for (uint32_t p = 0, first = 0; p < 3; first += kFrames[p++]) {
      if (frame >= first + kFrames[p]) continue;
      info_.phoneme = static_cast<uint16_t>(p);
      info_.frameInPhoneme = info_.frameInState = static_cast<uint32_t>(frame - first);
      info_.phonemeFrames = info_.stateFrames = kFrames[p];
      info_.states = 1;
      break;
    }
    return &info_;
  }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return -1; }

 private:
  TimingInfo info_;
};

// Another compiler's answers, every row compiled whole.
class WholeRowCompiler : public IDnnLabelCompiler {
 public:
  explicit WholeRowCompiler(const IDnnLabelCompiler& inner) : inner_(inner) {}
  size_t GetSize() const override { return inner_.GetSize(); }
  StatusCode Compile(StatusCode& status, const FixedLengthStringList& fields,
                     const ITimingInfoGetter::TimingInfo& timing, double* out, size_t begin,
                     size_t end) const override {
    return inner_.Compile(status, fields, timing, out, begin, end);
  }
  StatusCode CompileContext(StatusCode& status, const FixedLengthStringList& fields, double* out, size_t begin,
                            size_t end) const override {
    return inner_.CompileContext(status, fields, out, begin, end);
  }
  StatusCode CompilePosition(StatusCode& status, const ITimingInfoGetter::TimingInfo& timing, double* out,
                             size_t begin, size_t end) const override {
    return inner_.CompilePosition(status, timing, out, begin, end);
  }

 private:
  const IDnnLabelCompiler& inner_;
};

TEST(DnnLabelConverterTest, FramesOfOnePhonemeGetTheRowsOfAWholeCompile) {
  // Context and position questions mixed, fewer questions than the row is
  // wide (the last columns stay the upstream's), read in reads of every
  // length: each row equals the one a whole compile of its frame gives.
  LabelAnalyzer analyzer(kHtsJapaneseLabelTemplate);
  LabelPatternPool pool(analyzer);
  DnnLabelCompiler compiler(analyzer, pool);
  ASSERT_EQ(int(compiler.LoadText("C-a {*-a+*}\nPos_C-Frame_in_Phone(Fw) MIN=0 MAX=4\nC-i {*-i+*}\n"
                                  "Pos_C-Frame_in_Phone(Bw) MIN=0 MAX=4\nC-k {*-k+*}\n")
                    .GetCode()),
            0);
  ASSERT_TRUE(compiler.SplitsContextAndPosition());
  ASSERT_TRUE(DnnPartialLabelCompiler(compiler, 1, 4).SplitsContextAndPosition());
  WholeRowCompiler whole(compiler);
  ASSERT_FALSE(whole.SplitsContextAndPosition());
  AnalyzedLabel label;
  for (const char* phoneme : {"a", "k", "i"}) {
    AnalyzedLabel::Entry entry;
    std::string text = std::string("xx^xx-") + phoneme + "+xx=xx/A:xx+xx+xx/B:xx-xx_xx/C:xx_xx+xx/D:xx+xx_xx"
                       "/E:xx_xx!xx_xx-xx/F:xx_xx#xx_xx@xx_xx|xx_xx/G:xx_xx%xx_xx_xx/H:xx_xx/I:xx-xx@xx+xx&xx-xx|xx+xx"
                       "/J:xx_xx/K:xx+xx-xx";
    ASSERT_TRUE(analyzer.Analyze(text, entry.fields)) << text;
    label.Add(entry);
  }
  constexpr uint64_t kFrames = 8;
  constexpr uint64_t kWidth = 7;
  for (const bool ranged : {false, true}) {
    for (uint64_t step = 1; step <= kFrames; ++step) {
      std::vector<std::vector<double>> got[2];
      for (int k = 0; k < 2; ++k) {
        RowSource source(kFrames, kWidth, &label);
        UnevenTiming timing;
        DnnLabelConverter converter(k == 0 ? static_cast<const IDnnLabelCompiler&>(compiler) : whole, source,
                                    timing);
        if (ranged) {
          converter.AddRange(0, 2);
          converter.AddRange(3, 6);
        }
        GeneratedParameters<double> rows(step, kWidth);
        for (uint64_t n; (n = converter.Read(step, rows)) > 0;) {
          for (uint64_t i = 0; i < n; ++i) got[k].emplace_back(rows.GetVector(i), rows.GetVector(i) + kWidth);
        }
      }
      ASSERT_EQ(got[0].size(), kFrames);
      EXPECT_EQ(got[0], got[1]) << "ranged " << ranged << ", reads of " << step;
      // Frame 5, the second of "i": its own position, the context of "i",
      // the columns outside the ranges and past the questions as upstream.
      EXPECT_NE(got[0][5][1], got[0][4][1]);
      EXPECT_EQ(got[0][5][2], ranged ? 502.0 : 1.0);
      EXPECT_EQ(got[0][5][4], 0.0);
      EXPECT_EQ(got[0][5][6], 506.0);
    }
  }
}

TEST(DnnParameterConverterTest, PadsToTheBatchMultipleAndCleansOutputs) {
  Configuration settings;
  settings.Set("T_NUM_INPUT_DIMENSIONS", "2");
  settings.Set("T_NUM_OUTPUT_DIMENSIONS", "2");
  settings.Set("T_SEGMENT_LENGTH", "4");
  DoublingProcessor processor;
  DnnModel model;
  StatusCode status;
  ASSERT_EQ(int(model.Load(status, "T", &processor, settings, true).GetCode()), 0);
  DnnEngine engine;
  engine.SetModel(&model);
  RowSource source(6, 3, nullptr);
  FakeTiming timing;
  DnnParameterConverter converter(engine, source, timing, 1, 2, 2, 4, "T");
  GeneratedParameters<double> rows(6, 2);
  ASSERT_EQ(converter.Read(6, rows), 6u);
  EXPECT_EQ(processor.runs, 2);  // 8 rows: 6 and two copies of the last
  for (uint64_t i = 0; i < 6; ++i) {
    EXPECT_EQ(rows.GetVector(i)[0], 2 * (i * 100.0 + 1)) << i;
    // The first row of every run is infinite in column 1: it reaches the pipeline as 0.
    EXPECT_EQ(rows.GetVector(i)[1], i % 4 == 0 ? 0.0 : 2 * (i * 100.0 + 2)) << i;
  }
  // A failed run: nothing produced, the upstream back where the read began.
  source.Seek(2, FROM_BEGIN);
  processor.fail = true;
  EXPECT_EQ(converter.Read(3, rows), 0u);
  EXPECT_EQ(converter.GetPosition(), 2u);
}

// Copies one segment of 8 rows of 1 float and keeps every input it saw;
// its run number failAt (counted from 0) fails.
class RecordingProcessor : public IDnnProcessor {
 public:
  std::vector<float> seen;
  int failAt = -1;
  bool Run(const float* input, float* output) override {
    const bool failed = static_cast<int>(seen.size() / 8) == failAt;
    seen.insert(seen.end(), input, input + 8);
    std::copy_n(input, 8, output);
    return !failed;
  }
};

struct OneColumnNetwork {
  explicit OneColumnNetwork(const char* inputs) {
    Configuration settings;
    settings.Set("T_NUM_INPUT_DIMENSIONS", inputs);
    settings.Set("T_NUM_OUTPUT_DIMENSIONS", "1");
    settings.Set("T_SEGMENT_LENGTH", "8");
    StatusCode status;
    loaded = model.Load(status, "T", &processor, settings, true).IsSuccess();
    engine.SetModel(&model);
  }
  RecordingProcessor processor;
  DnnModel model;
  DnnEngine engine;
  bool loaded = false;
};

TEST(DnnParameterConverterTest, PaddingRepeatsTheLastRowWhateverTheBatchMultiple) {
  // One row padded to 8, then 3 rows padded to 8: the copies are the last
  // row read, never storage the padding itself moved.
  OneColumnNetwork network("1");
  ASSERT_TRUE(network.loaded);
  RowSource source(4, 1, nullptr);
  FakeTiming timing;
  DnnParameterConverter converter(network.engine, source, timing, 0, 1, 1, 8, "T");
  GeneratedParameters<double> rows(8, 1);
  ASSERT_EQ(converter.Read(1, rows), 1u);
  ASSERT_EQ(converter.Read(3, rows), 3u);
  const std::vector<float> expected = {0, 0, 0, 0, 0, 0, 0, 0, 100, 200, 300, 300, 300, 300, 300, 300};
  EXPECT_EQ(network.processor.seen, expected);
  EXPECT_EQ(rows.GetVector(2)[0], 300.0);
}

// A read far longer than one run's chunk gives the network the segments of
// one run (the padding only at the very end) and every row; a failure in a
// later chunk still produces nothing and puts the upstream back.
TEST(DnnParameterConverterTest, ALongReadSeesTheSegmentsOfOneRun) {
  OneColumnNetwork network("1");
  ASSERT_TRUE(network.loaded);
  const uint64_t frames = 5000;
  RowSource source(frames + 10, 1, nullptr);
  FakeTiming timing;
  DnnParameterConverter converter(network.engine, source, timing, 0, 1, 1, 3, "T");
  GeneratedParameters<double> rows(frames, 1);
  ASSERT_EQ(converter.Read(frames, rows), frames);
  std::vector<float> expected;
  for (uint64_t i = 0; i < frames; ++i) expected.push_back(static_cast<float>(i * 100));
  while (expected.size() % 3 != 0) expected.push_back(expected.back());  // the batch multiple
  while (expected.size() % 8 != 0) expected.push_back(expected.back());  // the network's segment
  EXPECT_EQ(network.processor.seen, expected);
  for (uint64_t i = 0; i < frames; ++i) ASSERT_EQ(rows.GetVector(i)[0], i * 100.0) << i;

  source.Seek(3, FROM_BEGIN);
  network.processor.seen.clear();
  network.processor.failAt = 400;  // well past the first chunk
  EXPECT_EQ(converter.Read(frames, rows), 0u);
  EXPECT_EQ(converter.GetPosition(), 3u);
}

TEST(DnnParameterConverterTest, NoInputColumnsProduceNothing) {
  OneColumnNetwork network("1");
  ASSERT_TRUE(network.loaded);
  RowSource source(4, 2, nullptr);
  FakeTiming timing;
  DnnParameterConverter converter(network.engine, source, timing, 1, 0, 1, 8, "T");
  GeneratedParameters<double> rows(4, 1);
  EXPECT_EQ(converter.Read(4, rows), 0u);
  EXPECT_EQ(converter.GetPosition(), 0u);
  EXPECT_TRUE(network.processor.seen.empty());
}

TEST(DnnModelTest, ZeroDimensionsAndMissingKeysAreRefused) {
  DoublingProcessor processor;
  DnnModel model;
  StatusCode status;
  Configuration settings;
  settings.Set("T_NUM_INPUT_DIMENSIONS", "2");
  settings.Set("T_NUM_OUTPUT_DIMENSIONS", "2");
  EXPECT_EQ(int(model.Load(status, "T", &processor, settings, true).GetCode()), 2);
  settings.Set("T_SEGMENT_LENGTH", "0");
  EXPECT_EQ(int(model.Load(status, "T", &processor, settings, true).GetCode()), 2);
  settings.Set("T_SEGMENT_LENGTH", "x");
  EXPECT_THROW(model.Load(status, "T", &processor, settings, true), std::invalid_argument);
  DnnModel unset;
  EXPECT_THROW(unset.Run(status, nullptr, nullptr), std::logic_error);
}

}  // namespace
}  // namespace plloquen2
