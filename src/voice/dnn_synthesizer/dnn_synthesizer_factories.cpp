// Single-stage factories of the pipeline builders. A null upstream gives null
// and creates nothing; every created stage joins the stage list, every cache
// the cache list, every background object the generator list.
#include <numeric>
#include <stdexcept>

#include "synthesis/modifiers/first_harmonic_suppressor.h"
#include "synthesis/modifiers/mlsa_check.h"
#include "synthesis/modifiers/parameter_scale_converter.h"
#include "synthesis/modifiers/style_parameter_stages.h"
#include "synthesis/stages/constant_parameter_generator.h"
#include "synthesis/stages/parameter_access_controller.h"
#include "synthesis/stages/parameter_concatenator.h"
#include "synthesis/stages/parameter_slicer.h"
#include "synthesis/stages/pdf_parameter_aligner.h"
#include "synthesis/stages/position_controller.h"
#include "synthesis/stages/sequence_interpolator.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/stream_names.h"

namespace plloquen2 {

namespace {

// The LF0 stream holds the natural logarithm of the pitch, so its limits are logarithms as well:
// ln 20 is about 2.9957 and ln 20,000 about 9.9035.
constexpr double kLogF0Lower = 2.995732273553991;  // ln 20
constexpr double kLogF0Upper = 9.903487552536127;  // ln 20,000

// A lower and an upper bound for one column of a stream's vector, where dimension is the
// zero-based column index. A stream with several columns needs one entry per column.
struct Limit {
  uint64_t dimension;
  double lower;
  double upper;
};

// The default limits of the named streams the user can shift or draw.
std::vector<Limit> GetNamedLimits(const std::string& name) {
  if (name == stream::kC0) return {{0, -5.0, 10.0}};
  if (name == stream::kLf0) return {{0, kLogF0Lower, kLogF0Upper}};
  if (name == stream::kHusky) return {{0, -20.0, 20.0}};
  // Column 0 is the vibrato amplitude and column 1 its frequency. CreateNamedChanger repeats the
  // same numbers for its scale converter, so a change here must be made there too.
  if (name == stream::kVib) return {{0, 0.0, 400.0}, {1, 2.0, 10.0}};
  // An empty list means the name has no default limits. CreateNamedChanger then adds no stage,
  // while CreateNamedOverwriter still makes one and leaves it unbounded.
  return {};
}

// A template because shifters and overwriters are separate types that offer the same two setters.
// An empty list leaves the stage as it was.
template <typename S>
void ApplyLimits(S& stage, const std::vector<Limit>& limits) {
  for (const Limit& limit : limits) {
    stage.SetLowerLimit(limit.dimension, limit.lower);
    stage.SetUpperLimit(limit.dimension, limit.upper);
  }
}

}  // namespace

// The registry takes the stage and the caller gets a plain pointer to it. Construct passes the
// upstream as both label source and open target for a reader that continues the chain, and the
// label holder with a null target for a reader that only looks into the cache.
ParameterCacheReader<double>* DnnSynthesizer::CreateCacheReader(IParameterCache<double>* cache,
                                                                ILabelHolder* labelSource,
                                                                IParameterOpener* openTarget) {
  if (cache == nullptr) return nullptr;
  return registry_.AddStage(std::make_unique<ParameterCacheReader<double>>(cache, labelSource, openTarget));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateSlicer(Stage* upstream, uint64_t vectorLength, uint64_t first,
                                                    uint64_t count) {
  if (upstream == nullptr) return nullptr;
  auto slicer = std::make_unique<ParameterSlicer<double>>(upstream, vectorLength);
  // Written with a subtraction so that a large first plus count cannot wrap around. The first test
  // keeps the subtraction from going below zero. With a vector length of 10 and first 4, a count
  // of 6 passes and 7 throws. The slicer is not registered yet at this point, so the throw leaves
  // the stage list unchanged.
  if (first > vectorLength || count > vectorLength - first) {
    throw SynthesizerException("ParameterSlicer::Set() Vector length is smaller than begin index + length.");
  }
  slicer->Set(first, count);
  return registry_.AddStage(std::move(slicer));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateConcatenator(const std::vector<Stage*>& upstreams,
                                                          const std::vector<uint64_t>& dimensions) {
  // Empty or unequal lists give null, but a null entry inside a matching list throws below.
  // Callers have to expect both outcomes.
  if (upstreams.empty() || upstreams.size() != dimensions.size()) return nullptr;
  auto concatenator = std::make_unique<ParameterConcatenator<double>>();
  for (size_t i = 0; i < upstreams.size(); ++i) {
    // A missing part cannot just be skipped, since the columns of the parts after it would move to
    // lower positions and the network would read them as other features.
    if (upstreams[i] == nullptr) {
      throw std::invalid_argument("ParameterConcatenator::PushBackGenerator() Null pointer.");
    }
    // The order of the list is the order of the columns. Construct relies on this when it puts the
    // CNN1 part before the label part of the CNN2 input.
    concatenator->PushBackGenerator(upstreams[i], dimensions[i]);
  }
  return registry_.AddStage(std::move(concatenator));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateAccessController(Stage* upstream, uint64_t first) {
  if (upstream == nullptr) return nullptr;
  return registry_.AddStage(std::make_unique<ParameterAccessController<double>>(upstream, first));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreatePdfAligner(Stage* upstream, ITimingInfoGetter* timing,
                                                        uint64_t states) {
  if (upstream == nullptr) return nullptr;
  return registry_.AddStage(std::make_unique<PdfParameterAligner<double>>(upstream, timing, states));
}

// This stage has no upstream. It works from the label holder and the timing alone, so there is no
// null test and it always creates a stage.
DnnSynthesizer::Stage* DnnSynthesizer::CreatePositionController(ITimingInfoGetter* timing) {
  return registry_.AddStage(std::make_unique<PositionController<double>>(&labelHolder_, timing));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateInverseInterpolator(Stage* upstream, uint64_t count) {
  if (upstream == nullptr) return nullptr;
  return registry_.AddStage(std::make_unique<SequenceInverseInterpolator<double>>(upstream, count));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateStyleShifter(Stage* upstream, IInterpolationRatio* ratio,
                                                          const std::vector<std::vector<double>>& rows,
                                                          uint64_t first) {
  if (upstream == nullptr) return nullptr;
  // A voice without style rows needs no shift. Returning the upstream keeps the chain whole, so
  // null still stands only for a missing upstream.
  if (rows.empty()) return upstream;
  return registry_.AddStage(std::make_unique<StyleParameterShifter>(upstream, ratio, first, rows));
}

ExclusivePartialParameterCache<double>* DnnSynthesizer::CreatePartialCache(Stage* upstream, uint64_t vectorLength,
                                                                           int level, const std::string& name,
                                                                           uint64_t keepBehind) {
  if (upstream == nullptr) return nullptr;
  auto cache = std::make_unique<ExclusivePartialParameterCache<double>>(upstream, vectorLength, &taskManager_,
                                                                        kUnlimitedFrames, keepBehind);
  // The name is registered before anything else holds a pointer to the cache. If it is refused,
  // the unique_ptr frees the cache and neither the generator list nor the release level is left
  // with a dangling pointer.
  if (!name.empty() && !registry_.AddCacheName(name, cache.get())) return nullptr;
  registry_.AddGenerator(cache.get());
  registry_.AddToLevel(level, cache.get());
  return registry_.AddCache(std::move(cache));
}

ExclusiveFullParameterCache<double>* DnnSynthesizer::CreateFullCache(Stage* upstream, uint64_t vectorLength,
                                                                     int level, const std::string& name) {
  if (upstream == nullptr) return nullptr;
  // Unlike CreatePartialCache, the number of frames kept is not the caller's choice.
  // NetworkKeptFrames() turns 60 seconds into frames: at 48,000 Hz with a frame period of 240
  // samples, 60 * 48,000 / 240 gives 12,000.
  auto cache = std::make_unique<ExclusiveFullParameterCache<double>>(upstream, vectorLength, &taskManager_,
                                                                     kUnlimitedFrames, NetworkKeptFrames());
  if (!name.empty() && !registry_.AddCacheName(name, cache.get())) return nullptr;
  registry_.AddGenerator(cache.get());
  registry_.AddToLevel(level, cache.get());
  return registry_.AddCache(std::move(cache));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreatePrefetcher(Stage* upstream, uint64_t vectorLength, uint64_t frames,
                                                        int level, const std::string& name) {
  if (upstream == nullptr) return nullptr;
  // Zero frames means nothing to fetch ahead, so no stage is added and the last prefetcher known
  // to the registry is not replaced.
  if (frames == 0) return upstream;
  auto prefetcher = std::make_unique<ParameterPrefetcher<double>>(upstream, &taskManager_, vectorLength, frames, name);
  registry_.AddGenerator(prefetcher.get());
  registry_.AddToLevel(level, prefetcher.get());
  ParameterPrefetcher<double>* raw = registry_.AddStage(std::move(prefetcher));
  registry_.SetLastPrefetcher(raw);
  return raw;
}

// Shared body of the vocoder and global changers; the flag only picks the table the stage is
// registered in. The result is null for a null upstream or a refused shifter name, the upstream
// itself for a name without limits, and otherwise the new stage.
DnnSynthesizer::Stage* DnnSynthesizer::CreateNamedChanger(Stage* upstream, const std::string& name, bool global) {
  if (upstream == nullptr) return nullptr;
  if (name == stream::kVib) {
    // Vibrato amplitude and frequency are scaled, not shifted.
    auto converter = std::make_unique<ParameterScaleConverter>(*upstream);
    // The first list holds the lower bounds and the second the upper ones, by column: amplitude
    // from 0 to 400, frequency from 2 to 10.
    converter->SetLimits({0.0, 2.0}, {400.0, 10.0});
    ParameterScaleConverter* raw = registry_.AddStage(std::move(converter));
    if (global) {
      registry_.AddGlobalParameterChanger(name, raw);
    } else {
      registry_.AddVocoderParameterChanger(name, raw);
    }
    return raw;
  }
  const std::vector<Limit> limits = GetNamedLimits(name);
  if (limits.empty()) return upstream;
  auto shifter = std::make_unique<ParameterShifter<double>>(upstream);
  ApplyLimits(*shifter, limits);
  ParameterShifter<double>* raw = registry_.AddStage(std::move(shifter));
  const bool added = global ? registry_.AddGlobalParameterChanger(name, raw)
                            : registry_.AddVocoderParameterChanger(name, raw);
  if (!added) {
    // The shifter joined the stage list before its name was tried, so a refusal has to take it out
    // again. This works because it is still the newest stage, and raw must not be used afterwards.
    registry_.DeleteLastStage(raw);
    return nullptr;
  }
  return raw;
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateVocoderParameterChanger(Stage* upstream, const std::string& name) {
  return CreateNamedChanger(upstream, name, false);
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateGlobalParameterChanger(Stage* upstream, const std::string& name) {
  return CreateNamedChanger(upstream, name, true);
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateNamedOverwriter(Stage* upstream, const std::string& name) {
  if (upstream == nullptr) return nullptr;
  auto overwriter = std::make_unique<ParameterOverwriter<double>>(upstream);
  // Huskiness is overwritten without bounds, although a changer of the same stream is held to -20
  // and 20.
  const std::vector<Limit> limits = name == stream::kHusky ? std::vector<Limit>{} : GetNamedLimits(name);
  ApplyLimits(*overwriter, limits);
  ParameterOverwriter<double>* raw = registry_.AddStage(std::move(overwriter));
  // A taken name leaves the new overwriter unregistered in the stage list.
  if (!registry_.AddOverwriter(name, raw)) return nullptr;
  return raw;
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateOverwriter(Stage* upstream, const std::string& name,
                                                        const std::vector<double>& lower,
                                                        const std::vector<double>& upper) {
  if (upstream == nullptr) return nullptr;
  auto overwriter = std::make_unique<ParameterOverwriter<double>>(upstream);
  for (size_t i = 0; i < lower.size(); ++i) {
    // kNoLimit marks a column without a bound on this side. The lists may differ in length, and
    // columns past the end of one stay unbounded there: a lower list of {0.0, kNoLimit} bounds
    // only column 0.
    if (lower[i] != kNoLimit) overwriter->SetLowerLimit(i, lower[i]);
  }
  for (size_t i = 0; i < upper.size(); ++i) {
    if (upper[i] != kNoLimit) overwriter->SetUpperLimit(i, upper[i]);
  }
  // Registered by name first, so a refused name frees the overwriter and the stage list stays
  // unchanged. The pointer given to the registry stays valid, because moving the unique_ptr does
  // not move the object.
  if (!registry_.AddOverwriter(name, overwriter.get())) return nullptr;
  return registry_.AddStage(std::move(overwriter));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateGenerationSkipper(Stage* upstream, ITimingInfoGetter* timing,
                                                               double fillValue) {
  if (upstream == nullptr) return nullptr;
  // The voice's own patterns win over the synthesizer's, and the two are not merged. With both
  // empty there is nothing to skip and the upstream is returned.
  const std::string& patterns =
      voice_.skippingPatterns.empty() ? generationSkippingPatterns_ : voice_.skippingPatterns;
  if (patterns.empty()) return upstream;
  auto skipper = std::make_unique<GenerationSkipper<double>>(upstream, timing, labelAnalyzer_, voice_.numStates,
                                                              fillValue);
  // Patterns the skipper does not accept give null before the stage is registered, which differs
  // from having no patterns at all.
  if (!skipper->SetPatterns(patterns)) return nullptr;
  return registry_.AddStage(std::move(skipper));
}

// Builds a stream that has no network behind it. The source delivers a single 0.0, so what leaves
// the shifter is the shift itself, kept between lower and upper.
ParameterShifter<double>* DnnSynthesizer::CreateConstantShifter(const std::string& name, double lower,
                                                                double upper) {
  auto constant = std::make_unique<ConstantParameterGenerator<double>>(&labelHolder_);
  constant->vector = {0.0};
  Stage* source = registry_.AddStage(std::move(constant));
  auto shifter = std::make_unique<ParameterShifter<double>>(source);
  shifter->SetLowerLimit(0, lower);
  shifter->SetUpperLimit(0, upper);
  ParameterShifter<double>* raw = registry_.AddStage(std::move(shifter));
  if (!registry_.AddGlobalParameterChanger(name, raw)) {
    registry_.DeleteLastStage(raw);
    return nullptr;
  }
  return raw;
}

ParameterShifter<double>* DnnSynthesizer::CreateAlphaShifter() {
  return CreateConstantShifter(stream::kAlpha, -1.0, 1.0);
}

// These bounds apply to a shift over a constant zero and are narrower than the -20 to 20 in
// GetNamedLimits, which apply to a huskiness stream after shifting.
ParameterShifter<double>* DnnSynthesizer::CreateHuskyShifter() {
  return CreateConstantShifter(stream::kHusky, -10.0, 10.0);
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateMlsaCheck(Stage* upstream) {
  if (upstream == nullptr) return nullptr;
  const std::vector<double>& alphas = voice_.GetLanguageSettings(0).alpha;
  // The mean over the alphas of language 0, so {0.4, 0.5} gives 0.45. An empty list gives 0.0
  // instead of dividing by zero.
  const double mean =
      alphas.empty() ? 0.0 : std::accumulate(alphas.begin(), alphas.end(), 0.0) / static_cast<double>(alphas.size());
  const uint64_t dimension = GetStreamDimension("MGC");
  // The test must come before the subtraction below. The dimension is unsigned, and 0 - 1 would
  // wrap to a huge number. A stream of 50 coefficients passes 49, as the count includes
  // coefficient 0.
  if (dimension == 0) throw SynthesizerException("DnnSynthesizer::CreateMlsaCheck() The voice has no \"MGC\" stream.");
  return registry_.AddStage(
      std::make_unique<MlsaCheck>(*upstream, static_cast<int>(dimension - 1), mean, 6.0, false, 256, 1));
}

DnnSynthesizer::Stage* DnnSynthesizer::CreateFirstHarmonicSuppressor(Stage* multiplier, Stage* readerA,
                                                                     Stage* readerB) {
  // The three inputs are handed on as references, so each has to be checked before it is
  // dereferenced.
  if (multiplier == nullptr || readerA == nullptr || readerB == nullptr) return nullptr;
  auto suppressor = std::make_unique<FirstHarmonicSuppressor>(*multiplier, *readerA, *readerB,
                                                              GetStreamDimension("MGC"), voice_.samplingFrequency);
  const DnnVoice::FirstHarmonicSuppression& settings = voice_.firstHarmonicSuppression;
  suppressor->SetFactor(settings.GetFactor());
  suppressor->SetThreshold(settings.GetThreshold());
  suppressor->SetMargin(settings.GetMargin());
  return registry_.AddStage(std::move(suppressor));
}

}  // namespace plloquen2
