#pragma once

// A context-dependent model of an HMM voice: a table of Gaussian pdfs and
// the decision trees that choose one of them for a label entry and a state.

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/stream/streamable.h"
#include "label/hmm_question_table.h"
#include "voice/hmm/hmm_data_range.h"
#include "voice/hmm/hmm_tree.h"
#include "voice/hmm/pdf_info.h"

namespace plloquen2 {

class HmmModel : public IPdfSelector, public IStreamable {
 public:
  explicit HmmModel(LabelPatternPool& pool);
  ~HmmModel() override;
  HmmModel(const HmmModel&) = delete;
  HmmModel& operator=(const HmmModel&) = delete;

  void Clear();

  // Reads the model from the data part of a voice file. The ranges are
  // absolute and inclusive; a tree range whose first byte is not below its
  // last means "no trees". Both ranges pass through the unscrambler when
  // scrambled is set. False, with the model untouched, for a zero vector
  // length or window count; false, with the model cleared, for tree text
  // that fails or a leaf past its tree's pdfs. A pdf part shorter than its
  // counts need throws StreamException "Failed to load voice file.".
  bool Load(IRandomAccessInputStream& input, bool scrambled, HmmByteRange pdfRange, HmmByteRange treeRange,
            uint32_t vectorLength, uint32_t windows, bool multiSpace, HmmScrambleKey key = {});
  // Reads the question and tree text of the model (the "QS" lines and trees).
  bool LoadTrees(IInputStream& text);
  // Reads the pdf part: countEntries u32 pdf counts (one per tree, one when
  // there are none), then the pdfs as little-endian float32. remaining is
  // the number of bytes the part holds; counts that need more throw
  // StreamException "Failed to load voice file." before anything is
  // allocated.
  void LoadPdfs(IInputStream& data, uint64_t remaining, size_t countEntries, uint32_t vectorLength, uint32_t windows,
                bool multiSpace);

  // The pdf of the first tree (in load order) whose state and patterns fit
  // the query, else of the first tree; null for a model without pdfs.
  const float* GetPdfIndex(const PdfInfo& info) const override;
  // The same for the context fields of an entry and a state. Only reads the
  // model, so it may be asked from several threads at once.
  const float* GetPdf(const FixedLengthStringList& fields, uint64_t state) const;

  uint32_t GetVectorLength() const { return vectorLength_; }
  uint32_t GetWindowCount() const { return windows_; }
  bool IsMultiSpace() const { return multiSpace_; }
  // 2 x vector length x windows, plus 1 for a multi-space model.
  uint32_t GetPdfSize() const { return pdfSize_; }
  const std::vector<float>& GetPdfData() const { return pdfData_; }
  uint64_t GetPdfCount() const { return pdfSize_ == 0 ? 0 : pdfData_.size() / pdfSize_; }
  const std::vector<uint32_t>& GetFirstPdfs() const { return firstPdfs_; }
  const HmmQuestionTable& GetQuestionTable() const { return *questions_; }
  size_t GetTreeCount() const { return trees_.size(); }
  const HmmTree& GetTree(size_t index) const { return *trees_.at(index); }

  // Binary form, see docs/formats.md ("HMM voices").
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;

 private:
  bool LeavesFitPdfs() const;

  uint32_t vectorLength_ = 0;
  uint32_t windows_ = 0;
  bool multiSpace_ = false;
  uint32_t pdfSize_ = 0;
  LabelPatternPool* pool_;
  std::vector<float> pdfData_;
  std::vector<uint32_t> firstPdfs_;
  std::unique_ptr<HmmQuestionTable> questions_;
  std::vector<std::unique_ptr<HmmTree>> trees_;
};

}  // namespace plloquen2
