// The network stage's two-range reads: the rows and counts of two reads one
// after the other, with the two network runs side by side when the model
// takes runs from several threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/signal/seek_position.h"
#include "synthesis/stages/parameter_containers.h"
#include "voice/dnn/dnn_model.h"
#include "voice/dnn/dnn_parameter_converter.h"

namespace plloquen2 {
namespace {

// Rows of one column: row index x 100.
class RowSource : public IRandomAccessParameter<double> {
 public:
  explicit RowSource(uint64_t rows) : rows_(rows) {}
  const ILabel* GetLabel() override { return nullptr; }
  bool Open() override { return true; }
  void Close() override {}
  uint64_t Seek(int32_t offset, SeekBase base) override {
    return position_ = ComputeSeekPosition(position_, offset, base);
  }
  uint64_t GetPosition() override { return position_; }
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    uint64_t done = 0;
    for (; done < count && position_ < rows_; ++done, ++position_) out.GetVector(done)[0] = position_ * 100.0;
    return done;
  }

 private:
  uint64_t rows_;
  uint64_t position_ = 0;
};

class NoTiming : public ITimingInfoGetter {
 public:
  const TimingInfo* GetTimingInfo(uint64_t) override { return &none_; }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return -1; }

 private:
  TimingInfo none_;
};

// Adds 1 to each of 8 rows of one float. With meet set, a run waits (a few
// seconds at most) until another run is under way too, so two runs made one
// after the other show as a single run in flight. Run failAt (from 0) fails.
class MeetingProcessor : public IDnnProcessor {
 public:
  explicit MeetingProcessor(bool sideBySide) : sideBySide_(sideBySide) {}
  bool RunsSideBySide() const override { return sideBySide_; }
  bool Run(const float* input, float* output) override {
    int run = 0;
    {
      std::unique_lock lock(mutex_);
      run = runs_++;
      threads_.push_back(std::this_thread::get_id());
      mostInFlight_ = std::max(mostInFlight_, ++inFlight_);
      changed_.notify_all();
      if (meet) changed_.wait_for(lock, std::chrono::seconds(5), [&] { return inFlight_ > 1 || met_; });
      if (inFlight_ > 1) met_ = true;
    }
    for (int i = 0; i < 8; ++i) output[i] = input[i] + 1.0f;
    std::lock_guard lock(mutex_);
    --inFlight_;
    return run != failAt;
  }
  bool RunBeside(const float* input, float* output, DnnRunStop* stop) override {
    {
      std::lock_guard lock(mutex_);
      ++besideRuns_;
    }
    return IDnnProcessor::RunBeside(input, output, stop);
  }
  int MostInFlight() {
    std::lock_guard lock(mutex_);
    return mostInFlight_;
  }
  int BesideRuns() {
    std::lock_guard lock(mutex_);
    return besideRuns_;
  }
  bool RanOn(std::thread::id thread) {
    std::lock_guard lock(mutex_);
    return std::find(threads_.begin(), threads_.end(), thread) != threads_.end();
  }
  int Runs() {
    std::lock_guard lock(mutex_);
    return runs_;
  }
  bool meet = false;
  int failAt = -1;

 private:
  bool sideBySide_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int runs_ = 0;
  int besideRuns_ = 0;
  std::vector<std::thread::id> threads_;
  int inFlight_ = 0;
  int mostInFlight_ = 0;
  bool met_ = false;
};

struct Network {
  explicit Network(bool sideBySide) : processor(sideBySide) {
    Configuration settings;
    settings.Set("T_NUM_INPUT_DIMENSIONS", "1");
    settings.Set("T_NUM_OUTPUT_DIMENSIONS", "1");
    settings.Set("T_SEGMENT_LENGTH", "8");
    StatusCode status;
    loaded = model.Load(status, "T", &processor, settings, true).IsSuccess();
    engine.SetModel(&model);
  }
  MeetingProcessor processor;
  DnnModel model;
  DnnEngine engine;
  bool loaded = false;
};

