#include "synthesis/vocoder/neural_vocoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/status/exceptions.h"
#include "foundation/stream/memory_stream.h"
#include "support/test_support.h"
#include "synthesis/stages/parameter_containers.h"
#include "synthesis/vocoder/basic_neural_vocoder.h"
#include "synthesis/vocoder/excitation_prenet.h"
#include "synthesis/vocoder/neural_vocoder_module.h"
#include "synthesis/vocoder/signal_fakes.h"
#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_model_set_writer.h"

namespace plloquen2 {
namespace {

// The key the test libraries scramble their reply with.
const std::vector<unsigned char> kReplyKey = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                              17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

MemoryStream SettingsStream(const Configuration& settings) {
  MemoryStream stream;
  settings.ToStream(stream);
  stream.Rewind();
  return stream;
}

Configuration NativeSettings(const std::string& library) {
  Configuration settings;
  settings.Set("NEURAL_VOCODER_TYPE", "1");
  settings.Set("ACOUSTIC_FEATURES", "LF0, MGC ,BAP");
  settings.Set("ACOUSTIC_FEATURE_DIMENSIONS", "1,60,5");
  settings.Set("SAMPLING_FREQUENCY", "24000");
  settings.Set("FRAME_PERIOD", "120");
  settings.Set("SEGMENT_LENGTH", "10");
  settings.Set("LEFT_MARGIN_LENGTH", "4");
  settings.Set("RIGHT_MARGIN_LENGTH", "5");
  settings.Set("LIBRARY_NAME", library);
  return settings;
}

bool IsMapped(const std::string& fileName) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    if (line.find(fileName) != std::string::npos) return true;
  }
  return false;
}

TEST(NeuralVocoderTest, ReadsSettingsAndRefusesInconsistentOnes) {
  NeuralVocoder vocoder;
  {
    MemoryStream none = SettingsStream(Configuration());
    EXPECT_EQ(vocoder.Load(none, {}).GetCode(), 0);
    EXPECT_EQ(vocoder.GetType(), 0);
  }
  struct Case {
    const char* key;
    const char* value;
  };
  for (const Case& c : {Case{"ACOUSTIC_FEATURES", "LF0,MGC,BAP"}, Case{"ACOUSTIC_FEATURE_DIMENSIONS", "1,60"},
                        Case{"LEFT_MARGIN_LENGTH", "5"}, Case{"SEGMENT_LENGTH", "0"},
                        Case{"RUNTIME_TYPE", "python"}, Case{"LIBRARY_NAME", ""}}) {
    SCOPED_TRACE(c.key);
    Configuration settings = NativeSettings("libtestvocoder_good");
    if (std::string(c.key) == "ACOUSTIC_FEATURES") settings.Set("ACOUSTIC_FEATURES", "LF0,MGC,BAP,VUV");
    else settings.Set(c.key, c.value);
    MemoryStream stream = SettingsStream(settings);
    EXPECT_EQ(vocoder.Load(stream, {TEST_VOCODER_DIR}, kReplyKey).GetCode(), 2);
    EXPECT_EQ(vocoder.GetType(), 0);
  }
  MemoryStream truncated;
  truncated.Write("\x05\x00", 2);
  truncated.Rewind();
  EXPECT_EQ(vocoder.Load(truncated, {}).GetCode(), 2);
}

