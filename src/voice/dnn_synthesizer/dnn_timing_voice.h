/*
 * Adapts a DnnVoice to the IDnnTimingVoice interface, so that timing code can work without knowing
 * the voice class. The simple getters read the voice at each call, so a later change to the voice
 * shows in the next answer. The engine is the one piece of state held here, filled by
 * AttachDurationNetwork and emptied by DetachDurationNetwork.
 */
#pragma once
// The voice side of the duration-network timing: a DNN voice's settings,
// its duration network with an engine of its own, and the label features
// the network reads.
#include <memory>

#include "synthesis/timing/dnn_timing_generator.h"
#include "voice/dnn/dnn_voice.h"

namespace plloquen2 {

class DnnTimingVoice : public IDnnTimingVoice {
 public:
  // The voice must outlive this object.
  explicit DnnTimingVoice(DnnVoice& voice) : voice_(voice) {}

  uint64_t GetNumStates() override { return voice_.numStates; }
  std::vector<std::string> GetRealignmentCorePhonemes() override { return voice_.ralCorePhonemes; }
  std::vector<std::string> GetBasicTimingGaps() override { return voice_.basicTimingGaps; }
  double GetTimingReproducibility() override { return voice_.timingReproducibility; }
  // The returned vector is a fresh copy, but its pointers lead to the voice's own modifiers:
  // changing one through them changes the voice.
  std::vector<IParameterVectorModifier*> GetDurationModifiers() override;
  std::vector<IParameterVectorModifier*> GetPhonemeDurationModifiers() override;
  std::vector<double> GetSpeedRatios() override { return voice_.speedRatios; }
  std::vector<int32_t> GetLanguages() override;
  std::vector<double> GetSpeakerCode(int32_t language) override;
  std::vector<std::vector<double>> GetStyleCodes(int32_t language) override;
  std::vector<std::vector<double>> GetEmotionCodes(int32_t language) override;
  // 5 when the voice has no duration network.
  StatusCode AttachDurationNetwork() override;
  // Clears only the engine. MakeDurationNetwork checks the voice's model and not the engine, so
  // getting a stage from it doesn't show that a model is attached.
  void DetachDurationNetwork() override { engine_.Clear(); }
  std::unique_ptr<IRandomAccessParameter<double>> MakeLabelFeatures(IRandomAccessParameter<double>& positions,
                                                                    ITimingInfoGetter& phonemeTiming,
                                                                    uint64_t& columns) override;
  // Null means the network's input width differs from inputDimension; a voice without the network
  // throws instead.
  std::unique_ptr<IRandomAccessParameter<double>> MakeDurationNetwork(IRandomAccessParameter<double>& input,
                                                                      ITimingInfoGetter& phonemeTiming,
                                                                      uint64_t inputDimension,
                                                                      uint64_t& outputDimension,
                                                                      uint64_t& segmentLength) override;
  DnnTimingConfiguration ReadConfiguration(const SynthesisConfiguration& configuration) override;

 private:
  DnnVoice& voice_;
  DnnEngine engine_;
};

}  // namespace plloquen2
