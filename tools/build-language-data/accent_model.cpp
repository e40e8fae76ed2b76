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

// Nodes of the network over tensors of shape [1, L, 1] unless said.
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
  std::string Add(const std::string& a, const std::string& b) { return Op("Add", {a, b}); }
  std::string Sub(const std::string& a, const std::string& b) { return Op("Sub", {a, b}); }
  std::string Mul(const std::string& a, const std::string& b) { return Op("Mul", {a, b}); }
  std::string Add(const std::string& a, float b) { return Add(a, Constant(b)); }
  std::string Mul(const std::string& a, float b) { return Mul(a, Constant(b)); }
  std::string Min(const std::string& a, float b) { return Op("Min", {a, Constant(b)}); }
  std::string Relu(const std::string& a) { return Op("Relu", {a}); }
  std::string OneMinus(const std::string& a) { return Sub(Constant(1.0f), a); }
  // 1 where the integer x equals k, else 0.
  std::string Equals(const std::string& x, float k) { return Relu(OneMinus(Op("Abs", {Add(x, -k)}))); }
  // 1 where the integer x is at least 1 (x >= 0), else 0.
  std::string NonZero(const std::string& x) { return Min(x, 1.0f); }
  std::string ToInteger(const std::string& x) { return Op("Cast", {x}, {{"to", 7}}); }
  std::string ToFloat(const std::string& x) { return Op("Cast", {x}, {{"to", 1}}); }
  std::string IntegerConstant(int64_t value) { return Integers({}, {value}); }
  // a where the choice is 1, b where it is 0.
  std::string Choose(const std::string& choice, const std::string& a, const std::string& b) {
    return Add(b, Mul(choice, Sub(a, b)));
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
// with v = max(0, m * fromMorae + c * fromOwn + constant).
struct RuleEffects {
  std::vector<float> fromMorae, fromOwn, constant, keep, ifFlat, ifAccent, always;
  void Push(float m, float c, float k, int mode) {
    fromMorae.push_back(m);
    fromOwn.push_back(c);
    constant.push_back(k);
    keep.push_back(mode == 0);
    ifFlat.push_back(mode == 1);
    ifAccent.push_back(mode == 2);
    always.push_back(mode == 3);
  }
};

RuleEffects ResolveRules(const ChainRuleTables& tables) {
  RuleEffects effects;
  for (const std::string& text : tables.rules) {
    for (const std::string& previous : PreviousPartsOfSpeech()) {
      const ChainRule rule = ParseChainRule(text.c_str(), previous);
      const float a = static_cast<float>(rule.addedMorae);
      for (int ownIsZero = 1; ownIsZero >= 0; --ownIsZero) {
        const std::string& n = rule.name;
        if (n == "F2") effects.Push(1, 0, a, 1);
        else if (n == "F3") effects.Push(1, 0, a, 2);
        else if (n == "F4") effects.Push(1, 0, a, 3);
        else if (n == "F5" || n == "C4" || n == "P6") effects.Push(0, 0, 0, 3);
        else if (n == "C1") effects.Push(1, 1, 0, 3);
        else if (n == "C2") effects.Push(1, 0, 1, 3);
        else if (n == "C3") effects.Push(1, 0, 0, 3);
        else if (n == "P1") ownIsZero ? effects.Push(0, 0, 0, 3) : effects.Push(1, 1, 0, 3);
        else if (n == "P2") ownIsZero ? effects.Push(1, 0, 1, 3) : effects.Push(1, 1, 0, 3);
        else if (n == "P14") ownIsZero ? effects.Push(0, 0, 0, 0) : effects.Push(1, 1, 0, 3);
        else effects.Push(0, 0, 0, 0);
      }
    }
  }
  return effects;
}

}  // namespace

