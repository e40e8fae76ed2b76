// The label converter the pipeline puts in front of CNN1 and CNN2 writes the
// frame-context columns only: the rest of the row is the FFNN output its
// upstream wrote, also for a voice without frame context.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dnn_pipeline_fixtures.h"
#include "foundation/signal/seek_position.h"
#include "label/analyzed_label.h"
#include "label/label_templates.h"
#include "runtime/dnn_label_compiler.h"
#include "synthesis/stages/parameter_containers.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

using test::AcousticNetworks;
using test::HandBuiltVoice;

// Rows whose values are frame index x 100 + column + 1 (never 0 or 1).
class UpstreamRows : public IRandomAccessParameter<double> {
 public:
  UpstreamRows(uint64_t frames, const ILabel* label) : frames_(frames), label_(label) {}
  const ILabel* GetLabel() override { return label_; }
  bool Open() override { return true; }
  void Close() override {}
  uint64_t Seek(int32_t offset, SeekBase base) override {
    return position_ = ComputeSeekPosition(position_, offset, base);
  }
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    uint64_t done = 0;
    for (; done < count && position_ < frames_; ++done, ++position_) {
      for (uint64_t j = 0; j < out.GetDimension(); ++j) out.GetVector(done)[j] = position_ * 100.0 + j + 1;
    }
    return done;
  }

 private:
  uint64_t frames_;
  const ILabel* label_;
  uint64_t position_ = 0;
};

// One phoneme per frame, two states of one frame.
class OneFramePhonemes : public ITimingInfoGetter {
 public:
  const TimingInfo* GetTimingInfo(uint64_t frame) override {
    info_ = TimingInfo();
    info_.phoneme = static_cast<uint16_t>(frame);
    info_.phonemeFrames = 1;
    info_.stateFrames = 1;
    info_.states = 1;
    return &info_;
  }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return -1; }

 private:
  TimingInfo info_;
};

TEST(DnnFrameContextColumns, TheConverterWritesOnlyTheFrameContextColumns) {
  LabelAnalyzer analyzer(kHtsJapaneseLabelTemplate);
  LabelPatternPool pool(analyzer);
  DnnLabelCompiler compiler(analyzer, pool);
  // Two frame questions (1 on every frame), then a state and two phoneme questions that are 1 on "a".
  ASSERT_EQ(int(compiler.LoadText("Phone_Duration MIN=0 MAX=1\nPhone_Duration MIN=0 MAX=1\n"
                                  "Idx_C-State_in_Phone(2) MIN=0 MAX=1\nC-a {*-a+*}\nC-a2 {*-a+*}\n")
                    .GetCode()),
            0);
  AnalyzedLabel label;
  for (int i = 0; i < 3; ++i) {
    AnalyzedLabel::Entry entry;
    ASSERT_TRUE(analyzer.Analyze("xx^xx-a+xx=xx/A:xx+xx+xx/B:xx-xx_xx/C:xx_xx+xx/D:xx+xx_xx/E:xx_xx!xx_xx-xx"
                                 "/F:xx_xx#xx_xx@xx_xx|xx_xx/G:xx_xx%xx_xx_xx/H:xx_xx/I:xx-xx@xx+xx&xx-xx|xx+xx"
                                 "/J:xx_xx/K:xx+xx-xx",
                                 entry.fields));
    label.Add(entry);
  }
  const struct {
    uint64_t frameContext;
    std::vector<bool> written;  // per column of a 6-wide row
  } cases[] = {
      {0, {false, false, false, false, false, false}},
      {1, {true, false, false, false, false, false}},
      {2, {true, true, false, false, false, false}},
  };
  for (const auto& c : cases) {
    HandBuiltVoice fixture(AcousticNetworks());
    ASSERT_TRUE(fixture.loaded);
    fixture.voice.frameContextDimensions = c.frameContext;
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    UpstreamRows upstream(3, &label);
    OneFramePhonemes timing;
    IRandomAccessParameter<double>* converter = synthesizer.CreateLabelConverter(&upstream, &timing, &compiler);
    ASSERT_NE(converter, nullptr);
    GeneratedParameters<double> rows(3, 6);
    ASSERT_EQ(converter->Read(3, rows), 3u) << c.frameContext;
    for (uint64_t frame = 0; frame < 3; ++frame) {
      for (uint64_t column = 0; column < 6; ++column) {
        const double expected = c.written[column] ? 1.0 : frame * 100.0 + column + 1;
        EXPECT_EQ(rows.GetVector(frame)[column], expected)
            << "frame context " << c.frameContext << ", frame " << frame << ", column " << column;
      }
    }
  }
}

}  // namespace
}  // namespace plloquen2
