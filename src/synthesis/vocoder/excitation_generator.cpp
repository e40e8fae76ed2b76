#include "synthesis/vocoder/excitation_generator.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/vocoder/mixed_excitation.h"
#include "synthesis/vocoder/mlsa_filter_based_mixed_excitation.h"
#include "synthesis/vocoder/simple_excitation.h"

namespace plloquen2 {

namespace {

constexpr double kLogF0Min = 2.995732273553991;   // ln 20
constexpr double kLogF0Max = 9.903487552536127;   // ln 20000

// Spans of a side-by-side read: at least this many frames each (the frames
// that refill a span's history are made twice, so short spans waste work),
// and at most this many spans.
constexpr uint64_t kMinimumSpanFrames = 24;
constexpr uint64_t kMaximumSpans = 4;

std::unique_ptr<IExcitation> MakeExcitation(int type, bool sigmoid, int randomAlgorithm, uint64_t bapDimension) {
  switch (type) {
    case 0:
      return std::make_unique<SimpleExcitation>();
    case 1:
      return std::make_unique<MixedExcitation>(randomAlgorithm, sigmoid);
    case 2:
      return std::make_unique<FastMixedExcitation>(randomAlgorithm);
    case 3:
      return std::make_unique<MlsaFilterBasedMixedExcitation>(bapDimension);
    default:
      throw std::logic_error("ExcitationGenerator() Unknown excitation type.");
  }
}

}  // namespace

ExcitationGenerator::ExcitationGenerator(IRandomAccessParameter<double>& logF0, IRandomAccessParameter<double>& bap,
                                         uint64_t samplingFrequency, int excitationType, bool sigmoid,
                                         int randomAlgorithm, uint64_t bapDimension)
    : excitation_(MakeExcitation(excitationType, sigmoid, randomAlgorithm, bapDimension)),
      logF0_(logF0),
      bap_(bap),
      samplingFrequency_(samplingFrequency),
      bapDimension_(bapDimension),
      longestPeriod_(static_cast<double>(samplingFrequency) / 20.0),
      shortestPeriod_(static_cast<double>(samplingFrequency) / 20000.0) {}

double ExcitationGenerator::ToPeriod(double logF0) const {
  if (logF0 == kUnsetValue) return 0.0;
  if (logF0 <= kLogF0Min) return longestPeriod_;
  if (logF0 >= kLogF0Max) return shortestPeriod_;
  return static_cast<double>(samplingFrequency_) / std::exp(logF0);
}

bool ExcitationGenerator::Open() {
  excitation_->Reset();
  position_ = 0;
  return logF0_.Open() && bap_.Open();
}

void ExcitationGenerator::Close() {
  bap_.Close();
  logF0_.Close();
  excitation_->Reset();
  position_ = 0;
}

uint64_t ExcitationGenerator::Seek(int32_t offset, SeekBase base) {
  const uint64_t target = ComputeSeekPosition(position_, offset, base);
  if (target != position_) {
    if (logF0_.Seek(offset, base) != target) {
      throw SynthesizerException("ExcitationGenerator::Seek() Failed to seek log F0 generator.");
    }
    if (bap_.Seek(offset, base) != target) {
      throw SynthesizerException("ExcitationGenerator::Seek() Failed to seek bap generator.");
    }
    // The pulse phase, the noise sequence and the band filters' history
    // start afresh at the new position, as the vocoder's filter does: the
    // samples from there must not depend on how far an earlier read (a
    // background fill of the previous request) happened to get.
    excitation_->Reset();
    position_ = target;
  }
  return position_;
}

uint64_t ExcitationGenerator::Read(uint64_t count, IParameters<double>& out) {
  if (count == 0) return 0;
  const uint64_t frameLength = out.GetDimension();
  if (frameLength == 0) throw SynthesizerException("ExcitationGenerator::Read() Dimension of parameters is wrong.");

  bapBuffer_.resize(count * bapDimension_);
  VectorParameterWrapper<double> bapFrames(bapBuffer_.data(), bapDimension_);
  uint64_t frames = bap_.Read(count, bapFrames);
  if (frames == 0) return 0;

  logF0Buffer_.resize(frames);
  VectorParameterWrapper<double> logF0Frames(logF0Buffer_.data(), 1);
  const uint64_t logF0Count = logF0_.Read(frames, logF0Frames);
  if (logF0Count < frames) {
    bap_.Seek(static_cast<int32_t>(position_ + logF0Count), FROM_BEGIN);
    frames = logF0Count;
  }
  if (frames == 0) return 0;

  periods_.resize(frames);
  for (uint64_t i = 0; i < frames; ++i) periods_[i] = ToPeriod(logF0Buffer_[i]);
  targets_.resize(frames);
  for (uint64_t i = 0; i < frames; ++i) targets_[i] = out.GetVector(i);
  if (!ExciteSideBySide(frames, frameLength, targets_.data())) {
    ExciteFrames(*excitation_, 0, 0, frames, frameLength, targets_.data(), nullptr);
  }
  position_ += frames;
  return frames;
}

void ExcitationGenerator::ExciteFrames(IExcitation& source, uint64_t first, uint64_t begin, uint64_t end,
                                       uint64_t frameLength, double* const* targets, double* scratch) const {
  for (uint64_t i = first; i < end; ++i) {
    source.StartFrame(periods_[i], bapBuffer_.data() + i * bapDimension_, bapDimension_, frameLength);
    double* samples = i < begin ? scratch : targets[i];
    for (uint64_t t = 0; t < frameLength; ++t) samples[t] = source.GetExcitation();
    source.SetPitch(periods_[i]);
  }
}

// One span of a side-by-side read: its source, its frames [first, end) of
// which [begin, end) are kept, and whether a worker or the reading thread
// makes it.
struct ExcitationGenerator::Span {
  enum State { QUEUED, RUNNING, DONE, TAKEN };
  std::unique_ptr<IExcitation> source;
  uint64_t first = 0;
  uint64_t begin = 0;
  uint64_t end = 0;
  std::vector<double> scratch;
  std::mutex mutex;
  std::condition_variable finished;
  State state = QUEUED;
  std::exception_ptr error;
  uint64_t taskId = 0;
};

// A span on the pool. The span is shared: a span the reading thread took
// back leaves a task that finds it TAKEN and touches nothing else.
class ExcitationGenerator::SpanTask : public TaskManager::ITask {
 public:
  SpanTask(const ExcitationGenerator& generator, std::shared_ptr<Span> span, uint64_t frameLength,
           double* const* targets)
      : generator_(generator), span_(std::move(span)), frameLength_(frameLength), targets_(targets) {}
  void SetId(uint64_t id) override { id_ = id; }
  uint64_t GetId() const override { return id_; }
  void Run() override {
    {
      std::lock_guard lock(span_->mutex);
      if (span_->state != Span::QUEUED) return;
      span_->state = Span::RUNNING;
    }
    std::exception_ptr error;
    try {
      generator_.ExciteFrames(*span_->source, span_->first, span_->begin, span_->end, frameLength_, targets_,
                              span_->scratch.data());
    } catch (...) {
      error = std::current_exception();
    }
    std::lock_guard lock(span_->mutex);
    span_->error = error;
    span_->state = Span::DONE;
    span_->finished.notify_all();
  }