TEST(NeuralVocoderTest, NativeLibraryWithAuthenticReplyLoadsAndRuns) {
  NeuralVocoder vocoder;
  MemoryStream stream = SettingsStream(NativeSettings("libtestvocoder_good"));
  ASSERT_EQ(vocoder.Load(stream, {"relative/ignored", TEST_VOCODER_DIR}, kReplyKey).GetCode(), 0);
  EXPECT_EQ(vocoder.GetType(), 1);
  EXPECT_EQ(vocoder.GetAcousticFeatures(), (std::vector<std::string>{"LF0", "MGC", "BAP"}));
  NeuralVocoderModel& model = vocoder.GetModel();
  EXPECT_EQ(model.GetFrameFeatureDimension(), 67u);
  EXPECT_EQ(model.GetSegmentLength(), 10u);
  EXPECT_TRUE(IsMapped("libtestvocoder_good.so"));
  std::vector<float> frames(10 * 67, 0.25f);
  std::vector<float> samples;
  std::vector<float> state;
  std::vector<float> output(120, 0.0f);
  EXPECT_TRUE(model.Run(false, frames, samples, state, output).IsSuccess());
  EXPECT_EQ(output[7], 0.25f);
  vocoder.Clear();
  EXPECT_FALSE(IsMapped("libtestvocoder_good.so"));
}

TEST(NeuralVocoderTest, NativeLibraryIsLoadedOnlyFromTheGivenFoldersAndMustAuthenticate) {
  NeuralVocoder vocoder;
  {
    MemoryStream stream = SettingsStream(NativeSettings("libtestvocoder_badr"));
    EXPECT_EQ(vocoder.Load(stream, {TEST_VOCODER_DIR}, kReplyKey).GetCode(), 2);
    EXPECT_FALSE(IsMapped("libtestvocoder_badr.so"));
  }
  {
    // The right library under a wrong key does not authenticate either.
    MemoryStream stream = SettingsStream(NativeSettings("libtestvocoder_good"));
    std::vector<unsigned char> otherKey(32, 7);
    EXPECT_EQ(vocoder.Load(stream, {TEST_VOCODER_DIR}, otherKey).GetCode(), 2);
    EXPECT_FALSE(IsMapped("libtestvocoder_good.so"));
  }
  {
    // No folder: the system's search path is never tried.
    MemoryStream stream = SettingsStream(NativeSettings("libtestvocoder_good"));
    EXPECT_EQ(vocoder.Load(stream, {}, kReplyKey).GetCode(), 2);
  }
  for (const char* name : {"../testvocoder/x", "sub/libtestvocoder", ".hidden", "C:evil", "a\\b"}) {
    EXPECT_FALSE(NeuralVocoderModule::IsSafeLibraryName(name)) << name;
  }
  EXPECT_TRUE(NeuralVocoderModule::IsSafeLibraryName("libtestvocoder_good"));
}

// Log F0 and the other streams of a steady voiced utterance.
struct Streams {
  explicit Streams(size_t frames)
      : logF0(1, std::vector<double>(frames, std::log(200.0))),
        continuous(1, std::vector<double>(frames, std::log(200.0))),
        mgc(4, std::vector<double>(frames * 4, 0.0)),
        bap(2, std::vector<double>(frames * 2, 0.0)),
        alpha(1, std::vector<double>(frames, 0.55)) {}
  test::FrameSource logF0;
  test::FrameSource continuous;
  test::FrameSource mgc;
  test::FrameSource bap;
  test::FrameSource alpha;
};

