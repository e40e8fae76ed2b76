#pragma once

// The typed settings of one synthesizer, read from the SYNTHESIZER_* keys of
// an engine Configuration when a voice builds a synthesizer. Counts and
// numbers are trimmed and converted like stoull / stod (malformed text throws
// std::invalid_argument, overflow std::out_of_range); a switch, word or exact
// word that is not one of its accepted texts makes Read fail, as do negative
// prefetching times, prefetching without threads and real-time speed control
// together with pre-network, excitation or vocoder prefetching.

#include <cstdint>
#include <limits>
#include <string>

#include "foundation/config/configuration.h"
#include "foundation/signal/value_markers.h"
#include "label/label_analyzer.h"
#include "label/label_context_extractor.h"

namespace plloquen2 {

class SynthesisConfiguration {
 public:
  enum RandomAlgorithm : int32_t { RANDOM_GAUSSIAN = 0, RANDOM_M_SEQUENCE = 1 };
  enum ExcitationType : int32_t { EXCITATION_SIMPLE = 0, EXCITATION_MIXED = 1, EXCITATION_FAST_MIXED = 2 };
  enum MlpgType : int32_t { MLPG_FIXED = 0, MLPG_PHRASE = 1, MLPG_SUCCESSIVE = 2 };
  enum MlsaType : int32_t { MLSA_UNSET = 0, MLSA_STANDARD = 1, MLSA_TWOBAND = 2 };

  SynthesisConfiguration() = default;
  virtual ~SynthesisConfiguration() = default;
  SynthesisConfiguration(const SynthesisConfiguration&) = default;
  SynthesisConfiguration& operator=(const SynthesisConfiguration&) = default;

  // Every field back to its default.
  void Reset();
  // Resets, stores the label kind and reads every key in order; false at the
  // first rejected value (fields not yet read keep their defaults).
  bool Read(const Configuration& configuration, const LabelAnalyzer& labelAnalyzer, int32_t labelKind);

  int32_t labelKind = 0;
  uint64_t numThreads = 0;
  bool forcedPhonemeParameters = false;
  bool forcedFrameParameters = false;
  double parameterPrefetchingTime = 0.0;
  double prenetInputPrefetchingTime = 0.0;
  double excitationPrefetchingTime = 0.0;
  double vocoderPrefetchingTime = 0.0;
  bool allowSkippingState = false;
  bool shortenedSilence = false;
  bool realignTiming = false;
  double maxDurationRate = 0.0;
  double maxDurationVariance = kNoLimit;
  bool parameterModification = true;
  bool pitchAdaptation = false;
  int32_t randomAlgorithm = RANDOM_GAUSSIAN;
  int32_t excitationType = EXCITATION_MIXED;
  bool parameterLimitation = false;
  bool medianFilterForPdfVuv = false;
  bool slurSmoothing = false;
  bool equalization = false;
  uint64_t fadeOutFrames = 0;
  bool realtimeSpeedControl = false;
  bool unbiasedInterpolationRatioForTiming = false;
  bool useMaxMsdWeightAmongVoices = false;
  bool longPhonemeSmoothing = false;
  uint64_t longPhonemeSmoothingNumFrames = 20;
  std::string longPhonemeSmoothingPatternsForNotMsdStream;
  int32_t mlpgType = MLPG_FIXED;
  uint64_t mlpgFixedBlockSizeForNotMsdStream = 600;
  uint64_t mlpgFixedBlockSizeForMsdStream = 1200;
  uint64_t mlpgCrossfadeLengthForNotMsdStream = 100;
  uint64_t mlpgCrossfadeLengthForMsdStream = 400;
  std::string mlpgPatternsToDivide;
  std::string mlpgPatternsNotToDivide;
  std::string mlpgPatternsToDivideLongPhrase;
  double mlpgMinPackageLength = std::numeric_limits<double>::max();
  uint64_t mlpgSideBufferSize = 3;
  std::string vibratoPatternsToDivide;
  std::string vibratoPatternsNotToDivide;
  std::string generationSkippingPatterns;
  uint64_t spectrumChangerNumSteps = 0;
  bool spectrumChangerLogScaleStepFlag = true;
  double spectrumChangerAveragingRate = 1.0;
  LabelContextExtractor currentPhonemeExtractor;
  LabelContextExtractor toneExtractor;
  LabelContextExtractor prevPrevScoreFlagsExtractor;
  LabelContextExtractor prevScoreFlagsExtractor;
  LabelContextExtractor currentScoreFlagsExtractor;
  LabelContextExtractor nextScoreFlagsExtractor;
  LabelContextExtractor nextNextScoreFlagsExtractor;
  bool useGivenExcitation = false;
  int32_t mlsaType = MLSA_UNSET;
  // true: "stretch_after_generation".
  bool stretchAfterGeneration = false;
};

// The settings every voice set through the facade starts from.
void SetFacadeSynthesizerDefaults(Configuration& configuration);
// 1: "stretch_after_generation"; any other value "stretch_in_generation".
void SetFacadePipelineType(Configuration& configuration, int pipelineType);
// 0 erases SYNTHESIZER_MLSA_TYPE; 2 sets "twoband"; any other value "standard".
void SetFacadeFilterType(Configuration& configuration, int filterType);

}  // namespace plloquen2
