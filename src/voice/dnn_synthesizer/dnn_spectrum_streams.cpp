// Spectrum and latent streams cut from the CNN2 output: the mel-cepstrum
// with the power coefficient of "C0" in front and the voice's spectral
// corrections, and the latent features of the neural vocoders.
#include <algorithm>

#include "synthesis/modifiers/mcep_power_denormalizer.h"
#include "synthesis/modifiers/spectrum_changer.h"
#include "synthesis/modifiers/style_parameter_stages.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/stream_names.h"

namespace plloquen2 {

namespace {

// Column ranges are half-open and count from the start of the voice's layout. The normalised flag
// marks coefficients that must be combined with the power by a denormalizer instead of simply
// being placed behind it.
struct SpectralForm {
  std::pair<uint64_t, uint64_t> power;
  std::pair<uint64_t, uint64_t> coefficients;
  bool normalised = false;
};

// The first spectral form the voice's layout holds; false for none.
bool FindSpectralForm(const DnnVoice& voice, SpectralForm& form) {
  auto present = [](const std::pair<uint64_t, uint64_t>& r) { return r.second > r.first; };
  // Split layouts are tried first and need both parts; a power column without its remaining
  // coefficients does not count. Within each pass the plain form wins over the normalised one.
  for (const auto& [prefix, normalised] : {std::pair<const char*, bool>{"MGC", false}, {"PMGC", true}}) {
    const auto c0 = voice.GetAcousticFeatureRange(std::string(prefix) + "0");
    const auto rest = voice.GetAcousticFeatureRange(std::string(prefix) + "1");
    if (present(c0) && present(rest)) {
      form = {c0, rest, normalised};
      return true;
    }
  }
  for (const auto& [name, normalised] : {std::pair<const char*, bool>{"MGC", false}, {"PMGC", true}}) {
    const auto whole = voice.GetAcousticFeatureRange(name);
    if (present(whole)) {
      // A whole range of 40 to 90 becomes power 40 to 41 and coefficients 41 to 90. A range of one
      // column leaves no coefficients, which the caller rejects.
      form = {{whole.first, whole.first + 1}, {whole.first + 1, whole.second}, normalised};
      return true;
    }
  }
  return false;
}

}  // namespace

// Needs the power stream, and with first harmonic suppression also the pitch with vibrato and the
// shifted alpha, so it has to run after their builders.
StatusCode DnnSynthesizer::BuildSpectrumStream(IParameterCache<double>* cnn2Output, IParameterOpener* cnn2Chain,
                                               uint64_t width, uint64_t cnn2Begin, uint64_t cnn2Segment,
                                               const SynthesisConfiguration& configuration) {
  SpectralForm form;
  if (!FindSpectralForm(voice_, form)) return StatusCode::IO_ERROR;
  const uint64_t m = form.coefficients.second - form.coefficients.first;
  if (form.power.second - form.power.first != 1 || m == 0 || form.coefficients.first < cnn2Begin) {
    return StatusCode::IO_ERROR;
  }
  // This reader opens and closes the CNN2 chain itself. The aperiodicity and latent readers of the
  // same cache are tied to the label holder instead.
  Stage* stream = CreateSlicer(CreateCacheReader(cnn2Output, cnn2Chain, cnn2Chain), width,
                               form.coefficients.first - cnn2Begin, m);
  if (voice_.inputEditableParameterType == 0) stream = CreateTimeStretcher(stream, m);
  Stage* c0 = FindStream(stream::kC0);
  // The power coefficient comes from the edited stream, not from the CNN2 output, so the user's
  // changes reach the spectrum in both forms.
  if (form.normalised) {
    stream = c0 != nullptr && stream != nullptr
                 ? registry_.AddStage(std::make_unique<McepPowerDenormalizer>(*c0, *stream))
                 : nullptr;
  } else if (c0 != nullptr && stream != nullptr) {
    stream = CreateConcatenator({c0, stream}, {1, m});
  } else {
    stream = nullptr;
  }
  // Multiplication has to precede the shift. With factor 2 and shift 1, a coefficient of 3 becomes
  // 7; the other way round it would become 8.
  if (stream != nullptr && !voice_.mgcMultiply.empty()) {
    stream = registry_.AddStage(
        std::make_unique<StyleParameterMultiplier>(stream, frameStyleRatio_.get(), 1, voice_.mgcMultiply));
  }
  if (stream != nullptr && !voice_.mgcShift.empty()) {
    stream = registry_.AddStage(
        std::make_unique<StyleParameterShifter>(stream, frameStyleRatio_.get(), 1, voice_.mgcShift));
  }
  if (voice_.firstHarmonicSuppression.IsEnabled()) {
    Stage* logF0 = FindStream(stream::kLf0WithVibrato);
    Stage* f0 = CreateCacheReader(FindParameterCache(stream::kLf0WithVibrato), logF0, logF0);
    Stage* alpha = CreateCacheReader(FindParameterCache(stream::kShiftedAlpha), &labelHolder_, nullptr);
    stream = CreateFirstHarmonicSuppressor(stream, f0, alpha);
  }
  // With zero steps and an averaging rate of 1.0 the changer is left out.
  if (stream != nullptr &&
      (configuration.spectrumChangerNumSteps != 0 || configuration.spectrumChangerAveragingRate != 1.0)) {
    stream = registry_.AddStage(std::make_unique<SpectrumChanger>(
        *stream, GetStreamDimension("MGC"), voice_.samplingFrequency, configuration.spectrumChangerNumSteps,
        configuration.spectrumChangerLogScaleStepFlag, configuration.spectrumChangerAveragingRate));
  }
  if (givenExcitation_) {
    stream = CreateMlsaCheck(stream);
    // Turns the prefetching time into whole frames, rounded down: 48000 Hz, 0.1 s and a period of
    // 240 samples give 20. A zero period gives 0 and so no prefetcher, which also avoids the
    // division.
    const uint64_t frames =
        voice_.framePeriod == 0
            ? 0
            : static_cast<uint64_t>(static_cast<double>(voice_.samplingFrequency) *
                                    configuration.excitationPrefetchingTime / static_cast<double>(voice_.framePeriod));
    if (frames > 0) {
      // At least two CNN2 segments are fetched ahead: 20 frames with a segment of 50 are raised to
      // 100.
      stream = CreatePrefetcher(stream, 1 + m - (form.normalised ? 1 : 0), std::max(frames, 2 * cnn2Segment),
                                release_level::kWaveform);
    }
  }
  return AddStream(stream::kMgc, stream) ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
}

// A voice without latent features succeeds without a stream. A range that begins before the CNN2
// output is an error, since the column offset would wrap below zero.
StatusCode DnnSynthesizer::BuildLatentStream(IParameterCache<double>* cnn2Output, uint64_t width,
                                             uint64_t cnn2Begin) {
  const auto range = voice_.GetAcousticFeatureRange("LAT");
  if (range.second <= range.first) return StatusCode::SUCCESS;
  if (range.first < cnn2Begin) return StatusCode::IO_ERROR;
  const uint64_t w = range.second - range.first;
  Stage* stream = CreateSlicer(CreateCacheReader(cnn2Output, &labelHolder_, nullptr), width, range.first - cnn2Begin, w);
  if (voice_.inputEditableParameterType == 0) stream = CreateTimeStretcher(stream, w);
  return AddStream(stream::kLat, stream) ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
}

}  // namespace plloquen2