TEST(BasicNeuralVocoderTest, OnnxNetworkGivesAContinuousWaveformAcrossSegments) {
  constexpr uint64_t kSegment = 20, kLeft = 4, kRight = 4, kPeriod = 120, kFrames = 57;
  constexpr uint64_t kFrameDimension = 2 + 4 + 2 + 1;
  test::TempDir dir;
  const auto script = test::SourceDir() / "tests/synthesis/vocoder/fixtures/make_vocoder_model.py";
  const auto model = dir / "vocoder.onnx";
  ASSERT_EQ(test::RunCommand(test::ShellQuote(test::PythonExecutable()) + " " + test::ShellQuote(script.string()) +
                             " " + test::ShellQuote(model.string()) + " 20 4 4 120 9")
                .exitCode,
            0);
  Configuration settings;
  settings.Set("NEURAL_VOCODER_TYPE", "1");
  settings.Set("RUNTIME_TYPE", "onnxruntime");
  settings.Set("FRAME_FEATURE_DIMENSION", std::to_string(kFrameDimension));
  settings.Set("SAMPLE_FEATURE_DIMENSION", "3");
  settings.Set("SAMPLING_FREQUENCY", "24000");
  settings.Set("FRAME_PERIOD", std::to_string(kPeriod));
  settings.Set("SEGMENT_LENGTH", std::to_string(kSegment));
  settings.Set("LEFT_MARGIN_LENGTH", std::to_string(kLeft));
  settings.Set("RIGHT_MARGIN_LENGTH", std::to_string(kRight));
  MemoryStream stream;
  settings.ToStream(stream);
  WriteOnnxRuntimeModelSet(stream, Configuration(), {test::ReadFileBytes(model)});
  stream.Rewind();
  NeuralVocoder vocoder;
  ASSERT_EQ(vocoder.Load(stream, {}).GetCode(), 0);

  Streams streams(kFrames);
  BasicNeuralVocoder stage(vocoder.GetModel(), streams.logF0, streams.continuous, streams.mgc, streams.bap,
                           streams.alpha, nullptr, 4, 2, 0);
  ASSERT_TRUE(stage.Open());
  std::vector<double> waveform;
  GeneratedParameters<double> block(7, kPeriod);
  for (;;) {
    const uint64_t n = stage.Read(7, block);
    if (n == 0) break;
    for (uint64_t i = 0; i < n; ++i) waveform.insert(waveform.end(), block.GetVector(i), block.GetVector(i) + kPeriod);
  }
  ASSERT_EQ(waveform.size(), kFrames * kPeriod);
  // The sinusoid at 200 Hz runs on without a break at the segment ends
  // (every 12 frames) and at the utterance's end.
  double worst = 0.0;
  for (size_t t = 0; t < waveform.size(); ++t) {
    worst = std::max(worst, std::abs(waveform[t] - std::sin(2.0 * M_PI * 200.0 * static_cast<double>(t) / 24000.0)));
  }
  EXPECT_LT(worst, 1e-3);

  // A seek back into the cached segment serves the same frames again.
  EXPECT_EQ(stage.Seek(50, FROM_BEGIN), 50u);
  ASSERT_EQ(stage.Read(1, block), 1u);
  EXPECT_NEAR(block.GetVector(0)[3], waveform[50 * kPeriod + 3], 1e-6);
  GeneratedParameters<double> wrong(1, 10);
  EXPECT_THROW(stage.Read(1, wrong), SynthesizerException);
}

// The segment layout of a generated waveform network.
struct Layout {
  uint64_t segment;
  uint64_t left;
  uint64_t right;
  uint64_t period = 16;
  uint64_t frameDimension = 2 + 4 + 2 + 1;
  uint64_t Core() const { return segment - left - right; }
  uint64_t FrameValues() const { return segment * frameDimension; }
  uint64_t SampleValues() const { return segment * period * 3; }
  uint64_t OutputValues() const { return Core() * period; }
};

// Declared element counts of a network, by default those of its layout.
struct Declared {
  int64_t frames = -1;
  int64_t samples = -1;
  int64_t output = -1;
};

