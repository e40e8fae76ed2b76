#include "accent_model.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "foundation/crypto/stream_block_encryptor.h"
#include "foundation/crypto/voice_data_key.h"
#include "foundation/stream/stream_io.h"
#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_model_set_writer.h"
#include "text_analyzer/ja_JP/njd/njd.h"

namespace plloquen2::language_data {
namespace {

constexpr int64_t kOutputs = 5;
// Every numeric question is divided by this power of two, which the network
// multiplies back exactly; larger values are clipped to it.
constexpr int kScale = 256;
// The longest accent phrase that the fold follows, in words.
constexpr int kMaxWordsInPhrase = 8;
constexpr int64_t kPreviousTableSize = 256;

// The numeric features, in input order: the label field and the one after it.
struct NumericField {
  const char* name;
  const char* next;
};
constexpr NumericField kNumeric[] = {
    {"SYC13", "SYN1"}, {"SYC8", "SYC9"}, {"SYC9", "SYC10"}, {"WDC1", "WDC2"}, {"WDC2", "WDC3"}, {"WDC3", "WDC4"},
    {"WDC4", "WDC5"},  {"WDC5", "WDC6"}, {"WDC7", "WDC8"},  {"WDP1", "WDP2"}, {"WDP2", "WDP3"}};
enum Feature : int64_t { kWordStart, kPosition, kPositionBack, kPos, kCtype, kCform, kAccent, kMorae, kWordInPhrase,
                         kPreviousPos, kPreviousCtype, kNumericCount };

std::string NumericQuestions() {
  std::string text =
      "# Numeric features of the neural accent model, each divided by 256: whether\n"
      "# the mora begins a word, its positions in the accent phrase, the word's\n"
      "# part-of-speech, conjugation type and form codes, dictionary accent, morae\n"
      "# and position in the accent phrase, and the codes of the word before.\n";
  for (const NumericField& field : kNumeric) {
    text += std::string(field.name) + " {/" + field.name + ":%d/" + field.next + ":} MIN=0 MAX=" +
            std::to_string(kScale) + "\n";
  }
  return text;
}

std::string DevoicedName(const std::string& name) {
  std::string devoiced = name;
  const size_t last = devoiced.rfind('%');
  const std::string vowel = devoiced.substr(last + 1);
  if (vowel == "a" || vowel == "i" || vowel == "u" || vowel == "e" || vowel == "o") {
    devoiced[last + 1] = static_cast<char>(devoiced[last + 1] - 'a' + 'A');
    return devoiced;
  }
  return std::string();
}

// Nodes of the network over tensors of shape [1, L] (one value a label)
// unless said. Several values a label are held as [C, L], one row each, so
// that taking them apart and putting them together copies whole rows:
// onnxruntime splits and concatenates along the last axis label by label.
class Graph {
 public:
  explicit Graph(OnnxModelDescription& model) : model_(model) {}

