/*
 * Prepares, partly releases and tears down the state that the stages of one voice's pipeline
 * share. PrepareBuild begins with a full Destruct, then takes the settings, checks the voice and
 * starts the task pool before it makes the phoneme style ratio. ReleaseCache stops background work
 * before it releases by level; ReleaseLevel stops nothing itself, and the registry calls back
 * after each level so that the timing generator's caches go in step. ReleaseForUtterance adds the
 * label and the weight overrides to that, and Destruct adds everything that outlives a label.
 */
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/stream_names.h"

#include "voice/dnn/dnn_model_type.h"

namespace plloquen2 {

namespace {

// The crossfader joins network segments of seg frames with steps of seg - 200
// frames and an overlap of 200: a shorter segment leaves no step.
constexpr uint64_t kCrossfadeOverlap = 200;

// Entries from which a label the synthesizer gives up is freed on a thread
// of its own, beside the work that follows (the next label's first block).
constexpr size_t kEntriesReleasedBeside = 4096;

}  // namespace

DnnSynthesizer::DnnSynthesizer(DnnVoice& voice, const LabelAnalyzer& labelAnalyzer)
    : voice_(voice), labelAnalyzer_(labelAnalyzer), pdfSequence_(&labelHolder_, voice.numStates) {
  engineManager_.SetRunStop(&runStop_);
  defaultEmotionWeights_.SetRatio({1.0});
  defaultStyleWeights_.SetRatio({1.0});
}

DnnSynthesizer::~DnnSynthesizer() { Destruct(); }

StatusCode DnnSynthesizer::PrepareBuild(const SynthesisConfiguration& configuration) {
  Destruct();
  givenExcitation_ = configuration.useGivenExcitation;
  pipelineType_ = configuration.stretchAfterGeneration ? 1 : 0;
  realtimeSpeedControl_ = configuration.realtimeSpeedControl;
  forcedFrameParameters_ = configuration.forcedFrameParameters;
  generationSkippingPatterns_ = configuration.generationSkippingPatterns;

  // Accepts 0.x with any minor version, and 1.0 and 1.1; 1.2 or 2.0 is refused.
  const bool versionKnown =
      voice_.majorVersion == 0 || (voice_.majorVersion == 1 && voice_.minorVersion <= 1);
  if (!versionKnown) return StatusCode::INVALID_INPUT_ERROR;
  const IDnnManager& modules = voice_.GetModuleManager();
  for (const Language language : voice_.languages) {
    // Context networks are looked up by language value, the other networks under index 0.
    if (modules.GetModel(DNN_MODEL_UNIQUE_CTXNN, static_cast<int32_t>(language)) == nullptr) {
      return StatusCode::INVALID_INPUT_ERROR;
    }
  }
  for (const int32_t type : {DNN_MODEL_FFNN, DNN_MODEL_CNN1, DNN_MODEL_CNN2}) {
    if (modules.GetModel(type, 0) == nullptr) return StatusCode::INVALID_INPUT_ERROR;
  }
  for (const int32_t type : {DNN_MODEL_CNN1, DNN_MODEL_CNN2}) {
    // GetModel cannot give null here, as the loop above has returned for a missing network. A
    // segment of 200 would leave a step of 0, one of 201 a step of 1.
    if (modules.GetModel(type, 0)->GetSegmentLength() <= kCrossfadeOverlap) return StatusCode::IO_ERROR;
  }
  if (!taskManager_.Initialize(configuration.numThreads)) return StatusCode::INVALID_INPUT_ERROR;
  excitationType_ = voice_.excitationType;
  // Only a voice type of 1 lets the configuration choose; any other value of the voice stands.
  if (excitationType_ == 1) excitationType_ = static_cast<uint32_t>(configuration.excitationType);
  // Five states give last index 4; without the test, zero states would wrap to the largest
  // unsigned value.
  labelHolder_.SetLastStateIndex(voice_.numStates == 0 ? 0 : voice_.numStates - 1);
  phonemeStyleRatio_ = std::make_unique<InterpolationRatio>(&defaultStyleWeights_, &pdfSequence_);
  return StatusCode::SUCCESS;
}

void DnnSynthesizer::Destruct() {
  // Goes first, while the stages and the task pool still exist, because it stops the background
  // work that uses them.
  ReleaseForUtterance();
  taskManager_.Finalize();
  // The flags and the pipeline kind return to those of a synthesizer never
  // built, so a torn-down (or failed) pipeline reports none of its settings.
  pipelineType_ = 0;
  givenExcitation_ = false;
  realtimeSpeedControl_ = false;
  forcedFrameParameters_ = false;
  generationSkippingPatterns_.clear();
  engineManager_.Clear();
  registry_.Clear();
  networkStyleRatios_.clear();
  defaultEmotionWeights_.SetRatio({1.0});
  defaultStyleWeights_.SetRatio({1.0});
  // Points to the phoneme style ratio and to a timing view of the generator, so it goes before
  // both.
  frameStyleRatio_.reset();
  timingGenerator_.reset();
  // Read by the timing generator, so deleted after it.
  durationEmotionRatio_.reset();
  timingVoice_.reset();
  cnn1Cache_ = nullptr;
  cnn2Cache_ = nullptr;
  phonemeStyleRatio_.reset();
  mlsaFilter_.reset();
  excitationGenerator_ = nullptr;
  ffnnCache_ = nullptr;
  vocoder_ = nullptr;
  cursor_ = nullptr;
  effectiveTiming_ = nullptr;
  baseTiming_ = nullptr;
  excitationType_ = 1;
  labelHolder_.SetLabel(nullptr);
  labelHolder_.SetLastStateIndex(0);
  pdfSequence_.Close();
  frameScratch_.clear();
}

void DnnSynthesizer::ReleaseForUtterance() {
  // Must precede the label's release: background stages may read the label until they are stopped.
  ReleaseCache();
  if (phonemeStyleRatio_) phonemeStyleRatio_->ClearOverrides();
  if (frameStyleRatio_) frameStyleRatio_->ClearOverrides();
  if (label_.GetSize() >= kEntriesReleasedBeside) {
    // A fill still writing the label's fields ends with it.
    label_.CancelDeferredFields();
    AnalyzedLabel released;
    released.Swap(label_);
    labelRelease_.Release(std::move(released));
  }
  label_.Clear();
  labelHolder_.SetLabel(nullptr);
}

void DnnSynthesizer::SetTimingSources(ITimingInfoGetter* effective, ITimingInfoGetter* base) {
  effectiveTiming_ = effective;
  baseTiming_ = base;
  networkStyleRatios_.clear();
  frameStyleRatio_.reset();
  // With no base timing the frame style ratio stays null, so users of GetFrameStyleRatio must
  // allow for that.
  if (phonemeStyleRatio_ && base != nullptr) {
    frameStyleRatio_ = std::make_unique<InterpolationRatio>(phonemeStyleRatio_.get(), base);
  }
}

void DnnSynthesizer::Stop() { registry_.Stop(); }

void DnnSynthesizer::Cancel() { registry_.Cancel(); }

void DnnSynthesizer::ReleaseCache() {
  Stop();
  ReleaseLevel(release_level::kLabel);
}

void DnnSynthesizer::ReleaseLevel(int level) {
  // Starting at level 2 reaches both timing caches, at 3 only the output timing, and from 4 on
  // neither.
  registry_.Release(level, [this](int k) { AfterReleaseLevel(k); });
}

void DnnSynthesizer::AfterReleaseLevel(int level) {
  // The timing generator's generation caches hang at level 2, its output
  // timing at level 3.
  if (!timingGenerator_) return;
  if (level == release_level::kDurations) timingGenerator_->ReleaseGenerationCache();
  if (level == release_level::kTiming) timingGenerator_->ReleaseCache();
}

void DnnSynthesizer::SetTimingGenerator(std::unique_ptr<IDualTimingGenerator> generator) {
  timingGenerator_ = std::move(generator);
  if (!timingGenerator_) {
    SetTimingSources(nullptr, nullptr);
    return;
  }
  SetTimingSources(timingGenerator_->GetGenerationTiming(), timingGenerator_->GetOutputTiming());
}

uint64_t DnnSynthesizer::GetStreamDimension(const std::string& name) const {
  uint64_t sum = 0;
  for (uint64_t i = 0;; ++i) {
    const auto range = voice_.GetAcousticFeatureRange(name + std::to_string(i));
    // The first empty range ends the numbered parts, so a part after a gap in the numbering is not
    // counted. Parts of 3 and 2 values give 5, to which the unnumbered feature is added below.
    if (range.second <= range.first) break;
    sum += range.second - range.first;
  }
  const auto own = voice_.GetAcousticFeatureRange(name);
  if (own.second > own.first) sum += own.second - own.first;
  if (sum == 0 && name == stream::kMgc) {
    const uint64_t power = GetStreamDimension("PMGC");
    // A "PMGC" of 41 values gives 40; the test for 0 keeps the unsigned result from wrapping.
    return power == 0 ? 0 : power - 1;
  }
  return sum;
}

uint64_t DnnSynthesizer::GetFrameRate() const {
  if (voice_.framePeriod == 0) return 0;
  // The cast drops the fraction: 44100 Hz with a period of 256 samples gives 172, not 172.27.
  return static_cast<uint64_t>(static_cast<double>(voice_.samplingFrequency) /
                               static_cast<double>(voice_.framePeriod));
}

}  // namespace plloquen2
