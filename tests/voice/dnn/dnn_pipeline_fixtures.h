#pragma once
// Hand-built voices for pipeline tests: the network table is filled through
// a loader whose networks copy nothing and whose compilers write nothing, so
// a test states only the widths and segment lengths it cares about.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "runtime/onnxruntime_model_set_writer.h"
#include "label/analyzed_label.h"
#include "label/label_analyzer.h"
#include "synthesis/stages/parameter_containers.h"
#include "voice/dnn/dnn_model_type.h"
#include "voice/dnn/dnn_voice.h"

namespace plloquen2::test {

class SilentProcessor : public IDnnProcessor {
 public:
  bool Run(const float*, float*) override { return true; }
};

// A network that answers every segment with the same row in every frame.
class ConstantProcessor : public IDnnProcessor {
 public:
  ConstantProcessor(std::vector<float> row, uint64_t segment) : row_(std::move(row)), segment_(segment) {}
  bool Run(const float*, float* output) override {
    for (uint64_t i = 0; i < segment_; ++i) std::copy(row_.begin(), row_.end(), output + i * row_.size());
    return true;
  }

 private:
  std::vector<float> row_;
  uint64_t segment_;
};

// A network that answers every frame with a fixed row whose columns from
// `at` on repeat that frame's input columns [from, from + count): the
// network's output shows, frame by frame, what it was given.
class InputEchoProcessor : public IDnnProcessor {
 public:
  InputEchoProcessor(std::vector<float> row, uint64_t segment, uint64_t inputWidth, uint64_t from, uint64_t count,
                     uint64_t at)
      : row_(std::move(row)), segment_(segment), inputWidth_(inputWidth), from_(from), count_(count), at_(at) {}
  bool Run(const float* input, float* output) override {
    for (uint64_t i = 0; i < segment_; ++i) {
      float* target = output + i * row_.size();
      std::copy(row_.begin(), row_.end(), target);
      std::copy_n(input + i * inputWidth_ + from_, count_, target + at_);
    }
    return true;
  }

 private:
  std::vector<float> row_;
  uint64_t segment_;
  uint64_t inputWidth_;
  uint64_t from_;
  uint64_t count_;
  uint64_t at_;
};

// Offers features it never writes: the rows keep what their stages gave them.
class EmptyCompiler : public IDnnLabelCompiler {
 public:
  size_t GetSize() const override { return 4; }
  StatusCode Compile(StatusCode& status, const FixedLengthStringList&, const ITimingInfoGetter::TimingInfo&, double*,
                     size_t, size_t) const override {
    return status = StatusCode::SUCCESS;
  }
  StatusCode CompileContext(StatusCode& status, const FixedLengthStringList&, double*, size_t,
                            size_t) const override {
    return status = StatusCode::SUCCESS;
  }
  StatusCode CompilePosition(StatusCode& status, const ITimingInfoGetter::TimingInfo&, double*, size_t,
                             size_t) const override {
    return status = StatusCode::SUCCESS;
  }
};

class SilentLoader : public IDnnModuleLoader {
 public:
  void Finalize() override {}
  IDnnLabelCompiler* CreateLabelCompiler() override { return new EmptyCompiler; }
  IDnnProcessor* CreateProcessor(int32_t, int32_t) override { return new SilentProcessor; }
};

// Gives value 0 of the CNN1 row a value of its own in every frame of a
// segment (the frame's index in the segment).
using FrameValue = std::function<float(uint64_t)>;

class FrameValueProcessor : public IDnnProcessor {
 public:
  FrameValueProcessor(std::vector<float> row, uint64_t segment, FrameValue value)
      : row_(std::move(row)), segment_(segment), value_(std::move(value)) {}
  bool Run(const float*, float* output) override {
    for (uint64_t i = 0; i < segment_; ++i) {
      std::copy(row_.begin(), row_.end(), output + i * row_.size());
      output[i * row_.size()] = value_(i);
    }
    return true;
  }