 private:
  const ExcitationGenerator& generator_;
  std::shared_ptr<Span> span_;
  uint64_t frameLength_;
  double* const* targets_;
  uint64_t id_ = 0;
};

bool ExcitationGenerator::ExciteSideBySide(uint64_t frames, uint64_t frameLength, double* const* targets) {
  if (manager_ == nullptr || frames < 2 * kMinimumSpanFrames) return false;
  const uint64_t history = excitation_->GetHistoryLength();
  if (history == 0) return false;
  // Whole frames that cover the history: a span starts that much earlier.
  const uint64_t refill = (history + frameLength - 1) / frameLength;
  if (refill >= kMinimumSpanFrames) return false;
  const size_t idle = std::max<size_t>(manager_->GetIdleWorkerCount(), 1);
  const uint64_t spans = std::min<uint64_t>({frames / kMinimumSpanFrames, kMaximumSpans, idle + 1});
  // Span i keeps the frames [frames i / spans, frames (i + 1) / spans). The
  // first starts from a copy of the source as it is; every later one from a
  // copy taken refill frames before its first kept frame, the source having
  // been stepped on to there without making samples. The last is the
  // source itself, made on this thread, so that it ends in the state one
  // pass would leave.
  std::vector<std::shared_ptr<Span>> queued;
  auto queue = [&](std::unique_ptr<IExcitation> source, uint64_t first, uint64_t begin, uint64_t end) {
    auto span = std::make_shared<Span>();
    span->source = std::move(source);
    span->first = first;
    span->begin = begin;
    span->end = end;
    span->scratch.resize(frameLength);
    auto* task = new SpanTask(*this, span, frameLength, targets);
    span->taskId = manager_->AddTask(task);
    if (span->taskId == 0) {
      delete task;
      span->state = Span::TAKEN;
    }
    queued.push_back(std::move(span));
  };
  uint64_t stepped = 0;
  auto stepTo = [&](uint64_t frame) {
    for (; stepped < frame; ++stepped) {
      excitation_->StartFrame(periods_[stepped], bapBuffer_.data() + stepped * bapDimension_, bapDimension_,
                              frameLength);
      for (uint64_t t = 0; t < frameLength; ++t) excitation_->SkipExcitation();
      excitation_->SetPitch(periods_[stepped]);
    }
  };
  std::exception_ptr error;
  try {
    for (uint64_t i = 0; i + 1 < spans; ++i) {
      const uint64_t begin = frames * i / spans;
      const uint64_t end = frames * (i + 1) / spans;
      const uint64_t first = i == 0 ? 0 : begin - refill;
      stepTo(first);
      std::unique_ptr<IExcitation> copy = excitation_->Clone();
      if (i > 0) copy->ClearHistory();
      queue(std::move(copy), first, begin, end);
    }
    const uint64_t begin = frames * (spans - 1) / spans;
    stepTo(begin - refill);
    excitation_->ClearHistory();
    scratch_.resize(frameLength);
    ExciteFrames(*excitation_, begin - refill, begin, frames, frameLength, targets, scratch_.data());
  } catch (...) {
    error = std::current_exception();
  }
  // Every span is finished before the read returns: one still queued is
  // made here, one running is waited for.
  for (const std::shared_ptr<Span>& span : queued) {
    std::unique_lock lock(span->mutex);
    if (span->state == Span::QUEUED || span->state == Span::TAKEN) {
      const bool mine = span->state == Span::QUEUED || span->taskId == 0;
      span->state = Span::TAKEN;
      lock.unlock();
      if (span->taskId != 0) manager_->RemoveTask(span->taskId);
      if (mine && !error) {
        try {
          ExciteFrames(*span->source, span->first, span->begin, span->end, frameLength, targets, span->scratch.data());
        } catch (...) {
          error = std::current_exception();
        }
      }
      continue;
    }
    span->finished.wait(lock, [&] { return span->state == Span::DONE; });
    if (span->error && !error) error = span->error;
  }
  if (error) std::rethrow_exception(error);
  return true;
}

}  // namespace plloquen2
