/*
 * Learns from a pronunciation lexicon how to cut a spelled word into letter syllables and how each
 * one sounds. LtsWords cleans the entries, a held-out part is set aside, and LetterSyllables uses
 * AlignLetters to carry the phone syllables over to the letters. The resulting end labels train a
 * perceptron whose weights are written as a CRF model. The phones of each letter syllable are
 * split around their vowels and train three decision trees. Both random generators have fixed
 * seeds.
 */
#include "letter_to_sound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <unordered_map>

#include "foundation/stream/memory_stream.h"
#include "foundation/table/string_id_map.h"
#include "math/crfpp/crf_model_writer.h"

namespace plloquen2::english_data {
namespace {

// These names carry no stress digit, so digits must be stripped before a lookup, as LtsWords does.
// "er" is absent because the lexicon reader renames it to "axr".
const std::set<std::string, std::less<>> kVowelPhones{"aa", "ae", "ah", "ao", "aw", "ax", "axr", "ay", "eh",
                                                      "ey", "ih", "iy", "ow", "oy", "uh", "uw"};

bool IsVowelPhone(const std::string& phone) { return kVowelPhones.count(phone) > 0; }

// The phone sequences a letter may stand for besides silence. Vowel
// letters may stand for any single vowel phone as well.
const std::map<char, std::vector<std::vector<std::string>>>& Correspondences() {
  // Lists of several phones let one letter cover all of them, such as x for k and s. AlignLetters
  // charges more for those than for a single phone.
  static const std::map<char, std::vector<std::vector<std::string>>> kTable{
      {'a', {{"y", "ax"}, {"w", "ah"}}},
      {'b', {{"b"}}},
      {'c', {{"k"}, {"s"}, {"ch"}, {"sh"}, {"k", "s"}}},
      {'d', {{"d"}, {"t"}, {"jh"}}},
      {'e', {{"y"}, {"y", "uw"}, {"ih", "ax"}, {"iy", "ax"}}},
      {'f', {{"f"}, {"v"}}},
      {'g', {{"g"}, {"jh"}, {"zh"}, {"f"}, {"ng"}, {"g", "z"}}},
      {'h', {{"hh"}}},
      {'i', {{"y"}, {"y", "ax"}, {"ay", "ax"}, {"iy", "ax"}}},
      {'j', {{"jh"}, {"y"}, {"hh"}, {"zh"}}},
      {'k', {{"k"}}},
      {'l', {{"l"}, {"ax", "l"}, {"ah", "l"}}},
      {'m', {{"m"}, {"ax", "m"}, {"ah", "m"}}},
      {'n', {{"n"}, {"ng"}, {"ax", "n"}, {"ah", "n"}}},
      {'o', {{"w", "ah"}, {"w", "aa"}, {"ow", "ax"}, {"aa", "ax"}}},
      {'p', {{"p"}, {"f"}}},
      {'q', {{"k"}, {"k", "w"}}},
      {'r', {{"r"}, {"axr"}, {"ax", "r"}}},
      {'s', {{"s"}, {"z"}, {"sh"}, {"zh"}}},
      {'t', {{"t"}, {"sh"}, {"ch"}, {"th"}, {"dh"}, {"d"}}},
      {'u', {{"y", "uw"}, {"y", "ax"}, {"y", "uh"}, {"y", "axr"}, {"w"}, {"y", "ah"}}},
      {'v', {{"v"}, {"f"}}},
      {'w', {{"w"}, {"hh", "w"}, {"v"}}},
      {'x', {{"k", "s"}, {"g", "z"}, {"k", "sh"}, {"z"}, {"eh", "k", "s"}}},
      {'y', {{"y"}, {"w", "ay"}}},
      {'z', {{"z"}, {"s"}, {"zh"}, {"t", "s"}}},
  };
  return kTable;
}

bool IsVowelLetter(char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; }

// ---- the syllable CRF -------------------------------------------------

const std::vector<std::string>& Templates() {
  // In %x[row,0] the row is an offset from the current letter. The U numbers keep the same letter
  // at different offsets apart as features. "B" stands for the label transitions. Training and the
  // written model both take this list, so a change here reaches the two together.
  static const std::vector<std::string> kTemplates{
      "U00:%x[-2,0]",          "U01:%x[-1,0]",          "U02:%x[0,0]",
      "U03:%x[1,0]",           "U04:%x[2,0]",           "U05:%x[-1,0]/%x[0,0]",
      "U06:%x[0,0]/%x[1,0]",   "U07:%x[-2,0]/%x[-1,0]/%x[0,0]", "U08:%x[-1,0]/%x[0,0]/%x[1,0]",
      "U09:%x[0,0]/%x[1,0]/%x[2,0]", "U10:%x[1,0]/%x[2,0]",   "U11:%x[-2,0]/%x[-1,0]",
      "U12:%x[1,0]/%x[2,0]/%x[3,0]", "U13:%x[-3,0]/%x[-2,0]/%x[-1,0]", "B"};
  return kTemplates;
}

// The feature text the tagger makes of a unigram template at position i.
std::string Expand(const std::string& templ, const std::string& letters, int i) {
  // Positions outside the word get a marker by distance. The arrays hold four each; the templates
  // reach at most three letters away, and a template reaching further than four would index past
  // them.
  static const char* const kBefore[] = {"_B-1", "_B-2", "_B-3", "_B-4"};
  static const char* const kAfter[] = {"_B+1", "_B+2", "_B+3", "_B+4"};
  std::string out;
  for (size_t k = 0; k < templ.size(); ++k) {
    if (templ[k] == '%' && k + 1 < templ.size() && templ[k + 1] == 'x') {
      const size_t close = templ.find(']', k);
      // k + 3 skips "%x[". For "cat" at position 0, "U05:%x[-1,0]/%x[0,0]" becomes "U05:_B-1/c".
      const int row = std::stoi(templ.substr(k + 3, templ.find(',', k) - (k + 3)));
      const int at = i + row;
      const int n = static_cast<int>(letters.size());
      if (at < 0) out += kBefore[-at - 1];
      else if (at >= n) out += kAfter[at - n];
      else out += letters[static_cast<size_t>(at)];
      // Leaves k on the bracket; the loop's ++k then steps over it.
      k = close;
    } else {
      out += templ[k];
    }
  }
  return out;
}

struct CrfSample {
  std::vector<std::vector<int>> features;  // per letter
  std::vector<int> labels;
};

// Expects one label per letter and no empty word. Features are numbered first, then six passes of
// Viterbi decoding correct the weights wherever the prediction is wrong, and the averaged weights
// are written out.
std::string TrainSyllableCrf(const std::vector<std::pair<std::string, std::vector<std::string>>>& data) {
  std::unordered_map<std::string, int> ids;
  std::vector<std::string> names;
  std::vector<CrfSample> samples;
  const auto& templates = Templates();
  for (const auto& [letters, labels] : data) {
    CrfSample sample;
    for (int i = 0; i < static_cast<int>(letters.size()); ++i) {
      std::vector<int> features;
      for (const std::string& templ : templates) {
        if (templ[0] != 'U') continue;
        const std::string name = Expand(templ, letters, i);
        // The id is the next free index of names, so names[id] gives the text back. The weights of
        // a feature sit at id * 2 + label.
        auto [it, added] = ids.try_emplace(name, static_cast<int>(names.size()));
        if (added) names.push_back(name);
        features.push_back(it->second);
      }
      sample.features.push_back(std::move(features));
      sample.labels.push_back(labels[static_cast<size_t>(i)] == "1" ? 1 : 0);
    }
    samples.push_back(std::move(sample));
  }

  // Averaged perceptron: w the current weights, u the step-weighted sums.
  const size_t f = names.size();
  // t and tu hold transitions at previous * 2 + current, so index 1 is the step from label 0 to
  // label 1.
  std::vector<double> w(f * 2, 0.0), u(f * 2, 0.0), t(4, 0.0), tu(4, 0.0);
  double step = 1.0;
  std::mt19937 random(7);
  std::vector<size_t> order(samples.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<int> predicted;
  for (int epoch = 0; epoch < 6; ++epoch) {
    std::shuffle(order.begin(), order.end(), random);
    for (size_t index : order) {
      const CrfSample& s = samples[index];
      const size_t n = s.labels.size();
      // Viterbi over two labels.
      std::vector<std::array<double, 2>> best(n);
      std::vector<std::array<int, 2>> back(n);
      // best[i][y] is the top score of any labelling of letters 0 to i that ends in y, and
      // back[i][y] is the label before it on that path.
      for (size_t i = 0; i < n; ++i) {
        for (int y = 0; y < 2; ++y) {
          double score = 0;
          for (int feature : s.features[i]) score += w[static_cast<size_t>(feature) * 2 + y];
          if (i == 0) {
            best[i][y] = score;
            back[i][y] = -1;
          } else {
            const double a = best[i - 1][0] + t[0 * 2 + y], b = best[i - 1][1] + t[1 * 2 + y];
            best[i][y] = std::max(a, b) + score;
            // Ties go to label 0, here and in the choice of the last label, so untrained weights
            // predict no syllable end at all.
            back[i][y] = a >= b ? 0 : 1;
          }
        }
      }
      predicted.assign(n, 0);
      predicted[n - 1] = best[n - 1][1] > best[n - 1][0] ? 1 : 0;
      // Needs n of at least 1, as does the line above. LtsWords drops empty words, which
      // guarantees it.
      for (size_t i = n - 1; i > 0; --i) predicted[i - 1] = back[i][predicted[i]];
      // A correctly labelled word changes no weight. In a wrong one, features at wrong positions
      // gain for the true label and lose for the predicted one.
      if (predicted != s.labels) {
        for (size_t i = 0; i < n; ++i) {
          if (predicted[i] == s.labels[i]) continue;
          for (int feature : s.features[i]) {
            w[static_cast<size_t>(feature) * 2 + s.labels[i]] += 1;
            u[static_cast<size_t>(feature) * 2 + s.labels[i]] += step;
            w[static_cast<size_t>(feature) * 2 + predicted[i]] -= 1;
            u[static_cast<size_t>(feature) * 2 + predicted[i]] -= step;
          }
        }
        // A transition is corrected when either of its ends is wrong. If both are right, the gain
        // and the loss would hit the same slot and cancel.
        for (size_t i = 1; i < n; ++i) {
          if (predicted[i - 1] == s.labels[i - 1] && predicted[i] == s.labels[i]) continue;
          t[s.labels[i - 1] * 2 + s.labels[i]] += 1;
          tu[s.labels[i - 1] * 2 + s.labels[i]] += step;
          t[predicted[i - 1] * 2 + predicted[i]] -= 1;
          tu[predicted[i - 1] * 2 + predicted[i]] -= step;
        }
      }
      // Advances for correct words too, so that weights which survive many words unchanged count
      // for more in the average.
      step += 1;
    }
  }

  CrfModelWriter writer({"0", "1"}, Templates(), 1);
  for (size_t i = 0; i < f; ++i) {
    // This gives the average of the weights over all steps without storing each version. A weight
    // raised by 1 at step 1 with step ending at 5 has w = 1 and u = 1, so 1 - 1/5 = 0.8: it was 0
    // at the start and 1 after each of four words.
    const float a = static_cast<float>(w[i * 2] - u[i * 2] / step);
    const float b = static_cast<float>(w[i * 2 + 1] - u[i * 2 + 1] / step);
    // A feature with two zero weights adds nothing to either label, so leaving it out keeps the
    // model smaller without changing a score.
    if (a == 0.0f && b == 0.0f) continue;
    writer.AddFeature(names[i], std::vector<float>{a, b});
  }
  std::vector<float> transitions(4);
  for (size_t i = 0; i < 4; ++i) transitions[i] = static_cast<float>(t[i] - tu[i] / step);
  // The four weights go out in the order previous * 2 + current, under the name of the "B"
  // template.
  writer.AddFeature("B", transitions);
  MemoryStream stream;
  writer.ToStream(stream);
  return stream.ToBytes();
}

// ---- the decision trees -------------------------------------------------

struct TreeData {
  // rows and targets run in parallel. A cell rows[r][c] indexes columnValues[c], and a target
  // indexes targetNames.
  std::vector<std::vector<int>> rows;  // value ids per column
  std::vector<int> targets;
  std::vector<std::vector<std::string>> columnValues;  // id → text per column
  std::vector<std::string> targetNames;
};

double XLogX(double x) { return x > 0 ? x * std::log(x) : 0.0; }

// Grows the tree greedily with an explicit stack instead of recursion. Each node tries every
// question "column c equals value v" and takes the one that leaves the least entropy in its two
// children. Pending work refers to nodes by index, because resizing the vector may move them.
StreamableDecisionTree LearnTree(const TreeData& data) {
  StringIdMap answers, questions;
  std::vector<StreamableDecisionTree::Node> nodes(1);
  struct Pending {
    size_t slot;
    std::vector<int> rows;
    int depth;
  };
  std::vector<Pending> stack;
  std::vector<int> all(data.rows.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  stack.push_back({0, std::move(all), 0});
  const size_t columns = data.columnValues.size();
  const size_t targets = data.targetNames.size();
  while (!stack.empty()) {
    Pending node = std::move(stack.back());
    stack.pop_back();
    std::unordered_map<int, int> parent;
    for (int row : node.rows) ++parent[data.targets[static_cast<size_t>(row)]];
    int majority = 0, majorityCount = -1;
    double sumParent = 0;
    for (const auto& [k, c] : parent) {
      sumParent += XLogX(c);
      // The smaller id wins a tie, so the leaf's answer does not depend on the iteration order of
      // the hash map.
      if (c > majorityCount || (c == majorityCount && k < majority)) {
        majority = k;
        majorityCount = c;
      }
    }
    const double n = static_cast<double>(node.rows.size());
    // This is the row count times the entropy. Four rows with targets split 2 and 2 cost 4 ln 4 -
    // 2 * (2 ln 2), about 2.77; a pure node costs 0.
    const double parentCost = XLogX(n) - sumParent;
    int bestColumn = -1, bestValue = -1;
    // A split has to gain more than this margin, so rounding noise cannot pass for an improvement.
    double bestCost = parentCost - 1e-6;
    // Pure nodes, nodes of fewer than four rows and nodes at depth 40 become leaves without a
    // search.
    if (parent.size() > 1 && node.rows.size() >= 4 && node.depth < 40) {
      for (size_t c = 0; c < columns; ++c) {
        std::unordered_map<uint64_t, int> pair;
        std::unordered_map<int, int> valueCount;
        for (int row : node.rows) {
          const int v = data.rows[static_cast<size_t>(row)][c];
          // Packs value and target into one key, undone below by / and %. With 10 targets, value 3
          // and target 7 give 37.
          ++pair[static_cast<uint64_t>(v) * targets + static_cast<uint64_t>(data.targets[static_cast<size_t>(row)])];
          ++valueCount[v];
        }
        // With a single value every row would answer yes and the other child would be empty.
        if (valueCount.size() < 2) continue;
        // These sums let each value be tested against all the others without counting the
        // remaining rows again. Only the targets that occur together with v change between the
        // parent and the "no" side.
        std::unordered_map<int, double> inside, removed;  // per value: sum f(v_k), sum f(P_k) - f(P_k - v_k)
        for (const auto& [key, count] : pair) {
          const int v = static_cast<int>(key / targets);
          const int k = static_cast<int>(key % targets);
          const double p = parent[k];
          inside[v] += XLogX(count);
          removed[v] += XLogX(p) - XLogX(p - count);
        }
        for (const auto& [v, count] : valueCount) {
          const double nv = count;
          // The first two terms are the cost of the "yes" side, the rest that of the "no" side.
          // For targets A A B B where v covers both A rows, with f(x) = x ln x, this is f(2) -
          // f(2) + f(2) - (2 f(2) - f(2)) = 0, a perfect split.
          const double cost = XLogX(nv) - inside[v] + XLogX(n - nv) - (sumParent - removed[v]);
          // Strict, so a later column has to beat an earlier one and not just equal it.
          if (cost < bestCost) {
            bestCost = cost;
            bestColumn = static_cast<int>(c);
            bestValue = v;
          }
        }
      }
    }
    if (bestColumn < 0) {
      nodes[node.slot] = {0, StreamableDecisionTree::kLeaf, 0,
                          static_cast<uint32_t>(answers.Add(data.targetNames[static_cast<size_t>(majority)]))};
      continue;
    }
    // The two children are made side by side. A node stores only the "yes" index, and the "no"
    // child is the one right after it.
    const uint32_t yes = static_cast<uint32_t>(nodes.size());
    nodes.resize(nodes.size() + 2);
    const std::string& question = data.columnValues[static_cast<size_t>(bestColumn)][static_cast<size_t>(bestValue)];
    nodes[node.slot] = {yes, StreamableDecisionTree::kTextEquals, static_cast<uint32_t>(bestColumn),
                        static_cast<uint32_t>(questions.Add(question))};
    std::vector<int> yesRows, noRows;
    for (int row : node.rows) {
      (data.rows[static_cast<size_t>(row)][static_cast<size_t>(bestColumn)] == bestValue ? yesRows : noRows).push_back(row);
    }
    stack.push_back({yes, std::move(yesRows), node.depth + 1});
    stack.push_back({yes + 1, std::move(noRows), node.depth + 1});
  }
  StreamableDecisionTree tree;
  tree.Assign(std::move(answers), std::move(questions), std::move(nodes), {});
  return tree;
}

class TreeDataBuilder {
 public:
  // The first row fixes the number of columns. Later rows must be of the same length, since each
  // cell is looked up in the id table of its column.
  void Add(const std::vector<std::string>& row, const std::string& target) {
    if (data_.columnValues.empty()) {
      data_.columnValues.resize(row.size());
      valueIds_.resize(row.size());
    }
    std::vector<int> values(row.size());
    for (size_t c = 0; c < row.size(); ++c) values[c] = Id(valueIds_[c], data_.columnValues[c], row[c]);
    data_.rows.push_back(std::move(values));
    data_.targets.push_back(Id(targetIds_, data_.targetNames, target));
  }
  const TreeData& Data() const { return data_; }

 private:
  // Both containers grow together, so ids are dense, start at 0 and serve as indexes into names.
  static int Id(std::unordered_map<std::string, int>& ids, std::vector<std::string>& names, const std::string& text) {
    auto [it, added] = ids.try_emplace(text, static_cast<int>(names.size()));
    if (added) names.push_back(text);
    return it->second;
  }
  TreeData data_;
  std::vector<std::unordered_map<std::string, int>> valueIds_;
  std::unordered_map<std::string, int> targetIds_;
};

std::string Join(const std::vector<std::string>& phones) {
  // An empty part needs a text of its own, since "no phones here" is an answer a tree must be able
  // to give. Otherwise k and s become "k/s".
  if (phones.empty()) return "-";
  std::string out;
  for (const std::string& p : phones) out += (out.empty() ? "" : "/") + p;
  return out;
}

}  // namespace

// Parses values in which '|' separates syllables and ',' separates phones: "hh,ax0|l,ow1" becomes
// {hh, ax} and {l, ow}.
std::vector<LtsWord> LtsWords(const std::vector<LexiconEntry>& lexicon) {
  std::vector<LtsWord> words;
  std::set<std::string> seen;
  for (const LexiconEntry& entry : lexicon) {
    std::string letters;
    bool onlyLetters = !entry.word.empty();
    for (char c : entry.word) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      onlyLetters = onlyLetters && c >= 'a' && c <= 'z';
      letters += c;
    }
    // Later entries with the same spelling are dropped, so one pronunciation per word is trained.
    // The test order keeps words with other characters out of seen.
    if (!onlyLetters || !seen.insert(letters).second) continue;
    LtsWord word{letters, {}};
    size_t begin = 0;
    const std::string& value = entry.value;
    // After the last syllable begin becomes size + 1, which ends the loop. An empty value takes
    // one pass, yields no syllable, and the word is dropped.
    while (begin <= value.size()) {
      size_t end = value.find('|', begin);
      if (end == std::string::npos) end = value.size();
      std::vector<std::string> syllable;
      size_t p = begin;
      while (p < end) {
        size_t comma = value.find(',', p);
        // A comma beyond end belongs to the next syllable, so the phone is cut at the syllable
        // border instead.
        if (comma == std::string::npos || comma > end) comma = end;
        std::string phone = value.substr(p, comma - p);
        while (!phone.empty() && phone.back() >= '0' && phone.back() <= '9') phone.pop_back();
        if (!phone.empty()) syllable.push_back(phone);
        p = comma + 1;
      }
      if (!syllable.empty()) word.syllables.push_back(std::move(syllable));
      begin = end + 1;
    }
    if (!word.syllables.empty()) words.push_back(std::move(word));
  }
  return words;
}

// Finds the cheapest way to hand out all phones, in order, to the letters. perLetter is replaced
// on success and left untouched on failure.
bool AlignLetters(const std::string& letters, const std::vector<std::string>& phones,
                  std::vector<std::vector<std::string>>& perLetter) {
  const size_t n = letters.size(), m = phones.size();
  constexpr double kImpossible = std::numeric_limits<double>::infinity();
  // cost[i][j]: the first i letters stand for the first j phones.
  std::vector<std::vector<double>> cost(n + 1, std::vector<double>(m + 1, kImpossible));
  std::vector<std::vector<int>> taken(n + 1, std::vector<int>(m + 1, -1));  // phones the letter i-1 took
  cost[0][0] = 0;
  const auto& table = Correspondences();
  for (size_t i = 0; i < n; ++i) {
    const char letter = letters[i];
    const auto found = table.find(letter);
    for (size_t j = 0; j <= m; ++j) {
      if (cost[i][j] == kImpossible) continue;
      const auto relax = [&](size_t used, double step) {
        // Strict, so among equally cheap ways to reach a cell the first one found stays.
        if (cost[i][j] + step < cost[i + 1][j + used]) {
          cost[i + 1][j + used] = cost[i][j] + step;
          taken[i + 1][j + used] = static_cast<int>(used);
        }
      };
      // Silence costs 1, a single phone nothing and a longer sequence 0.5, so letters are silent
      // only where no cheaper reading fits. "box" as b aa k s costs 0 + 0 + 0.5, with x taking
      // both k and s.
      relax(0, 1.0);  // a silent letter
      if (j < m && IsVowelLetter(letter) && IsVowelPhone(phones[j])) relax(1, 0.0);
      if (found == table.end()) continue;
      for (const std::vector<std::string>& sequence : found->second) {
        if (j + sequence.size() > m) continue;
        if (std::equal(sequence.begin(), sequence.end(), phones.begin() + static_cast<std::ptrdiff_t>(j))) {
          relax(sequence.size(), sequence.size() == 1 ? 0.0 : 0.5);
        }
      }
    }
  }
  // Happens when some phone fits no letter at its place, such as the letter b with the phone k.
  if (cost[n][m] == kImpossible) return false;
  perLetter.assign(n, {});
  size_t j = m;
  // Walks back from the full match. Letter i - 1 took the used phones that end just before j, and
  // they are copied in forward order.
  for (size_t i = n; i > 0; --i) {
    const int used = taken[i][j];
    for (int k = 0; k < used; ++k) perLetter[i - 1].push_back(phones[j - static_cast<size_t>(used) + static_cast<size_t>(k)]);
    j -= static_cast<size_t>(used);
  }
  return true;
}

bool LetterSyllables(const LtsWord& word, std::vector<std::string>& labels,
                     std::vector<std::vector<std::string>>& syllablePhones) {
  std::vector<std::string> phones;
  // Runs parallel to phones and remembers the syllable of each phone once the list is flat.
  std::vector<size_t> syllableOf;
  for (size_t s = 0; s < word.syllables.size(); ++s) {
    for (const std::string& p : word.syllables[s]) {
      phones.push_back(p);
      syllableOf.push_back(s);
    }
  }
  std::vector<std::vector<std::string>> perLetter;
  if (!AlignLetters(word.letters, phones, perLetter)) return false;
  const size_t n = word.letters.size();
  // The syllable of each letter: that of its first phone; a silent letter
  // joins the letter before it (or, at the start, the first syllable).
  std::vector<size_t> letterSyllable(n, 0);
  size_t phone = 0, current = 0;
  for (size_t i = 0; i < n; ++i) {
    // phone is the index of the first phone not yet handed out, so this is the syllable of the
    // letter's first phone. A letter whose phones cross a border belongs wholly to the earlier
    // syllable.
    if (!perLetter[i].empty()) current = syllableOf[phone];
    letterSyllable[i] = current;
    phone += perLetter[i].size();
  }
  labels.assign(n, "0");
  syllablePhones.assign(1, {});
  for (size_t i = 0; i < n; ++i) {
    // Phones follow their letters, so this grouping can differ from the lexicon's own where one
    // letter spans two syllables.
    for (const std::string& p : perLetter[i]) syllablePhones.back().push_back(p);
    // "lady" as l ey | d iy gets the labels 0 1 0 1. The last letter is always labelled "1", and
    // TrainLetterToSound relies on that when it scans for the next end.
    if (i + 1 == n || letterSyllable[i + 1] != letterSyllable[i]) {
      labels[i] = std::string(1, '1');
      // No list is opened after the last letter, so there are as many phone lists as "1" labels.
      if (i + 1 < n) syllablePhones.emplace_back();
    }
  }
  return true;
}

// Appends to heldOut and adds to the counters in models, so it expects a fresh object. Training
// needs more than kHeldOut usable words, because the first kHeldOut of the shuffled order are
// taken away before anything is learned.
void TrainLetterToSound(const std::vector<LexiconEntry>& lexicon, LtsModels& models) {
  std::vector<LtsWord> words = LtsWords(lexicon);
  std::vector<size_t> order(words.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::mt19937 random(19);
  std::shuffle(order.begin(), order.end(), random);
  // Marks words by index, so the training loop still visits the others in lexicon order.
  std::vector<bool> held(words.size(), false);
  for (size_t k = 0; k < kHeldOut && k < order.size(); ++k) {
    held[order[k]] = true;
    models.heldOut.push_back(words[order[k]].letters);
  }
  std::sort(models.heldOut.begin(), models.heldOut.end());

  std::vector<std::pair<std::string, std::vector<std::string>>> crfData;
  TreeDataBuilder onset, nucleus, coda;
  std::vector<std::string> labels, row;
  std::vector<std::vector<std::string>> syllables;
  for (size_t w = 0; w < words.size(); ++w) {
    if (held[w]) continue;
    if (!LetterSyllables(words[w], labels, syllables)) {
      ++models.skippedWords;
      continue;
    }
    ++models.trainingWords;
    crfData.emplace_back(words[w].letters, labels);
    size_t begin = 0;
    for (size_t s = 0; s < syllables.size(); ++s) {
      size_t end = begin;
      while (labels[end] != "1") ++end;
      SyllableInfo info(words[w].letters.substr(begin, end + 1 - begin));
      info.SetSyllablePosition(s, syllables.size());
      begin = end + 1;
      std::vector<std::string> before, vowels, after;
      const std::vector<std::string>& phones = syllables[s];
      // first keeps the value phones.size() when no vowel is seen, which marks a syllable without
      // a nucleus.
      size_t first = phones.size(), last = 0;
      for (size_t k = 0; k < phones.size(); ++k) {
        if (IsVowelPhone(phones[k])) {
          first = std::min(first, k);
          last = k;
          vowels.push_back(phones[k]);
        }
      }
      if (first == phones.size()) {
        // Without a vowel all phones count as onset, and the nucleus and coda trees both learn "-"
        // for this row.
        before = phones;
      } else {
        // For y uw l this gives the onset y, the nucleus uw and the coda l.
        before.assign(phones.begin(), phones.begin() + static_cast<std::ptrdiff_t>(first));
        after.assign(phones.begin() + static_cast<std::ptrdiff_t>(last) + 1, phones.end());
      }
      info.GetOnsetFeatures(row);
      onset.Add(row, Join(before));
      info.GetNucleusFeatures(row);
      nucleus.Add(row, Join(vowels));
      info.GetCodaFeatures(row);
      coda.Add(row, Join(after));
    }
  }
  models.ssep = TrainSyllableCrf(crfData);
  models.trees.GetOnsetTree() = LearnTree(onset.Data());
  models.trees.GetNucleusTree() = LearnTree(nucleus.Data());
  models.trees.GetCodaTree() = LearnTree(coda.Data());
}

}  // namespace plloquen2::english_data
