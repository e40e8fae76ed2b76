// Streams cut from the network outputs that the user shifts and draws: the
// power coefficient "C0", huskiness, alpha and aperiodicity.
#include <stdexcept>

#include "synthesis/modifiers/bap_parameter_shifter.h"
#include "synthesis/modifiers/mcep_bap_converter.h"
#include "synthesis/modifiers/parameter_adder.h"
#include "synthesis/modifiers/parameter_compressor.h"
#include "synthesis/modifiers/parameter_scale_converter.h"
#include "synthesis/stages/constant_parameter_generator.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/stream_names.h"

namespace plloquen2 {

namespace {

// The width the band range must have when the voice has no BAP0. With a BAP0, the same number
// decides whether the bands are converted.
constexpr uint64_t kAperiodicityBands = 22;

}  // namespace

// Delivers one column, which BuildSpectrumStream later looks up as the power coefficient, so this
// has to run first. The name is checked before anything is built, so a repeated call adds no
// stages.
StatusCode DnnSynthesizer::BuildPowerStream(IParameterCache<double>* cnn1Output, uint64_t width) {
  if (registry_.HasStream(stream::kC0)) return StatusCode::LOGIC_ERROR;
  uint64_t place = 0;
  // Names that hold the power coefficient alone come before the whole spectra, where it is the
  // first column. A voice with only an MGC range of 3 to 28 gives place 3.
  for (const char* name : {"MGC0", "PMGC0", "MGC", "PMGC"}) {
    const auto range = voice_.GetAcousticFeatureRange(name);
    if (range.second > range.first) {
      place = range.first;
      break;
    }
  }
  Stage* stream = CreateSlicer(CreateCacheReader(cnn1Output, &labelHolder_, nullptr), width, place, 1);
  stream = CreateTimeStretcher(stream, 1);
  // The compressor sits ahead of the noise gate and the global shift, so its threshold is compared
  // with the voice's own level and does not move with the user's settings.
  if (stream != nullptr && voice_.compressor.IsEnabled()) {
    auto compressor = std::make_unique<ParameterCompressor>(*stream);
    compressor->SetEntry(0, voice_.compressor.GetThreshold(), voice_.compressor.GetShift(),
                         voice_.compressor.GetRate());
    stream = registry_.AddStage(std::move(compressor));
  }
  stream = CreateNoiseGate(stream, baseTiming_, release_level::kGeneratedStreams);
  Stage* shifter = CreateGlobalParameterChanger(stream, stream::kC0);
  Stage* original = CreateCacheReader(
      CreateFullCache(shifter, 1, release_level::kGeneratedStreams, stream::kOriginalC0), shifter, shifter);
  Stage* overwriter = CreateNamedOverwriter(original, stream::kC0);
  Stage* edited = CreateCacheReader(CreateFullCache(overwriter, 1, release_level::kEditedStreams, stream::kC0),
                                    overwriter, overwriter);
  return AddStream(stream::kC0, edited) ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
}

// Supports two layouts: with a BAP0 column the huskiness is predicted by the network, without one
// it comes from the shifter alone. BuildAperiodicityStream reads the resulting stream, so it must
// run after this.
StatusCode DnnSynthesizer::BuildHuskinessStream(IParameterCache<double>* cnn1Output, uint64_t width) {
  auto bap = voice_.GetAcousticFeatureRange("BAP");
  if (bap.second <= bap.first) bap = voice_.GetAcousticFeatureRange("BAP1");
  if (bap.second <= bap.first) return StatusCode::IO_ERROR;
  const auto bap0 = voice_.GetAcousticFeatureRange("BAP0");
  if (registry_.HasStream(stream::kHusky)) return StatusCode::LOGIC_ERROR;
  Stage* changer = nullptr;
  // There is no predicted curve to start from here, and the bands must have the exact width that
  // the band shifter is later used with.
  if (bap0.second <= bap0.first) {
    if (bap.second - bap.first != kAperiodicityBands) return StatusCode::IO_ERROR;
    changer = CreateHuskyShifter();
  } else {
    if (bap0.second - bap0.first != 1) return StatusCode::INVALID_INPUT_ERROR;
    // Huskiness is the negated BAP0, shifted by the style's HUSKY_SHIFT.
    Stage* stream = CreateSlicer(CreateCacheReader(cnn1Output, &labelHolder_, nullptr), width, bap0.first, 1);
    // A BAP0 of -3 becomes a huskiness of 3, so that a larger value means huskier for the style
    // shift and the user. BuildAperiodicityStream flips the sign back.
    stream = CreateScaleConverter(CreateTimeStretcher(stream, 1), -1.0, 0, 1);
    stream = CreateStyleShifter(stream, frameStyleRatio_.get(), voice_.huskyShifts, 0);
    changer = CreateGlobalParameterChanger(stream, stream::kHusky);
  }
  Stage* original = CreateCacheReader(
      CreateFullCache(changer, 1, release_level::kGeneratedStreams, stream::kOriginalHusky), changer, changer);
  Stage* edited = original;
  // The user's curve is held between -20 and 20, and is applied only when forced frame parameters
  // exist.
  if (forcedFrameParameters_) edited = CreateOverwriter(original, stream::kHusky, {-20.0}, {20.0});
  Stage* stream =
      CreateCacheReader(CreateFullCache(edited, 1, release_level::kEditedStreams, stream::kHusky), edited, edited);
  return AddStream(stream::kHusky, stream) ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
}

// The user edits a relative alpha from -1 to 1. Each emotion turns it into an absolute value
// within its own limits, and these are then blended by style ratio and selected by language.
StatusCode DnnSynthesizer::BuildAlphaStream() {
  if (registry_.HasStream(stream::kShiftedAlpha)) return StatusCode::LOGIC_ERROR;
  Stage* shifter = CreateAlphaShifter();
  Stage* original = CreateCacheReader(
      CreateFullCache(shifter, 1, release_level::kGeneratedStreams, stream::kOriginalAlpha), shifter, shifter);
  Stage* edited = original;
  if (forcedFrameParameters_) edited = CreateOverwriter(original, stream::kAlpha, {-1.0}, {1.0});
  ExclusiveFullParameterCache<double>* user = CreateFullCache(edited, 1, release_level::kEditedStreams, stream::kAlpha);

  const size_t codes = voice_.GetNumberOfEmotionCodes();
  const std::vector<Language> languages = GetChainLanguages();
  std::vector<Stage*> perLanguage;
  bool first = true;
  for (const Language language : languages) {
    const DnnVoice::Settings& settings = voice_.GetLanguageSettings(language);
    std::vector<Stage*> sources;
    for (size_t i = 0; i < codes; ++i) {
      // An emotion without an entry counts as alpha 0; the lists may be shorter than the number of
      // emotion codes.
      const double a = i < settings.alpha.size() ? settings.alpha[i] : 0.0;
      auto constant = std::make_unique<ConstantParameterGenerator<double>>(&labelHolder_);
      constant->vector = {a};
      Stage* source = registry_.AddStage(std::move(constant));
      if (user != nullptr) {
        // a + u * (a - MIN) for a negative user alpha u, a + u * (MAX - a)
        // for a positive one: the range [MIN, MAX] for u in [-1, 1].
        const double below = a - (i < settings.minAlpha.size() ? settings.minAlpha[i] : a);
        const double above = (i < settings.maxAlpha.size() ? settings.maxAlpha[i] : a) - a;
        // Only the first reader is tied to the stages that fill the user cache; the rest share its
        // contents and hang on the label holder, so those stages are opened once.
        Stage* reader = first ? CreateCacheReader(user, edited, edited) : CreateCacheReader(user, &labelHolder_, nullptr);
        first = false;
        auto scaled = std::make_unique<ParameterNegativePositiveScaleChanger>(*reader);
        scaled->SetScales(below, above);
        Stage* change = registry_.AddStage(std::move(scaled));
        auto adder = std::make_unique<ParameterAdder>();
        adder->PushBackGenerator(source);
        adder->PushBackGenerator(change);
        // The sum takes the place of the bare constant, which remains the source when there is no
        // user cache.
        source = registry_.AddStage(std::move(adder));
      }
      // One source per emotion code, in code order, to line up with the style ratios.
      sources.push_back(source);
    }
    Stage* interpolator = CreateInterpolator(frameStyleRatio_.get(), sources);
    if (interpolator == nullptr) return StatusCode::LOGIC_ERROR;
    perLanguage.push_back(interpolator);
  }
  Stage* selected = CreateLanguageSelector(baseTiming_, languages, perLanguage);
  if (selected == nullptr) return StatusCode::LOGIC_ERROR;
  // Caching the blended result lets BuildSpectrumStream attach a second reader by name without
  // running the chains again.
  ExclusiveFullParameterCache<double>* shifted =
      CreateFullCache(selected, 1, release_level::kEditedStreams, stream::kShiftedAlpha);
  return AddStream(stream::kShiftedAlpha, CreateCacheReader(shifted, selected, selected)) ? StatusCode::SUCCESS
                                                                                    : StatusCode::LOGIC_ERROR;
}

// Column numbers in the voice's layout count from the start of all features, while this cache
// starts at cnn2Begin. Bands at 60 to 82 with cnn2Begin 40 are therefore cut from column 20.
StatusCode DnnSynthesizer::BuildAperiodicityStream(IParameterCache<double>* cnn2Output, uint64_t width,
                                                   uint64_t cnn2Begin, uint64_t cnn2Segment) {
  auto range = voice_.GetAcousticFeatureRange("BAP");
  if (range.second <= range.first) range = voice_.GetAcousticFeatureRange("BAP1");
  // The comparison with cnn2Begin also protects the unsigned subtraction below, which would wrap
  // to a huge column number.
  if (range.second <= range.first || range.first < cnn2Begin) return StatusCode::IO_ERROR;
  const uint64_t bands = range.second - range.first;
  const auto bap0 = voice_.GetAcousticFeatureRange("BAP0");
  const uint64_t bap0Width = bap0.second - bap0.first;
  Stage* reader = CreateCacheReader(cnn2Output, &labelHolder_, nullptr);
  Stage* stream = nullptr;
  // The spectrum and latent streams use the same test, so the streams cut from this output agree
  // on whether they are stretched.
  const bool stretched = voice_.inputEditableParameterType == 0;  // "original" input
  if (bap0Width == 0) {
    if (bands != kAperiodicityBands) return StatusCode::IO_ERROR;
    stream = CreateSlicer(reader, width, range.first - cnn2Begin, bands);
    if (stretched) stream = CreateTimeStretcher(stream, bands);
    // Huskiness is optional in this layout. When present it is negated and added over the voice's
    // index range: a huskiness of 0.2 lowers those bands by 0.2, down to the limit of 0.
    if (Stage* husky = FindStream(stream::kHusky); husky != nullptr && stream != nullptr) {
      auto negated = std::make_unique<ParameterScaleConverter>(*husky);
      negated->SetValue(0, -1.0);
      Stage* shift = registry_.AddStage(std::move(negated));
      auto shifter = std::make_unique<BapParameterShifter>(*stream, *shift);
      // Band strengths stay inside 0 to 1 whatever the huskiness.
      shifter->SetLimits(0.0, 1.0);
      // A rejected index range destroys the shifter and leaves a null stream, instead of passing
      // the bands on uncorrected.
      stream = shifter->SetRange(voice_.bapShiftBeginIndex, voice_.bapShiftEndIndex)
                   ? registry_.AddStage(std::move(shifter))
                   : nullptr;
    }
  } else {
    if (bap0Width != 1) return StatusCode::INVALID_INPUT_ERROR;
    Stage* slice = CreateSlicer(reader, width, range.first - cnn2Begin, bands);
    if (stretched) slice = CreateTimeStretcher(slice, bands);
    // The second negation restores the sign of BAP0, now with the style shift and the user's curve
    // included. It goes in front of the bands, giving 1 + bands columns.
    Stage* negatedHusky = CreateScaleConverter(FindStream(stream::kHusky), -1.0, 0, 1);
    stream = CreateConcatenator({negatedHusky, slice}, {1, bands});
    // The converter is told the joined width, so 24 bands are announced as 25 columns.
    if (GetBapDimension() == kAperiodicityBands && stream != nullptr) {
      stream = registry_.AddStage(std::make_unique<McepBapConverter>(*stream, 2, bap0Width + bands, 0));
    }
  }
  // A segment of 50 frames prefetches 100. The width comes from GetBapDimension() and not from the
  // local band count, because the stream may have been joined or converted above.
  if (stream != nullptr && cnn2Segment > 0)
    stream = CreatePrefetcher(stream, GetBapDimension(), 2 * cnn2Segment, release_level::kEditedStreams);
  return AddStream(stream::kBap, stream) ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
}

}  // namespace plloquen2