// A waveform network over flat inputs: output sample j of the core is
// noiseWeight times the noise channel plus the sinusoid channel of segment
// sample left * period + j (a matrix product), plus 0 times the sum of the
// frame features, so that both inputs are used. Declared counts other than
// the layout's change only the shapes (and the product's extent).
std::string WaveformNetwork(const Layout& layout, float noiseWeight, const Declared& declared = {}) {
  const int64_t frames = declared.frames >= 0 ? declared.frames : static_cast<int64_t>(layout.FrameValues());
  const int64_t samples = declared.samples >= 0 ? declared.samples : static_cast<int64_t>(layout.SampleValues());
  const int64_t output = declared.output >= 0 ? declared.output : static_cast<int64_t>(layout.OutputValues());
  std::vector<float> weights(static_cast<size_t>(samples * output), 0.0F);
  for (int64_t j = 0; j < output; ++j) {
    const int64_t row = (static_cast<int64_t>(layout.left * layout.period) + j) * 3;
    if (row + 1 >= samples) break;
    weights[static_cast<size_t>(row * output + j)] = noiseWeight;
    weights[static_cast<size_t>((row + 1) * output + j)] = 1.0F;
  }
  OnnxModelDescription model;
  model.graphName = "waveform_network";
  model.inputs = {{"samples", {1, samples}}, {"frames", {1, frames}}};
  model.outputs = {{"waveform", {1, output}}};
  model.initializers = {{"weights", {samples, output}, weights}, {"zero", {1}, {0.0F}}};
  model.nodes = {{"MatMul", {"samples", "weights"}, {"core"}},
                 {"ReduceSum", {"frames"}, {"total"}},
                 {"Mul", {"total", "zero"}, {"nothing"}},
                 {"Add", {"core", "nothing"}, {"waveform"}}};
  return EncodeOnnxModel(model);
}

constexpr uint64_t kWaveformRate = 8000;

// The settings of an onnxruntime waveform vocoder with the given layout,
// followed by a model set of the given networks.
MemoryStream WaveformVocoderStream(const Layout& layout, const std::vector<std::string>& networks,
                                   uint64_t sampleDimension = 3, uint64_t recurrentDimension = 0) {
  Configuration settings;
  if (recurrentDimension != 0) settings.Set("RECURRENT_FEATURE_DIMENSION", std::to_string(recurrentDimension));
  settings.Set("NEURAL_VOCODER_TYPE", "1");
  settings.Set("RUNTIME_TYPE", "onnxruntime");
  settings.Set("FRAME_FEATURE_DIMENSION", std::to_string(layout.frameDimension));
  settings.Set("SAMPLE_FEATURE_DIMENSION", std::to_string(sampleDimension));
  settings.Set("SAMPLING_FREQUENCY", std::to_string(kWaveformRate));
  settings.Set("FRAME_PERIOD", std::to_string(layout.period));
  settings.Set("SEGMENT_LENGTH", std::to_string(layout.segment));
  settings.Set("LEFT_MARGIN_LENGTH", std::to_string(layout.left));
  settings.Set("RIGHT_MARGIN_LENGTH", std::to_string(layout.right));
  MemoryStream stream;
  settings.ToStream(stream);
  WriteOnnxRuntimeModelSet(stream, Configuration(), networks);
  stream.Rewind();
  return stream;
}

// The waveform of a whole utterance, read in blocks of the given size.
std::vector<double> ReadWaveform(IRandomAccessParameter<double>& stage, uint64_t period, uint64_t block) {
  std::vector<double> waveform;
  GeneratedParameters<double> frames(block, period);
  for (;;) {
    const uint64_t n = stage.Read(block, frames);
    if (n == 0) break;
    for (uint64_t i = 0; i < n; ++i) waveform.insert(waveform.end(), frames.GetVector(i), frames.GetVector(i) + period);
  }
  return waveform;
}