 private:
  std::vector<float> row_;
  uint64_t segment_;
  FrameValue value_;
};

// The networks of a steady voice: a duration network of 4 frames per
// one-state phoneme, an FFNN answering 0, and CNN1 / CNN2 answering every
// frame with the rows given (segments of 240). A `first` function replaces
// value 0 of the CNN1 row frame by frame.
class SteadyNetworks : public SilentLoader {
 public:
  SteadyNetworks(std::vector<float> cnn1Row, std::vector<float> cnn2Row, FrameValue first = {})
      : cnn1Row_(std::move(cnn1Row)), cnn2Row_(std::move(cnn2Row)), first_(std::move(first)) {}
  IDnnProcessor* CreateProcessor(int32_t type, int32_t) override {
    switch (type) {
      case DNN_MODEL_DURNN: return new ConstantProcessor({4.0F, 4.0F, 4.0F, 4.0F}, 10);
      case DNN_MODEL_FFNN: return new ConstantProcessor({0.0F}, 10);
      case DNN_MODEL_CNN1:
        if (first_) return new FrameValueProcessor(cnn1Row_, 240, first_);
        return new ConstantProcessor(cnn1Row_, 240);
      case DNN_MODEL_CNN2: return new ConstantProcessor(cnn2Row_, 240);
      default: return new SilentProcessor;
    }
  }

 private:
  std::vector<float> cnn1Row_;
  std::vector<float> cnn2Row_;
  FrameValue first_;
};

// A CNN2 row of a flat spectrum (`coefficients` values of 0) and 22
// aperiodicity bands, the lower half 1.
inline std::vector<float> VoicedSpectrumRow(uint64_t coefficients) {
  std::vector<float> row(coefficients + 22, 0.0F);
  std::fill(row.begin() + static_cast<std::ptrdiff_t>(coefficients),
            row.begin() + static_cast<std::ptrdiff_t>(coefficients) + 11, 1.0F);
  return row;
}

struct NetworkShape {
  int32_t type;
  int32_t language;
  uint64_t input;
  uint64_t output;
  uint64_t segment;
};

// A voice whose network table holds exactly the given networks.
class HandBuiltVoice {
 public:
  explicit HandBuiltVoice(const std::vector<NetworkShape>& networks, std::vector<Language> languages = {},
                          IDnnModuleLoader* networkLoader = nullptr)
      : voice(analyzer) {
    Fill(networks, std::move(languages), networkLoader);
  }

  // Loads voice settings (the keys of a voice's settings block, with no
  // networks of their own), then the networks as the constructor does.
  // `contextBlocks` is the number of context network blocks the settings
  // call for (one a language and the common one; each an empty question
  // block and an empty network set).
  bool LoadSettings(const std::map<std::string, std::string>& values, const std::vector<NetworkShape>& networks,
                    IDnnModuleLoader* networkLoader = nullptr, int contextBlocks = 0) {
    Configuration settings;
    settings.Set("RUNTIME_TYPE", "onnxruntime");
    for (const auto& [key, value] : values) settings.Set(key, value);
    MemoryStream body;
    settings.ToStream(body);
    WriteValue<uint64_t>(body, 0);  // the main question block
    for (int i = 0; i < contextBlocks; ++i) {
      WriteValue<uint64_t>(body, 0);
      WriteOnnxRuntimeModelSet(body, Configuration(), {});
    }
    for (int i = 0; i < 4; ++i) WriteOnnxRuntimeModelSet(body, Configuration(), {});  // FFNN, CNN1, CNN2, DURNN
    body.Rewind();
    if (!voice.Load(body, {}).IsSuccess()) return false;
    std::vector<Language> languages = voice.languages;
    Fill(networks, languages, networkLoader);
    return loaded;
  }

  LabelAnalyzer analyzer;
  DnnVoice voice;
  bool loaded = false;

