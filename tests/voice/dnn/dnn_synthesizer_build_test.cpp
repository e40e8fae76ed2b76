// Build preparation, engines and the single-stage factories of the DNN
// synthesizer, on hand-built voices.
#include <gtest/gtest.h>

#include "synthesis/stages/constant_parameter_generator.h"
#include "dnn_pipeline_fixtures.h"
#include "label/label_templates.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

using test::AcousticNetworks;
using test::HandBuiltVoice;
using test::NetworkShape;
using test::ReadFrames;

// Each row changes one thing in a voice that would otherwise be accepted, and expects the code
// PrepareBuild returns: 0 for success, 5 for a wrong version or a missing network, 2 for a segment
// that is too short. The rows bracket the limits: 1.1 passes and 1.2 does not, and 201 frames pass
// where 200 do not.
TEST(DnnSynthesizerBuild, ChecksTheVoiceVersionNetworksAndSegmentLengths) {
  struct Case {
    const char* what;
    uint64_t major;
    uint64_t minor;
    std::vector<NetworkShape> networks;
    std::vector<Language> languages;
    uint8_t status;
  };
  // The pop_back relies on AcousticNetworks() listing CNN2 last. If that order changes, this row
  // silently drops another network.
  std::vector<NetworkShape> withoutCnn2 = AcousticNetworks();
  withoutCnn2.pop_back();
  std::vector<NetworkShape> twoLanguages = AcousticNetworks();
  // The second field is the language the network belongs to. The voice's listed languages count
  // from 1, so Japanese is 1 and English 2 here, while 0 marks a network shared by all of them.
  twoLanguages.push_back({DNN_MODEL_UNIQUE_CTXNN, 1, 3, 2, 1});
  twoLanguages.push_back({DNN_MODEL_UNIQUE_CTXNN, 2, 3, 2, 1});
  twoLanguages.push_back({DNN_MODEL_COMMON_CTXNN, 0, 3, 2, 1});
  std::vector<NetworkShape> oneUnique = AcousticNetworks();
  // Only language 1 gets its own network, so the last row, which lists two languages, leaves
  // language 2 without one.
  oneUnique.push_back({DNN_MODEL_UNIQUE_CTXNN, 1, 3, 2, 1});
  const Case cases[] = {
      {"version 0.7", 0, 7, AcousticNetworks(), {}, 0},
      {"version 1.1", 1, 1, AcousticNetworks(), {}, 0},
      {"version 1.2", 1, 2, AcousticNetworks(), {}, 5},
      {"version 2.0", 2, 0, AcousticNetworks(), {}, 5},
      {"no CNN2", 1, 0, withoutCnn2, {}, 5},
      {"CNN1 segment of 200 frames", 1, 0, AcousticNetworks(200, 600), {}, 2},
      {"CNN2 segment of 1 frame", 1, 0, AcousticNetworks(600, 1), {}, 2},
      {"CNN segments of 201 frames", 1, 0, AcousticNetworks(201, 201), {}, 0},
      {"two languages", 1, 0, twoLanguages, {LANGUAGE_JA_JP, LANGUAGE_EN_US}, 0},
      {"a language without its network", 1, 0, oneUnique, {LANGUAGE_JA_JP, LANGUAGE_EN_US}, 5},
  };
  for (const Case& c : cases) {
    HandBuiltVoice fixture(c.networks, c.languages);
    // Loading has to succeed even for the bad voices, so that the refusal checked below comes from
    // PrepareBuild and not from the loader.
    ASSERT_TRUE(fixture.loaded) << c.what;
    // The version is overwritten after loading, so the version rows differ in these two numbers
    // alone.
    fixture.voice.majorVersion = c.major;
    fixture.voice.minorVersion = c.minor;
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    SynthesisConfiguration configuration;
    EXPECT_EQ(synthesizer.PrepareBuild(configuration).GetCode(), c.status) << c.what;
    // Holds for accepted and refused voices alike: PrepareBuild checks and prepares, but registers
    // no stage.
    EXPECT_EQ(synthesizer.GetRegistry().GetStageCount(), 0u) << c.what;
  }
}

