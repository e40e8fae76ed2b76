// From the label to the FFNN output, and the power stream the user edits.
#include <gtest/gtest.h>

#include "dnn_pipeline_fixtures.h"
#include "label/analyzed_label.h"
#include "synthesis/stages/constant_parameter_generator.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"

namespace plloquen2 {
namespace {

using test::AcousticNetworks;
using test::HandBuiltVoice;
using test::NetworkShape;
using test::ReadFrames;

// One voice layout: which context networks it has, the input width its FFNN declares, and the
// status code that BuildFeedForwardNetworks() must return for it.
struct Shape {
  const char* what;
  std::vector<Language> languages;
  bool common;
  uint64_t ffnnInput;
  uint8_t status;
};

// Context widths: 2 state and 3 phoneme columns after 4 frame columns; the
// context networks take those 5 label columns and give 6 (per language) and
// 4 (common).
TEST(DnnFeedForward, TheFfnnInputIsWhatItsInputsDeliver) {
  // Without languages the FFNN is fed the label columns themselves, 2 + 3 = 5. With context
  // networks it gets their outputs instead, 6 + 4 = 10, or 6 without the common one. The label
  // columns are not passed along beside them, so a declared 15 (10 + 5) is refused with status 5,
  // as is a 9 where 5 columns arrive.
  const Shape shapes[] = {
      {"no languages: state and phoneme context", {}, false, 5, 0},
      {"no languages, wrong width", {}, false, 9, 5},
      {"one language and common: both outputs", {LANGUAGE_JA_JP}, true, 10, 0},
      {"one language and common, label columns counted too", {LANGUAGE_JA_JP}, true, 15, 5},
      {"one language without common network", {LANGUAGE_JA_JP}, false, 6, 0},
  };
  for (const Shape& shape : shapes) {
    std::vector<NetworkShape> networks = AcousticNetworks();
    // Entry 0 of the acoustic networks is the FFNN; its declared input width is the value under
    // test.
    networks[0].input = shape.ffnnInput;
    for (const Language language : shape.languages) {
      networks.push_back({DNN_MODEL_UNIQUE_CTXNN, static_cast<int32_t>(language), 5, 6, 1});
    }
    if (shape.common) networks.push_back({DNN_MODEL_COMMON_CTXNN, 0, 5, 4, 1});
    HandBuiltVoice fixture(networks, shape.languages);
    ASSERT_TRUE(fixture.loaded) << shape.what;
    // The context widths are written straight into the loaded voice, before the synthesizer is
    // made and PrepareBuild() runs.
    fixture.voice.frameContextDimensions = 4;
    fixture.voice.stateContextDimensions = 2;
    fixture.voice.phonemeContextDimensions = 3;
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    ASSERT_TRUE(synthesizer.PrepareBuild(SynthesisConfiguration()).IsSuccess()) << shape.what;
    // The engines of a voice with languages but no common network cannot be
    // built; build those the chain needs one by one.
    DnnEngineManager& engines = synthesizer.GetEngineManager();
    for (const Language language : shape.languages) {
      ASSERT_TRUE(engines.CreateEngine(fixture.voice, DNN_MODEL_UNIQUE_CTXNN, language).IsSuccess());
    }
    if (shape.common) {
      ASSERT_TRUE(engines.CreateEngine(fixture.voice, DNN_MODEL_COMMON_CTXNN, 0).IsSuccess());
    }
    ASSERT_TRUE(engines.CreateEngine(fixture.voice, DNN_MODEL_FFNN, 0).IsSuccess());
    EXPECT_EQ(synthesizer.BuildFeedForwardNetworks().GetCode(), shape.status) << shape.what;
    // A refused layout ends here, since there is no chain to open.
    if (shape.status == 0) {
      EXPECT_NE(synthesizer.GetFfnnOutputCache(), nullptr) << shape.what;
      EXPECT_EQ(synthesizer.GetRegistry().GetLevelSize(1), 1u) << shape.what;
      // Two phonemes of five states each: ten FFNN rows, one per PDF.
      AnalyzedLabel label;
      for (int i = 0; i < 2; ++i) {
        AnalyzedLabel::Entry entry;
        // A voice with languages needs a phoneme language that one of its context networks serves;
        // without languages the id is 0.
        entry.language = shape.languages.empty() ? 0 : shape.languages.front();
        label.Add(entry);
      }
      ASSERT_TRUE(synthesizer.SetLabel(label, nullptr)) << shape.what;
      ASSERT_TRUE(synthesizer.Open()) << shape.what;
      // Room for 12 rows, two more than the label holds: the read has to stop by itself at 2
      // phonemes × 5 states = 10.
      GeneratedParameters<double> rows(12, 8);
      EXPECT_EQ(synthesizer.GetBuildCursor()->Read(12, rows), 10u) << shape.what;
      synthesizer.Close();
    }
  }
}

// Three phonemes of two states give six FFNN rows. Marker values written by the context networks
// travel through an FFNN that copies its input, so the rows read at the build cursor are exactly
// what the FFNN was fed, including the order of the columns.
TEST(DnnFeedForward, ATwoLanguageVoiceFeedsFfnnItsContextNetworkOutputs) {
  // Each language's network writes its language id into its output, so the
  // FFNN input shows which network served which phoneme.
  class LanguageProcessor : public IDnnProcessor {
   public:
    // The constant fills segment × width floats, which must equal the output size declared for the
    // network: 1 × 6 per language and 1 × 4 for the common one below.
    LanguageProcessor(float value, uint64_t segment, uint64_t width) : value_(value), size_(segment * width) {}
    bool Run(const float*, float* output) override {
      std::fill(output, output + size_, value_);
      return true;
    }

   private:
    float value_;
    uint64_t size_;
  };
  // The FFNN passes its input through, 10 columns in and out.
  class PassProcessor : public IDnnProcessor {
   public:
    // The fixed 10 relies on the FFNN shape below: 10 columns in, 10 out and a segment of 1.
    bool Run(const float* input, float* output) override {
      std::copy(input, input + 10, output);
      return true;
    }
  };
  class Loader : public test::SilentLoader {
   public:
    // The language id becomes the marker of its own network. The common network writes 9, which no
    // phoneme of the label has as its language, so the two sources cannot be confused. Remaining
    // model types get the silent processor.
    IDnnProcessor* CreateProcessor(int32_t type, int32_t language) override {
      if (type == DNN_MODEL_UNIQUE_CTXNN) return new LanguageProcessor(static_cast<float>(language), 1, 6);
      if (type == DNN_MODEL_COMMON_CTXNN) return new LanguageProcessor(9.0F, 1, 4);
      if (type == DNN_MODEL_FFNN) return new PassProcessor;
      return new test::SilentProcessor;
    }
  };
  std::vector<NetworkShape> networks = AcousticNetworks();
  // Input 10 is 6 columns from a language network plus 4 from the common one; the output is just
  // as wide so that no column is lost on the way to the reader.
  networks[0] = {DNN_MODEL_FFNN, 0, 10, 10, 1};
  networks.push_back({DNN_MODEL_UNIQUE_CTXNN, 1, 9, 6, 1});
  networks.push_back({DNN_MODEL_UNIQUE_CTXNN, 2, 9, 6, 1});
  networks.push_back({DNN_MODEL_COMMON_CTXNN, 0, 9, 4, 1});
  // Declared before the fixture that is given its address, so it is destroyed after it.
  Loader loader;
  HandBuiltVoice fixture(networks, {LANGUAGE_JA_JP, LANGUAGE_EN_US}, &loader);
  ASSERT_TRUE(fixture.loaded);
  fixture.voice.numStates = 2;
  // The context networks take the 9 state and phoneme label columns.
  fixture.voice.stateContextDimensions = 4;
  fixture.voice.phonemeContextDimensions = 5;
  DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
  ASSERT_TRUE(synthesizer.PrepareBuild(SynthesisConfiguration()).IsSuccess());
  // With a network for both languages and a common one, the engines can be built in one call.
  ASSERT_TRUE(synthesizer.GetEngineManager().Build(fixture.voice).IsSuccess());
  ASSERT_TRUE(synthesizer.BuildFeedForwardNetworks().IsSuccess());

  AnalyzedLabel label;
  // Going back to language 1 after 2 shows that the network is chosen phoneme by phoneme, not once
  // for the utterance or at the first change.
  for (const int32_t language : {1, 2, 1}) {
    AnalyzedLabel::Entry entry;
    entry.language = language;
    label.Add(entry);
  }
  ASSERT_TRUE(synthesizer.SetLabel(label, nullptr));
  ASSERT_TRUE(synthesizer.Open());
  const std::vector<double> rows = ReadFrames(*synthesizer.GetBuildCursor(), 6, 10);
  ASSERT_EQ(rows.size(), 60u);
  for (size_t pdf = 0; pdf < 6; ++pdf) {
    // pdf / 2 is the phoneme index: rows 2 and 3 belong to phoneme 1, the one in language 2, and
    // rows 0, 1, 4 and 5 to language 1.
    const double language = pdf / 2 == 1 ? 2.0 : 1.0;
    const std::vector<double> expected = {language, language, language, language, language, language,
                                          9.0,      9.0,      9.0,      9.0};
    EXPECT_EQ(std::vector<double>(rows.begin() + 10 * pdf, rows.begin() + 10 * pdf + 10), expected) << pdf;
  }
  synthesizer.Close();
}

// The volume is added to the network's c0 first, and the user's curve then replaces the sum frame
// by frame. Parameter 4 names both the volume and the curve, while parameter 16 reads the power
// with the volume but without the curve.
TEST(DnnPowerStream, CarriesTheVolumeShiftAndTheUserCurve) {
  HandBuiltVoice fixture(AcousticNetworks());
  fixture.voice.acousticFeatures = {"LF0", "MGC0", "MGC1"};
  fixture.voice.acousticFeatureDimensions = {2, 1, 1};
  DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
  ConstantParameterGenerator<double> cnn1(nullptr);
  // LF0 takes places 0 and 1, so MGC0 is the 2.5 at place 2. The four values differ, so a wrong
  // offset would show.
  cnn1.vector = {5.3, 1.0, 2.5, 7.0};
  ExclusivePartialParameterCache<double>* output = synthesizer.CreatePartialCache(&cnn1, 4, 4, "");
  ASSERT_TRUE(synthesizer.BuildPowerStream(output, 4).IsSuccess());
  // A second build is refused with code 6 because its stream name is already taken.
  EXPECT_EQ(synthesizer.BuildPowerStream(output, 4).GetCode(), 6);
  IRandomAccessParameter<double>* c0 = synthesizer.FindStream("C0");
  ASSERT_NE(c0, nullptr);
  ASSERT_TRUE(c0->Open());
  EXPECT_EQ(ReadFrames(*c0, 3, 1), std::vector<double>(3, 2.5));  // c0 is MGC0, place 2

  ASSERT_TRUE(synthesizer.SetGlobalParameter(4, 0.5));
  // -2e10 keeps the frame's own value, here 2.5 + 0.5 = 3.0. The 9.0 is taken as it is, without
  // the volume on top, and 20.0 is held at the limit of 10. Frame 3 lies past the end of the curve
  // and stays at 3.0.
  const std::vector<double> curve = {-2e10, 9.0, 20.0};
  ASSERT_TRUE(synthesizer.SetAcousticParameters(4, &curve));
  // The stream has already been read, so it must be rewound for the edits to be seen from frame 0.
  c0->Seek(0, FROM_BEGIN);
  EXPECT_EQ(ReadFrames(*c0, 4, 1), (std::vector<double>{3.0, 9.0, 10.0, 3.0}));
  std::vector<double> original;
  // The range is in seconds at 200 frames per second, so 4.0 / 200.0 covers frames 0 to 3.
  ASSERT_TRUE(synthesizer.GetAcousticParameters(16, original, 0.0, 4.0 / 200.0, false));
  EXPECT_EQ(original, std::vector<double>(4, 3.0));
  // An unchanged curve keeps the edited cache (the curve within the limits:
  // the overwriter keeps its values clamped).
  const std::vector<double> inside = {-2e10, 9.0, 10.0};
  ASSERT_TRUE(synthesizer.SetAcousticParameters(4, &inside));
  c0->Seek(0, FROM_BEGIN);
  // Reading the frames fills the edited cache, which the second, equal curve must leave in place
  // for the query after it.
  ReadFrames(*c0, 4, 1);
  ASSERT_TRUE(synthesizer.SetAcousticParameters(4, &inside));
  std::vector<double> edited;
  ASSERT_TRUE(synthesizer.GetAcousticParameters(4, edited, 0.0, 4.0 / 200.0, false));
  EXPECT_EQ(edited, (std::vector<double>{3.0, 9.0, 10.0, 3.0}));
  ASSERT_TRUE(synthesizer.ResetAcousticParameters(4));
  // The vector still holds the four values of the query before; emptied first, it shows that a
  // query without a curve succeeds and delivers nothing.
  edited.clear();
  ASSERT_TRUE(synthesizer.GetAcousticParameters(4, edited, 0.0, 4.0 / 200.0, false));
  EXPECT_TRUE(edited.empty());
}

}  // namespace
}  // namespace plloquen2

