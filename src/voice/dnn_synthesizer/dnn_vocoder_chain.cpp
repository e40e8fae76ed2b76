// The waveform end of the DNN pipeline: the filter vocoder (excitation,
// optionally refined by the excitation network, MLSA filter, vocoder) or the
// neural vocoder, and the common tail (fade-out, equalizer, volume,
// prefetcher, generation skippers) whose last stage is the output stage.
#include <stdexcept>

#include "foundation/status/exceptions.h"
#include "synthesis/modifiers/parameter_time_shifter.h"
#include "synthesis/stages/position_controller.h"
#include "synthesis/vocoder/basic_neural_vocoder.h"
#include "synthesis/vocoder/equalizer.h"
#include "synthesis/vocoder/excitation_prenet.h"
#include "synthesis/vocoder/fade_out_maker.h"
#include "synthesis/vocoder/mlsa_filter.h"
#include "synthesis/vocoder/two_band_mlsa_filter_adapter.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/stream_names.h"

namespace plloquen2 {

namespace {

constexpr uint64_t kTwoBandSamplingFrequency = 48000;
constexpr uint64_t kTwoBandFramePeriod = 240;
constexpr uint64_t kAperiodicityBands = 22;
// The excitation prefetcher's shortest task step with more than one worker:
// enough frames for a few spans side by side.
constexpr uint64_t kSideBySideExcitationStep = 96;

// Frames of a prefetch time, truncated.
uint64_t PrefetchFrames(uint64_t samplingFrequency, double seconds, uint64_t framePeriod) {
  if (framePeriod == 0 || !(seconds > 0)) return 0;
  return static_cast<uint64_t>(static_cast<double>(samplingFrequency) * seconds / static_cast<double>(framePeriod));
}

const std::vector<double>& SelectVolume(const DnnVoice::Settings& settings) { return settings.volume; }

}  // namespace

uint32_t DnnSynthesizer::GetNeuralVocoderType() const {
  return neuralVocoder_ == nullptr ? 0 : neuralVocoder_->GetType();
}

uint64_t DnnSynthesizer::GetOutputFramePeriod() const {
  return GetNeuralVocoderType() != 0 ? neuralVocoder_->GetModel().GetFramePeriod() : voice_.framePeriod;
}

uint64_t DnnSynthesizer::GetOutputSamplingFrequency() const {
  return GetNeuralVocoderType() != 0 ? neuralVocoder_->GetModel().GetSamplingFrequency() : voice_.samplingFrequency;
}

uint64_t DnnSynthesizer::CheckNeuralVocoderFeatures() const {
  if (GetNeuralVocoderType() == 1) {
    const std::vector<std::string>& features = neuralVocoder_->GetAcousticFeatures();
    const std::vector<uint64_t>& dimensions = neuralVocoder_->GetAcousticFeatureDimensions();
    if (features.size() != dimensions.size()) {
      throw SynthesizerException("DnnSynthesizer::CheckNeuralVocoderFeatures() Acoustic feature setting in neural "
                                 "vocoder is wrong.");
    }
    for (size_t i = 0; i < features.size(); ++i) {
      if (features[i] == "BAP") return dimensions[i];
    }
    return kAperiodicityBands;
  }
  if (excitationType_ == 3) {
    auto width = [this](const std::string& name) {
      const auto range = voice_.GetAcousticFeatureRange(name);
      return range.second > range.first ? range.second - range.first : 0;
    };
    const uint64_t bap = width("BAP");
    return width("BAP0") + (bap != 0 ? bap : width("BAP1"));
  }
  return kAperiodicityBands;
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateTimeShifter(Stage* upstream) {
  if (upstream == nullptr) return nullptr;
  if (voice_.mlsaTimeInterpolationType == 0) return upstream;
  if (voice_.mlsaTimeInterpolationType != 1) return nullptr;
  auto shifter = std::make_unique<ParameterTimeShifter>(*upstream);
  shifter->SetShift(1);
  return registry_.AddStage(std::move(shifter));
}

StatusCode DnnSynthesizer::BuildExcitation(const SynthesisConfiguration& configuration) {
  if (givenExcitation_) {
    cursor_ = CreatePositionController(baseTiming_);
    return StatusCode::SUCCESS;
  }
  Stage* logF0 = CreateVocoderParameterChanger(FindStream(stream::kLf0WithVibrato), stream::kLf0);
  Stage* bap = CreateTimeShifter(FindStream(stream::kBap));
  if (bap == nullptr) return StatusCode::IO_ERROR;
  if (logF0 == nullptr) return StatusCode::LOGIC_ERROR;
  auto generator = std::make_unique<ExcitationGenerator>(*logF0, *bap, voice_.samplingFrequency,
                                                         static_cast<int>(excitationType_), true,
                                                         configuration.randomAlgorithm, GetBapDimension());
  IExcitation& source = generator->GetExcitation();
  source.SetExcitationWeights(voice_.voicedExcitationPitchWeight, voice_.voicedExcitationNoiseWeight,
                              voice_.unvoicedExcitationNoiseWeight);
  source.SetBapThresholds(voice_.bapThresholds);
  source.SetBapSigmoidGains(voice_.bapSigmoidGains);
  // With more than one worker, long reads of the excitation are made side
  // by side on the free ones (the output is the same).
  if (configuration.numThreads > 1) generator->SetTaskManager(&taskManager_);
  excitationGenerator_ = registry_.AddStage(std::move(generator));
  cursor_ = excitationGenerator_;
  if (GetNeuralVocoderType() == 2) {
    const StatusCode status = BuildExcitationNetwork(configuration);
    if (!status.IsSuccess()) return status;
  }
  const uint64_t frames = PrefetchFrames(voice_.samplingFrequency, configuration.excitationPrefetchingTime,
                                         voice_.framePeriod);
  if (frames > 0) {
    Stage* skipper = CreateGenerationSkipper(cursor_, baseTiming_, 0.0);
    if (skipper == nullptr) return StatusCode::INVALID_INPUT_ERROR;
    const DnnModel* cnn2 = voice_.GetModuleManager().GetModel(DNN_MODEL_CNN2, 0);
    const uint64_t half = cnn2 == nullptr ? 0 : cnn2->GetSegmentLength() / 2;
    cursor_ = CreatePrefetcher(skipper, voice_.framePeriod, std::max(frames, half), release_level::kWaveform);
    if (auto* prefetcher = dynamic_cast<ParameterPrefetcher<double>*>(cursor_)) {
      // The excitation carries its pulses and noise from frame to frame.
      prefetcher->SetRestartOnSeek(true);
      // Steps long enough to be cut across the free workers.
      if (configuration.numThreads > 1) prefetcher->SetMinimumStep(kSideBySideExcitationStep);
    }
  }
  return StatusCode::SUCCESS;
}

StatusCode DnnSynthesizer::BuildExcitationNetwork(const SynthesisConfiguration& configuration) {
  // The network's frames are the filter vocoder's excitation frames: a
  // network at another rate or frame period does not fit the voice.
  const NeuralVocoderModel& model = neuralVocoder_->GetModel();
  if (model.GetFramePeriod() != voice_.framePeriod || model.GetSamplingFrequency() != voice_.samplingFrequency) {
    return StatusCode::IO_ERROR;
  }
  // It refines one excitation value per sample.
  if (model.GetSampleFeatureDimension() != 1) return StatusCode::IO_ERROR;
  // Its frame features, when the voice has a latent stream, are that
  // stream's frames: a row of another width does not fit them.
  if (FindStream(stream::kLat) != nullptr && GetStreamDimension("LAT") != model.GetFrameFeatureDimension()) {
    return StatusCode::IO_ERROR;
  }
  if (cursor_ == nullptr) return StatusCode::LOGIC_ERROR;
  uint64_t frames = PrefetchFrames(voice_.samplingFrequency, configuration.prenetInputPrefetchingTime,
                                   voice_.framePeriod);
  // The network runs whole segments: the prefetcher holds at least one.
  if (frames > 0) frames = std::max(frames, neuralVocoder_->GetModel().GetSegmentLength());
  // The skipper stands in front of the network whether or not its input is
  // prefetched: the network's margins reach into skipped phonemes, whose
  // excitation must be silence there too.
  Stage* skipper = CreateGenerationSkipper(cursor_, baseTiming_, 0.0);
  if (skipper == nullptr) return StatusCode::INVALID_INPUT_ERROR;
  cursor_ = CreatePrefetcher(skipper, voice_.framePeriod, frames, release_level::kWaveform);
  if (cursor_ == nullptr) return StatusCode::LOGIC_ERROR;
  if (auto* prefetcher = dynamic_cast<ParameterPrefetcher<double>*>(cursor_)) prefetcher->SetRestartOnSeek(true);
  auto prenet = std::make_unique<ExcitationPrenet>(neuralVocoder_->GetModel(), *cursor_, FindStream(stream::kLat),
                                                   GetStreamDimension("LAT"));
  registry_.AddToLevel(release_level::kWaveform, prenet.get());
  cursor_ = registry_.AddStage(std::move(prenet));
  return StatusCode::SUCCESS;
}

StatusCode DnnSynthesizer::BuildContinuousPitchStream() {
  Stage* continuous = nullptr;
  const auto range = voice_.GetAcousticFeatureRange("LF0");
  const uint64_t width = range.second > range.first ? range.second - range.first : 0;
  if (width > 1) {
    Stage* reader = CreateCacheReader(FindParameterCache(stream::kOriginalLf0WithVuv), &labelHolder_, nullptr);
    continuous = CreateSlicer(reader, width, 0, 1);
  } else {
    // A log F0 without a voicing column carries no unvoiced marks of its own:
    // the stream before the user's curve stands for the continuous one, so
    // that the vocoder never reads a missing input.
    continuous = CreateCacheReader(FindParameterCache(stream::kOriginalLf0), &labelHolder_, nullptr);
  }
  return AddStream(stream::kContinuousLf0, continuous) ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
}

StatusCode DnnSynthesizer::BuildNeuralVocoderChain(const SynthesisConfiguration& configuration) {
  const int32_t mlsaType = configuration.mlsaType != SynthesisConfiguration::MLSA_UNSET
                               ? configuration.mlsaType
                               : static_cast<int32_t>(voice_.defaultMlsaType);
  if (mlsaType == SynthesisConfiguration::MLSA_TWOBAND) return StatusCode::INVALID_INPUT_ERROR;
  if (neuralVocoder_ == nullptr) return StatusCode::LOGIC_ERROR;
  const uint64_t m = GetStreamDimension("MGC");
  const uint64_t l = GetStreamDimension("LAT");
  const uint64_t b = CheckNeuralVocoderFeatures();
  Stage* logF0 = FindStream(stream::kLf0WithVibrato);
  if (logF0 == nullptr) logF0 = FindStream(stream::kLf0);
  // Both log-F0 inputs join the one "LF0" set of the vocoder changers, so
  // the vocoder's pitch shift moves them together.
  logF0 = CreateVocoderParameterChanger(logF0, stream::kLf0);
  Stage* continuous = CreateVocoderParameterChanger(FindStream(stream::kContinuousLf0), stream::kLf0);
  Stage* mgc = FindStream(stream::kMgc);
  Stage* bap = FindStream(stream::kBap);
  Stage* alpha = FindStream(stream::kShiftedAlpha);
  // The stage takes every input but the latent one by reference: a voice
  // that leaves one of them unbuilt cannot be voiced.
  if (logF0 == nullptr || continuous == nullptr || mgc == nullptr || bap == nullptr || alpha == nullptr) {
    return StatusCode::LOGIC_ERROR;
  }
  auto vocoder = std::make_unique<BasicNeuralVocoder>(neuralVocoder_->GetModel(), *logF0, *continuous, *mgc, *bap,
                                                      *alpha, FindStream(stream::kLat), m, b, l);
  registry_.AddToLevel(release_level::kWaveform, vocoder.get());
  Stage* s = registry_.AddStage(std::move(vocoder));
  return BuildVocoderTail(s, neuralVocoder_->GetModel().GetFramePeriod(), true, configuration);
}

StatusCode DnnSynthesizer::BuildMlsaVocoderChain(const SynthesisConfiguration& configuration) {
  Stage* mgc = FindStream(stream::kMgc);
  if (mgc == nullptr) return StatusCode::LOGIC_ERROR;
  if (voice_.mlsaTimeInterpolationType > 1) return StatusCode::IO_ERROR;
  mgc = CreateTimeShifter(mgc);
  if (voice_.framePeriod == 0) return StatusCode::IO_ERROR;
  if (voice_.gamma != 0) {
    Destruct();
    return StatusCode::IO_ERROR;
  }
  const uint64_t order = GetStreamDimension("MGC");
  const int32_t mlsaType = configuration.mlsaType != SynthesisConfiguration::MLSA_UNSET
                               ? configuration.mlsaType
                               : static_cast<int32_t>(voice_.defaultMlsaType);
  if (mlsaType == SynthesisConfiguration::MLSA_TWOBAND && !givenExcitation_) {
    if (voice_.samplingFrequency != kTwoBandSamplingFrequency || voice_.framePeriod != kTwoBandFramePeriod) {
      return StatusCode::INVALID_INPUT_ERROR;
    }
    mlsaFilter_ = std::make_unique<TwoBandMlsaFilterAdapter>(order);
  } else {
    auto filter = std::make_unique<MlsaFilter>(order);
    if (voice_.padeOrder != 0) filter->SetPadeOrder(static_cast<unsigned>(voice_.padeOrder));
    mlsaFilter_ = std::move(filter);
  }
  Stage* alpha = FindStream(stream::kShiftedAlpha);
  if (cursor_ == nullptr || alpha == nullptr) return StatusCode::LOGIC_ERROR;
  vocoder_ = registry_.AddStage(std::make_unique<Vocoder>(*mlsaFilter_, *cursor_, *mgc, *alpha, order, baseTiming_));
  return BuildVocoderTail(vocoder_, voice_.framePeriod, !givenExcitation_, configuration);
}

StatusCode DnnSynthesizer::BuildVocoderTail(Stage* s, uint64_t period, bool full,
                                            const SynthesisConfiguration& configuration) {
  if (configuration.fadeOutFrames != 0) {
    if (baseTiming_ == nullptr) return StatusCode::LOGIC_ERROR;
    s = registry_.AddStage(std::make_unique<FadeOutMaker>(*s, *baseTiming_, configuration.fadeOutFrames));
  }
  if (configuration.equalization) s = registry_.AddStage(std::make_unique<Equalizer>(*s));
  if (!full) {
    cursor_ = s;
    return StatusCode::SUCCESS;
  }
  // Every sample of a frame times the emotion-weighted volume of its language.
  s = CreateStyleChangers(s, frameStyleRatio_.get(), 2, &SelectVolume, 0, UINT64_MAX);
  const uint64_t frames =
      PrefetchFrames(voice_.samplingFrequency, configuration.vocoderPrefetchingTime, voice_.framePeriod);
  if (frames > 0) {
    // A refused skipping pattern must fail the build: without the skipper the
    // pipeline would have no output stage.
    Stage* skipper = CreateGenerationSkipper(s, baseTiming_, 0.0);
    if (skipper == nullptr) return StatusCode::INVALID_INPUT_ERROR;
    s = CreatePrefetcher(skipper, period, frames, release_level::kWaveform);
    // The vocoder's filter and excitation carry on from frame to frame.
    if (auto* prefetcher = dynamic_cast<ParameterPrefetcher<double>*>(s)) prefetcher->SetRestartOnSeek(true);
  }
  Stage* last = CreateGenerationSkipper(s, baseTiming_, 0.0);
  if (last == nullptr) return StatusCode::INVALID_INPUT_ERROR;
  cursor_ = last;
  return StatusCode::SUCCESS;
}

}  // namespace plloquen2
