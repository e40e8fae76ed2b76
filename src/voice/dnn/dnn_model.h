#pragma once

// One network of a voice (fixed input and output widths, segment length, a
// run lock), the engine that runs it over any number of rows in segments,
// and a window over a label compiler's features.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/status/status_code.h"
#include "runtime/dnn_label_compiler_interface.h"
#include "voice/dnn/dnn_run_stop.h"

namespace plloquen2 {

// Runs one segment of a network: segment length x input floats in, segment
// length x output floats out.
class IDnnProcessor {
 public:
  virtual ~IDnnProcessor() = default;
  virtual bool Run(const float* input, float* output) = 0;
  // The same, ended early by the stop (CancelledException). A processor that
  // cannot end a run in progress only refuses to start one while the stop
  // is set.
  virtual bool RunWithStop(const float* input, float* output, DnnRunStop& stop) {
    stop.ThrowIfStopped("IDnnProcessor::RunWithStop()");
    return Run(input, output);
  }
  // The same for a run made beside another run of this processor (a second
  // block of the network at once): a processor with a second instance of
  // the network for such runs takes it, so that the two runs do not slow
  // each other down. The outputs are those of RunWithStop (or Run without a
  // stop), which it is unless overridden.
  virtual bool RunBeside(const float* input, float* output, DnnRunStop* stop) {
    return stop != nullptr ? RunWithStop(input, output, *stop) : Run(input, output);
  }
  // True when runs from several threads at once are safe, each on buffers
  // of its own: the model then takes no run lock.
  virtual bool RunsSideBySide() const { return false; }
  // Ends what the processor's creation left running (a network still being
  // prepared); throws what that work failed with.
  virtual void FinishLoading() {}
};

class DnnModel {
 public:
  DnnModel() = default;
  virtual ~DnnModel() = default;
  DnnModel(const DnnModel&) = delete;
  DnnModel& operator=(const DnnModel&) = delete;

  // Reads NAME_NUM_INPUT_DIMENSIONS, NAME_NUM_OUTPUT_DIMENSIONS and
  // NAME_SEGMENT_LENGTH: 2 when one is empty, when the segment length or a
  // width is 0 (such a network can never run) or a width is above 2^24;
  // malformed numbers throw.
  StatusCode Load(StatusCode& status, const std::string& name, IDnnProcessor* processor,
                  const Configuration& settings, bool segmentable);
  void Clear();
  // Serialised by the run lock unless the processor runs side by side;
  // with a stop, ended early by it (CancelledException); beside: a run made
  // beside another (IDnnProcessor::RunBeside). Throws std::logic_error
  // "DnnModel::Run() Not set." without a processor; 2 when the processor
  // fails.
  StatusCode Run(StatusCode& status, const float* input, float* output, DnnRunStop* stop = nullptr,
                 bool beside = false);
  bool RunsSideBySide() const { return processor_ != nullptr && processor_->RunsSideBySide(); }

  uint64_t GetNumInputDimensions() const { return inputDimensions_; }
  uint64_t GetNumOutputDimensions() const { return outputDimensions_; }
  uint64_t GetSegmentLength() const { return segmentLength_; }
  bool IsSegmentable() const { return segmentable_; }

 private:
  IDnnProcessor* processor_ = nullptr;
  uint64_t inputDimensions_ = 0;
  uint64_t outputDimensions_ = 0;
  uint64_t segmentLength_ = 0;
  bool segmentable_ = false;
  std::mutex mutex_;
};

class DnnEngine {
 public:
  virtual ~DnnEngine() = default;
  StatusCode SetModel(DnnModel* model) {
    model_ = model;
    return StatusCode::SUCCESS;
  }
  void Clear() { model_ = nullptr; }
  DnnModel* GetModel() const { return model_; }
  // The stop that ends this engine's runs early (not owned; null for none).
  void SetRunStop(DnnRunStop* stop) { stop_ = stop; }
  DnnRunStop* GetRunStop() const { return stop_; }
  // The engine's runs are made beside those of another engine of the same
  // model (DnnModel::Run).
  void SetRunsBeside(bool beside) { beside_ = beside; }
  // Rows of input dimensions floats in, as many rows of output floats out.
  // 6 without a model, 5 for a partial row or (not segmentable) more rows
  // than one segment, 1 when a run fails. A short last segment is padded
  // with copies of its last row.
  StatusCode Run(StatusCode& status, const std::vector<float>& input, std::vector<float>& output);

 private:
  DnnModel* model_ = nullptr;
  DnnRunStop* stop_ = nullptr;
  bool beside_ = false;
  std::vector<float> paddedInput_;
  std::vector<float> paddedOutput_;
};

// The window [begin, end) of another compiler's features.
class DnnPartialLabelCompiler : public IDnnLabelCompiler {
 public:
  DnnPartialLabelCompiler(const IDnnLabelCompiler& inner, uint64_t begin, uint64_t end)
      : inner_(inner), begin_(begin), end_(end) {}
  size_t GetSize() const override;
  StatusCode Compile(StatusCode& status, const FixedLengthStringList& fields,
                     const ITimingInfoGetter::TimingInfo& timing, double* out, size_t begin,
                     size_t end) const override;
  StatusCode CompileContext(StatusCode& status, const FixedLengthStringList& fields, double* out, size_t begin,
                            size_t end) const override;
  StatusCode CompilePosition(StatusCode& status, const ITimingInfoGetter::TimingInfo& timing, double* out,
                             size_t begin, size_t end) const override;
  bool SplitsContextAndPosition() const override { return inner_.SplitsContextAndPosition(); }

 private:
  // False with status 4 when the range starts past the window.
  template <typename Call>
  StatusCode Forward(StatusCode& status, size_t begin, size_t end, Call&& call) const;

  const IDnnLabelCompiler& inner_;
  uint64_t begin_;
  uint64_t end_;
};

}  // namespace plloquen2