TEST(DnnSynthesizerBuild, PrepareBuildTakesThePipelineTypeAndStartsThePool) {
  HandBuiltVoice fixture(AcousticNetworks());
  DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
  SynthesisConfiguration configuration;
  // Stretching after generation selects pipeline type 1, which is checked right after the
  // preparation.
  configuration.stretchAfterGeneration = true;
  configuration.numThreads = 2;
  ASSERT_TRUE(synthesizer.PrepareBuild(configuration).IsSuccess());
  EXPECT_EQ(synthesizer.GetPipelineType(), 1u);
  EXPECT_EQ(synthesizer.GetLabelHolder().GetLastStateIndex(), fixture.voice.numStates - 1);
  synthesizer.Destruct();
  // The synthesizer is still queried after Destruct, so the default weights must stay readable
  // then: a single weight of 1.0 for style and for emotion.
  EXPECT_EQ(synthesizer.GetDefaultStyleWeights(), std::vector<double>{1.0});
  EXPECT_EQ(synthesizer.GetDefaultEmotionWeights(), std::vector<double>{1.0});
}

// An engine is looked up by model type and language. If the language has no engine of that type,
// the one stored under language 0 is returned, and null if that is absent too.
TEST(DnnEngineManager, BuildsOneEnginePerNetworkAndFallsBackToLanguageZero) {
  std::vector<NetworkShape> networks = AcousticNetworks();
  networks.push_back({DNN_MODEL_UNIQUE_CTXNN, 1, 3, 2, 1});
  networks.push_back({DNN_MODEL_UNIQUE_CTXNN, 2, 3, 2, 1});
  networks.push_back({DNN_MODEL_COMMON_CTXNN, 0, 3, 2, 1});
  HandBuiltVoice fixture(networks, {LANGUAGE_JA_JP, LANGUAGE_EN_US});
  ASSERT_TRUE(fixture.loaded);
  DnnEngineManager engines;
  ASSERT_TRUE(engines.Build(fixture.voice).IsSuccess());
  EXPECT_EQ(engines.GetSize(), 6u);  // two UNIQUE_CTXNN, COMMON_CTXNN, FFNN, CNN1, CNN2
  const IDnnManager& modules = fixture.voice.GetModuleManager();
  // The engine must run the very model that the voice's module manager holds under the same type
  // and language, so a mix-up between languages would show here.
  EXPECT_EQ(engines.GetEngine(DNN_MODEL_UNIQUE_CTXNN, 1)->GetModel(), modules.GetModel(DNN_MODEL_UNIQUE_CTXNN, 1));
  EXPECT_NE(engines.GetEngine(DNN_MODEL_UNIQUE_CTXNN, 2), engines.GetEngine(DNN_MODEL_UNIQUE_CTXNN, 1));
  // The acoustic networks are language 0's; any language finds them.
  EXPECT_EQ(engines.GetEngine(DNN_MODEL_FFNN, 2), engines.GetEngine(DNN_MODEL_FFNN, 0));
  EXPECT_EQ(engines.GetEngine(DNN_MODEL_FFNN, 0)->GetModel(), modules.GetModel(DNN_MODEL_FFNN, 0));
  // Language 5 has no network of its own and this type has none under language 0 either, so the
  // fallback also ends in null.
  EXPECT_EQ(engines.GetEngine(DNN_MODEL_UNIQUE_CTXNN, 5), nullptr);
  EXPECT_EQ(engines.GetEngine(DNN_MODEL_DURNN, 0), nullptr);
  // The pointer is kept to show that a refused second creation leaves the existing engine in
  // place; replacing it would break whoever already holds it.
  DnnEngine* first = engines.GetEngine(DNN_MODEL_FFNN, 0);
  EXPECT_EQ(engines.CreateEngine(fixture.voice, DNN_MODEL_FFNN, 0).GetCode(), 5);
  EXPECT_EQ(engines.GetEngine(DNN_MODEL_FFNN, 0), first);
  // Code 5 covers both refusals: a key that already has an engine, as above, and a network that
  // the voice does not have, as here.
  EXPECT_EQ(engines.CreateEngine(fixture.voice, DNN_MODEL_DURNN, 0).GetCode(), 5);
  engines.Clear();
  EXPECT_EQ(engines.GetSize(), 0u);
}

