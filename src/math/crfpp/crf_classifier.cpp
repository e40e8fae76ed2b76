#include "math/crfpp/crf_classifier.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "math/crfpp/tagger.h"

namespace plloquen2 {

namespace {

// Rows of a sequence up to which the tagger's memory is kept for the next.
constexpr size_t kKeptRows = 1024;

}  // namespace

CrfClassifier::CrfClassifier() = default;

CrfClassifier::~CrfClassifier() { Clear(); }

void CrfClassifier::Clear() {
  tagger_.reset();
  model_.reset();
}

bool CrfClassifier::LoadFromStream(IInputStream& stream) {
  Clear();
  try {
    auto model = std::make_unique<CRFPP::ModelImpl>();
    if (!model->openFromStream(stream)) return false;
    auto tagger = model->createTagger();
    if (tagger == nullptr) return false;
    model_ = std::move(model);
    tagger_ = std::move(tagger);
    return true;
  } catch (const std::bad_alloc&) {
    Clear();
    throw;
  }
}

bool CrfClassifier::estimate(const std::vector<std::vector<std::string>>& rows, std::vector<std::string>& labels) {
  if (!IsLoaded()) throw std::logic_error("CrfClassifier::estimate() CRF is not loaded");
  labels.clear();
  if (rows.empty()) return true;
  tagger_->clear();
  for (const std::vector<std::string>& row : rows) {
    columns_.clear();
    for (const std::string& column : row) columns_.push_back(column.c_str());
    if (!tagger_->add(columns_.size(), columns_.data())) {
      tagger_->clear();
      return false;
    }
  }
  if (!tagger_->parse()) {
    tagger_->clear();
    return false;
  }
  labels.resize(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) labels[i] = tagger_->chosenLabel(i);
  tagger_->clear();
  // The tagger keeps its lattice's blocks for the next sequence; after a
  // long one (a whole text's words: megabytes of nodes and edges) a fresh
  // tagger takes its place. The tagger holds no state beyond the sequence.
  if (rows.size() > kKeptRows) {
    if (auto fresh = model_->createTagger()) tagger_ = std::move(fresh);
  }
  return true;
}

}  // namespace plloquen2
