/*
 * Wires label times, duration readers and the deciders into one timing chain and answers timing
 * requests through the manager at its end. Requests are pulled backwards: the manager reads state
 * boundaries from the timing decider, which draws on the duration decider and the overwriter, and
 * the overwriter wraps an inner decider fed with label times. The parts hold raw pointers to each
 * other, so their creation and destruction follow that order. Construct has to succeed before Open
 * or a timing read, which throw otherwise.
 */
#include "synthesis/timing/timing_generator.h"

#include "foundation/status/exceptions.h"
#include "synthesis/stages/parameter_containers.h"

namespace plloquen2 {

TimingGenerator::TimingGenerator(ILabelHolder* labelHolder, IInterpolationRatio* durationRatio, uint64_t states,
                                 std::vector<double> speedRatios, IRandomAccessParameter<double>* stateDurations,
                                 IRandomAccessParameter<double>* phonemeDurations,
                                 IRandomAccessParameter<double>* realignmentShifts, IRandomAccessParameter<double>* coreScores)
    : labelHolder_(labelHolder), durationRatio_(durationRatio), states_(states), speedRatios_(std::move(speedRatios)),
      stateDurations_(stateDurations), phonemeDurations_(phonemeDurations), realignmentShifts_(realignmentShifts),
      coreScores_(coreScores) {}

TimingGenerator::~TimingGenerator() { Drop(); }

// Caches are released first because releasers_ holds plain pointers into the parts destroyed
// below. The parts then go from the reader end backwards, so none outlives something it points to.
void TimingGenerator::Drop() {
  ReleaseCache();
  releasers_.clear();
  manager_.reset();
  timingDecider_.reset();
  overwriter_.reset();
  innerDecider_.reset();
  durationDecider_.reset();
  coreFinder_.reset();
}

// Each call starts from an empty chain, so it can be repeated with other settings. The manager is
// made last: a refused setting returns before that, and IsConstructed stays false.
void TimingGenerator::Construct(StatusCode& result, const TimingConfiguration& configuration, bool naturalOnly) {
  Drop();
  if (states_ == 0 || stateDurations_ == nullptr) {
    result = StatusCode::INVALID_INPUT_ERROR;
    return;
  }
  if (coreScores_ != nullptr) coreFinder_ = std::make_unique<TimingCoreFinder>(coreScores_);
  // With core scores, the deciders see the finder's label, whose end times are moved to the
  // phoneme cores, instead of the holder's own label.
  ILabelHolder* labelSource = coreFinder_ ? static_cast<ILabelHolder*>(coreFinder_.get()) : labelHolder_;

  durationDecider_ = std::make_unique<DurationDecider>(stateDurations_, durationRatio_, states_,
                                                       configuration.allowSkippingState, phonemeDurations_);
  durationDecider_->SetIgnoreLabelDurations(naturalOnly);
  if (!speedRatios_.empty() && !durationDecider_->SetSpeedRatios(speedRatios_)) {
    durationDecider_.reset();
    result = StatusCode::LOGIC_ERROR;
    return;
  }
  if (configuration.shortenedSilence) durationDecider_->SetSilenceExtractor(configuration.currentPhonemeExtractor);
  if (configuration.maxDurationVariance != kNoLimit &&
      !durationDecider_->SetMaxVariance(configuration.maxDurationVariance)) {
    durationDecider_.reset();
    result = StatusCode::LOGIC_ERROR;
    return;
  }

  if (naturalOnly) {
    innerDecider_ = std::make_unique<NotSpecifiedTimingDecider>(labelSource);
  } else {
    // The third argument is the least number of frames a phoneme may take: one per state when no
    // state may be skipped, so 5 for 5 states, otherwise 1.
    auto aligner = std::make_unique<TimingAligner>(labelSource, states_, configuration.allowSkippingState ? 1 : states_,
                                                   realignmentShifts_);
    if (!aligner->SetMaxDurationRate(configuration.maxDurationRate)) {
      result = StatusCode::LOGIC_ERROR;
      return;
    }
    // The plain pointer is taken before the move. It stays valid afterwards because the move hands
    // over the same object.
    releasers_.push_back(aligner.get());
    innerDecider_ = std::move(aligner);
  }
  overwriter_ = std::make_unique<TimingOverwriter>(labelSource, innerDecider_.get());
  timingDecider_ = std::make_unique<TimingDecider>(durationDecider_.get(), states_, configuration.allowSkippingState,
                                                   overwriter_.get());
  if (configuration.shortenedSilence) timingDecider_->SetSilenceExtractor(configuration.currentPhonemeExtractor);
  releasers_.push_back(timingDecider_.get());
  if (configuration.numThreads > 0) {
    auto manager = std::make_unique<ExclusiveTimingManager>(timingDecider_.get(), states_);
    releasers_.push_back(manager.get());
    manager_ = std::move(manager);
  } else {
    auto manager = std::make_unique<TimingManager>(timingDecider_.get(), states_);
    releasers_.push_back(manager.get());
    manager_ = std::move(manager);
  }
  result = StatusCode::SUCCESS;
}

void TimingGenerator::SetDurationCachesReadOnce(std::vector<IParameterCacheReleaser*> caches,
                                                ISplitParameterReader* stateDurations,
                                                ISplitParameterReader* phonemeDurations) {
  if (!durationDecider_) throw SynthesizerException("TimingGenerator::SetDurationCachesReadOnce() Not constructed.");
  durationDecider_->SetCachesReadOnce(std::move(caches));
  durationDecider_->SetWholeTextReaders(stateDurations, phonemeDurations);
}

const ITimingInfoGetter::TimingInfo* TimingGenerator::GetTimingInfo(uint64_t frame) {
  if (!manager_) throw SynthesizerException("TimingGenerator::GetTimingInfo() Not constructed.");
  return manager_->GetTimingInfo(frame);
}

int64_t TimingGenerator::GetPdfDuration(uint64_t phoneme, uint64_t state) {
  if (!manager_) throw SynthesizerException("TimingGenerator::GetPdfDuration() Not constructed.");
  return manager_->GetPdfDuration(phoneme, state);
}

bool TimingGenerator::Open() {
  ReleaseCache();
  if (!manager_) throw SynthesizerException("TimingGenerator::Open() Not constructed.");
  // The finder's GetLabel throws until its Open has built a label, so it is opened before the
  // chain that takes its label from it.
  if (coreFinder_ && !coreFinder_->Open()) return false;
  return manager_->Open();
}

void TimingGenerator::Close() {
  if (!manager_) return;
  // Closed in the reverse order of Open, since closing the finder drops the label the chain uses.
  manager_->Close();
  if (coreFinder_) coreFinder_->Close();
  ReleaseCache();
}

void TimingGenerator::ReleaseCache() {
  for (IParameterCacheReleaser* releaser : releasers_) releaser->ReleaseCache();
}

void TimingGenerator::SetSpeedRatio(double ratio) {
  if (!durationDecider_) throw SynthesizerException("TimingGenerator::SetSpeedRatio() Not constructed.");
  durationDecider_->SetSpeedRatio(ratio);
}

double TimingGenerator::GetSpeedRatio() {
  if (!durationDecider_) throw SynthesizerException("TimingGenerator::GetSpeedRatio() Not constructed.");
  return durationDecider_->GetSpeedRatio();
}

// Answers false instead of throwing when there is no chain. The list given to the constructor is
// not replaced, so the next Construct applies that one again.
bool TimingGenerator::SetSpeedRatios(const std::vector<double>& ratios) {
  return durationDecider_ && durationDecider_->SetSpeedRatios(ratios);
}

bool TimingGenerator::SetDurationExtensionType(int type) {
  return durationDecider_ && durationDecider_->SetDurationExtensionType(type);
}

// An empty list removes the overwritten ends. The cache goes first in either case, because the
// manager would otherwise keep answering from records filled with the old boundaries.
bool TimingGenerator::SetTimingParameters(const std::vector<unsigned long long>& ends) {
  if (!overwriter_) return false;
  ReleaseCache();
  if (ends.empty()) {
    overwriter_->Clear();
  } else {
    overwriter_->SetEnds(ends);
  }
  return true;
}

bool TimingGenerator::IsTimingParametersChanged(const std::vector<unsigned long long>& ends) {
  return overwriter_ && overwriter_->IsChanged(ends);
}

void TimingGenerator::ResetTimingParameters() {
  if (!overwriter_) return;
  ReleaseCache();
  overwriter_->Clear();
}

// Reads the boundaries of the whole label through the timing decider and returns only the state
// ends, phoneme after phoneme. The decider's read position is shared with the manager, so it is
// put back afterwards.
bool TimingGenerator::GetTimingParameters(std::vector<unsigned long long>& ends) {
  if (!timingDecider_) throw SynthesizerException("TimingGenerator::GetTimingParameters() Not constructed.");
  const ILabel* label = labelHolder_->GetLabel();
  if (label == nullptr) throw SynthesizerException("TimingGenerator::GetLabel() Label is nullptr.");
  if (states_ == 0) throw SynthesizerException("TimingGenerator::GetTimingParameters() Number of PDFs in phoneme is zero.");
  const uint64_t phonemes = label->GetSize();
  if (phonemes == 0) return true;
  // Sized for the rows as they are read: each holds the phoneme's begin followed by one end per
  // state.
  ends.resize(phonemes * (states_ + 1));
  const uint64_t previous = timingDecider_->GetPosition();
  timingDecider_->Seek(0, FROM_BEGIN);
  VectorParameterWrapper<unsigned long long> rows(ends.data(), states_ + 1);
  if (timingDecider_->Read(phonemes, rows) != phonemes) {
    throw SynthesizerException("TimingGenerator::GetTimingParameters() Failed to read parameters.");
  }
  // Seek takes a 32-bit signed offset, so a position beyond that range could not be restored and
  // counts as a failure.
  if (previous > static_cast<uint64_t>(INT32_MAX) ||
      timingDecider_->Seek(static_cast<int32_t>(previous), FROM_BEGIN) != previous) {
    throw SynthesizerException("TimingGenerator::GetTimingParameters() Failed to seek.");
  }
  // Drops the begin of each row in place. With 2 phonemes of 3 states, the 8 values shrink to 6:
  // row 1 starts at index 4, and its ends at 5, 6 and 7 move to 3, 4 and 5. Going upwards is safe
  // to do in one buffer because each value is read from a higher index than it is written to.
  for (uint64_t j = 0; j < phonemes; ++j) {
    for (uint64_t k = 0; k < states_; ++k) ends[j * states_ + k] = ends[j * (states_ + 1) + k + 1];
  }
  ends.resize(phonemes * states_);
  return true;
}

}  // namespace plloquen2