TEST(DnnEngineManager, AVoiceWithLanguagesMayDoWithoutACommonNetwork) {
  std::vector<NetworkShape> networks = AcousticNetworks();
  networks.push_back({DNN_MODEL_UNIQUE_CTXNN, 1, 3, 2, 1});
  HandBuiltVoice fixture(networks, {LANGUAGE_JA_JP});
  ASSERT_TRUE(fixture.loaded);
  DnnEngineManager engines;
  ASSERT_TRUE(engines.Build(fixture.voice).IsSuccess());
  // Three acoustic networks and one language network make 4. The absent common network is not an
  // error for Build; its lookup just gives null.
  EXPECT_EQ(engines.GetSize(), 4u);
  EXPECT_EQ(engines.GetEngine(DNN_MODEL_COMMON_CTXNN, 0), nullptr);
}

// Calls the factories one at a time on a synthesizer that was never built, so the registry starts
// empty and its counts show exactly what each call added.
class DnnSynthesizerFactories : public ::testing::Test {
 protected:
  DnnSynthesizerFactories() : fixture(AcousticNetworks()), synthesizer(fixture.voice, fixture.analyzer) {}

  // Makes a source that gives the same vector on every frame; the length of the list is its
  // dimension. The fixture owns the source, not the synthesizer's registry, so it never adds to
  // the stage counts. Holding it by unique_ptr keeps earlier pointers valid when the list grows.
  IRandomAccessParameter<double>* Constant(std::vector<double> values) {
    auto stage = std::make_unique<ConstantParameterGenerator<double>>(nullptr);
    stage->vector = std::move(values);
    constants.push_back(std::move(stage));
    return constants.back().get();
  }

  // Must stay declared before the synthesizer, whose constructor takes this fixture's voice and
  // analyzer: members are initialised in declaration order and destroyed in reverse.
  HandBuiltVoice fixture;
  DnnSynthesizer synthesizer;
  std::vector<std::unique_ptr<ConstantParameterGenerator<double>>> constants;
};

