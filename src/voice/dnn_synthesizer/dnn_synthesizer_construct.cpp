// The top-level build of the DNN pipeline: timing, context networks, FFNN,
// CNN1 and CNN2 with their caches, the named streams, the vocoder.
#include <algorithm>
#include <cmath>

#include "synthesis/modifiers/crossfader.h"
#include "synthesis/stages/sequence_interpolator.h"
#include "synthesis/timing/dnn_timing_generator.h"
#include "voice/dnn/dnn_model_type.h"
#include "voice/dnn/dnn_parameter_converter.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/stream_names.h"
#include "voice/dnn_synthesizer/dnn_timing_voice.h"
#include "voice/hmm/hmm_timing_generator.h"

namespace plloquen2 {

namespace {

constexpr uint64_t kCrossfadeOverlap = 200;

// The network output caches (FFNN rows, CNN1 and CNN2 frames) keep only the
// last minute behind the newest request instead of the whole text, so memory
// stays flat however long the text is. Their readers (the CNN inputs, the
// streams, vocoder, excitation and their prefetchers) run within seconds of
// each other; a frame asked for again after it was dropped (a seek back, an
// export read before playing) is made again from the same network input, in
// the same fixed blocks, and comes out the same.
constexpr double kNetworkKeptSeconds = 60.0;

std::vector<double> FirstOfN(size_t n) {
  std::vector<double> weights(n, 0.0);
  if (n > 0) weights[0] = 1.0;
  return weights;
}

// True when some language module of the sets holds at least one voice.
bool HasHmmVoice(const HmmVoiceSetManager* sets) {
  if (sets == nullptr) return false;
  for (size_t i = 0; i < sets->GetSize(); ++i) {
    const HmmVoiceSetManager::LanguageModule* module = sets->GetVoiceSet(i);
    if (module != nullptr && module->GetVoiceSet().GetSize() > 0) return true;
  }
  return false;
}

}  // namespace

DnnSynthesizer::DnnSynthesizer(DnnVoice& voice, const LabelAnalyzer& labelAnalyzer,
                               const HmmVoiceSetManager* hmmVoiceSets, NeuralVocoder* neuralVocoder)
    : DnnSynthesizer(voice, labelAnalyzer) {
  hmmVoiceSets_ = hmmVoiceSets;
  neuralVocoder_ = neuralVocoder;
}

StatusCode DnnSynthesizer::BuildHmmTiming(const SynthesisConfiguration& configuration) {
  if (!HasHmmVoice(hmmVoiceSets_)) return StatusCode::INVALID_INPUT_ERROR;
  IInterpolationRatio* ratio = phonemeStyleRatio_.get();
  if (voice_.useStyleForDuration) {
    durationEmotionRatio_ = std::make_unique<InterpolationRatio>(&defaultEmotionWeights_, &pdfSequence_);
    ratio = durationEmotionRatio_.get();
  }
  auto generator = std::make_unique<HmmTimingGenerator>(hmmVoiceSets_, &labelHolder_, ratio);
  StatusCode result;
  generator->Construct(result, configuration);
  if (!result.IsSuccess()) return StatusCode::INVALID_INPUT_ERROR;
  // The gaps and the reproducibility need the realigned timing; a voice that
  // leaves them at their defaults is timed without it.
  if (!voice_.basicTimingGaps.empty() && !generator->LoadTimingGaps(voice_.basicTimingGaps)) {
    return StatusCode::INVALID_INPUT_ERROR;
  }
  if (voice_.timingReproducibility != 1.0 && !generator->SetTimingReproducibility(voice_.timingReproducibility)) {
    return StatusCode::INVALID_INPUT_ERROR;
  }
  if (!generator->SetSpeedRatios(voice_.speedRatios)) return StatusCode::INVALID_INPUT_ERROR;
  SetTimingGenerator(std::move(generator));
  return StatusCode::SUCCESS;
}

StatusCode DnnSynthesizer::BuildTiming(const SynthesisConfiguration& configuration) {
  const size_t styles = voice_.GetNumberOfStyleCodes();
  if (styles > 0) defaultEmotionWeights_.SetRatio(FirstOfN(styles));
  defaultStyleWeights_.SetRatio(FirstOfN(std::max<size_t>(1, voice_.GetNumberOfEmotionCodes())));
  realtimeSpeedControl_ = configuration.realtimeSpeedControl;
  labelHolder_.SetLastStateIndex(voice_.numStates == 0 ? 0 : voice_.numStates - 1);
  phonemeStyleRatio_ = std::make_unique<InterpolationRatio>(&defaultStyleWeights_, &pdfSequence_);
  if (voice_.GetModuleManager().GetModel(DNN_MODEL_DURNN, 0) == nullptr) return BuildHmmTiming(configuration);
  auto timingVoice = std::make_unique<DnnTimingVoice>(voice_);
  auto generator = std::make_unique<DnnTimingGenerator>(timingVoice.get(), &labelAnalyzer_, &labelHolder_,
                                                        phonemeStyleRatio_.get(), &defaultEmotionWeights_);
  StatusCode result;
  generator->Construct(result, configuration);
  if (!result.IsSuccess()) return StatusCode::INVALID_INPUT_ERROR;
  if (!generator->SetDurationExtensionType(static_cast<int>(voice_.durationExtensionType))) {
    return StatusCode::INVALID_INPUT_ERROR;
  }
  timingVoice_ = std::move(timingVoice);
  SetTimingGenerator(std::move(generator));
  return StatusCode::SUCCESS;
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateEditedNetworkInput(Stage* upstream) {
  const DnnModel* cnn1 = voice_.GetModuleManager().GetModel(DNN_MODEL_CNN1, 0);
  if (upstream == nullptr || cnn1 == nullptr) return nullptr;
  const uint64_t w = cnn1->GetNumOutputDimensions();
  std::vector<Stage*> sources;
  std::vector<uint64_t> widths;
  bool upstreamUsed = false;
  uint64_t u = 0;
  for (size_t i = 0; i < voice_.acousticFeatures.size() && i < voice_.acousticFeatureDimensions.size() && u < w;
       ++i) {
    const std::string& name = voice_.acousticFeatures[i];
    const uint64_t r = std::min(voice_.acousticFeatureDimensions[i], w - u);
    Stage* source = nullptr;
    if (name == "LF0" || name == "VIB") {
      if (IParameterCache<double>* cache = FindParameterCache(name)) {
        // The edited stream's values with its unvoiced frames filled, and a
        // flag column (1 for a frame the stream had a value in): as wide as
        // a feature whose last column is its voicing.
        constexpr uint64_t kMaximumGap = 200;
        const uint64_t values = cache->GetDimension();
        Stage* reader = CreateCacheReader(cache, &labelHolder_, nullptr);
        const std::vector<double> initials(values, name == "LF0" ? 5.0 : 20.0);
        auto interpolator =
            std::make_unique<SequenceInterpolator<double>>(reader, values, initials.data(), kMaximumGap);
        registry_.AddToLevel(release_level::kEditedStreams, interpolator.get());
        source = registry_.AddStage(std::move(interpolator));
        // A feature without a voicing column, or one cut at the CNN1 width,
        // takes the first r of those columns: filled values, never the
        // unset mark. A feature wider than values and flag cannot be fed
        // and is refused by the slicer.
        if (r != values + 1) source = CreateSlicer(source, values + 1, 0, r);
      }
    } else if (name == "BAP0") {
      if (IParameterCache<double>* cache = FindParameterCache(stream::kHusky)) {
        source = CreateScaleConverter(CreateCacheReader(cache, &labelHolder_, nullptr), -1.0, 0, 1);
      }
    } else if (name == "MGC0" || name == "MGC") {
      source = CreateCacheReader(FindParameterCache(stream::kC0), &labelHolder_, nullptr);
    } else {
      Stage* reader = upstreamUsed ? CreateCacheReader(cnn1Cache_, &labelHolder_, nullptr)
                                   : CreateCacheReader(cnn1Cache_, upstream, upstream);
      upstreamUsed = true;
      source = CreateSlicer(reader, w, u, r);
    }
    sources.push_back(source);
    widths.push_back(r);
    u += r;
  }
  if (!upstreamUsed) {
    sources.push_back(upstream);
    widths.push_back(0);
  }
  return CreateConcatenator(sources, widths);
}

uint64_t DnnSynthesizer::NetworkKeptFrames() const {
  return static_cast<uint64_t>(std::ceil(kNetworkKeptSeconds * static_cast<double>(voice_.samplingFrequency) /
                                         static_cast<double>(std::max<uint64_t>(voice_.framePeriod, 1))));
}

uint64_t DnnSynthesizer::NetworkKeptStates() const { return std::max<uint64_t>(NetworkKeptFrames() / 4, 1); }

uint64_t DnnSynthesizer::FfnnStatesMadeAhead() const {
  const DnnModel* cnn1 = voice_.GetModuleManager().GetModel(DNN_MODEL_CNN1, 0);
  return cnn1 == nullptr ? 0 : 2 * cnn1->GetSegmentLength();
}

StatusCode DnnSynthesizer::Construct(const SynthesisConfiguration& configuration) {
  StatusCode status = PrepareBuild(configuration);
  if (!status.IsSuccess()) return status;
  status = BuildTiming(configuration);
  if (!status.IsSuccess()) return status;
  status = engineManager_.Build(voice_);
  if (!status.IsSuccess()) return status;
  if (voice_.GetNumberOfStyleCodes() > 0 && !SetDefaultEmotionWeights(FirstOfN(voice_.GetNumberOfStyleCodes()))) {
    Destruct();
    return StatusCode::UNKNOWN_ERROR;
  }
  if (!SetDefaultStyleWeights(voice_.defaultInterpolationRatios)) {
    Destruct();
    return StatusCode::UNKNOWN_ERROR;
  }
  status = BuildFeedForwardNetworks();
  if (!status.IsSuccess()) return status;

  const IDnnManager& modules = voice_.GetModuleManager();
  const DnnModel* cnn1 = modules.GetModel(DNN_MODEL_CNN1, 0);
  const DnnModel* cnn2 = modules.GetModel(DNN_MODEL_CNN2, 0);
  const uint64_t w1 = cnn1->GetNumOutputDimensions();
  const uint64_t w2 = cnn2->GetNumOutputDimensions();
  const uint64_t seg2 = cnn2->GetSegmentLength();
  const int networkLevel = pipelineType_ == 1 ? release_level::kDurations : release_level::kNetworks;

  // CNN1 over the FFNN output spread over the frames.
  Stage* input = BuildNetworkInput(cursor_, effectiveTiming_, modules.GetLabelCompiler(DNN_MODEL_CNN1, 0),
                                   configuration);
  Stage* converter = CreateParameterConverter(input, effectiveTiming_, engineManager_.GetEngine(DNN_MODEL_CNN1, 0), 0,
                                              cnn1->GetNumInputDimensions(), w1, voice_.cnnMinFrames, "CNN1");
  Stage* crossfader = CreateCrossfader(converter, effectiveTiming_, w1, cnn1->GetSegmentLength() - kCrossfadeOverlap,
                                       kCrossfadeOverlap, networkLevel);
  // CNN2's block b reads CNN1's frames up to the end of their crossfade into
  // block b + 1, so CNN1 runs each block beside the one after it.
  if (auto* fader = dynamic_cast<Crossfader*>(crossfader)) {
    fader->SetTwoRangeReader(dynamic_cast<DnnParameterConverter*>(converter));
  }
  cnn1Cache_ = CreatePartialCache(crossfader, w1, networkLevel, "", NetworkKeptFrames());
  cursor_ = crossfader;

  for (auto build : {&DnnSynthesizer::BuildPowerStream, &DnnSynthesizer::BuildVibratoStream}) {
    status = (this->*build)(cnn1Cache_, w1);
    if (!status.IsSuccess()) return status;
  }
  status = BuildPitchStream(cnn1Cache_, w1, configuration);
  if (!status.IsSuccess()) return status;
  status = BuildHuskinessStream(cnn1Cache_, w1);
  if (!status.IsSuccess()) return status;

  // CNN2 over the CNN1 output (edited or not) and the label features again.
  const bool edited = voice_.inputEditableParameterType == 1;
  ITimingInfoGetter* timing = edited ? baseTiming_ : effectiveTiming_;
  const int level = edited ? release_level::kEditedStreams : networkLevel;
  Stage* cnn1Part = edited ? CreateEditedNetworkInput(cursor_) : CreateCacheReader(cnn1Cache_, cursor_, cursor_);
  cnn1Part = CreatePrefetcher(cnn1Part, w1, seg2, level);
  Stage* labelPart = BuildNetworkInput(CreateCacheReader(ffnnCache_, &labelHolder_, nullptr), timing,
                                       modules.GetLabelCompiler(DNN_MODEL_FFNN, 0), configuration);
  Stage* cnn2Input = CreateConcatenator({cnn1Part, labelPart}, {w1, cnn1->GetNumInputDimensions()});
  converter = CreateParameterConverter(cnn2Input, timing, engineManager_.GetEngine(DNN_MODEL_CNN2, 0), 0,
                                       cnn2->GetNumInputDimensions(), w2, voice_.cnnMinFrames, "CNN2");
  crossfader = CreateCrossfader(converter, timing, w2, seg2 - kCrossfadeOverlap, kCrossfadeOverlap, level);
  cnn2Cache_ = CreatePartialCache(crossfader, w2, level, "", NetworkKeptFrames());
  cursor_ = crossfader;

  status = BuildAlphaStream();
  if (!status.IsSuccess()) return status;
  status = BuildSpectrumStream(cnn2Cache_, crossfader, w2, w1, seg2, configuration);
  if (!status.IsSuccess()) return status;
  status = BuildAperiodicityStream(cnn2Cache_, w2, w1, seg2);
  if (!status.IsSuccess()) return status;
  status = BuildLatentStream(cnn2Cache_, w2, w1);
  if (!status.IsSuccess()) return status;

  // The waveform end by the kind of the voice's vocoder: the neural vocoder
  // straight from the streams, or the filter vocoder over an excitation
  // (refined by the excitation network of kind 2).
  cursor_ = nullptr;
  switch (GetNeuralVocoderType()) {
    case 1:
      status = BuildContinuousPitchStream();
      if (!status.IsSuccess()) return status;
      status = BuildNeuralVocoderChain(configuration);
      break;
    case 0:
    case 2:
      status = BuildExcitation(configuration);
      if (status.IsSuccess()) status = BuildMlsaVocoderChain(configuration);
      break;
    default: status = StatusCode::IO_ERROR; break;
  }
  if (!status.IsSuccess()) {
    Destruct();
    return status;
  }
  return StatusCode::SUCCESS;
}

std::unique_ptr<DnnSynthesizer> MakeDnnSynthesizer(DnnVoice& voice, const LabelAnalyzer& labelAnalyzer,
                                                   const SynthesisConfiguration& configuration, StatusCode& status) {
  return MakeDnnSynthesizer(voice, labelAnalyzer, nullptr, nullptr, configuration, status);
}

std::unique_ptr<DnnSynthesizer> MakeDnnSynthesizer(DnnVoice& voice, const LabelAnalyzer& labelAnalyzer,
                                                   const HmmVoiceSetManager* hmmVoiceSets,
                                                   NeuralVocoder* neuralVocoder,
                                                   const SynthesisConfiguration& configuration, StatusCode& status) {
  auto synthesizer = std::make_unique<DnnSynthesizer>(voice, labelAnalyzer, hmmVoiceSets, neuralVocoder);
  status = synthesizer->Construct(configuration);
  if (!status.IsSuccess()) synthesizer.reset();
  return synthesizer;
}

}  // namespace plloquen2