AccentModel BuildAccentModel(const Configuration& settings, const ChainRuleTables& tables, int64_t windowLength) {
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
  model.graphName = "neural_accent";
  model.opsetVersion = 13;
  model.inputs = {{"features", {1, windowLength, features}}};
  model.outputs = {{"scores", {1, windowLength, kOutputs}}};
  Graph g(model);

  // The numeric features as integers, and the index of the mora (0: none).
  const auto column = [&](int64_t index) {
    std::vector<float> pick(static_cast<size_t>(features), 0.0f);
    pick[static_cast<size_t>(index)] = static_cast<float>(kScale);
    return g.Op("MatMul", {"features", g.Table({features, 1}, pick)});
  };
  std::string f[kNumericCount];
  for (int64_t i = 0; i < kNumericCount; ++i) f[i] = column(i);
  std::vector<float> moraColumn(static_cast<size_t>(kNumericCount), 0.0f);
  moraColumn.insert(moraColumn.end(), moraIndex.begin(), moraIndex.end());
  const std::string mora = g.Op("MatMul", {"features", g.Table({features, 1}, moraColumn)});

  // Accent phrases: a phrase begins at the mora in its first position; S[i][j]
  // is 1 where labels i and j lie in the same phrase.
  const std::string wordStart = f[kWordStart];
  const std::string phraseStart = g.Equals(f[kPosition], 1.0f);
  const std::string phrase = g.Op("CumSum", {phraseStart, g.IntegerConstant(1)});
  const std::string phraseRow = g.Op("Reshape", {phrase, g.Integers({3}, {1, 1, windowLength})});
  const std::string same = g.Equals(g.Sub(phrase, phraseRow), 0.0f);
  const auto spread = [&](const std::string& x) { return g.Op("MatMul", {same, x}); };

  // The chain rule of each word: its key at three levels, each found in one
  // of two slots of the key table.
  const KeySlots slots = Slots(tables.keys);
  const std::string slotKeys = g.Integers({slots.p + slots.q}, slots.keys);
  const std::string slotRules = g.Table({slots.p + slots.q}, slots.rules);
  const std::string p = g.IntegerConstant(slots.p), q = g.IntegerConstant(slots.q);
  const std::string classCode = g.Add(g.Add(g.Mul(f[kPos], 64.0f), g.Mul(f[kCtype], 8.0f)), f[kCform]);
  const std::string accentMorae =
      g.Add(g.Mul(g.Add(g.Mul(classCode, 64.0f), g.Min(f[kAccent], kKeyAccentLimit)), 64.0f), g.Min(f[kMorae], kKeyMoraeLimit));
  const std::string any = g.IntegerConstant(kKeyAnyMora), times512 = g.IntegerConstant(512);
  const std::string base = g.Op("Mul", {g.ToInteger(accentMorae), times512});
  const std::string fullKey = g.Op("Add", {base, g.ToInteger(g.Min(mora, kKeyAnyMora - 1))});
  const std::string noMoraKey = g.Op("Add", {base, any});
  const std::string classBase = g.Add(g.Mul(classCode, 4096.0f), kKeyAccentLimit * 64 + kKeyMoraeLimit);
  const std::string classKey = g.Op("Add", {g.Op("Mul", {g.ToInteger(classBase), times512}), any});
  struct Found {
    std::string found, rule;
  };
  const auto lookUp = [&](const std::string& key) {
    const std::string first = g.Op("Mod", {key, p});
    const std::string second = g.Op("Add", {g.Op("Mod", {key, q}), p});
    const std::string inFirst = g.ToFloat(g.Op("Equal", {g.Op("Gather", {slotKeys, first}), key}));
    const std::string inSecond = g.ToFloat(g.Op("Equal", {g.Op("Gather", {slotKeys, second}), key}));
    return Found{g.Add(inFirst, inSecond), g.Add(g.Mul(inFirst, g.Op("Gather", {slotRules, first})),
                                                 g.Mul(inSecond, g.Op("Gather", {slotRules, second})))};
  };
  const Found full = lookUp(fullKey), noMora = lookUp(noMoraKey), classOnly = lookUp(classKey);
  const std::string star = g.Constant(static_cast<float>(tables.starRule));
  const std::string rule =
      g.Choose(full.found, full.rule,
               g.Choose(noMora.found, noMora.rule, g.Choose(classOnly.found, classOnly.rule, star)));

  // The effect of the rule after this word's previous part of speech.
  std::vector<int64_t> previousTable(static_cast<size_t>(kPreviousTableSize));
  for (int64_t i = 0; i < kPreviousTableSize; ++i) {
    previousTable[static_cast<size_t>(i)] = static_cast<int64_t>(PreviousPartOfSpeech(i / 8, i % 8));
  }
  const std::string previousIndex = g.Op(
      "Gather", {g.Integers({kPreviousTableSize}, previousTable),
                 g.ToInteger(g.Min(g.Add(g.Mul(f[kPreviousPos], 8.0f), g.Min(f[kPreviousCtype], 7.0f)),
                                   static_cast<float>(kPreviousTableSize - 1)))});
  const auto parts = static_cast<float>(PreviousPartsOfSpeech().size());
  const std::string ownNonZero = g.NonZero(f[kAccent]);
  const std::string effectIndex = g.Add(
      g.ToInteger(g.Add(g.Mul(rule, 2.0f * parts), ownNonZero)), g.Op("Mul", {previousIndex, g.IntegerConstant(2)}));
  const RuleEffects effects = ResolveRules(tables);
  const auto effect = [&](const std::vector<float>& values) {
    return g.Op("Gather", {g.Table({static_cast<int64_t>(values.size())}, values), effectIndex});
  };
  const std::string before = g.Add(f[kPosition], -1.0f);
  const std::string value = g.Relu(g.Add(g.Add(g.Mul(before, effect(effects.fromMorae)),
                                               g.Mul(f[kAccent], effect(effects.fromOwn))),
                                         effect(effects.constant)));
  const std::string keep = effect(effects.keep), ifFlat = effect(effects.ifFlat);
  const std::string ifAccent = effect(effects.ifAccent), always = effect(effects.always);
  // A numeral after a numeral head leaves the head its own accent, which
  // the numeral rules of the analysis have already set.
  const std::string afterNumeral = g.Mul(g.Equals(f[kPos], 5.0f), g.Equals(f[kPreviousPos], 5.0f));

  // The fold: every head starts at its own accent, and the words of each
  // position in their phrase apply their rules in turn.
  std::string accent = spread(g.Mul(g.Mul(wordStart, phraseStart), f[kAccent]));
  for (int j = 2; j <= kMaxWordsInPhrase; ++j) {
    const std::string here = g.Mul(wordStart, g.Equals(f[kWordInPhrase], static_cast<float>(j)));
    const std::string accented = g.NonZero(accent);
    std::string next = g.Add(g.Add(g.Mul(keep, accent), g.Mul(ifFlat, g.Choose(accented, accent, value))),
                             g.Add(g.Mul(ifAccent, g.Mul(accented, value)), g.Mul(always, value)));
    if (j == 2) next = g.Choose(afterNumeral, accent, next);
    accent = g.Add(accent, spread(g.Mul(here, g.Sub(next, accent))));
  }

  // High morae of the final accent; an accent beyond the phrase reads flat.
  const std::string position = f[kPosition];
  const std::string length = g.Add(g.Add(position, f[kPositionBack]), -1.0f);
  const std::string fits = g.NonZero(g.Relu(g.Add(g.Sub(length, accent), 1.0f)));
  const std::string type = g.Mul(accent, fits);
  const std::string typeIsOne = g.Equals(type, 1.0f);
  const std::string flat = g.Relu(g.OneMinus(type));
  const std::string later = g.NonZero(g.Relu(g.Add(position, -1.0f)));
  const std::string upToNucleus = g.NonZero(g.Relu(g.Add(g.Sub(type, position), 1.0f)));
  const std::string high = g.Choose(typeIsOne, g.Equals(position, 1.0f),
                                    g.Mul(later, g.Min(g.Add(flat, upToNucleus), 1.0f)));
  const std::string chain = g.Mul(wordStart, later);
  const std::string scores =
      g.Add(g.Add(g.Op("MatMul", {high, g.Table({1, kOutputs}, {0, 1, 0, 0, 0})}),
                  g.Op("MatMul", {chain, g.Table({1, kOutputs}, {0, 0, 0, 1, 0})})),
            g.Table({kOutputs}, {0, 0, 0.5f, 0, 0.5f}));
  model.nodes.push_back({"Identity", {scores}, {"scores"}, {}});
  result.network = EncodeOnnxModel(model);
  return result;
}