// A missing upstream is passed on as null instead of throwing, and it leaves no trace: no stage,
// no cache and no name taken.
TEST_F(DnnSynthesizerFactories, ANullUpstreamCreatesNothing) {
  EXPECT_EQ(synthesizer.CreateSlicer(nullptr, 4, 0, 1), nullptr);
  EXPECT_EQ(synthesizer.CreateAccessController(nullptr, 0), nullptr);
  EXPECT_EQ(synthesizer.CreatePartialCache(nullptr, 1, 4, ""), nullptr);
  EXPECT_EQ(synthesizer.CreateFullCache(nullptr, 1, 5, "C0"), nullptr);
  EXPECT_EQ(synthesizer.CreatePrefetcher(nullptr, 1, 10, 6), nullptr);
  EXPECT_EQ(synthesizer.CreateGlobalParameterChanger(nullptr, "LF0"), nullptr);
  EXPECT_EQ(synthesizer.CreateNamedOverwriter(nullptr, "C0"), nullptr);
  EXPECT_EQ(synthesizer.CreateGenerationSkipper(nullptr, nullptr, 0.0), nullptr);
  EXPECT_EQ(synthesizer.CreateCacheReader(nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(synthesizer.GetRegistry().GetStageCount(), 0u);
  EXPECT_EQ(synthesizer.GetRegistry().GetCacheCount(), 0u);
  EXPECT_EQ(synthesizer.FindParameterCache("C0"), nullptr);
}

TEST_F(DnnSynthesizerFactories, SlicerRangeMustFitTheVector) {
  IRandomAccessParameter<double>* source = Constant({1, 2, 3, 4});
  // The arguments after the source are its dimension, the first element and the count. Elements 2
  // and 3 of {1, 2, 3, 4} are 3 and 4, so two frames read as 3, 4, 3, 4.
  IRandomAccessParameter<double>* slice = synthesizer.CreateSlicer(source, 4, 2, 2);
  ASSERT_NE(slice, nullptr);
  ASSERT_TRUE(slice->Open());
  EXPECT_EQ(ReadFrames(*slice, 2, 2), (std::vector<double>{3, 4, 3, 4}));
  // Three ways to miss a vector of 4: 3 + 2 runs past the end, 5 + 0 starts past it though it
  // takes nothing, and 1 + UINT64_MAX wraps round to 0, which a plain test of the sum would let
  // through.
  for (const auto& [first, count] : {std::pair<uint64_t, uint64_t>{3, 2}, {5, 0}, {1, UINT64_MAX}}) {
    try {
      synthesizer.CreateSlicer(source, 4, first, count);
      FAIL() << first << "+" << count;
    } catch (const SynthesizerException& e) {
      EXPECT_STREQ(e.what(), "ParameterSlicer::Set() Vector length is smaller than begin index + length.");
    }
  }
  // Only the valid slice was registered; the three that threw left nothing behind.
  EXPECT_EQ(synthesizer.GetRegistry().GetStageCount(), 1u);
}

// Empty lists, or lists of different lengths, give null, but a null entry within matching lists
// throws. Callers have to be ready for both.
TEST_F(DnnSynthesizerFactories, ConcatenatorNeedsMatchingNonNullLists) {
  IRandomAccessParameter<double>* a = Constant({1});
  IRandomAccessParameter<double>* b = Constant({2, 3});
  EXPECT_EQ(synthesizer.CreateConcatenator({}, {}), nullptr);
  EXPECT_EQ(synthesizer.CreateConcatenator({a, b}, {1}), nullptr);
  try {
    synthesizer.CreateConcatenator({a, nullptr}, {1, 1});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "ParameterConcatenator::PushBackGenerator() Null pointer.");
  }
  // The widths follow the order of the sources, so {1} and {2, 3} join to 1, 2, 3 in each frame.
  IRandomAccessParameter<double>* joined = synthesizer.CreateConcatenator({a, b}, {1, 2});
  ASSERT_NE(joined, nullptr);
  ASSERT_TRUE(joined->Open());
  EXPECT_EQ(ReadFrames(*joined, 1, 3), (std::vector<double>{1, 2, 3}));
}

TEST_F(DnnSynthesizerFactories, CacheNamesAreTakenOnceAndUnnamedCachesJoinNoMap) {
  IRandomAccessParameter<double>* source = Constant({1});
  ASSERT_NE(synthesizer.CreateFullCache(source, 1, 5, "C0"), nullptr);
  const DnnStageRegistry& registry = synthesizer.GetRegistry();
  // Counted after the first cache, so the refused duplicate can be shown to add no generator, no
  // entry on level 5 and no cache.
  const size_t generators = registry.GetGeneratorCount();
  EXPECT_EQ(synthesizer.CreateFullCache(source, 1, 5, "C0"), nullptr);
  EXPECT_EQ(registry.GetGeneratorCount(), generators);
  EXPECT_EQ(registry.GetLevelSize(5), 1u);
  EXPECT_EQ(registry.GetCacheCount(), 1u);
  // Full and partial caches share one set of names, so a partial cache cannot take a name that a
  // full one holds.
  EXPECT_EQ(synthesizer.CreatePartialCache(source, 1, 4, "C0"), nullptr);
  ASSERT_NE(synthesizer.CreatePartialCache(source, 1, 2, ""), nullptr);
  ASSERT_NE(synthesizer.CreateFullCache(source, 1, 6, ""), nullptr);
  // One named and two unnamed caches. An empty name never collides, and such a cache still counts
  // and takes its place on its level.
  EXPECT_EQ(registry.GetCacheCount(), 3u);
  EXPECT_EQ(registry.GetLevelSize(2), 1u);
  EXPECT_EQ(registry.GetLevelSize(6), 1u);
}

TEST_F(DnnSynthesizerFactories, APrefetchOfZeroFramesCreatesNoPrefetcher) {
  IRandomAccessParameter<double>* source = Constant({1});
  IRandomAccessParameter<double>* prefetcher = synthesizer.CreatePrefetcher(source, 1, 10, 6);
  ASSERT_NE(prefetcher, source);
  EXPECT_EQ(synthesizer.GetRegistry().GetLastPrefetcher(), prefetcher);
  // With zero frames to prefetch the upstream itself comes back, so a caller can go on chaining
  // from the result. The last prefetcher stays the earlier one and level 7 stays empty.
  EXPECT_EQ(synthesizer.CreatePrefetcher(prefetcher, 1, 0, 7), prefetcher);
  EXPECT_EQ(synthesizer.GetRegistry().GetLastPrefetcher(), prefetcher);
  EXPECT_EQ(synthesizer.GetRegistry().GetLevelSize(7), 0u);
  EXPECT_EQ(synthesizer.GetRegistry().GetLevelSize(6), 1u);
}

TEST_F(DnnSynthesizerFactories, NamedChangersLimitTheirStreamsAndOthersPassThrough) {
  IRandomAccessParameter<double>* source = Constant({5.0});
  // No changer exists for this name, so the source is returned as it is.
  EXPECT_EQ(synthesizer.CreateGlobalParameterChanger(source, "MGC"), source);
  EXPECT_EQ(synthesizer.GetGlobalParameter(5), 0.0);
  IRandomAccessParameter<double>* lf0 = synthesizer.CreateGlobalParameterChanger(source, "LF0");
  IRandomAccessParameter<double>* c0 = synthesizer.CreateVocoderParameterChanger(source, "C0");
  ASSERT_NE(lf0, source);
  ASSERT_NE(c0, source);
  // Type 5 drives the "LF0" changer. The source gives 5, so a shift of 100 makes 105, which is cut
  // to the upper limit, and -100 makes -95, which is raised to the lower one. The second shift
  // acts on the stage while it is open.
  ASSERT_TRUE(synthesizer.SetGlobalParameter(5, 100.0));
  ASSERT_TRUE(lf0->Open());
  EXPECT_DOUBLE_EQ(ReadFrames(*lf0, 1, 1)[0], 9.903487552536127);  // ln 20,000
  ASSERT_TRUE(synthesizer.SetGlobalParameter(5, -100.0));
  EXPECT_DOUBLE_EQ(ReadFrames(*lf0, 1, 1)[0], 2.995732273553991);  // ln 20
  // "C0" went to the vocoder changers only.
  EXPECT_FALSE(synthesizer.SetGlobalParameter(4, 1.0));
  EXPECT_FALSE(synthesizer.SetVocoderParameter(4, 1.0));
  // A type without a changer is refused, and its value still reads as 0.
  EXPECT_FALSE(synthesizer.SetGlobalParameter(8, 1.0));
  EXPECT_EQ(synthesizer.GetGlobalParameter(8), 0.0);
}

// The shifters have no upstream: they start from zero and output the shift alone. The limits are
// [-1, 1] for alpha, type 3, and [-10, 10] for husky, type 13.
TEST_F(DnnSynthesizerFactories, UserShiftersStartAtZeroAndCarryTheClampedGlobalShift) {
  ParameterShifter<double>* alpha = synthesizer.CreateAlphaShifter();
  ParameterShifter<double>* husky = synthesizer.CreateHuskyShifter();
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(husky, nullptr);
  ASSERT_TRUE(alpha->Open());
  ASSERT_TRUE(husky->Open());
  EXPECT_EQ(ReadFrames(*alpha, 3, 1), (std::vector<double>{0, 0, 0}));
  struct Case {
    int type;
    double value;
    ParameterShifter<double>* stage;
    double expected;
  };
  for (const Case& c : {Case{3, 0.25, alpha, 0.25}, Case{3, 2.5, alpha, 1.0}, Case{3, -3.0, alpha, -1.0},
                        Case{13, 4.0, husky, 4.0}, Case{13, 12.0, husky, 10.0}, Case{13, -11.0, husky, -10.0}}) {
    ASSERT_TRUE(synthesizer.SetGlobalParameter(c.type, c.value));
    // The getter returns the value as requested, and only the stage's output is limited: after 2.5
    // for type 3 it reports 2.5 while the stage gives 1.0.
    EXPECT_EQ(synthesizer.GetGlobalParameter(c.type), c.value);
    EXPECT_DOUBLE_EQ(ReadFrames(*c.stage, 1, 1)[0], c.expected) << c.type << " " << c.value;
  }
  // A second shifter under the same name joins the set.
  ParameterShifter<double>* secondAlpha = synthesizer.CreateAlphaShifter();
  ASSERT_NE(secondAlpha, nullptr);
  // One call has to reach both shifters of that name, the older one included.
  ASSERT_TRUE(synthesizer.SetGlobalParameter(3, 0.5));
  EXPECT_EQ(alpha->GetChange(0), 0.5);
  EXPECT_EQ(secondAlpha->GetChange(0), 0.5);
}

// The chain is source, shifter, cache, reader. The reader fills the cache with what the shifter
// gives, so cached frames already contain the shift and go stale once it changes.
TEST_F(DnnSynthesizerFactories, AGlobalParameterDropsItsCachesOnlyWhenItChanges) {
  IRandomAccessParameter<double>* source = Constant({1.0});
  IRandomAccessParameter<double>* shifter = synthesizer.CreateGlobalParameterChanger(source, "C0");
  ExclusiveFullParameterCache<double>* cache = synthesizer.CreateFullCache(shifter, 1, 5, "ORIGINAL_C0");
  ASSERT_NE(cache, nullptr);
  IRandomAccessParameter<double>* reader = synthesizer.CreateCacheReader(cache, nullptr, shifter);
  ASSERT_TRUE(reader->Open());
  // Returns how many of the first ten frames the cache holds, without generating any.
  auto cached = [&] {
    GeneratedParameters<double> frames(10, 1);
    return cache->Get(0, 10, frames, false);
  };
  // At 200 frames a second, 10.0 / 200.0 s spans ten frames. The call succeeds even when nothing
  // is cached, and then leaves the values empty.
  auto curve = [&] {
    std::vector<double> values;
    EXPECT_TRUE(synthesizer.GetAcousticParameters(16, values, 0.0, 10.0 / 200.0, false));
    return values;
  };
  EXPECT_EQ(ReadFrames(*reader, 10, 1), std::vector<double>(10, 1.0));
  EXPECT_EQ(cached(), 10u);
  ASSERT_TRUE(synthesizer.SetGlobalParameter(4, 0.5));
  EXPECT_EQ(cached(), 0u);
  EXPECT_TRUE(curve().empty());  // without generating, only cached frames are read
  // The first read left the reader at frame 10, so it has to go back for frames 0 to 9 to be
  // generated again, now as 1.0 + 0.5.
  reader->Seek(0, FROM_BEGIN);
  ReadFrames(*reader, 10, 1);
  EXPECT_EQ(curve(), std::vector<double>(10, 1.5));
  EXPECT_EQ(cached(), 10u);
  // Setting the same value again keeps all ten frames, which saves generating them anew.
  ASSERT_TRUE(synthesizer.SetGlobalParameter(4, 0.5));
  EXPECT_EQ(cached(), 10u);
  ASSERT_TRUE(synthesizer.SetGlobalParameter(4, 20.0));
  reader->Seek(0, FROM_BEGIN);
  EXPECT_EQ(ReadFrames(*reader, 10, 1), std::vector<double>(10, 10.0));  // c0 is limited to [-5, 10]
  try {
    uint64_t frames = 0;
    DnnSynthesizer::ParameterContainer container;
    // A vector length of zero throws, whereas the unknown streams below are just refused with
    // false.
    synthesizer.GetFrameParameters("ORIGINAL_C0", 0, 1, 0, false, container, frames);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "DnnSynthesizer::GetFrameParameters() Vector length is zero.");
  }
  std::vector<double> values;
  EXPECT_FALSE(synthesizer.GetAcousticParameters(2, values, 0.0, 1.0, false));
  EXPECT_FALSE(synthesizer.GetAcousticParameters(15, values, 0.0, 1.0, false));  // no "ORIGINAL_ALPHA"
}

