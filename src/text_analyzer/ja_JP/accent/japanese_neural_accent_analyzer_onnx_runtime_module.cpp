#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer_onnx_runtime_module.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>

#include "foundation/config/configuration.h"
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
  compiler_->Clear();
  shortWindows_.clear();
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
  // The set's networks are prepared side by side.
  models_.CreateSessionsInBackground(true);
  models_.FromStream(stream);
  models_.WaitForSessions();
  std::vector<int64_t> input, output;
  if (!QueryDimensions(models_, 0, true, input) || !QueryDimensions(models_, 0, false, output) ||
      input.size() != 3 || output.size() != 3 || ElementCount(input) == 0 || ElementCount(output) == 0 ||
      input[1] != output[1] || static_cast<uint64_t>(input[1]) <= kAccentWindowOverlap) {
    Clear();
    return StatusCode::INVALID_INPUT_ERROR;
  }
  for (size_t m = 1; m < models_.GetSize(); ++m) {
    std::vector<int64_t> shortInput, shortOutput;
    if (!QueryDimensions(models_, m, true, shortInput) || !QueryDimensions(models_, m, false, shortOutput) ||
        shortInput.size() != 3 || shortOutput.size() != 3 || ElementCount(shortInput) == 0 ||
        ElementCount(shortOutput) == 0 || shortInput[1] != shortOutput[1] || shortInput[1] >= input[1] ||
        static_cast<uint64_t>(shortInput[1]) <= kAccentWindowOverlap ||
        shortInput[2] != input[2] || shortOutput[2] != output[2]) {
      Clear();
      return StatusCode::INVALID_INPUT_ERROR;
    }
    shortWindows_.push_back(static_cast<size_t>(shortInput[1]));
  }
  return StatusCode::SUCCESS;
}

std::vector<int64_t> JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::GetInputDimensions(size_t model) const {
  std::vector<int64_t> dimensions;
  if (!QueryDimensions(models_, model, true, dimensions) || dimensions.size() != 3) {
    throw std::runtime_error("JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run() Failed to get input dimensions");
  }
  return dimensions;
}

std::vector<int64_t> JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::GetOutputDimensions(size_t model) const {
  std::vector<int64_t> dimensions;
  if (!QueryDimensions(models_, model, false, dimensions) || dimensions.size() != 3) {
    throw std::runtime_error("JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run() Failed to get output dimensions");
  }
  return dimensions;
}

size_t JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::ChooseModel(size_t count) const {
  // The label's last row reads the row after it: a short window must leave
  // one empty row there, as the full window does.
  size_t chosen = 0;
  for (size_t i = 0; i < shortWindows_.size(); ++i) {
    if (count < shortWindows_[i] && (chosen == 0 || shortWindows_[i] < shortWindows_[chosen - 1])) chosen = i + 1;
  }
  return chosen;
}

bool JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run(const ILabel& label, std::vector<double>& out) {
  const size_t count = label.GetSize();
  const size_t model = ChooseModel(count);
  const std::vector<int64_t> inputDimensions = GetInputDimensions(model);
  const std::vector<int64_t> outputDimensions = GetOutputDimensions(model);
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
  const auto run = [this, model](const float* in, float* result) {
    StatusCode status;
    models_.Run(status, model, {in}, {result});
    return status.IsSuccess();
  };
  return RunInOverlappingWindows(count, shape, compile, input_, output_, run, out, inputDirtyEnd_);
}

}  // namespace plloquen2