namespace plloquen2 {
namespace {

TEST(DnnHuskinessStream, WithoutBap0ItCarriesOnlyTheUserShiftAndCurve) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<uint64_t> dimensions;
    uint8_t status;
  };
  // Without BAP0 the voice needs an aperiodicity feature of 22 bands; none at all, or one of 5,
  // gives status 2. A BAP0 that is not a single value is a width error instead, status 5.
  const Case cases[] = {
      {"22 bands", {"MGC", "BAP"}, {3, 22}, 0},
      {"no aperiodicity", {"MGC"}, {3}, 2},
      {"5 bands", {"MGC", "BAP"}, {3, 5}, 2},
      {"two-value BAP0", {"BAP0", "BAP1"}, {2, 5}, 5},
  };
  for (const Case& c : cases) {
    test::HandBuiltVoice fixture(test::AcousticNetworks());
    fixture.voice.acousticFeatures = c.names;
    fixture.voice.acousticFeatureDimensions = c.dimensions;
    DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
    SynthesisConfiguration configuration;
    // Set alike in every case, so the differing statuses come from the layouts.
    configuration.forcedFrameParameters = true;
    ASSERT_TRUE(synthesizer.PrepareBuild(configuration).IsSuccess());
    // No CNN1 output is passed: the accepted layout takes nothing from it, and its stream starts
    // from zero.
    EXPECT_EQ(synthesizer.BuildHuskinessStream(nullptr, 0).GetCode(), c.status) << c.what;
    if (c.status != 0) continue;
    EXPECT_EQ(synthesizer.BuildHuskinessStream(nullptr, 0).GetCode(), 6) << c.what;
    IRandomAccessParameter<double>* husky = synthesizer.FindStream("HUSKY");
    ASSERT_NE(husky, nullptr);
    ASSERT_TRUE(husky->Open());
    ASSERT_TRUE(synthesizer.SetGlobalParameter(13, 12.0));  // limited to 10 before the curve
    const std::vector<double> curve = {-2e10, 15.0, -30.0};
    ASSERT_TRUE(synthesizer.SetAcousticParameters(13, &curve));
    // Frame 0 keeps the shift, held at 10. The curve has wider limits than the shift: 15 passes
    // unchanged, while -30 is held at -20. Frame 3 is past the curve and shows the shift again.
    EXPECT_EQ(test::ReadFrames(*husky, 4, 1), (std::vector<double>{10.0, 15.0, -20.0, 10.0}));
  }
}