  std::string Constant(float value) {
    const std::string name = "c" + std::to_string(model_.initializers.size());
    model_.initializers.push_back({name, {}, {value}, {}});
    return name;
  }
  std::string Table(std::vector<int64_t> shape, std::vector<float> values) {
    const std::string name = "t" + std::to_string(model_.initializers.size());
    model_.initializers.push_back({name, std::move(shape), std::move(values), {}});
    return name;
  }
  std::string Integers(std::vector<int64_t> shape, std::vector<int64_t> values) {
    const std::string name = "t" + std::to_string(model_.initializers.size());
    model_.initializers.push_back({name, std::move(shape), {}, std::move(values)});
    return name;
  }
  std::string Op(const char* op, std::vector<std::string> inputs, std::vector<OnnxAttributeDescription> attributes = {}) {
    const std::string output = "v" + std::to_string(model_.nodes.size());
    model_.nodes.push_back({op, std::move(inputs), {output}, std::move(attributes)});
    return output;
  }
  // The rows of x [parts, L], each [1, L].
  std::vector<std::string> Split(const std::string& x, int64_t parts) {
    std::vector<std::string> outputs;
    for (int64_t i = 0; i < parts; ++i) outputs.push_back("v" + std::to_string(model_.nodes.size()) + "_" + std::to_string(i));
    model_.nodes.push_back({"Split", {x}, outputs, {{"axis", 0}}});
    return outputs;
  }
  std::string Rows(const std::vector<std::string>& parts) { return Op("Concat", parts, {{"axis", 0}}); }
  // The c x c identity, for turning [L, c] into [c, L] and back by a
  // product (exact: one term of each sum is not zero).
  std::string Identity(int64_t c) {
    std::vector<float> values(static_cast<size_t>(c * c), 0.0f);
    for (int64_t i = 0; i < c; ++i) values[static_cast<size_t>(i * c + i)] = 1.0f;
    return Table({c, c}, values);
  }
  std::string ByLabel(const std::string& x, int64_t c) {  // [c, L] -> [L, c]
    return Op("Gemm", {x, Identity(c)}, {{"transA", 1}});
  }
  std::string ByRow(const std::string& x, int64_t c) {  // [L, c] -> [c, L]
    return Op("Gemm", {Identity(c), x}, {{"transB", 1}});
  }
  std::string Add(const std::string& a, const std::string& b) { return Op("Add", {a, b}); }
  std::string Sub(const std::string& a, const std::string& b) { return Op("Sub", {a, b}); }
  std::string Mul(const std::string& a, const std::string& b) { return Op("Mul", {a, b}); }
  std::string Add(const std::string& a, float b) { return Add(a, Constant(b)); }
  std::string Mul(const std::string& a, float b) { return Mul(a, Constant(b)); }
  std::string Min(const std::string& a, float b) { return Op("Min", {a, Constant(b)}); }
  std::string Relu(const std::string& a) { return Op("Relu", {a}); }
  std::string OneMinus(const std::string& a) { return Sub(Constant(1.0f), a); }
  // 1 where the integer x equals k, else 0 (every value here is an integer,
  // so the comparisons are exact).
  std::string Equals(const std::string& x, float k) { return ToFloat(Op("Equal", {x, Constant(k)})); }
  std::string Greater(const std::string& a, const std::string& b) { return ToFloat(Op("Greater", {a, b})); }
  // 1 where the integer x is at least 1 (x >= 0), else 0.
  std::string NonZero(const std::string& x) { return Min(x, 1.0f); }
  std::string ToInteger(const std::string& x) { return Op("Cast", {x}, {{"to", 7}}); }
  std::string ToFloat(const std::string& x) { return Op("Cast", {x}, {{"to", 1}}); }
  std::string IntegerConstant(int64_t value) { return Integers({}, {value}); }
  // a where the condition holds, else b.
  std::string Where(const std::string& condition, const std::string& a, const std::string& b) {
    return Op("Where", {condition, a, b});
  }