TEST(DnnTwoRangeReadsTest, GiveTheRowsOfTwoReadsWithTheRunsSideBySide) {
  struct Case {
    bool sideBySide;
    uint64_t first, firstCount, second, secondCount;
    int mostInFlight;
  };
  // 3000 rows; a chunk is 1024 rows, so the last case's ranges go one after
  // the other whatever the model.
  const Case cases[] = {
      {true, 0, 8, 6, 8, 2},  {true, 0, 5, 3, 6, 2},    {true, 2990, 8, 2995, 8, 2},
      {false, 0, 8, 6, 8, 1}, {true, 0, 8, 2998, 8, 2}, {true, 0, 2000, 1500, 1200, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << "+" << c.firstCount << ", " << c.second << "+" << c.secondCount
                                    << (c.sideBySide ? " side by side" : ""));
    Network network(c.sideBySide);
    ASSERT_TRUE(network.loaded);
    network.processor.meet = c.mostInFlight == 2;
    RowSource source(3000);
    NoTiming timing;
    DnnParameterConverter converter(network.engine, source, timing, 0, 1, 1, 1, "T");
    EXPECT_EQ(converter.WorksSideBySide(), c.sideBySide);
    GeneratedParameters<double> firstRows(c.firstCount, 1);
    GeneratedParameters<double> secondRows(c.secondCount, 1);
    uint64_t firstRead = 0;
    uint64_t secondRead = 0;
    ASSERT_TRUE(converter.ReadTwoRanges(c.first, c.firstCount, firstRows, firstRead, c.second, c.secondCount,
                                        secondRows, secondRead));
    const uint64_t firstExpected = std::min<uint64_t>(c.firstCount, 3000 - c.first);
    const uint64_t secondExpected = std::min<uint64_t>(c.secondCount, 3000 - c.second);
    ASSERT_EQ(firstRead, firstExpected);
    ASSERT_EQ(secondRead, secondExpected);
    for (uint64_t i = 0; i < firstRead; ++i) ASSERT_EQ(firstRows.GetVector(i)[0], (c.first + i) * 100.0 + 1) << i;
    for (uint64_t i = 0; i < secondRead; ++i) ASSERT_EQ(secondRows.GetVector(i)[0], (c.second + i) * 100.0 + 1) << i;
    EXPECT_EQ(converter.GetPosition(), c.second + secondRead);
    EXPECT_EQ(network.processor.MostInFlight(), c.mostInFlight);
    // The second range's run is made as one beside the first's (on a second
    // instance of the network, where the processor has one).
    EXPECT_EQ(network.processor.BesideRuns(), c.mostInFlight == 2 ? 1 : 0);
    // Side by side, neither run is made on the reading thread, whose malloc
    // arena then keeps none of the runs' freed blocks.
    EXPECT_EQ(network.processor.RanOn(std::this_thread::get_id()), c.mostInFlight != 2);
  }
}

TEST(DnnTwoRangeReadsTest, AFailedRunOfEitherRangeFailsTheRead) {
  for (int failAt : {0, 1}) {
    Network network(true);
    ASSERT_TRUE(network.loaded);
    network.processor.failAt = failAt;
    RowSource source(100);
    NoTiming timing;
    DnnParameterConverter converter(network.engine, source, timing, 0, 1, 1, 1, "T");
    GeneratedParameters<double> rows(8, 1);
    uint64_t firstRead = 0;
    uint64_t secondRead = 0;
    EXPECT_FALSE(converter.ReadTwoRanges(0, 8, rows, firstRead, 40, 8, rows, secondRead)) << failAt;
    EXPECT_EQ(network.processor.Runs(), 2);
    // The converter reads on as before.
    network.processor.failAt = -1;
    source.Seek(10, FROM_BEGIN);
    ASSERT_EQ(converter.Read(8, rows), 8u);
    EXPECT_EQ(rows.GetVector(0)[0], 1001.0);
  }
}

}  // namespace
}  // namespace plloquen2