// A source of one constant FFNN row whose label is the synthesizer's.
TEST(DnnNetworkInput, FfnnRowsFollowTheConditioningAndFrameContextColumns) {
  test::HandBuiltVoice fixture(test::AcousticNetworks());
  // Two frame context columns come before the three FFNN values, which makes rows of 5 with the
  // FFNN part at places 2 to 4.
  fixture.voice.frameContextDimensions = 2;
  fixture.voice.numStates = 1;
  DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
  ConstantParameterGenerator<double> ffnn(&synthesizer.GetLabelHolder());
  ffnn.vector = {1.0, 2.0, 3.0};
  AnalyzedLabel label;
  label.Add(AnalyzedLabel::Entry{});
  synthesizer.GetLabelHolder().SetLabel(&label);
  // One phoneme of one state lasting 4 frames.
  class Timing : public ITimingInfoGetter {
   public:
    // One record is refilled on every call, so a returned pointer shows the latest frame asked
    // for. Past the last frame the answer is a blank record, not null.
    const TimingInfo* GetTimingInfo(uint64_t frame) override {
      record_ = TimingInfo{};
      if (frame >= 4) return &record_;
      record_.frameInPhoneme = record_.frameInState = static_cast<uint32_t>(frame);
      record_.phonemeFrames = record_.stateFrames = 4;
      record_.states = 1;
      return &record_;
    }
    int64_t GetPdfDuration(uint64_t, uint64_t) override { return 4; }

   private:
    TimingInfo record_;
  } timing;
  test::EmptyCompiler compiler;
  IRandomAccessParameter<double>* input =
      synthesizer.BuildNetworkInput(&ffnn, &timing, &compiler, SynthesisConfiguration());
  ASSERT_NE(input, nullptr);
  ASSERT_TRUE(input->Open());
  // Six rows are asked for and four arrive: the input ends with the phoneme.
  const std::vector<double> rows = test::ReadFrames(*input, 6, 5);
  ASSERT_EQ(rows.size(), 4u * 5u);
  for (size_t f = 0; f < 4; ++f) {
    // The offset of 2 skips the frame context columns, whose values are not checked here.
    EXPECT_EQ(std::vector<double>(rows.begin() + 5 * f + 2, rows.begin() + 5 * f + 5),
              (std::vector<double>{1.0, 2.0, 3.0}))
        << f;
  }
}

}  // namespace
}  // namespace plloquen2