TEST_F(DnnSynthesizerFactories, OverwriterNamesAreTakenOnce) {
  IRandomAccessParameter<double>* source = Constant({1.0});
  const DnnStageRegistry& registry = synthesizer.GetRegistry();
  ASSERT_NE(synthesizer.CreateNamedOverwriter(source, "C0"), nullptr);
  EXPECT_EQ(synthesizer.CreateNamedOverwriter(source, "C0"), nullptr);
  EXPECT_EQ(registry.GetStageCount(), 2u);  // the refused one waits for teardown
  // Here the taken name is refused before a stage is registered, so the count stays at 2, unlike
  // with the named overwriter above.
  EXPECT_EQ(synthesizer.CreateOverwriter(source, "C0", {}, {}), nullptr);
  EXPECT_EQ(registry.GetStageCount(), 2u);
  IRandomAccessParameter<double>* husky = synthesizer.CreateOverwriter(source, "HUSKY", {-20.0}, {20.0});
  ASSERT_NE(husky, nullptr);
  ASSERT_TRUE(husky->Open());  // opening clears the curves, so they come after
  const std::vector<double> curve = {30.0, -2e10, -30.0};
  ASSERT_TRUE(synthesizer.SetAcousticParameters(13, &curve));
  // 30 and -30 are cut to the limits. -2e10 is not cut but leaves the source's 1.0 in place, as
  // does the fourth frame, which lies past the end of the curve.
  EXPECT_EQ(ReadFrames(*husky, 4, 1), (std::vector<double>{20.0, 1.0, -20.0, 1.0}));
}

