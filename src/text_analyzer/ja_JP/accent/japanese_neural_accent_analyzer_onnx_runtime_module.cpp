#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer_onnx_runtime_module.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

#include "foundation/config/configuration.h"
#include "foundation/status/exceptions.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "runtime/onnxruntime_model_set_writer.h"
#include "text_analyzer/ja_JP/accent/accent_windows.h"
#include "text_analyzer/ja_JP/accent/dnn_accent_feature_compiler.h"

namespace plloquen2 {
namespace {

// The model set throws std::out_of_range for a model it does not hold; here
// that is a failed query like any other.
bool QueryDimensions(const OnnxRuntimeModelSet& models, size_t model, bool input, std::vector<int64_t>& dimensions) {
  try {
    return input ? models.GetNumInputDimensions(model, 0, &dimensions)
                 : models.GetNumOutputDimensions(model, 0, &dimensions);
  } catch (const std::out_of_range&) {
    return false;
  }
}

// Number of floats of a tensor of fixed, non-negative dimensions; 0 when a
// dimension is not usable.
size_t ElementCount(const std::vector<int64_t>& dimensions) {
  size_t count = 1;
  for (int64_t d : dimensions) {
    if (d <= 0 || static_cast<uint64_t>(d) > std::numeric_limits<size_t>::max() / count) return 0;
    count *= static_cast<size_t>(d);
  }
  return count;
}

// The input and output shapes of a model that runs in windows: three
// dimensions each, of the same window length, longer than the overlap.
struct WindowShapes {
  std::vector<int64_t> input, output;
};
bool ReadWindowShapes(const OnnxRuntimeModelSet& models, size_t model, WindowShapes& shapes) {
  return QueryDimensions(models, model, true, shapes.input) && QueryDimensions(models, model, false, shapes.output) &&
         shapes.input.size() == 3 && shapes.output.size() == 3 && ElementCount(shapes.input) != 0 &&
         ElementCount(shapes.output) != 0 && shapes.input[1] == shapes.output[1] &&
         static_cast<uint64_t>(shapes.input[1]) > kAccentWindowOverlap;
}

// The bytes of one model of a model-set block: a u64 count, then the bytes,
// which grow with what really arrives (a count larger than the stream never
// allocates much more than came).
std::string ReadNetwork(IInputStream& stream) {
  const uint64_t size = ReadValue<uint64_t>(stream);
  std::string bytes;
  while (bytes.size() < size) {
    const size_t filled = bytes.size();
    const uint64_t wanted = std::min<uint64_t>(size, std::max<uint64_t>(uint64_t{1} << 20, uint64_t{filled} * 2));
    if (wanted > bytes.max_size()) throw std::bad_alloc();
    bytes.resize(static_cast<size_t>(wanted));
    size_t got = filled;
    while (got < bytes.size()) {
      const size_t read = stream.Read(bytes.data() + got, bytes.size() - got);
      if (read == 0) throw StreamException("Failed to load ONNX model. Model payload is truncated.");
      got += read;
    }
  }
  return bytes;
}

// Creates the sessions of a model set from its settings and models.
void LoadModels(OnnxRuntimeModelSet& models, const Configuration& settings, const std::vector<std::string>& networks) {
  MemoryStream block;
  WriteOnnxRuntimeModelSet(block, settings, networks);
  block.Rewind();
  // Several networks are prepared side by side.
  models.CreateSessionsInBackground(networks.size() > 1);
  models.FromStream(block);
  models.WaitForSessions();
}

}  // namespace

JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::JapaneseNeuralAccentAnalyzerOnnxRuntimeModule()
    : JapaneseNeuralAccentAnalyzerOnnxRuntimeModule(std::make_unique<DnnAccentFeatureCompiler>()) {}

JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::JapaneseNeuralAccentAnalyzerOnnxRuntimeModule(
    std::unique_ptr<IAccentFeatureCompiler> compiler)
    : compiler_(std::move(compiler)) {
  if (!compiler_) {
    throw std::invalid_argument("JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::JapaneseNeuralAccentAnalyzerOnnxRuntimeModule() Compiler is nullptr.");
  }
}

JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::~JapaneseNeuralAccentAnalyzerOnnxRuntimeModule() { Clear(); }

void JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Clear() {
  models_.Clear();
  shortModels_.Clear();
  compiler_->Clear();
  shortWindows_.clear();
  fullSettings_.Clear();
  fullNetwork_.clear();
  input_ = {};
  output_ = {};
  row_ = {};
  inputDirtyEnd_ = 0;
}

StatusCode JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Open(IInputStream& stream) {
  Clear();
  Configuration discarded;
  discarded.FromStream(stream);
  const StatusCode status = compiler_->Load(stream);
  if (!status.IsSuccess()) {
    Clear();
    return status;
  }
  // The model set is read whole: with short windows, the session of model
  // 0 waits for the first label that needs it.
  Configuration settings;
  settings.FromStream(stream);
  const uint8_t count = ReadValue<uint8_t>(stream);
  std::vector<std::string> networks;
  for (uint8_t i = 0; i < count; ++i) networks.push_back(ReadNetwork(stream));
  if (networks.size() <= 1) {
    LoadModels(models_, settings, networks);
    WindowShapes full;
    if (!ReadWindowShapes(models_, 0, full)) {
      Clear();
      return StatusCode::INVALID_INPUT_ERROR;
    }
    return StatusCode::SUCCESS;
  }
  LoadModels(shortModels_, settings, std::vector<std::string>(networks.begin() + 1, networks.end()));
  WindowShapes first;
  for (size_t m = 0; m < shortModels_.GetSize(); ++m) {
    WindowShapes shapes;
    if (!ReadWindowShapes(shortModels_, m, shapes) || (m > 0 && (shapes.input[2] != first.input[2] ||
                                                                 shapes.output[2] != first.output[2]))) {
      Clear();
      return StatusCode::INVALID_INPUT_ERROR;
    }
    if (m == 0) first = shapes;
    shortWindows_.push_back(static_cast<size_t>(shapes.input[1]));
  }
  fullSettings_ = settings;
  fullNetwork_ = std::move(networks[0]);
  return StatusCode::SUCCESS;
}

void JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::MakeFullWindows() {
  if (fullNetwork_.empty()) return;
  const std::string network = std::move(fullNetwork_);
  fullNetwork_.clear();
  LoadModels(models_, fullSettings_, {network});
  WindowShapes full, shortShapes;
  const bool fits = ReadWindowShapes(models_, 0, full) && ReadWindowShapes(shortModels_, 0, shortShapes) &&
                    full.input[2] == shortShapes.input[2] && full.output[2] == shortShapes.output[2] &&
                    std::all_of(shortWindows_.begin(), shortWindows_.end(),
                                [&](size_t length) { return length < static_cast<size_t>(full.input[1]); });
  if (!fits) {
    models_.Clear();
    throw std::runtime_error(
        "JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run() The full-window network does not fit its short windows");
  }
}

size_t JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::ChooseShortWindow(size_t count) const {
  // The label's last row reads the row after it: a short window must leave
  // one empty row there, as the full window does.
  size_t chosen = shortWindows_.size();
  for (size_t i = 0; i < shortWindows_.size(); ++i) {
    if (count < shortWindows_[i] && (chosen == shortWindows_.size() || shortWindows_[i] < shortWindows_[chosen])) {
      chosen = i;
    }
  }
  return chosen;
}

bool JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run(const ILabel& label, std::vector<double>& out) {
  const size_t count = label.GetSize();
  const size_t shortWindow = ChooseShortWindow(count);
  if (shortWindow == shortWindows_.size()) MakeFullWindows();
  OnnxRuntimeModelSet& models = shortWindow == shortWindows_.size() ? models_ : shortModels_;
  const size_t model = shortWindow == shortWindows_.size() ? 0 : shortWindow;
  std::vector<int64_t> inputDimensions, outputDimensions;
  if (!QueryDimensions(models, model, true, inputDimensions) || inputDimensions.size() != 3) {
    throw std::runtime_error("JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run() Failed to get input dimensions");
  }
  if (!QueryDimensions(models, model, false, outputDimensions) || outputDimensions.size() != 3) {
    throw std::runtime_error("JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run() Failed to get output dimensions");
  }
  AccentWindowShape shape;
  shape.length = static_cast<size_t>(inputDimensions[1]);
  shape.featureSize = static_cast<size_t>(inputDimensions[2]);
  shape.outputSize = static_cast<size_t>(outputDimensions[2]);
  if (out.size() != count * shape.outputSize) {
    throw std::runtime_error("JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run() Output size mismatch");
  }

  // The features of one window at a time: a long text's labels would
  // otherwise hold every row's features at once.
  // The compiler writes every feature of a row but those it leaves to the
  // frame positions, which stay 0 from here on.
  if (row_.size() != shape.featureSize) row_.assign(shape.featureSize, 0.0);
  const auto compile = [&](size_t first, size_t rows, float* window) {
    for (size_t r = 0; r < rows; ++r) {
      StatusCode status;
      compiler_->CompileContext(status, label.GetFields(first + r), row_.data(), 0, shape.featureSize);
      if (!status.IsSuccess()) return false;
      for (size_t f = 0; f < shape.featureSize; ++f) window[r * shape.featureSize + f] = static_cast<float>(row_[f]);
    }
    return true;
  };

  // The buffers hold at least the whole tensors the network reads and
  // writes (a leading dimension above 1 included), so one buffer serves
  // every window length; the windows use their first rows and clear the
  // rest of the input they left behind themselves. What the network left in
  // the output is never read.
  const size_t inputSize = ElementCount(inputDimensions);
  if (input_.size() < inputSize) input_.resize(inputSize, 0.0f);
  if (output_.size() < ElementCount(outputDimensions)) output_.resize(ElementCount(outputDimensions));
  const auto run = [&models, model](const float* in, float* result) {
    StatusCode status;
    models.Run(status, model, {in}, {result});
    return status.IsSuccess();
  };
  return RunInOverlappingWindows(count, shape, compile, input_, output_, run, out, inputDirtyEnd_);
}

}  // namespace plloquen2