namespace plloquen2 {
namespace {

// One phoneme of 8 one-state frames, every record made up front.
class EightFrames : public ITimingInfoGetter {
 public:
  // The vector gets its full size here and does not grow later, so pointers to different frames
  // stay valid side by side for the life of the object. A single refilled record could not offer
  // that.
  EightFrames() : records_(8) {
    for (uint32_t f = 0; f < 8; ++f) {
      records_[f].frameInPhoneme = records_[f].frameInState = f;
      records_[f].phonemeFrames = records_[f].stateFrames = 8;
      records_[f].states = 1;
    }
  }
  // Frames past the end share one spare record, so callers get a pointer for any frame number.
  const TimingInfo* GetTimingInfo(uint64_t frame) override { return frame < 8 ? &records_[frame] : &none_; }
  int64_t GetPdfDuration(uint64_t, uint64_t) override { return 8; }

 private:
  std::vector<TimingInfo> records_;
  TimingInfo none_;
};

// The user value moves alpha from the voice's own value towards the end of its range on that side,
// and stops at that end.
TEST(DnnAlphaStream, TheUserAlphaMovesTheVoiceAlphaInsideItsRange) {
  test::HandBuiltVoice fixture(test::AcousticNetworks());
  ASSERT_TRUE(fixture.LoadSettings({{"EMOTION_CONTEXT_DIMENSIONS", "1"},
                                    {"EMOTION_CODE", "1"},
                                    {"ALPHA", "0.55"},
                                    {"MIN_ALPHA", "0.5"},
                                    {"MAX_ALPHA", "0.6"}},
                                   test::AcousticNetworks()));
  fixture.voice.numStates = 1;
  DnnSynthesizer synthesizer(fixture.voice, fixture.analyzer);
  ASSERT_TRUE(synthesizer.PrepareBuild(SynthesisConfiguration()).IsSuccess());
  EightFrames timing;
  // Only the alpha stream is built here, so the frame timing is supplied by hand, before the
  // stream that uses it.
  synthesizer.SetTimingSources(&timing, &timing);
  ASSERT_TRUE(synthesizer.BuildAlphaStream().IsSuccess());
  EXPECT_EQ(synthesizer.BuildAlphaStream().GetCode(), 6);
  IRandomAccessParameter<double>* alpha = synthesizer.FindStream("SHIFTED_ALPHA");
  ASSERT_NE(alpha, nullptr);
  // Synthesizer Open() works on the build cursor, so the stream under test is made the end of the
  // chain and needs no Open() of its own.
  synthesizer.SetBuildCursor(alpha);
  AnalyzedLabel label;
  label.Add(AnalyzedLabel::Entry{});
  ASSERT_TRUE(synthesizer.SetLabel(label, nullptr));
  ASSERT_TRUE(synthesizer.Open());  // the per-phoneme weights need the PDF sequence
  // The voice's 0.55 lies between 0.5 and 0.6. A user value of 0.5 goes half of the way up, 0.55 +
  // 0.5 × 0.05 = 0.575; -1 and 1 reach the ends, and 3 gives the same as 1.
  for (const auto& [user, expected] : std::vector<std::pair<double, double>>{
           {0.0, 0.55}, {-1.0, 0.5}, {0.5, 0.575}, {1.0, 0.6}, {3.0, 0.6}}) {
    ASSERT_TRUE(synthesizer.SetGlobalParameter(3, user));
    alpha->Seek(0, FROM_BEGIN);
    const std::vector<double> values = test::ReadFrames(*alpha, 4, 1);
    ASSERT_EQ(values.size(), 4u);
    for (const double v : values) EXPECT_NEAR(v, expected, 1e-12) << user;
  }
}

}  // namespace
}  // namespace plloquen2

