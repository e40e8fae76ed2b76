// Pitch and vibrato streams cut from the CNN1 output, with the voice's
// emotion-weighted corrections, the user's global shifts, the label's pitch
// and the user's curves.
#include "synthesis/modifiers/label_based_parameter_shifter.h"
#include "synthesis/modifiers/language_selector.h"
#include "synthesis/modifiers/parameter_scale_converter.h"
#include "synthesis/modifiers/pitch_tuner.h"
#include "synthesis/modifiers/tuneless_controller.h"
#include "synthesis/modifiers/vibrato_adder.h"
#include "synthesis/stages/constant_parameter_generator.h"
#include "synthesis/stages/open_guard.h"
#include "synthesis/stages/sequence_interpolator.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/stream_names.h"

namespace plloquen2 {

namespace {

// The four selectors let CreateStyleChangers run one chain-building routine for whichever list of
// a language's settings the caller names.
const std::vector<double>& SelectVibratoAmplitude(const DnnVoice::Settings& s) { return s.vibratoAmplitudeRatio; }
const std::vector<double>& SelectVibratoFrequency(const DnnVoice::Settings& s) { return s.vibratoFrequencyRatio; }
const std::vector<double>& SelectLf0Shift(const DnnVoice::Settings& s) { return s.lf0Shift; }
const std::vector<double>& SelectVuvShift(const DnnVoice::Settings& s) { return s.vuvShift; }

// Shared by the median filters of both the vibrato and the pitch voicing columns.
constexpr double kVoicingThreshold = 0.5;

}  // namespace

// Builds one chain per chain language on the same upstream and joins them with a language
// selector, correcting only columns first to end - 1. A null upstream gives null back, so callers
// can string these calls together without checking each one.
DnnSynthesizer::Stage* DnnSynthesizer::CreateStyleChangers(Stage* upstream, IInterpolationRatio* ratio,
                                                           uint64_t kind, ValueListSelector select, uint64_t first,
                                                           uint64_t end) {
  if (upstream == nullptr) return nullptr;
  const std::vector<Language> languages = GetChainLanguages();
  std::vector<Stage*> perLanguage;
  for (size_t i = 0; i < languages.size(); ++i) {
    // Only the first language's chain opens and closes the shared upstream.
    Stage* stage = i == 0 ? upstream : registry_.AddStage(std::make_unique<OpenGuard>(upstream));
    const std::vector<double>& values = select(voice_.GetLanguageSettings(languages[i]));
    // A language with an empty list, or a call with kind 0 or no ratio, gets no changer, but its
    // stage is still pushed below. The selector pairs languages and stages by index, so skipping
    // an entry would shift every later language onto the wrong chain.
    if (kind != 0 && !values.empty() && first < end && ratio != nullptr) {
      auto changer = std::make_unique<ParameterChangerAccordingToStyle>(*stage, *ratio);
      changer->Configure(kind, values, first, end);
      stage = registry_.AddStage(std::move(changer));
    }
    perLanguage.push_back(stage);
  }
  return CreateLanguageSelector(baseTiming_, languages, perLanguage);
}

// A voice without a VIB range is valid: the call succeeds and registers no stream. This must run
// before BuildPitchStream, which looks up the vibrato stream by name and leaves vibrato out when
// it finds none.
StatusCode DnnSynthesizer::BuildVibratoStream(IParameterCache<double>* cnn1Output, uint64_t width) {
  const auto range = voice_.GetAcousticFeatureRange("VIB");
  if (range.second <= range.first) return StatusCode::SUCCESS;
  const uint64_t w = range.second - range.first;
  // Ranges are half-open. A VIB range of 5 to 8 gives w = 3, and the slice takes columns 5, 6 and
  // 7 of the network output.
  Stage* stream = CreateSlicer(CreateCacheReader(cnn1Output, &labelHolder_, nullptr), width, range.first, w);
  stream = CreateTimeStretcher(stream, w);
  // Only the three-column layout has a voicing column, at index 2, so narrower layouts skip the
  // filter.
  if (w == 3) stream = CreateVuvMedianFilter(stream, 3, 2, voice_.vibVuvMajorityFilterSize, kVoicingThreshold);
  // Amplitude ratios touch column 0 and frequency ratios column 1. The separate ranges keep each
  // list off the other's column and leave the voicing column alone.
  stream = CreateStyleChangers(stream, frameStyleRatio_.get(), 2, &SelectVibratoAmplitude, 0, 1);
  stream = CreateStyleChangers(stream, frameStyleRatio_.get(), 2, &SelectVibratoFrequency, 1, 2);
  stream = CreateGlobalParameterChanger(stream, stream::kVib);
  // Registered before the inverse interpolation, because this name stands for the form that still
  // has its voicing column.
  if (!AddStream(stream::kOriginalVibWithVuv, stream)) return StatusCode::LOGIC_ERROR;
  // Uses up the voicing column; the caches that follow hold two values per frame.
  if (w > 2) stream = CreateInverseInterpolator(stream, w - 1);
  // Generated and edited values get separate caches on separate release levels, so the curve
  // before the user's edits stays readable under its own name.
  Stage* original = CreateCacheReader(
      CreateFullCache(stream, 2, release_level::kGeneratedStreams, stream::kOriginalVib), stream, stream);
  if (!AddStream(stream::kOriginalVib, original)) return StatusCode::LOGIC_ERROR;
  Stage* overwriter = CreateNamedOverwriter(original, stream::kVib);
  Stage* edited = CreateCacheReader(CreateFullCache(overwriter, 2, release_level::kEditedStreams, stream::kVib),
                                    overwriter, overwriter);
  return AddStream(stream::kVib, edited) ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
}

// The value is a relative position from -1 to 1, not a pitch. BuildPitchStream maps it into each
// emotion's own tuning range.
ParameterShifter<double>* DnnSynthesizer::CreatePitchTuneShifter() {
  return CreateConstantShifter(stream::kPitchTune, -1.0, 1.0);
}

// Applies the corrections in a fixed order: style shifts, label pitch, global shift, voicing,
// label-based shift, the user's curve and last the vibrato. Unlike VIB, the LF0 range is required,
// and a voice without it fails with IO_ERROR.
StatusCode DnnSynthesizer::BuildPitchStream(IParameterCache<double>* cnn1Output, uint64_t width,
                                            const SynthesisConfiguration& configuration) {
  const auto range = voice_.GetAcousticFeatureRange("LF0");
  if (range.second <= range.first) return StatusCode::IO_ERROR;
  const uint64_t c = range.second - range.first;
  Stage* stream = CreateSlicer(CreateCacheReader(cnn1Output, &labelHolder_, nullptr), width, range.first, c);
  stream = CreateTimeStretcher(stream, c);
  if (c == 2) stream = CreateVuvMedianFilter(stream, 2, 1, voice_.lf0VuvMajorityFilterSize, kVoicingThreshold);
  stream = CreateStyleChangers(stream, frameStyleRatio_.get(), 1, &SelectLf0Shift, 0, 1);
  // The voicing shift goes to column 1, which exists only when the layout has more than one
  // column.
  if (c > 1) stream = CreateStyleChangers(stream, frameStyleRatio_.get(), 1, &SelectVuvShift, 1, 2);

  const LabelContextExtractor& tone = configuration.toneExtractor;
  // The label pitch and the tuning curve take part only when the extractor is valid; otherwise the
  // network's pitch goes straight on to the global shift.
  if (tone.IsValid()) {
    Stage* shifter = CreatePitchTuneShifter();
    Stage* original = CreateCacheReader(
        CreateFullCache(shifter, 1, release_level::kGeneratedStreams, stream::kOriginalPitchTune), shifter, shifter);
    if (!AddStream(stream::kOriginalPitchTune, original)) return StatusCode::LOGIC_ERROR;
    Stage* edited = original;
    // Without forced frame parameters there is nothing to overwrite with, and the edited cache
    // reads the original stage directly.
    if (forcedFrameParameters_) edited = CreateOverwriter(original, stream::kPitchTune, {-1.0}, {1.0});
    ExclusiveFullParameterCache<double>* tuneCache =
        CreateFullCache(edited, 1, release_level::kEditedStreams, stream::kPitchTune);
    Stage* tune = CreateCacheReader(tuneCache, edited, edited);
    if (!AddStream(stream::kPitchTune, tune)) return StatusCode::LOGIC_ERROR;
    const std::vector<Language> languages = GetChainLanguages();
    const size_t rows = voice_.GetNumberOfEmotionCodes();
    std::vector<Stage*> perLanguage;
    bool first = true;
    for (const Language language : languages) {
      const DnnVoice::Settings& settings = voice_.GetLanguageSettings(language);
      std::vector<Stage*> chains;
      for (size_t i = 0; i < rows; ++i) {
        // A missing tune counts as 0. A missing minimum or maximum falls back to the tune itself,
        // which makes the scale on that side 0, so the user's curve has no effect in that
        // direction.
        const double t = i < settings.tune.size() ? settings.tune[i] : 0.0;
        const double low = i < settings.minTune.size() ? settings.minTune[i] : t;
        const double high = i < settings.maxTune.size() ? settings.maxTune[i] : t;
        // One reader over all languages and emotions carries the real upstream of the cache; the
        // others are tied to the label holder. The flag therefore lives outside both loops, or the
        // tuning stages would be opened once per chain.
        Stage* source = first ? tune : CreateCacheReader(tuneCache, &labelHolder_, nullptr);
        first = false;
        if (source == nullptr) return StatusCode::LOGIC_ERROR;
        auto scaled = std::make_unique<ParameterNegativePositiveScaleChanger>(*source);
        // With tune 0.2, minimum -0.3 and maximum 0.5 the scales are 0.5 and 0.3. A user value of
        // -1 gives -0.5 + 0.2 = -0.3, 0 gives 0.2, and 1 gives 0.3 + 0.2 = 0.5.
        scaled->SetScales(t - low, high - t);
        auto shifted = std::make_unique<ParameterShifter<double>>(registry_.AddStage(std::move(scaled)));
        shifted->SetChange(0, t);
        chains.push_back(registry_.AddStage(std::move(shifted)));
      }
      // The style ratios weight the chains by position, so there must be one chain per emotion
      // code, in code order.
      Stage* interpolator = CreateInterpolator(frameStyleRatio_.get(), chains);
      if (interpolator == nullptr) return StatusCode::LOGIC_ERROR;
      perLanguage.push_back(interpolator);
    }
    Stage* selector = CreateLanguageSelector(baseTiming_, languages, perLanguage);
    if (stream != nullptr && selector != nullptr && baseTiming_ != nullptr) {
      auto controller = std::make_unique<TunelessController>(*stream, *selector, *baseTiming_, tone, c, 0);
      // The level list keeps a raw pointer, so it is taken before ownership moves to the registry
      // on the next line.
      registry_.AddToLevel(release_level::kEditedStreams, controller.get());
      stream = registry_.AddStage(std::move(controller));
      // A ratio of exactly 1.0 leaves the tuner out of the chain altogether.
      if (voice_.pitchReproducibility != 1.0) {
        auto tuner = std::make_unique<PitchTuner>(*stream, *baseTiming_, tone, 0);
        tuner->SetTuneRatio(voice_.pitchReproducibility);
        stream = registry_.AddStage(std::move(tuner));
      }
    } else {
      stream = nullptr;
    }
  }

  stream = CreateGlobalParameterChanger(stream, stream::kLf0);
  // The two-column form is cached under its own name before the voicing column is used up; from
  // here on the pitch is a single column.
  if (c > 1) {
    Stage* voicing = CreateCacheReader(
        CreateFullCache(stream, 2, release_level::kGeneratedStreams, stream::kOriginalLf0WithVuv), stream, stream);
    stream = CreateInverseInterpolator(voicing, c - 1);
  }
  if (stream != nullptr && baseTiming_ != nullptr) {
    stream = registry_.AddStage(std::make_unique<LabelBasedParameterShifter>(*stream, *baseTiming_));
  } else {
    stream = nullptr;
  }
  Stage* original = CreateCacheReader(
      CreateFullCache(stream, 1, release_level::kGeneratedStreams, stream::kOriginalLf0), stream, stream);
  Stage* overwriter = CreateNamedOverwriter(original, stream::kLf0);
  Stage* lf0 = CreateCacheReader(CreateFullCache(overwriter, 1, release_level::kEditedStreams, stream::kLf0),
                                 overwriter, overwriter);
  if (!AddStream(stream::kLf0, lf0)) return StatusCode::LOGIC_ERROR;
  Stage* withVibrato = lf0;
  if (Stage* vibrato = FindStream(stream::kVib); vibrato != nullptr && lf0 != nullptr) {
    // The frame period is counted in samples, so this is seconds per frame: 240 samples at 48000
    // Hz give 0.005.
    const double framePeriod = static_cast<double>(voice_.framePeriod) / static_cast<double>(voice_.samplingFrequency);
    auto adder = std::make_unique<VibratoAdder>(*lf0, *vibrato, framePeriod);
    registry_.AddToLevel(release_level::kEditedStreams, adder.get());
    withVibrato = registry_.AddStage(std::move(adder));
  }
  // Cached apart from the plain pitch, which stays available without vibrato. BuildSpectrumStream
  // fetches this cache by name for the first harmonic suppression.
  Stage* result =
      CreateCacheReader(CreateFullCache(withVibrato, 1, release_level::kEditedStreams, stream::kLf0WithVibrato),
                        withVibrato, withVibrato);
  return AddStream(stream::kLf0WithVibrato, result) ? StatusCode::SUCCESS : StatusCode::LOGIC_ERROR;
}

}  // namespace plloquen2
