/*
 * Writes two CRF models whose weights are computed here instead of trained: one picks the initial
 * of a spelled syllable, the other its final. Each feature is a letter pattern that votes for one
 * label, and the label with the largest sum wins, so longer or more specific patterns get larger
 * weights. Column 0 holds the first letter, and the suffix patterns count back from column 11, the
 * last letter.
 */
#include "mandarin_syllable_models.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "math/crfpp/crf_model_writer.h"

namespace plloquen2::mandarin_data {
namespace {

constexpr int kLastColumn = 11;
constexpr size_t kLongestRime = 6;
const std::string kNone = "-";

// Adds one feature that votes for `label` with `weight` (every other label 0).
void AddVote(CrfModelWriter& writer, const std::vector<std::string>& labels, const std::string& feature,
             const std::string& label, float weight) {
  std::vector<float> weights(labels.size(), 0.0f);
  for (size_t i = 0; i < labels.size(); ++i) {
    if (labels[i] == label) weights[i] = weight;
  }
  writer.AddFeature(feature, weights);
}

// "%x[0,c]/..." over the last `length` letter columns.
std::string SuffixColumns(size_t length) {
  std::string macro;
  // Length 3 gives k = 3, 2, 1 and so the columns 9, 10 and 11: "%x[0,9]/%x[0,10]/%x[0,11]".
  for (size_t k = length; k > 0; --k) {
    if (!macro.empty()) macro += "/";
    macro += "%x[0," + std::to_string(kLastColumn + 1 - static_cast<int>(k)) + "]";
  }
  return macro;
}

// The letters of a rime as the suffix columns expand them: "u/a/n".
std::string Slashed(const std::string& letters) {
  // The separators must match those of SuffixColumns, or the expanded template never equals the
  // feature's text and the vote is lost.
  std::string out;
  for (char c : letters) {
    if (!out.empty()) out += "/";
    out += c;
  }
  return out;
}

}  // namespace

void WriteInitialModel(IOutputStream& stream) {
  const std::vector<std::string> labels = {kNone, "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h",
                                           "j",   "q", "x", "zh", "ch", "sh", "r", "z", "c", "s"};
  CrfModelWriter writer(labels, {"U00:%x[0,0]", "U01:%x[0,0]/%x[0,1]"}, 12);
  for (const char* letter : {"b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "r", "z", "c", "s"})
    AddVote(writer, labels, std::string("U00:") + letter, letter, 1.0f);
  for (const char* vowel : {"a", "e", "o", "y", "w"}) AddVote(writer, labels, std::string("U00:") + vowel, kNone, 1.0f);
  // The weight of 2 must beat the single-letter vote, which still applies: for "zhang" the label z
  // gets 1 and zh gets 2.
  AddVote(writer, labels, "U01:z/h", "zh", 2.0f);
  AddVote(writer, labels, "U01:c/h", "ch", 2.0f);
  AddVote(writer, labels, "U01:s/h", "sh", 2.0f);
  // Syllables that are a final alone although they begin with a consonant
  // letter: the syllabic nasals and the erhua r.
  for (const char* whole : {"m/-", "n/-", "n/g", "r/-"}) AddVote(writer, labels, std::string("U01:") + whole, kNone, 2.0f);
  writer.ToStream(stream);
}

// Some spellings take in the consonant letter before the i, because the final depends on it: in
// "si" the pattern "si" gives ii 64 points, against 8 for i from the pattern "i".
void WriteFinalModel(IOutputStream& stream) {
  // Spelled rime → final; the spelling may include the y or w that stands
  // for the medial.
  const std::vector<std::pair<std::string, std::string>> rimes = {
      {"a", "a"},       {"o", "o"},       {"e", "e"},       {"i", "i"},       {"u", "u"},       {"v", "v"},
      {"m", "m"},       {"n", "n"},       {"r", "er"},      {"ai", "ai"},     {"ei", "ei"},     {"ao", "ao"},
      {"ou", "ou"},     {"an", "an"},     {"en", "en"},     {"ng", "ng"},     {"er", "er"},     {"eh", "eh"},
      {"ia", "ia"},     {"io", "io"},     {"ie", "ie"},     {"ua", "ua"},     {"uo", "uo"},     {"ue", "ve"},
      {"ve", "ve"},     {"ui", "uei"},    {"iu", "iou"},    {"in", "in"},     {"un", "uen"},    {"zi", "ii"},
      {"ci", "ii"},     {"si", "ii"},     {"hi", "iii"},    {"ri", "iii"},    {"ang", "ang"},   {"eng", "eng"},
      {"ong", "ong"},   {"iao", "iao"},   {"ian", "ian"},   {"ing", "ing"},   {"uai", "uai"},   {"uan", "uan"},
      {"iang", "iang"}, {"iong", "iong"}, {"uang", "uang"}, {"yi", "i"},      {"ya", "ia"},     {"yo", "io"},
      {"ye", "ie"},     {"yao", "iao"},   {"you", "iou"},   {"yan", "ian"},   {"yin", "in"},    {"yang", "iang"},
      {"ying", "ing"},  {"yong", "iong"}, {"wu", "u"},      {"wa", "ua"},     {"wo", "uo"},     {"wai", "uai"},
      {"wei", "uei"},   {"wan", "uan"},   {"wen", "uen"},   {"wang", "uang"}, {"weng", "ueng"}, {"wong", "ueng"},
  };
  // After j, q, x and y a written u is the rounded front vowel.
  const std::vector<std::pair<std::string, std::string>> frontRimes = {
      {"u", "v"}, {"ue", "ve"}, {"un", "vn"}, {"uan", "van"}};
  const std::vector<std::string> frontInitials = {"j", "q", "x", "y"};

  std::vector<std::string> labels = {kNone};
  std::map<std::string, bool> seen;
  // Several spellings share a final, but a label may stand in the list only once. Reading `seen`
  // for a new final creates a false entry. The second loop adds only vn and van, as v and ve are
  // already there.
  for (const auto& rime : rimes) {
    if (!seen[rime.second]) labels.push_back(rime.second);
    seen[rime.second] = true;
  }
  for (const auto& rime : frontRimes) {
    if (!seen[rime.second]) labels.push_back(rime.second);
    seen[rime.second] = true;
  }
  std::vector<std::string> templates;
  for (size_t length = 1; length <= kLongestRime; ++length)
    templates.push_back("U1" + std::to_string(length) + ":" + SuffixColumns(length));
  for (size_t length = 1; length <= kLongestRime - 1; ++length)
    templates.push_back("U2" + std::to_string(length) + ":%x[0,0]/" + SuffixColumns(length));
  CrfModelWriter writer(labels, templates, 12);

  // The weight is 8 to the power of the length, so the longest matching spelling wins even over
  // all shorter ones together. In "xiang", iang gets 4096, ang 512 and ng 64.
  const auto weightOf = [](size_t length) {
    float weight = 1.0f;
    for (size_t i = 0; i < length; ++i) weight *= 8.0f;
    return weight;
  };
  for (const auto& [spelling, final] : rimes) {
    AddVote(writer, labels, "U1" + std::to_string(spelling.size()) + ":" + Slashed(spelling), final,
            weightOf(spelling.size()));
  }
  // Doubling lifts a front rime above the plain rime of the same length but keeps it below one
  // letter more. In "xuan", van gets 1024 against 512 for uan; in "jiu", the pattern j/u gives v
  // only 16, and iou wins with 64.
  for (const auto& initial : frontInitials) {
    for (const auto& [spelling, final] : frontRimes) {
      AddVote(writer, labels, "U2" + std::to_string(spelling.size()) + ":" + initial + "/" + Slashed(spelling), final,
              2.0f * weightOf(spelling.size()));
    }
  }
  writer.ToStream(stream);
}

}  // namespace plloquen2::mandarin_data
