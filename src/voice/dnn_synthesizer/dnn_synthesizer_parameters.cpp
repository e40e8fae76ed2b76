// Parameter access of the DNN synthesizer: global and vocoder parameters
// through the changer maps, default weights, frame curves through the
// overwriter map and generated streams through the cache and stream maps.
#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <stdexcept>

#include "foundation/status/exceptions.h"
#include "synthesis/stages/parameter_containers.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/release_levels.h"
#include "voice/dnn_synthesizer/stream_names.h"
#include "voice/synthesizer/parameter_types.h"

namespace plloquen2 {

namespace {

// Release levels of the changes (levels nearer the waveform keep less).
constexpr int kDefaultWeightsLevel = release_level::kDurations;
// Frame style rows weight the networks' emotion code columns: the network
// outputs hang at the network level, or at the duration level with
// "stretch_after_generation".
constexpr int kFrameStyleLevel = release_level::kNetworks;
constexpr int kStretchedNetworkLevel = release_level::kDurations;
constexpr int kGlobalParameterLevel = release_level::kGeneratedStreams;
constexpr int kCurveLevel = release_level::kEditedStreams;
constexpr int kVocoderLevel = release_level::kWaveform;

bool AllFinite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

bool DnnSynthesizer::GetParameterStream(int type, std::string& name, uint64_t& index) {
  index = 0;
  using G = GlobalParameterType;
  switch (static_cast<G>(type)) {
    case G::ALPHA: name = stream::kAlpha; return true;
    case G::C0: name = stream::kC0; return true;
    case G::LF0: name = stream::kLf0; return true;
    case G::VIBRATO_DEPTH: name = stream::kVib; return true;
    case G::VIBRATO_RATE: name = stream::kVib; index = 1; return true;
    case G::HUSKY: name = stream::kHusky; return true;
    case G::PITCH_TUNE: name = stream::kPitchTune; return true;
  }
  return false;
}

bool DnnSynthesizer::SetGlobalParameter(int type, double value) {
  std::string name;
  uint64_t index = 0;
  if (!GetParameterStream(type, name, index)) return false;
  // A value that is no number passes the limits unchanged, and an infinite
  // one turns into no number where it scales a zero: neither is taken.
  if (!std::isfinite(value)) return false;
  DnnStageRegistry::ChangerSet* set = registry_.FindGlobalParameterChanger(name);
  if (set == nullptr) return false;
  if (set->GetChange(index) != value) {
    Stop();
    ReleaseLevel(kGlobalParameterLevel);
    set->SetChange(index, value);
  }
  return true;
}

double DnnSynthesizer::GetGlobalParameter(int type) {
  std::string name;
  uint64_t index = 0;
  if (!GetParameterStream(type, name, index)) return 0.0;
  DnnStageRegistry::ChangerSet* set = registry_.FindGlobalParameterChanger(name);
  return set == nullptr ? 0.0 : set->GetChange(index);
}

bool DnnSynthesizer::SetVocoderParameter(int type, double value) {
  if (type != ToInt(GlobalParameterType::LF0) || !std::isfinite(value)) return false;
  DnnStageRegistry::ChangerSet* set = registry_.FindVocoderParameterChanger(stream::kLf0);
  if (set == nullptr) return false;
  if (set->GetChange(0) != value) {
    Stop();
    ReleaseLevel(kVocoderLevel);
    set->SetChange(0, value);
  }
  return true;
}

double DnnSynthesizer::GetVocoderParameter(int type) {
  if (type != ToInt(GlobalParameterType::LF0)) return 0.0;
  DnnStageRegistry::ChangerSet* set = registry_.FindVocoderParameterChanger(stream::kLf0);
  return set == nullptr ? 0.0 : set->GetChange(0);
}

bool DnnSynthesizer::SetDefaultWeights(GlobalInterpolationRatio& ratio, size_t codes,
                                       const std::vector<double>& weights) {
  if (voice_.samplingFrequency == 0 || weights.size() > codes) return false;
  // A weight that is no number (or infinite) would leave every weight of the
  // normalised vector no number.
  if (!AllFinite(weights)) return false;
  std::vector<double> copy = weights;
  const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
  if (copy.size() < codes || sum == 0.0) {
    copy.resize(codes, 0.0);
    if (sum == 0.0) copy.assign(codes, 1.0 / static_cast<double>(codes));
  }
  Stop();
  ReleaseLevel(kDefaultWeightsLevel);
  return ratio.SetRatio(copy);
}

bool DnnSynthesizer::SetDefaultStyleWeights(const std::vector<double>& weights) {
  return SetDefaultWeights(defaultStyleWeights_, voice_.GetNumberOfEmotionCodes(), weights);
}

bool DnnSynthesizer::SetDefaultEmotionWeights(const std::vector<double>& weights) {
  return SetDefaultWeights(defaultEmotionWeights_, voice_.GetNumberOfStyleCodes(), weights);
}

bool DnnSynthesizer::SetAcousticParameters(int type, const std::vector<double>* values) {
  if (type == ToInt(AcousticParameterType::FRAME_STYLE_WEIGHTS)) {
    return SetUserRows(frameStyleRatio_.get(), values, pipelineType_ == 1 ? kStretchedNetworkLevel : kFrameStyleLevel);
  }
  std::string name;
  uint64_t index = 0;
  if (!GetParameterStream(type, name, index)) return false;
  ParameterOverwriter<double>* overwriter = registry_.FindOverwriter(name);
  if (overwriter == nullptr) return false;
  // A curve value that is no number would pass the limits and reach the
  // waveform; the markers of kept and unset frames are finite.
  if (values != nullptr && !AllFinite(*values)) return false;
  if (!overwriter->IsDifferent(index, values)) return true;
  Stop();
  ReleaseLevel(type == ToInt(AcousticParameterType::PITCH_TUNE) ? kGlobalParameterLevel : kCurveLevel);
  overwriter->Set(index, values);
  return true;
}

void DnnSynthesizer::ParameterContainer::SetParameters(const double* source, uint64_t dimension, uint64_t frames) {
  if (first > dimension || width > dimension - first) {
    throw std::out_of_range("ParameterContainer::SetParameters() Value index is out of range.");
  }
  for (uint64_t i = 0; i < frames; ++i) {
    if (i >= capacity) throw std::out_of_range("ParameterContainer::SetParameters() Frame index is out of range.");
    if (destination->size() < (i + 1) * width) destination->resize((i + 1) * width);
    const double* frame = source + i * dimension + first;
    std::copy(frame, frame + width, destination->begin() + static_cast<std::ptrdiff_t>(i * width));
  }
}

bool DnnSynthesizer::GetFrameParameters(const std::string& name, uint64_t first, uint64_t count, uint64_t dimension,
                                        bool generate, ParameterContainer& container, uint64_t& frames) {
  if (dimension == 0) throw std::runtime_error("DnnSynthesizer::GetFrameParameters() Vector length is zero.");
  frames = 0;
  if (container.destination == nullptr || count == 0) return false;
  frameScratch_.assign(count * dimension, 0.0);
  VectorParameterWrapper<double> scratch(frameScratch_.data(), dimension);
  uint64_t read = 0;
  if (IParameterCache<double>* cache = registry_.FindParameterCache(name)) {
    read = cache->Get(first, count, scratch, generate);
  } else if (Stage* stream = registry_.FindStream(name)) {
    if (first > static_cast<uint64_t>(INT32_MAX)) throw StreamException("Failed to seek generator.");
    Stop();
    const uint64_t remembered = stream->GetPosition();
    if (stream->Seek(static_cast<int32_t>(first), FROM_BEGIN) != first) throw StreamException("Failed to seek generator.");
    read = std::min(stream->Read(count, scratch), count);
    if (remembered > static_cast<uint64_t>(INT32_MAX) ||
        stream->Seek(static_cast<int32_t>(remembered), FROM_BEGIN) != remembered) {
      throw StreamException("Failed to seek generator.");
    }
  } else {
    return false;
  }
  container.SetParameters(frameScratch_.data(), dimension, read);
  frames = read;
  return true;
}

}  // namespace plloquen2