TEST_F(DnnSynthesizerFactories, GenerationSkipperPatternsComeFromTheVoiceFirst) {
  fixture.analyzer.SetTemplate(kHtsJapaneseLabelTemplate);
  IRandomAccessParameter<double>* source = Constant({1.0});
  // Neither the voice nor the configuration has a pattern yet, so nothing needs skipping and the
  // source comes back without a new stage.
  EXPECT_EQ(synthesizer.CreateGenerationSkipper(source, nullptr, 0.0), source);
  EXPECT_EQ(synthesizer.GetRegistry().GetStageCount(), 0u);

  SynthesisConfiguration configuration;
  configuration.generationSkippingPatterns = "*-pau+*]";  // refused: "]" without "["
  ASSERT_TRUE(synthesizer.PrepareBuild(configuration).IsSuccess());
  EXPECT_EQ(synthesizer.CreateGenerationSkipper(source, nullptr, 0.0), nullptr);
  // The malformed pattern is still in the configuration, so success here shows that the voice's
  // own pattern is used instead of it.
  fixture.voice.skippingPatterns = "*-pau+*";
  IRandomAccessParameter<double>* skipper = synthesizer.CreateGenerationSkipper(source, nullptr, 0.0);
  ASSERT_NE(skipper, nullptr);
  EXPECT_NE(skipper, source);
  EXPECT_EQ(synthesizer.GetRegistry().GetStageCount(), 1u);
}

