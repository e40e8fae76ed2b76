#pragma once

// The loaded description of one neural voice: signal constants, languages
// with their per-language settings, network dimensions, acoustic feature
// layout, tuning tables, and the networks. Filled once by Load from the
// voice settings (a Configuration in binary form) and the network data that
// follows them in the deciphered voice stream; read-only afterwards.

#include <cstdint>
#include <map>
#include <span>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/language/language.h"
#include "foundation/status/status_code.h"
#include "foundation/stream/stream_interfaces.h"
#include "label/label_analyzer.h"
#include "label/label_pattern_pool.h"
#include "voice/dnn/dnn_module_manager.h"
#include "voice/dnn/language_keys.h"
#include "voice/hmm/dnn_duration_modifier.h"

namespace plloquen2 {

class DnnVoice {
 public:
  // Code vectors and per-emotion tuning of one language.
  class Settings {
   public:
    virtual ~Settings() { Clear(); }
    // S, E, P: style, emotion and speaker dimensions. 0, or 2 on any refusal.
    StatusCode Load(const Configuration& configuration, int32_t language, uint64_t styleDimensions,
                    uint64_t emotionDimensions, uint64_t speakerDimensions);
    void Clear();
    size_t GetNumberOfStyleCodes() const { return styleCodes.size(); }
    size_t GetNumberOfEmotionCodes() const { return emotionCodes.size(); }

    std::vector<double> speakerCode;
    CodeTable emotionCodes;
    CodeTable styleCodes;
    std::vector<double> durationSpeakerCode;
    CodeTable durationStyleCodes;
    CodeTable durationEmotionCodes;
    CodeTable hmmDurationCodes;
    std::vector<double> alpha;
    std::vector<double> minAlpha;
    std::vector<double> maxAlpha;
    std::vector<double> tune;
    std::vector<double> minTune;
    std::vector<double> maxTune;
    std::vector<double> volume;
    std::vector<double> lf0Shift;
    std::vector<double> vuvShift;
    std::vector<double> vibratoAmplitudeRatio;
    std::vector<double> vibratoFrequencyRatio;
  };

  class FirstHarmonicSuppression {
   public:
    virtual ~FirstHarmonicSuppression() { Reset(); }
    void Reset() {
      factor_ = 1.0;
      threshold_ = 25.0;
      margin_ = 15.0;
    }
    void Load(const Configuration& configuration);
    double GetFactor() const { return factor_; }
    double GetThreshold() const { return threshold_; }
    double GetMargin() const { return margin_; }
    bool IsEnabled() const { return !(factor_ == 1.0); }

   private:
    double factor_ = 1.0;
    double threshold_ = 25.0;
    double margin_ = 15.0;
  };

  class Compressor {
   public:
    virtual ~Compressor() { Reset(); }
    void Reset() {
      threshold_ = 0.0;
      shift_ = 0.0;
      rate_ = 1.0;
    }
    void Load(const Configuration& configuration);
    double GetThreshold() const { return threshold_; }
    double GetShift() const { return shift_; }
    double GetRate() const { return rate_; }
    bool IsEnabled() const { return !(shift_ == 0.0) || !(rate_ == 1.0); }

   private:
    double threshold_ = 0.0;
    double shift_ = 0.0;
    double rate_ = 1.0;
  };

  explicit DnnVoice(LabelAnalyzer& labelAnalyzer);
  virtual ~DnnVoice();
  DnnVoice(const DnnVoice&) = delete;
  DnnVoice& operator=(const DnnVoice&) = delete;

  // Clears the voice and fills it from the stream (settings, then the
  // networks through the back end the settings choose). Refused data gives
  // 2; a StreamException while reading is reported on the standard error
  // and gives 2. Malformed numbers throw std::invalid_argument or
  // std::out_of_range. libraryDirectories are the only folders a native
  // network library is loaded from.
  // libraryKey is the voice-data key that checks a native library's reply.
  // With waitForNetworks false, networks may still be in preparation when
  // Load returns success; FinishNetworks must follow before any use.
  StatusCode Load(IInputStream& stream, const std::vector<std::string>& libraryDirectories,
                  std::span<const unsigned char> libraryKey = {}, bool waitForNetworks = true);
  // Waits for the networks a Load left in preparation: success, or 2 with the
  // failure reported as Load reports it and the voice cleared.
  StatusCode FinishNetworks();
  void Clear();

