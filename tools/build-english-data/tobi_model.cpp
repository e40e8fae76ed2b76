/*
 * Writes a CRF model whose hand-set weights act as a lookup table: a listed punctuation class
 * gives weight 1 to one label and 0 to the other two.
 */
#include "tobi_model.h"

#include <string>
#include <utility>
#include <vector>

#include "math/crfpp/crf_model_writer.h"

namespace plloquen2::english_data {

void WriteTobiModel(IOutputStream& stream) {
  const std::vector<std::string> labels{"H-H%", "L-H%", "L-L%"};
  CrfModelWriter writer(labels, {"U00:%x[0,9]"}, 41);
  // The number is an index into labels, so reordering labels changes the meaning: comma, 1,
  // selects L-H%.
  const std::vector<std::pair<std::string, size_t>> classes{{"question", 0},   {"comma", 1}, {"semi-colon", 1},
                                                            {"exclamation", 2}, {"period", 2}, {"none", 2},
                                                            {"-", 2}};
  for (const auto& [name, label] : classes) {
    std::vector<float> weights(labels.size(), 0.0f);
    weights[label] = 1.0f;
    writer.AddFeature("U00:" + name, weights);
  }
  writer.ToStream(stream);
}

}  // namespace plloquen2::english_data
