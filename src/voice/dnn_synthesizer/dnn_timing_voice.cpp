/*
 * Answers the duration timing's questions from one DNN voice: settings are copied out of the
 * voice, and the network side is built on the model and label compiler its module manager gives
 * for DNN_MODEL_DURNN at index 0. AttachDurationNetwork puts that model into engine_, and
 * MakeDurationNetwork hands the same engine to the converter it builds. MakeLabelFeatures reports
 * a column count, which is the figure to compare with the network's input width.
 */
#include "voice/dnn_synthesizer/dnn_timing_voice.h"

#include <stdexcept>

#include "voice/dnn/dnn_label_converter.h"
#include "voice/dnn/dnn_model_type.h"
#include "voice/dnn/dnn_parameter_converter.h"
#include "voice/synthesizer/synthesis_configuration.h"

namespace plloquen2 {

namespace {

// Borrows the modifiers as plain interface pointers in their stored order. Ownership stays with
// the unique_ptrs, so a pointer is good only while the voice keeps that modifier. An empty list
// gives an empty result.
std::vector<IParameterVectorModifier*> Faces(const std::vector<std::unique_ptr<DnnDurationModifier>>& modifiers) {
  std::vector<IParameterVectorModifier*> faces;
  for (const auto& modifier : modifiers) faces.push_back(modifier.get());
  return faces;
}

}  // namespace

std::vector<IParameterVectorModifier*> DnnTimingVoice::GetDurationModifiers() {
  return Faces(voice_.durationModifiers);
}

std::vector<IParameterVectorModifier*> DnnTimingVoice::GetPhonemeDurationModifiers() {
  return Faces(voice_.phonemeDurationModifiers);
}

std::vector<int32_t> DnnTimingVoice::GetLanguages() {
  std::vector<int32_t> languages;
  // The enum's numeric value goes out because the interface speaks int32_t, as do the per-language
  // getters below.
  for (const Language language : voice_.languages) languages.push_back(static_cast<int32_t>(language));
  return languages;
}

std::vector<double> DnnTimingVoice::GetSpeakerCode(int32_t language) {
  return voice_.GetLanguageSettings(language).durationSpeakerCode;
}

std::vector<std::vector<double>> DnnTimingVoice::GetStyleCodes(int32_t language) {
  return voice_.GetLanguageSettings(language).durationStyleCodes;
}

std::vector<std::vector<double>> DnnTimingVoice::GetEmotionCodes(int32_t language) {
  return voice_.GetLanguageSettings(language).durationEmotionCodes;
}

// A missing network is an ordinary status here, whereas the two Make methods throw
// std::logic_error for it. Otherwise the result is whatever the engine answers to the model.
StatusCode DnnTimingVoice::AttachDurationNetwork() {
  DnnModel* model = voice_.GetModuleManager().GetModel(DNN_MODEL_DURNN, 0);
  if (model == nullptr) return StatusCode::INVALID_INPUT_ERROR;
  return engine_.SetModel(model);
}

std::unique_ptr<IRandomAccessParameter<double>> DnnTimingVoice::MakeLabelFeatures(
    IRandomAccessParameter<double>& positions, ITimingInfoGetter& phonemeTiming, uint64_t& columns) {
  const IDnnLabelCompiler* compiler = voice_.GetModuleManager().GetLabelCompiler(DNN_MODEL_DURNN, 0);
  if (compiler == nullptr) {
    throw std::logic_error("DnnTimingVoice::MakeLabelFeatures() The voice has no duration network.");
  }
  columns = compiler->GetSize();
  auto converter = std::make_unique<DnnLabelConverter>(*compiler, positions, phonemeTiming);
  // A compiler of size 0 gets no range at all; with size 300 the call is AddRange(0, 300).
  if (columns > 0) converter->AddRange(0, columns);
  return converter;
}

std::unique_ptr<IRandomAccessParameter<double>> DnnTimingVoice::MakeDurationNetwork(
    IRandomAccessParameter<double>& input, ITimingInfoGetter& phonemeTiming, uint64_t inputDimension,
    uint64_t& outputDimension, uint64_t& segmentLength) {
  const DnnModel* model = voice_.GetModuleManager().GetModel(DNN_MODEL_DURNN, 0);
  if (model == nullptr) {
    throw std::logic_error("DnnTimingVoice::MakeDurationNetwork() The voice has no duration network.");
  }
  // A network that takes other columns than the timing generator feeds it
  // would read past its input rows or leave columns unread: no network.
  if (model->GetNumInputDimensions() != inputDimension) return nullptr;
  // Both out values are written only after the width check, so a null return leaves the caller's
  // variables as they were. For example, a model taking 300 inputs offered 310 columns returns
  // null with neither set.
  outputDimension = model->GetNumOutputDimensions();
  segmentLength = model->GetSegmentLength();
  return std::make_unique<DnnParameterConverter>(engine_, input, phonemeTiming, 0, inputDimension, outputDimension, 1,
                                                 "DURNN");
}

DnnTimingConfiguration DnnTimingVoice::ReadConfiguration(const SynthesisConfiguration& configuration) {
  // Fields not assigned below keep what DnnTimingConfiguration's own initialization gives them.
  // Values are carried over without range checks.
  DnnTimingConfiguration result;
  result.timing.numThreads = static_cast<int64_t>(configuration.numThreads);
  result.timing.allowSkippingState = configuration.allowSkippingState;
  result.timing.shortenedSilence = configuration.shortenedSilence;
  result.timing.currentPhonemeExtractor = configuration.currentPhonemeExtractor;
  result.timing.maxDurationVariance = configuration.maxDurationVariance;
  result.timing.maxDurationRate = configuration.maxDurationRate;
  result.realignTiming = configuration.realignTiming;
  result.parameterModification = configuration.parameterModification;
  result.stretchAfterGeneration = configuration.stretchAfterGeneration;
  return result;
}

}  // namespace plloquen2