AccentModel BuildPassThroughAccentModel(int64_t windowLength) {
  AccentModel result;
  result.questions =
      "# Features of the pass-through accent model, each divided by 256: the\n"
      "# accent type of the accent phrase, the position in it, and whether the\n"
      "# mora begins a word.\n"
      "LPC2 {/LPC2:%d/LPC3:} MIN=0 MAX=256\n"
      "SYC8 {/SYC8:%d/SYC9:} MIN=0 MAX=256\n"
      "SYC9 {/SYC9:%d/SYC10:} MIN=0 MAX=256\n"
      "SYC13 {/SYC13:%d/SYN1:} MIN=0 MAX=256\n";
  OnnxModelDescription model;
  model.graphName = "neural_accent_pass_through";
  model.inputs = {{"features", {1, windowLength, 4}}};
  model.outputs = {{"scores", {1, windowLength, kOutputs}}};
  Graph g(model);
  const auto column = [&](int64_t index) {
    std::vector<float> pick(4, 0.0f);
    pick[static_cast<size_t>(index)] = static_cast<float>(kScale);
    return g.Op("MatMul", {"features", g.Table({4, 1}, pick)});
  };
  const std::string type = column(0), position = column(1), wordStart = column(3);
  const std::string later = g.NonZero(g.Relu(g.Add(position, -1.0f)));
  const std::string flat = g.Relu(g.OneMinus(type));
  const std::string upToNucleus = g.NonZero(g.Relu(g.Add(g.Sub(type, position), 1.0f)));
  const std::string high = g.Choose(g.Equals(type, 1.0f), g.Equals(position, 1.0f),
                                    g.Mul(later, g.Min(g.Add(flat, upToNucleus), 1.0f)));
  const std::string scores =
      g.Add(g.Add(g.Op("MatMul", {high, g.Table({1, kOutputs}, {0, 1, 0, 0, 0})}),
                  g.Op("MatMul", {g.Mul(wordStart, later), g.Table({1, kOutputs}, {0, 0, 0, 1, 0})})),
            g.Table({kOutputs}, {0, 0, 0.5f, 0, 0.5f}));
  model.nodes.push_back({"Identity", {scores}, {"scores"}, {}});
  result.network = EncodeOnnxModel(model);
  return result;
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
  WriteOnnxRuntimeModelSet(encryptor, Configuration(), {model.network});
}

}  // namespace plloquen2::language_data