TEST_F(DnnSynthesizerFactories, StreamDimensionsSumNumberedPartsAndFallBackToPowerCepstrum) {
  DnnVoice& voice = fixture.voice;
  struct Case {
    std::vector<std::string> names;
    std::vector<uint64_t> dimensions;
    const char* stream;
    uint64_t expected;
  };
  // "MGC0" and "MGC1" add up to 1 + 24 = 25. Without any "MGC" part the size comes from "PMGC"
  // less one, 26 - 1 = 25, and with neither it is 0.
  const Case cases[] = {
      {{"LF0", "MGC0", "MGC1", "BAP"}, {2, 1, 24, 22}, "MGC", 25},
      {{"LF0", "PMGC"}, {2, 26}, "MGC", 25},
      {{"LF0", "VIB"}, {2, 3}, "MGC", 0},
      {{"LF0", "VIB"}, {2, 3}, "VIB", 3},
      {{"BAP0", "BAP1"}, {1, 22}, "BAP", 23},
  };
  for (const Case& c : cases) {
    // The lists are rewritten under a living synthesizer, so GetStreamDimension has to read them
    // from the voice on each call.
    voice.acousticFeatures = c.names;
    voice.acousticFeatureDimensions = c.dimensions;
    EXPECT_EQ(synthesizer.GetStreamDimension(c.stream), c.expected) << c.stream;
  }
  // The last row left 1 + 22 = 23 values under "BAP", yet this still gives 22, so it does not
  // follow the lists rewritten above.
  EXPECT_EQ(synthesizer.GetBapDimension(), 22u);
  EXPECT_EQ(synthesizer.GetFrameRate(), 200u);
}

}  // namespace
}  // namespace plloquen2