// A model whose declared inputs or output differ from the buffers the
// segment reader hands over (its frame and sample feature rows, its core's
// samples) is refused at load: running it would read or write past them.
TEST(NeuralVocoderTest, OnnxNetworkWhoseShapesDifferFromTheSegmentLayoutIsRefused) {
  const Layout layout{10, 3, 2};
  const auto n = [](uint64_t v) { return static_cast<int64_t>(v); };
  struct Case {
    const char* name;
    Declared declared;
  };
  for (const Case& c : {Case{"frame features one value wider", {n(layout.FrameValues() + layout.segment), -1, -1}},
                        Case{"frame features one row short", {n(layout.FrameValues() - layout.frameDimension), -1, -1}},
                        Case{"sample features a frame longer", {-1, n(layout.SampleValues() + 3 * layout.period), -1}},
                        Case{"output a frame longer", {-1, -1, n(layout.OutputValues() + layout.period)}},
                        Case{"output a frame shorter", {-1, -1, n(layout.OutputValues() - layout.period)}},
                        Case{"output with the margins", {-1, -1, n(layout.segment * layout.period)}}}) {
    SCOPED_TRACE(c.name);
    MemoryStream stream = WaveformVocoderStream(layout, {WaveformNetwork(layout, 0.0F, c.declared)});
    NeuralVocoder vocoder;
    EXPECT_EQ(vocoder.Load(stream, {}).GetCode(), 2);
    EXPECT_EQ(vocoder.GetType(), 0);
    EXPECT_EQ(vocoder.GetModule(), nullptr);
    EXPECT_FALSE(vocoder.GetModel().HasModule());
  }
  {
    // One with a single input; a block without a network loads the
    // settings, but nothing runs.
    NeuralVocoder vocoder;
    MemoryStream none = WaveformVocoderStream(layout, {});
    ASSERT_EQ(vocoder.Load(none, {}).GetCode(), 0);
    std::vector<float> frames(layout.FrameValues(), 0.0F);
    std::vector<float> samples(layout.SampleValues(), 0.5F);
    std::vector<float> state;
    std::vector<float> output(layout.OutputValues(), 0.0F);
    EXPECT_EQ(vocoder.GetModel().Run(false, frames, samples, state, output).GetCode(), 2);
    OnnxModelDescription single;
    single.inputs = {{"samples", {1, n(layout.SampleValues())}}};
    single.outputs = {{"waveform", {1, n(layout.SampleValues())}}};
    single.nodes = {{"Identity", {"samples"}, {"waveform"}}};
    MemoryStream one = WaveformVocoderStream(layout, {EncodeOnnxModel(single)});
    EXPECT_EQ(vocoder.Load(one, {}).GetCode(), 2);
    EXPECT_EQ(vocoder.GetModule(), nullptr);
  }
  {
    // The onnxruntime back end carries no recurrent state: a layout that
    // asks for one could never run.
    NeuralVocoder vocoder;
    MemoryStream recurrent = WaveformVocoderStream(layout, {WaveformNetwork(layout, 0.0F)}, 3, 4);
    EXPECT_EQ(vocoder.Load(recurrent, {}).GetCode(), 2);
    EXPECT_EQ(vocoder.GetModule(), nullptr);
  }

  // The right shapes load, and the back end still refuses buffers smaller
  // than the network's tensors.
  MemoryStream stream = WaveformVocoderStream(layout, {WaveformNetwork(layout, 0.0F)});
  NeuralVocoder vocoder;
  ASSERT_EQ(vocoder.Load(stream, {}).GetCode(), 0);
  std::vector<float> frames(layout.FrameValues(), 0.0F);
  std::vector<float> samples(layout.SampleValues(), 0.5F);
  std::vector<float> state;
  std::vector<float> output(layout.OutputValues(), 0.0F);
  ASSERT_TRUE(vocoder.GetModel().Run(false, frames, samples, state, output).IsSuccess());
  EXPECT_EQ(output[0], 0.5F);
  std::vector<float> shortOutput(layout.OutputValues() - 1, 0.0F);
  EXPECT_EQ(vocoder.GetModel().Run(true, frames, samples, state, shortOutput).GetCode(), 2);
  std::vector<float> shortFrames(layout.FrameValues() - 1, 0.0F);
  EXPECT_EQ(vocoder.GetModel().Run(true, shortFrames, samples, state, output).GetCode(), 2);
}