 private:
  void Fill(const std::vector<NetworkShape>& networks, std::vector<Language> languages,
            IDnnModuleLoader* networkLoader) {
    voice.languages = std::move(languages);
    Configuration settings;
    // The duration network's label window comes from the context widths.
    settings.Set("FRAME_CONTEXT_DIMENSIONS", std::to_string(voice.frameContextDimensions));
    settings.Set("STATE_CONTEXT_DIMENSIONS", std::to_string(voice.stateContextDimensions));
    settings.Set("PHONEME_CONTEXT_DIMENSIONS", std::to_string(voice.phonemeContextDimensions));
    for (const NetworkShape& n : networks) {
      const std::string name = GetDnnModelName(n.type, n.language);
      settings.Set(name + "_NUM_INPUT_DIMENSIONS", std::to_string(n.input));
      settings.Set(name + "_NUM_OUTPUT_DIMENSIONS", std::to_string(n.output));
      settings.Set(name + "_SEGMENT_LENGTH", std::to_string(n.segment));
    }
    SilentLoader silent;
    StatusCode status;
    auto& modules = dynamic_cast<DnnModuleManager&>(voice.GetModuleManager());
    modules.Load(status, settings, networkLoader != nullptr ? *networkLoader : silent, voice.languages);
    loaded = status.IsSuccess();
  }
};

// The standard acoustic networks of language 0 with the given CNN segments.
inline std::vector<NetworkShape> AcousticNetworks(uint64_t cnn1Segment = 600, uint64_t cnn2Segment = 600) {
  return {{DNN_MODEL_FFNN, 0, 10, 8, 1},
          {DNN_MODEL_CNN1, 0, 12, 4, cnn1Segment},
          {DNN_MODEL_CNN2, 0, 16, 30, cnn2Segment}};
}

// A stream of frames the test holds, from frame 0 to its end: Read is
// what a source adds.
class HeldSource : public IRandomAccessParameter<double> {
 public:
  const ILabel* GetLabel() override { return nullptr; }
  bool Open() override {
    position_ = 0;
    return true;
  }
  void Close() override { position_ = 0; }
  uint64_t Seek(int32_t offset, SeekBase base) override {
    return position_ = base == FROM_BEGIN ? static_cast<uint64_t>(offset) : position_ + offset;
  }
  uint64_t GetPosition() override { return position_; }

 protected:
  uint64_t position_ = 0;
};

// The same row for a fixed number of frames, then the end of the stream.
class FiniteSource : public HeldSource {
 public:
  FiniteSource(std::vector<double> row, uint64_t frames) : row_(std::move(row)), frames_(frames) {}
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    const uint64_t n = position_ >= frames_ ? 0 : std::min(count, frames_ - position_);
    for (uint64_t i = 0; i < n; ++i) std::copy(row_.begin(), row_.end(), out.GetVector(i));
    position_ += n;
    return n;
  }

 private:
  std::vector<double> row_;
  uint64_t frames_;
};

// Given frames (each cut to the reader's dimension), then the end of the
// stream.
class FrameTable : public HeldSource {
 public:
  explicit FrameTable(std::vector<std::vector<double>> frames) : frames_(std::move(frames)) {}
  uint64_t Read(uint64_t count, IParameters<double>& out) override {
    uint64_t n = 0;
    for (; n < count && position_ < frames_.size(); ++n, ++position_) {
      const std::vector<double>& frame = frames_[position_];
      std::copy_n(frame.begin(), std::min<uint64_t>(frame.size(), out.GetDimension()), out.GetVector(n));
    }
    return n;
  }

 private:
  std::vector<std::vector<double>> frames_;
};

// count phonemes of empty labels.
inline AnalyzedLabel Phonemes(int count) {
  AnalyzedLabel label;
  for (int i = 0; i < count; ++i) label.Add(AnalyzedLabel::Entry{});
  return label;
}

// count phonemes, each with the given label pitch.
inline AnalyzedLabel PitchedPhonemes(int count, double pitch) {
  AnalyzedLabel label;
  for (int i = 0; i < count; ++i) {
    AnalyzedLabel::Entry entry;
    entry.pitch = pitch;
    label.Add(entry);
  }
  return label;
}

// Reads count frames of dimension values from an opened stage.
inline std::vector<double> ReadFrames(IRandomAccessParameter<double>& stage, uint64_t count, uint64_t dimension) {
  GeneratedParameters<double> frames(count, dimension);
  const uint64_t n = stage.Read(count, frames);
  std::vector<double> values;
  for (uint64_t i = 0; i < n; ++i) values.insert(values.end(), frames.GetVector(i), frames.GetVector(i) + dimension);
  return values;
}

}  // namespace plloquen2::test
