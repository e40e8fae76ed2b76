#pragma once

// The label compiler of a voice's networks, loaded from its question file
// (an HTS-style question set with numeric questions, clipping ranges and
// reserved frame-position names). Question q writes feature q.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/stream/stream_interfaces.h"
#include "label/label_analyzer.h"
#include "label/label_pattern_pool.h"
#include "label/question_table.h"
#include "runtime/dnn_label_compiler_interface.h"
#include "runtime/dnn_question.h"

namespace plloquen2 {

enum DnnQuestionKind : uint8_t {
  DNN_QUESTION_RESERVED = 1,
  DNN_QUESTION_PATTERN = 2,
  DNN_QUESTION_INTEGER = 3,
  DNN_QUESTION_NOTE_SCALE = 4,
  DNN_QUESTION_NOTE_INTERVAL = 5,
  DNN_QUESTION_NOTE_DYNAMICS = 6,
  DNN_QUESTION_HIGH_LOW = 7,
};

class DnnLabelCompiler : public IDnnLabelCompiler {
 public:
  DnnLabelCompiler(const LabelAnalyzer& analyzer, LabelPatternPool& pool) : analyzer_(analyzer), table_(pool) {}
  ~DnnLabelCompiler() override { Clear(); }
  DnnLabelCompiler(const DnnLabelCompiler&) = delete;
  DnnLabelCompiler& operator=(const DnnLabelCompiler&) = delete;

  // Reads a stored question file (u64 byte count, then the text) and
  // replaces the questions: 2 at the first rejected line. A stream that ends
  // inside the block throws StreamException; a value that is no number
  // throws std::invalid_argument or std::out_of_range.
  StatusCode Load(IInputStream& stream);
  // Parses question text itself (what Load does with the block's text).
  StatusCode LoadText(const std::string& text);
  void Clear();

  size_t GetSize() const override { return kinds_.size(); }
  const std::vector<uint8_t>& GetKinds() const { return kinds_; }
  StatusCode Compile(StatusCode& status, const FixedLengthStringList& fields,
                     const ITimingInfoGetter::TimingInfo& timing, double* out, size_t begin,
                     size_t end) const override;
  StatusCode CompileContext(StatusCode& status, const FixedLengthStringList& fields, double* out, size_t begin,
                            size_t end) const override;
  StatusCode CompilePosition(StatusCode& status, const ITimingInfoGetter::TimingInfo& timing, double* out,
                             size_t begin, size_t end) const override;
  // Every question is either reserved (a position) or answered from the fields.
  bool SplitsContextAndPosition() const override { return true; }

  // Per field of the label layout, whether any question looks at it; the
  // other fields may hold anything without changing a feature.
  std::vector<bool> GetFieldsRead() const;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // The pattern questions that one field answers: by the field's text, the
  // questions that match it.
  struct FieldIndex {
    size_t field = 0;
    std::unordered_map<std::string, std::vector<uint32_t>, TextHash, std::equal_to<>> questions;
  };

  bool AddLine(const std::string& line);
  // Indexes the pattern questions whose every pattern asks one field for
  // one exact text (a question of phoneme names): a label then answers
  // them with one look-up per field instead of a match per pattern. Runs
  // after every load, a failed one included.
  void BuildFieldIndex();

  const LabelAnalyzer& analyzer_;
  std::vector<uint8_t> kinds_;
  QuestionTable table_;
  std::vector<int32_t> indices_;
  std::vector<std::unique_ptr<IPositionCompiler>> positionCompilers_;
  std::vector<std::unique_ptr<IContextCompiler>> contextCompilers_;
  // The questions that are not reserved, in order: those fieldIndex_
  // answers, and the others.
  std::vector<FieldIndex> fieldIndex_;
  std::vector<uint32_t> indexedQuestions_;
  std::vector<uint32_t> otherQuestions_;
};

}  // namespace plloquen2