// Dimensions whose buffer sizes wrap around 64 bits to exactly the
// network's tensor sizes (10 × (9 + 2^63) frame values, 10 × 16 × 3 ×
// (3 + 2^59) sample values) are refused at load, like any layout too large
// to hold.
TEST(NeuralVocoderTest, SegmentLayoutWhoseSizesOverflowIsRefused) {
  Layout layout{10, 3, 2};
  MemoryStream stream = WaveformVocoderStream(layout, {WaveformNetwork(layout, 0.0F)});
  Configuration settings;
  settings.FromStream(stream);
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"FRAME_FEATURE_DIMENSION", "9223372036854775817"}, {"SAMPLE_FEATURE_DIMENSION", "576460752303423491"}}) {
    SCOPED_TRACE(key);
    Configuration wrong = settings;
    wrong.Set(key, value);
    MemoryStream wrongStream;
    wrong.ToStream(wrongStream);
    WriteOnnxRuntimeModelSet(wrongStream, Configuration(), {WaveformNetwork(layout, 0.0F)});
    wrongStream.Rewind();
    NeuralVocoder vocoder;
    EXPECT_EQ(vocoder.Load(wrongStream, {}).GetCode(), 2);
    EXPECT_EQ(vocoder.GetModule(), nullptr);
  }
}

// A gliding voiced utterance with an unvoiced stretch, read through
// networks of short segments: the noise and the sinusoid the network sees
// at every core sample must be those of one run over the whole utterance
// (made in one segment without margins), however the cores, margins and
// the utterance's end fall. A phase or noise sequence restarted at a joint
// shows as a jump there.
TEST(BasicNeuralVocoderTest, SampleFeaturesAtSegmentJointsMatchOneWholeUtteranceRun) {
  constexpr uint64_t kFrames = 40;
  std::vector<double> logF0(kFrames);
  std::vector<double> continuous(kFrames);
  for (uint64_t f = 0; f < kFrames; ++f) {
    continuous[f] = std::log(150.0 + 2.5 * static_cast<double>(f));
    logF0[f] = f >= 17 && f < 22 ? kUnsetValue : continuous[f];
  }
  const auto run = [&](const Layout& layout, uint64_t block) {
    MemoryStream stream = WaveformVocoderStream(layout, {WaveformNetwork(layout, 0.25F)});
    NeuralVocoder vocoder;
    EXPECT_EQ(vocoder.Load(stream, {}).GetCode(), 0);
    if (!vocoder.GetModel().HasModule()) return std::vector<double>();
    test::FrameSource lf0(1, logF0);
    test::FrameSource continuousLf0(1, continuous);
    test::FrameSource mgc(4, std::vector<double>(kFrames * 4, 0.0));
    test::FrameSource bap(2, std::vector<double>(kFrames * 2, 0.0));
    test::FrameSource alpha(1, std::vector<double>(kFrames, 0.55));
    BasicNeuralVocoder stage(vocoder.GetModel(), lf0, continuousLf0, mgc, bap, alpha, nullptr, 4, 2, 0);
    EXPECT_TRUE(stage.Open());
    std::vector<double> first = ReadWaveform(stage, layout.period, block);
    // A second pass after a release starts the same sequences again.
    stage.ReleaseCache();
    EXPECT_EQ(stage.Seek(0, FROM_BEGIN), 0u);
    EXPECT_EQ(ReadWaveform(stage, layout.period, block + 1), first);
    return first;
  };
  const std::vector<double> whole = run(Layout{kFrames, 0, 0}, kFrames);
  ASSERT_EQ(whole.size(), kFrames * 16);

  struct Case {
    Layout layout;
    uint64_t block;
  };
  for (const Case& c : {Case{{20, 4, 4}, 7},  // cores longer than both margins
                        Case{{10, 4, 4}, 5},  // cores of 2 behind 8 margin frames
                        Case{{7, 3, 3}, 3},   // one-frame cores
                        Case{{9, 0, 4}, 4},   // no left margin
                        Case{{10, 4, 0}, 1},  // no right margin
                        Case{{12, 5, 2}, 40},
                        Case{{20, 3, 5}, 6}}) {  // the third segment ends inside its right margin
    SCOPED_TRACE(std::to_string(c.layout.segment) + "/" + std::to_string(c.layout.left) + "/" +
                 std::to_string(c.layout.right));
    const std::vector<double> segmented = run(c.layout, c.block);
    ASSERT_EQ(segmented.size(), whole.size());
    size_t first = segmented.size();
    for (size_t t = 0; t < segmented.size(); ++t) {
      if (std::abs(segmented[t] - whole[t]) > 1e-6) {
        first = t;
        break;
      }
    }
    EXPECT_EQ(first, segmented.size()) << "first difference in frame " << first / 16;
  }
}