namespace plloquen2 {
namespace {

// The pitch chain over a steady CNN1 row: log F0 of 200 Hz, a vibrato of
// amplitude 0 at 5 Hz.
class DnnPitchStream : public ::testing::Test {
 protected:
  // Vibrato and pitch are both cut from one cached CNN1 row, and the last stream of the pitch
  // chain becomes the build cursor. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(fixture.LoadSettings({{"EMOTION_CONTEXT_DIMENSIONS", "1"}, {"EMOTION_CODE", "1"}},
                                     test::AcousticNetworks()));
    fixture.voice.numStates = 1;
    fixture.voice.acousticFeatures = {"LF0", "VIB", "MGC"};
    // Widths 1, 2 and 1 match the row of cnn1: log F0 at place 0, vibrato at 1 and 2, MGC at 3,
    // with no voicing columns.
    fixture.voice.acousticFeatureDimensions = {1, 2, 1};
    ASSERT_TRUE(synthesizer.PrepareBuild(SynthesisConfiguration()).IsSuccess());
    synthesizer.SetTimingSources(&timing, &timing);
    output = synthesizer.CreatePartialCache(&cnn1, 4, 4, "");
    ASSERT_TRUE(synthesizer.BuildVibratoStream(output, 4).IsSuccess());
    ASSERT_TRUE(synthesizer.BuildPitchStream(output, 4, SynthesisConfiguration()).IsSuccess());
    stream = synthesizer.FindStream("LF0_WITH_VIBRATO");
    ASSERT_NE(stream, nullptr);
    synthesizer.SetBuildCursor(stream);
  }

  // Gives the synthesizer a one-phoneme label with that pitch and opens it; a later call replaces
  // the label without a Close() between.
  void TakeLabel(double cents) {
    AnalyzedLabel label;
    AnalyzedLabel::Entry entry;
    entry.pitch = cents;
    label.Add(entry);
    ASSERT_TRUE(synthesizer.SetLabel(label, nullptr));
    ASSERT_TRUE(synthesizer.Open());
  }

  // Rewinds before reading, so that each call shows the parameters set since the last one, and
  // turns the log F0 into Hz.
  std::vector<double> Hz() {
    stream->Seek(0, FROM_BEGIN);
    std::vector<double> values = test::ReadFrames(*stream, 8, 1);
    for (double& v : values) v = std::exp(v);
    return values;
  }

  // Must stay ahead of the synthesizer, whose initializer uses it: members are initialized in the
  // order they are declared.
  test::HandBuiltVoice fixture{test::AcousticNetworks()};
  DnnSynthesizer synthesizer{fixture.voice, fixture.analyzer};
  EightFrames timing;
  test::FiniteSource cnn1{{std::log(200.0), 0.0, 5.0, 0.0}, 8};
  ExclusivePartialParameterCache<double>* output = nullptr;
  IRandomAccessParameter<double>* stream = nullptr;
};