 private:
  OnnxModelDescription& model_;
};

// Slots of the key table: every key at (key mod P) or at P + (key mod Q).
struct KeySlots {
  int64_t p = 0, q = 0;
  std::vector<int64_t> keys;
  std::vector<float> rules;
};

bool IsPrime(int64_t n) {
  if (n < 2) return false;
  for (int64_t d = 2; d * d <= n; ++d) {
    if (n % d == 0) return false;
  }
  return true;
}

int64_t PrimeFrom(int64_t n) {
  while (!IsPrime(n)) ++n;
  return n;
}

bool PlaceKeys(const std::map<int64_t, size_t>& entries, KeySlots& slots) {
  slots.keys.assign(static_cast<size_t>(slots.p + slots.q), -1);
  slots.rules.assign(slots.keys.size(), 0.0f);
  for (const auto& [key, rule] : entries) {
    int64_t moving = key;
    float movingRule = static_cast<float>(rule);
    size_t slot = static_cast<size_t>(moving % slots.p);
    for (int kicks = 0;; ++kicks) {
      if (kicks > 500) return false;
      std::swap(slots.keys[slot], moving);
      std::swap(slots.rules[slot], movingRule);
      if (moving < 0) break;
      const size_t first = static_cast<size_t>(moving % slots.p);
      slot = slot == first ? static_cast<size_t>(slots.p + moving % slots.q) : first;
    }
  }
  return true;
}

KeySlots Slots(const std::map<int64_t, size_t>& entries) {
  int64_t size = std::max<int64_t>(16, static_cast<int64_t>(entries.size()) * 11 / 10);
  for (int attempt = 0; attempt < 40; ++attempt, size = size * 11 / 10 + 1) {
    KeySlots slots;
    slots.p = PrimeFrom(size);
    slots.q = PrimeFrom(slots.p + 1);
    if (PlaceKeys(entries, slots)) return slots;
  }
  throw std::runtime_error("BuildAccentModel() the chain-rule keys do not fit a table.");
}

// Per rule index, previous part of speech and whether the word's own
// accent is 0 or not: the new accent of the phrase head, with x its accent
// so far, m the morae before the word and c the word's own accent, is
//   keep:     x
//   ifFlat:   v when x = 0, else x      (F2)
//   ifAccent: v when x != 0, else x     (F3)
//   always:   v
// with v = max(0, m * fromMorae + c * fromOwn + constant). The table holds,
// per entry, fromMorae, fromOwn, constant and the change of the accent as
// x * (keepLess + flatKeeps * nz) + v * (setsFlat + setsAccent * nz), nz
// being 1 where x != 0: keepLess = keep - 1 (0 for keep, -1 otherwise),
// flatKeeps = ifFlat, setsFlat = ifFlat + always, setsAccent = ifAccent - ifFlat.
constexpr int64_t kEffectColumns = 7;

void PushEffect(std::vector<float>& table, float m, float c, float k, int mode) {
  const float keep = mode == 0, ifFlat = mode == 1, ifAccent = mode == 2, always = mode == 3;
  table.insert(table.end(), {m, c, k, keep - 1.0f, ifFlat, ifFlat + always, ifAccent - ifFlat});
}

std::vector<float> ResolveRules(const ChainRuleTables& tables) {
  std::vector<float> effects;
  for (const std::string& text : tables.rules) {
    for (const std::string& previous : PreviousPartsOfSpeech()) {
      const ChainRule rule = ParseChainRule(text.c_str(), previous);
      const float a = static_cast<float>(rule.addedMorae);
      for (int ownIsZero = 1; ownIsZero >= 0; --ownIsZero) {
        const std::string& n = rule.name;
        if (n == "F2") PushEffect(effects, 1, 0, a, 1);
        else if (n == "F3") PushEffect(effects, 1, 0, a, 2);
        else if (n == "F4") PushEffect(effects, 1, 0, a, 3);
        else if (n == "F5" || n == "C4" || n == "P6") PushEffect(effects, 0, 0, 0, 3);
        else if (n == "C1") PushEffect(effects, 1, 1, 0, 3);
        else if (n == "C2") PushEffect(effects, 1, 0, 1, 3);
        else if (n == "C3") PushEffect(effects, 1, 0, 0, 3);
        else if (n == "P1") ownIsZero ? PushEffect(effects, 0, 0, 0, 3) : PushEffect(effects, 1, 1, 0, 3);
        else if (n == "P2") ownIsZero ? PushEffect(effects, 1, 0, 1, 3) : PushEffect(effects, 1, 1, 0, 3);
        else if (n == "P14") ownIsZero ? PushEffect(effects, 0, 0, 0, 0) : PushEffect(effects, 1, 1, 0, 3);
        else PushEffect(effects, 0, 0, 0, 0);
      }
    }
  }
  return effects;
}

// Columns of the first product: the numeric features as integers, then
// sums that later steps need.
enum Column : int64_t { kClassCode = kNumericCount, kPreviousCode, kNumeralPair, kLength, kMora, kColumnCount };

AccentModel BuildModel(const Configuration& settings, const ChainRuleTables* tables, int64_t windowLength) {
  const std::vector<MoraName> morae = MoraNames(settings);
  AccentModel result;
  result.questions = NumericQuestions();
  result.questions += "# The mora of the label, voiced and devoiced, one question per name.\n";
  std::vector<float> moraIndex;
  for (size_t i = 0; i < morae.size(); ++i) {
    result.questions += "MORA_" + morae[i].name + " {*-" + morae[i].name + "+*}\n";
    moraIndex.push_back(static_cast<float>(i + 1));
    const std::string devoiced = DevoicedName(morae[i].name);
    if (!devoiced.empty()) {
      result.questions += "MORA_" + devoiced + " {*-" + devoiced + "+*}\n";
      moraIndex.push_back(static_cast<float>(i + 1));
    }
  }
  const int64_t features = kNumericCount + static_cast<int64_t>(moraIndex.size());

  OnnxModelDescription model;
  model.graphName = tables != nullptr ? "neural_accent" : "neural_accent_pass_through";
  model.opsetVersion = 13;
  model.inputs = {{"features", {1, windowLength, features}}};
  model.outputs = {{"scores", {1, windowLength, kOutputs}}};
  Graph g(model);

  // One product gives every integer the network reads: the numeric
  // features, the word's class code (64 WDC1 + 8 WDC2 + WDC3), the code of
  // the word before (8 WDP1 + WDP2), WDC1 + 32 WDP1 (165 for a numeral
  // after a numeral), the phrase length plus one (SYC8 + SYC9) and the mora
  // index (0: none).
  // The product is taken as [columns, F] x [L, F]^T, one row per column.
  std::vector<float> pick(static_cast<size_t>(features * kColumnCount), 0.0f);
  const auto set = [&](int64_t feature, int64_t column, float value) {
    pick[static_cast<size_t>(column * features + feature)] += value * static_cast<float>(kScale);
  };
  for (int64_t i = 0; i < kNumericCount; ++i) set(i, i, 1);
  set(kPos, kClassCode, 64);
  set(kCtype, kClassCode, 8);
  set(kCform, kClassCode, 1);
  set(kPreviousPos, kPreviousCode, 8);
  set(kPreviousCtype, kPreviousCode, 1);
  set(kPos, kNumeralPair, 1);
  set(kPreviousPos, kNumeralPair, 32);
  set(kPosition, kLength, 1);
  set(kPositionBack, kLength, 1);
  for (size_t i = 0; i < moraIndex.size(); ++i) {
    pick[static_cast<size_t>(kMora * features + kNumericCount + static_cast<int64_t>(i))] = moraIndex[i];
  }
  const std::string byLabel = g.Op("Reshape", {"features", g.Integers({2}, {windowLength, features})});
  const std::vector<std::string> f =
      g.Split(g.Op("Gemm", {g.Table({kColumnCount, features}, pick), byLabel}, {{"transB", 1}}), kColumnCount);

  // Accent phrases: the phrase of a mora runs from (SYC8 - 1) labels before
  // it to (SYC9 - 1) after it, cut to the window. A value spread over each
  // phrase is the sum of the phrase's values, from a cumulative sum read at
  // the phrase's ends.
  const std::string wordStart = f[kWordStart];
  const std::string phraseStart = g.Equals(f[kPosition], 1.0f);
  std::vector<float> rows;
  for (int64_t i = 0; i < windowLength; ++i) rows.push_back(static_cast<float>(i));
  const std::string row = g.Table({1, windowLength}, rows);
  const auto labelIndex = [&](const std::string& x) {
    const std::string clipped = g.Op("Clip", {x, g.Constant(0.0f), g.Constant(static_cast<float>(windowLength - 1))});
    return g.Op("Reshape", {g.ToInteger(clipped), g.Integers({1}, {windowLength})});
  };
  const std::string firstOfPhrase = labelIndex(g.Add(g.Sub(row, f[kPosition]), 1.0f));
  const std::string lastOfPhrase = labelIndex(g.Add(g.Add(row, f[kPositionBack]), -1.0f));
  // The sums run over the labels as [L, c], whose rows onnxruntime adds
  // and gathers a whole row at a time.
  const std::string axis = g.IntegerConstant(0);
  const auto spread = [&](const std::string& rowsOfValues, int64_t c) {
    const std::string x = g.ByLabel(rowsOfValues, c);
    const std::string sum = g.Op("CumSum", {x, axis});
    return g.ByRow(g.Sub(g.Op("Gather", {sum, lastOfPhrase}, {{"axis", 0}}),
                         g.Op("Gather", {g.Sub(sum, x), firstOfPhrase}, {{"axis", 0}})),
                   c);
  };
  // Every head starts at its own accent (the NJD accent, numeral rules
  // included); the pass-through network keeps it.
  const std::string headAccent = g.Mul(g.Mul(wordStart, phraseStart), f[kAccent]);
  std::string accent;
  const std::string before = g.Add(f[kPosition], -1.0f);

  if (tables == nullptr) {
    accent = spread(headAccent, 1);
  } else {
    // The chain rule of each word: its key at five levels, each found in
    // one of two slots of the key table; rule 0 ("*") where none is found.
    const KeySlots slots = Slots(tables->keys);
    const std::string slotKeys = g.Integers({slots.p + slots.q}, slots.keys);
    const std::string slotRules = g.Table({slots.p + slots.q}, slots.rules);
    // The keys are sums of the word's clipped class code c, accent a, morae
    // m and first mora u (as integers, one product):
    //   full key   F = c 2^21 + a 2^15 + m 2^9 + u      (a, m <= 63, u <= 510)
    //   levels     F + (second mora + 1) 2^33,  F,  F - u + 511 (any mora),
    //              c 2^21 + 4095 * 512 + 511 (any accent, morae and mora)
    // and first the after-numeral key: a word right after a numeral (label
    // code 05) looks at F + 2^32; elsewhere that key is 2^33 - 1, one no word
    // has (the last of the after-numeral range, whose full key no class code
    // reaches).
    // The second mora of a word is the mora of the label after its first
    // (for a word of one mora that is the next word's, a key no entry has,
    // as the table holds second morae only for longer words).
    const std::string word = g.ToInteger(g.Op(
        "Min", {g.Rows({f[kClassCode], f[kAccent], f[kMorae], f[kMora]}),
                g.Table({4, 1}, {1e9f, static_cast<float>(kKeyAccentLimit), static_cast<float>(kKeyMoraeLimit),
                                 static_cast<float>(kKeyAnyMora - 1)})}));
    const std::string nextMora =
        g.ToInteger(g.Op("Gather", {f[kMora], labelIndex(g.Add(row, 1.0f))}, {{"axis", 1}}));
    const std::string afterNumeral = g.ToInteger(g.Op("Equal", {f[kPreviousPos], g.Constant(5.0f)}));
    const std::string keyTerms = g.Rows({word, nextMora, g.Op("Mul", {word, afterNumeral}), afterNumeral});
    constexpr int64_t kClass = int64_t{1} << 21, kAccentStep = int64_t{1} << 15, kMoraeStep = int64_t{1} << 9;
    constexpr int64_t kNoKey = 2 * kAfterNumeralOffset - 1;
    // Columns: c, a, m, u, second mora, then c, a, m, u and 1 after a numeral.
    const std::vector<int64_t> keyWeights = {
        0,      0,           0,          0, 0,               kClass, kAccentStep, kMoraeStep, 1, kAfterNumeralOffset - kNoKey,
        kClass, kAccentStep, kMoraeStep, 1, kSecondMoraUnit, 0,      0,           0,          0, 0,
        kClass, kAccentStep, kMoraeStep, 1, 0,               0,      0,           0,          0, 0,
        kClass, kAccentStep, kMoraeStep, 0, 0,               0,      0,           0,          0, 0,
        kClass, 0,           0,          0, 0,               0,      0,           0,          0, 0};
    const std::vector<int64_t> keyOffsets = {kNoKey, kSecondMoraUnit, 0, kKeyAnyMora,
                                             (kKeyAccentLimit * 64 + kKeyMoraeLimit) * 512 + kKeyAnyMora};
    const std::string keys =
        g.Op("Add", {g.Op("MatMul", {g.Integers({5, 10}, keyWeights), keyTerms}), g.Integers({5, 1}, keyOffsets)});
    const std::string p = g.IntegerConstant(slots.p), q = g.IntegerConstant(slots.q);
    const std::string first = g.Op("Mod", {keys, p});
    const std::string second = g.Op("Add", {g.Op("Mod", {keys, q}), p});
    const std::string inFirst = g.ToFloat(g.Op("Equal", {g.Op("Gather", {slotKeys, first}), keys}));
    const std::string inSecond = g.ToFloat(g.Op("Equal", {g.Op("Gather", {slotKeys, second}), keys}));
    // The rule of the first level found: a level counts where no level
    // before it was found (the found levels before each, as a product with
    // a strict lower triangle of ones).
    const std::string found = g.Add(inFirst, inSecond);
    const std::string rules =
        g.Add(g.Mul(inFirst, g.Op("Gather", {slotRules, first})), g.Mul(inSecond, g.Op("Gather", {slotRules, second})));
    std::vector<float> earlier(25, 0.0f);
    for (size_t level = 0; level < 5; ++level) {
      for (size_t before = 0; before < level; ++before) earlier[level * 5 + before] = 1.0f;
    }
    const std::string firstFound = g.Relu(g.OneMinus(g.Op("MatMul", {g.Table({5, 5}, earlier), found})));
    const std::string rule = g.Op("MatMul", {g.Table({1, 5}, {1, 1, 1, 1, 1}), g.Mul(rules, firstFound)});

    // The effect of the rule after this word's previous part of speech.
    std::vector<int64_t> previousTable(static_cast<size_t>(kPreviousTableSize));
    for (int64_t i = 0; i < kPreviousTableSize; ++i) {
      previousTable[static_cast<size_t>(i)] = static_cast<int64_t>(PreviousPartOfSpeech(i / 8, i % 8));
    }
    const std::string previousIndex =
        g.Op("Gather", {g.Integers({kPreviousTableSize}, previousTable),
                        g.ToInteger(g.Min(f[kPreviousCode], static_cast<float>(kPreviousTableSize - 1)))});
    const auto parts = static_cast<float>(PreviousPartsOfSpeech().size());
    const std::string effectIndex = g.Op("Add", {g.ToInteger(g.Add(g.Mul(rule, 2.0f * parts), g.NonZero(f[kAccent]))),
                                                 g.Op("Mul", {previousIndex, g.IntegerConstant(2)})});
    const std::vector<float> effectValues = ResolveRules(*tables);
    const std::string effectTable =
        g.Table({static_cast<int64_t>(effectValues.size()) / kEffectColumns, kEffectColumns}, effectValues);
    const std::vector<std::string> e = g.Split(
        g.ByRow(g.Op("Reshape", {g.Op("Gather", {effectTable, effectIndex}), g.Integers({2}, {windowLength, kEffectColumns})}),
                kEffectColumns),
        kEffectColumns);
    const std::string value =
        g.Relu(g.Add(g.Add(g.Mul(before, e[0]), g.Mul(f[kAccent], e[1])), e[2]));

    // Where each position in the phrase begins, for positions 2 to 8; a
    // numeral after a numeral head leaves the head the accent that the
    // numeral rules have set.
    std::vector<float> positions, firstOnly;
    for (int j = 2; j <= kMaxWordsInPhrase; ++j) {
      positions.push_back(static_cast<float>(j));
      firstOnly.push_back(j == 2 ? 1.0f : 0.0f);
    }
    const auto steps = static_cast<int64_t>(positions.size());
    const std::string numeral = g.Equals(f[kNumeralPair], 5.0f + 32.0f * 5.0f);
    const std::string here = g.Mul(
        g.Mul(wordStart, g.ToFloat(g.Op("Equal", {f[kWordInPhrase], g.Table({steps, 1}, positions)}))),
        g.OneMinus(g.Mul(numeral, g.Table({steps, 1}, firstOnly))));
    // The fold: the words of each position in their phrase apply their
    // rules in turn. With x the accent so far, a word's rule gives
    //   x = 0:  setsFlat
    //   x > 0:  x * grows + setsBoth
    // grows being 1 + keepLess + flatKeeps and setsBoth setsFlat +
    // setsAccent. The head's accent and every position's terms are spread
    // over the phrase at once (one row each, all linear in the word's
    // values), so every mora of a phrase folds the same values itself and
    // ends with its phrase's accent.
    const std::string spreadTerms = spread(g.Rows({headAccent, g.Mul(here, g.Add(e[3], e[4])), g.Mul(here, g.Mul(value, e[5])),
                                                   g.Mul(here, g.Mul(value, g.Add(e[5], e[6])))}),
                                           1 + 3 * steps);
    std::vector<float> plusOne(static_cast<size_t>(1 + 3 * steps), 0.0f);
    for (int64_t j = 0; j < steps; ++j) plusOne[static_cast<size_t>(1 + j)] = 1.0f;
    const std::vector<std::string> terms =
        g.Split(g.Add(spreadTerms, g.Table({1 + 3 * steps, 1}, plusOne)), 1 + 3 * steps);
    accent = terms[0];
    const std::string zero = g.Constant(0.0f);
    for (int64_t j = 0; j < steps; ++j) {
      const std::string& grows = terms[static_cast<size_t>(1 + j)];
      const std::string& setsFlat = terms[static_cast<size_t>(1 + steps + j)];
      const std::string& setsBoth = terms[static_cast<size_t>(1 + 2 * steps + j)];
      accent = g.Op("Where", {g.Op("Greater", {accent, zero}), g.Add(g.Mul(accent, grows), setsBoth), setsFlat});
    }
  }

  // High morae of the final accent; an accent beyond the phrase reads flat.
  const std::string fits = g.Greater(f[kLength], accent);
  const std::string type = g.Mul(accent, fits);
  const std::string flat = g.Equals(type, 0.0f);
  const std::string later = g.Greater(before, g.Constant(0.0f));
  const std::string upToNucleus = g.ToFloat(g.Op("GreaterOrEqual", {type, f[kPosition]}));
  const std::string high = g.Where(g.Op("Equal", {type, g.Constant(1.0f)}), phraseStart,
                                   g.Mul(later, g.Min(g.Add(flat, upToNucleus), 1.0f)));
  const std::string chain = g.Mul(wordStart, later);
  // Per label: 0, high, 0.5, chain, 0.5.
  const std::string scores =
      g.Op("Gemm",
           {g.Rows({high, chain}), g.Table({2, kOutputs}, {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}),
            g.Table({kOutputs}, {0, 0, 0.5f, 0, 0.5f})},
           {{"transA", 1}});
  model.nodes.push_back({"Reshape", {scores, g.Integers({3}, {1, windowLength, kOutputs})}, {"scores"}, {}});
  result.network = EncodeOnnxModel(model);
  return result;
}

// The network over windowLength rows and, for the default length, over
// each shorter window. A row of the network reads only the rows of its own
// accent phrase and the row after it (an empty row past the label), its two
// sums (the feature product, the running sums over the window) add small
// integers exactly, and every other node works on each value by itself; so
// a label shorter than a window gives the same rows in any such window.
AccentModel BuildModels(const Configuration& settings, const ChainRuleTables* tables, int64_t windowLength) {
  AccentModel result = BuildModel(settings, tables, windowLength);
  if (windowLength != kAccentWindowLength) return result;
  for (int64_t length : kAccentShortWindowLengths) {
    result.shortNetworks.push_back(BuildModel(settings, tables, length).network);
  }
  return result;
}

}  // namespace

AccentModel BuildAccentModel(const Configuration& settings, const ChainRuleTables& tables, int64_t windowLength) {
  return BuildModels(settings, &tables, windowLength);
}

AccentModel BuildPassThroughAccentModel(const Configuration& settings, int64_t windowLength) {
  return BuildModels(settings, nullptr, windowLength);
}

void WriteNeuralAccentEntry(IOutputStream& stream, std::span<const unsigned char> keyMaterial, const AccentModel& model) {
  WriteValue<uint32_t>(stream, 1);
  WriteValue<uint32_t>(stream, 0);
  WriteValue<uint8_t>(stream, 2);
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> key(CreateVoiceDataKey(keyMaterial), FreeKeyBuffer);
  ProtectKeyReadOnly(key.get());
  StreamBlockEncryptor encryptor(stream, std::span<const unsigned char>(key.get(), kVoiceDataKeySize));
  ProtectKeyNoAccess(key.get());
  Configuration().ToStream(encryptor);
  WriteValue<uint64_t>(encryptor, model.questions.size());
  WriteBlock(encryptor, model.questions.data(), model.questions.size());
  // The network runs many small operations on one window at a time: one
  // thread does them faster than a pool that must be woken for each.
  Configuration modelSet;
  modelSet.Set("NUM_THREADS", "1");
  std::vector<std::string> networks{model.network};
  networks.insert(networks.end(), model.shortNetworks.begin(), model.shortNetworks.end());
  WriteOnnxRuntimeModelSet(encryptor, modelSet, networks);
}

}  // namespace plloquen2::language_data
