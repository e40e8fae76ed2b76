#pragma once

// The lattice of one sentence: the morpheme candidates (nodes) that begin and
// end at every byte position, the best path found over them, and the
// constraints a caller put on the analysis. The tokenizer fills it, the
// Viterbi search links it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace plloquen2::mecab {

enum NodeStat : uint8_t { kNormalNode = 0, kUnknownNode = 1, kBosNode = 2, kEosNode = 3 };

enum BoundaryConstraint : uint8_t { kAnyBoundary = 0, kTokenBoundary = 1, kInsideToken = 2 };

struct Node {
  const char* surface;  // first byte of the morpheme (after skipped spaces)
  const char* feature;  // NUL-terminated feature text
  Node* prev;           // best left neighbour
  Node* next;           // right neighbour on the best path
  Node* bnext;          // next node beginning at the same position
  Node* enext;          // next node ending at the same position
  int64_t cost;         // best path cost from the sentence start to here
  uint32_t length;      // surface bytes
  uint32_t rlength;     // surface bytes with the spaces skipped before it
  uint16_t lcAttr;
  uint16_t rcAttr;
  int16_t wcost;
  uint8_t stat;
  uint8_t charType;
};

class Lattice {
 public:
  Lattice() = default;
  Lattice(const Lattice&) = delete;
  Lattice& operator=(const Lattice&) = delete;

  // Copies the sentence (followed by a zero byte) and drops all nodes and
  // constraints.
  void SetSentence(const char* text, size_t length);
  const char* GetSentence() const { return sentence_.data(); }
  size_t GetSize() const { return size_; }

  // Constraints on byte positions 0 to GetSize().
  void SetBoundaryConstraint(size_t position, BoundaryConstraint type);
  BoundaryConstraint GetBoundaryConstraint(size_t position) const {
    return boundaries_.empty() ? kAnyBoundary : static_cast<BoundaryConstraint>(boundaries_[position]);
  }
  // The span [begin, end) must be one morpheme whose feature agrees with the
  // given fields; marks begin and end as boundaries and the inside positions
  // as inside a token. An empty span is ignored; end is limited to the size.
  void SetFeatureConstraint(size_t begin, size_t end, const std::string& feature);
  const char* GetFeatureConstraint(size_t position) const {
    return featureConstraints_.empty() ? nullptr : featureConstraints_[position];
  }
  bool HasConstraint() const { return !boundaries_.empty(); }

  // Records, for every position, the next forced boundary after it (before
  // the sentence end), so that lookups need not search for it. Called once
  // the constraints are complete.
  void PrepareConstraints();
  // The next forced boundary after position and before the end, or 0 when
  // there is none.
  size_t GetNextTokenBoundary(size_t position) const { return nextBoundaries_[position]; }

  // A zeroed node owned by the lattice until the next SetSentence().
  Node* NewNode();
  // Nodes the lattice has room for without allocating (it keeps its node
  // blocks from one sentence to the next).
  size_t GetNodeCapacity() const { return chunks_.size() * kChunkSize; }

  Node** BeginNodes() { return beginNodes_.data(); }
  Node** EndNodes() { return endNodes_.data(); }
  Node* GetBosNode() const { return bos_; }
  Node* GetEosNode() const { return eos_; }
  void SetBosEos(Node* bos, Node* eos) {
    bos_ = bos;
    eos_ = eos;
  }

  // A message for the last failed analysis.
  const std::string& GetError() const { return error_; }
  void SetError(std::string error) { error_ = std::move(error); }

 private:
  static constexpr size_t kChunkSize = 1024;

  std::vector<char> sentence_;
  size_t size_ = 0;
  std::vector<uint8_t> boundaries_;
  std::vector<const char*> featureConstraints_;
  std::vector<size_t> nextBoundaries_;
  std::deque<std::string> featureTexts_;
  std::vector<Node*> beginNodes_;
  std::vector<Node*> endNodes_;
  std::vector<std::unique_ptr<Node[]>> chunks_;
  size_t chunkIndex_ = 0;
  size_t nodeIndex_ = 0;
  Node* bos_ = nullptr;
  Node* eos_ = nullptr;
  std::string error_;
};

}  // namespace plloquen2::mecab