TEST_F(DnnPitchStream, LabelPitchGlobalPitchAndCurveEachMoveTheirFrames) {
  TakeLabel(1200.0);  // one octave up
  for (const double f : Hz()) EXPECT_NEAR(f, 400.0, 1e-6);
  // The global pitch is a shift in natural log, so ln 2 doubles the label's 400 Hz to 800.
  ASSERT_TRUE(synthesizer.SetGlobalParameter(5, std::log(2.0)));
  for (const double f : Hz()) EXPECT_NEAR(f, 800.0, 1e-6);
  // A curve over frames 0 to 3 changes exactly those frames.
  const std::vector<double> curve(4, std::log(100.0));
  // The curve holds final log F0 values: neither the label's octave nor the global shift is added,
  // so frames 0 to 3 read 100 Hz, not 400.
  ASSERT_TRUE(synthesizer.SetAcousticParameters(5, &curve));
  const std::vector<double> f0 = Hz();
  ASSERT_EQ(f0.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(f0[i], i < 4 ? 100.0 : 800.0, 1e-6) << i;
  std::vector<double> original;
  // Parameter 17 is the pitch before the curve, with the label's and the global shift in it, so
  // frames 0 to 3 read 800 Hz as well.
  ASSERT_TRUE(synthesizer.GetAcousticParameters(17, original, 0.0, 8.0 / 200.0, false));
  ASSERT_EQ(original.size(), 8u);
  for (const double v : original) EXPECT_NEAR(std::exp(v), 800.0, 1e-6);
  // A shift past ln 20,000 is held there (the label's own pitch comes after
  // the user's shift).
  ASSERT_TRUE(synthesizer.SetGlobalParameter(5, 10.0));
  // ln 200 + 10 is about 15.3, well above ln 20,000, about 9.9. Pitch 0 takes the label's octave
  // out, so the limit itself is read. The global shift outlives the new label but the curve does
  // not: frames 0 to 3 are no longer at 100 Hz.
  TakeLabel(0.0);
  for (const double f : Hz()) EXPECT_NEAR(f, 20000.0, 1e-6);
  synthesizer.Close();
}

// SetUp has built both streams once, so building either again gives code 6.
TEST_F(DnnPitchStream, NamesAreTakenOnce) {
  EXPECT_EQ(synthesizer.BuildVibratoStream(output, 4).GetCode(), 6);
  EXPECT_EQ(synthesizer.BuildPitchStream(output, 4, SynthesisConfiguration()).GetCode(), 6);
  // The synthesizer sees this change to the voice made after its construction. With no log F0 in
  // the layout the answer is 2 rather than 6, so the missing feature is noticed before the taken
  // name.
  fixture.voice.acousticFeatures = {"MGC"};
  fixture.voice.acousticFeatureDimensions = {4};
  EXPECT_EQ(synthesizer.BuildPitchStream(output, 4, SynthesisConfiguration()).GetCode(), 2);
}

}  // namespace
}  // namespace plloquen2