  // The record of the language, else of language 0, else the smallest id.
  // Throws SynthesizerException when the voice has no language settings.
  const Settings& GetLanguageSettings(int32_t language) const;
  size_t GetNumberOfEmotionCodes() const { return GetLanguageSettings(0).GetNumberOfEmotionCodes(); }
  size_t GetNumberOfStyleCodes() const { return GetLanguageSettings(0).GetNumberOfStyleCodes(); }
  size_t GetNumberOfDurationEmotionCodes() const { return GetLanguageSettings(0).durationEmotionCodes.size(); }
  size_t GetNumberOfDurationStyleCodes() const { return GetLanguageSettings(0).durationStyleCodes.size(); }
  // Places [begin, end) of a named acoustic feature; (0, 0) when absent.
  std::pair<uint64_t, uint64_t> GetAcousticFeatureRange(const std::string& name) const;

  LabelAnalyzer& GetLabelAnalyzer() const { return labelAnalyzer_; }
  LabelPatternPool& GetLabelPatternPool() { return patternPool_; }
  const IDnnManager& GetModuleManager() const { return moduleManager_; }
  IDnnManager& GetModuleManager() { return moduleManager_; }
  const std::map<Language, std::unique_ptr<Settings>>& GetAllLanguageSettings() const { return languageSettings_; }

  uint64_t majorVersion = 0;
  uint64_t minorVersion = 0;
  uint64_t samplingFrequency = 48000;
  uint64_t framePeriod = 240;
  uint64_t numStates = 5;
  std::vector<Language> languages;
  uint64_t gamma = 0;
  double pitchReproducibility = 1.0;
  double maxPitchReproducibility = 1.0;
  double timingReproducibility = 1.0;
  uint64_t padeOrder = 0;
  uint64_t cnnMinFrames = 1;
  uint64_t bapShiftBeginIndex = 2;
  uint64_t bapShiftEndIndex = 11;
  double voicedExcitationNoiseWeight = 1.0;
  double voicedExcitationPitchWeight = 1.0;
  double unvoicedExcitationNoiseWeight = 1.0;
  std::vector<std::unique_ptr<DnnDurationModifier>> durationModifiers;
  std::vector<std::unique_ptr<DnnDurationModifier>> phonemeDurationModifiers;
  std::vector<std::string> ralCorePhonemes;
  std::vector<std::string> basicTimingGaps;
  std::vector<double> defaultInterpolationRatios;
  uint64_t lf0ContextDimensions = 0;
  uint64_t styleContextDimensions = 0;
  uint64_t emotionContextDimensions = 0;
  uint64_t speakerContextDimensions = 0;
  uint64_t frameContextDimensions = 0;
  uint64_t stateContextDimensions = 0;
  uint64_t phonemeContextDimensions = 0;
  std::vector<std::string> acousticFeatures;
  std::vector<uint64_t> acousticFeatureDimensions;
  std::vector<double> speedRatios;
  CodeTable huskyShifts;
  CodeTable mgcMultiply;
  CodeTable mgcShift;
  uint32_t excitationType = 1;
  std::vector<double> bapThresholds;
  std::vector<double> bapSigmoidGains;
  uint64_t lf0VuvMajorityFilterSize = 0;
  uint64_t vibVuvMajorityFilterSize = 0;
  uint8_t noiseGate = 0;
  double noiseGateC0Threshold = 3.0;
  FirstHarmonicSuppression firstHarmonicSuppression;
  Compressor compressor;
  uint64_t mlsaTimeInterpolationType = 0;
  uint32_t defaultMlsaType = 1;
  std::string skippingPatterns;
  uint8_t inputEditableParameterType = 0;
  uint32_t durationExtensionType = 1;
  bool useStyleForDuration = false;

 private:
  StatusCode LoadSettings(const Configuration& configuration);
  StatusCode LoadNetworks(IInputStream& stream, const Configuration& configuration,
                          const std::vector<std::string>& libraryDirectories, std::span<const unsigned char> libraryKey,
                          bool waitForNetworks);
  bool CheckNetworkDimensions(const Configuration& configuration) const;
  void ResetValues();

  LabelAnalyzer& labelAnalyzer_;
  LabelPatternPool patternPool_;
  std::unique_ptr<IDnnModuleLoader> moduleLoader_;
  DnnModuleManager moduleManager_;
  std::map<Language, std::unique_ptr<Settings>> languageSettings_;
};

}  // namespace plloquen2