// The stage makes three values per sample: a network that takes another
// number is refused when the stage runs it, before any sample feature is
// written into its narrower rows.
TEST(BasicNeuralVocoderTest, NetworkTakingAnotherNumberOfSampleValuesIsRefused) {
  const Layout layout{10, 3, 2};
  const auto samples = static_cast<int64_t>(layout.segment * layout.period);
  MemoryStream stream = WaveformVocoderStream(layout, {WaveformNetwork(layout, 0.0F, {-1, samples, -1})}, 1);
  NeuralVocoder vocoder;
  ASSERT_EQ(vocoder.Load(stream, {}).GetCode(), 0);
  constexpr uint64_t kFrames = 12;
  Streams streams(kFrames);
  BasicNeuralVocoder stage(vocoder.GetModel(), streams.logF0, streams.continuous, streams.mgc, streams.bap,
                           streams.alpha, nullptr, 4, 2, 0);
  ASSERT_TRUE(stage.Open());
  GeneratedParameters<double> block(4, layout.period);
  EXPECT_THROW(stage.Read(4, block), SynthesizerException);
}

// A model without a back end refuses to run.
TEST(NeuralVocoderModelTest, RunWithoutBackEndIsALogicError) {
  NeuralVocoderModel model;
  std::vector<float> a(1);
  std::vector<float> b;
  EXPECT_THROW(model.Run(false, a, b, b, a), std::logic_error);
}

// The prenet passes the excitation to the network sample by sample; with a
// native stand-in that repeats frame feature 0, the latent stream reaches
// the output.
TEST(ExcitationPrenetTest, RunsSegmentsOverTheExcitation) {
  Configuration settings = NativeSettings("libtestvocoder_good");
  settings.Set("ACOUSTIC_FEATURES", "");
  settings.Set("ACOUSTIC_FEATURE_DIMENSIONS", "");
  settings.Set("FRAME_FEATURE_DIMENSION", "1");
  settings.Set("SAMPLE_FEATURE_DIMENSION", "1");
  MemoryStream stream = SettingsStream(settings);
  NeuralVocoder vocoder;
  ASSERT_EQ(vocoder.Load(stream, {TEST_VOCODER_DIR}, kReplyKey).GetCode(), 0);
  constexpr uint64_t kFrames = 9;
  test::FrameSource excitation(120, std::vector<double>(kFrames * 120, 0.5));
  std::vector<double> latent(kFrames);
  for (uint64_t f = 0; f < kFrames; ++f) latent[f] = static_cast<double>(f);
  test::FrameSource latentSource(1, latent);
  ExcitationPrenet prenet(vocoder.GetModel(), excitation, &latentSource, 1);
  ASSERT_TRUE(prenet.Open());
  GeneratedParameters<double> out(kFrames + 3, 120);
  // One read runs as many one-frame segments as it needs.
  ASSERT_EQ(prenet.Read(kFrames + 3, out), kFrames);
  EXPECT_EQ(prenet.Read(1, out), 0u);
  // Frame f of the output carries the latent value of frame f.
  for (uint64_t f = 0; f < kFrames; ++f) EXPECT_EQ(out.GetVector(f)[17], static_cast<double>(f)) << f;
}

}  // namespace
}  // namespace plloquen2
