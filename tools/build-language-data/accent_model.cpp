#include "accent_model.h"

#include <memory>

#include "foundation/config/configuration.h"
#include "foundation/crypto/stream_block_encryptor.h"
#include "foundation/crypto/voice_data_key.h"
#include "foundation/stream/stream_io.h"
#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_model_set_writer.h"

namespace plloquen2::language_data {
namespace {

constexpr int64_t kFeatures = 3;
constexpr int64_t kOutputs = 5;
constexpr float kScale = 100.0f;  // the questions' MAX

}  // namespace

std::string AccentQuestionText() {
  return "# Features of the neural accent model, one per mora, each divided by 100:\n"
         "# the accent type of its accent phrase, its position in the accent\n"
         "# phrase, and whether it begins a word. A field lies between its own\n"
         "# delimiter and the next one of the layout.\n"
         "LPC2 {/LPC2:%d/LPC3:} MIN=0 MAX=100\n"
         "SYC8 {/SYC8:%d/SYC9:} MIN=0 MAX=100\n"
         "SYC13 {/SYC13:%d/SYN1:} MIN=0 MAX=100\n";
}

std::string BuildAccentNetwork(int64_t windowLength) {
  OnnxModelDescription model;
  model.graphName = "neural_accent";
  model.inputs = {{"features", {1, windowLength, kFeatures}}};
  model.outputs = {{"scores", {1, windowLength, kOutputs}}};
  const auto column = [](int64_t index) {
    std::vector<float> values(kFeatures, 0.0f);
    values[static_cast<size_t>(index)] = kScale;
    return values;
  };
  const auto scalar = [&model](const char* name, float value) { model.initializers.push_back({name, {}, {value}}); };
  model.initializers.push_back({"pick_accent", {kFeatures, 1}, column(0)});
  model.initializers.push_back({"pick_position", {kFeatures, 1}, column(1)});
  model.initializers.push_back({"pick_word_start", {kFeatures, 1}, column(2)});
  model.initializers.push_back({"to_high", {1, kOutputs}, {0, 1, 0, 0, 0}});
  model.initializers.push_back({"to_chain", {1, kOutputs}, {0, 0, 0, 1, 0}});
  model.initializers.push_back({"thresholds", {kOutputs}, {0, 0, 0.5f, 0, 0.5f}});
  scalar("zero", 0.0f);
  scalar("one", 1.0f);
  scalar("steep", 4.0f);
  scalar("minus_half", -0.5f);
  scalar("minus_one_and_half", -1.5f);
  scalar("half", 0.5f);

  auto& nodes = model.nodes;
  const auto node = [&nodes](const char* op, std::vector<std::string> inputs, const std::string& output) {
    nodes.push_back({op, std::move(inputs), {output}});
  };
  // Integers come back as A, P, W; at_least(x, k) = clip((x - k + 0.5) * 4, 0, 1)
  // is 1 for x >= k and 0 for x <= k - 1.
  node("MatMul", {"features", "pick_accent"}, "A");
  node("MatMul", {"features", "pick_position"}, "P");
  node("MatMul", {"features", "pick_word_start"}, "W");
  const auto atLeast = [&](const std::string& x, const char* offset, const std::string& out) {
    node("Add", {x, offset}, out + "_shifted");
    node("Mul", {out + "_shifted", "steep"}, out + "_steep");
    node("Clip", {out + "_steep", "zero", "one"}, out);
  };
  atLeast("P", "minus_one_and_half", "p_ge_2");
  atLeast("A", "minus_half", "a_ge_1");
  atLeast("A", "minus_one_and_half", "a_ge_2");
  atLeast("W", "minus_half", "word_start");
  node("Sub", {"A", "P"}, "a_minus_p");
  atLeast("a_minus_p", "half", "p_le_a");
  node("Sub", {"one", "p_ge_2"}, "p_is_1");
  node("Sub", {"a_ge_1", "a_ge_2"}, "a_is_1");
  node("Sub", {"one", "a_ge_1"}, "a_is_0");
  // First mora: high only for accent type 1. Later morae: high for a flat
  // phrase or up to the nucleus.
  node("Mul", {"p_is_1", "a_is_1"}, "high_first");
  node("Add", {"a_is_0", "p_le_a"}, "high_later_sum");
  node("Clip", {"high_later_sum", "zero", "one"}, "high_later_any");
  node("Mul", {"p_ge_2", "high_later_any"}, "high_later");
  node("Add", {"high_first", "high_later"}, "high");
  // A word continues its accent phrase when its first mora is not the
  // phrase's first.
  node("Mul", {"p_ge_2", "word_start"}, "chain");
  node("MatMul", {"high", "to_high"}, "high_scores");
  node("MatMul", {"chain", "to_chain"}, "chain_scores");
  node("Add", {"high_scores", "chain_scores"}, "scores_raw");
  node("Add", {"scores_raw", "thresholds"}, "scores");
  return EncodeOnnxModel(model);
}

void WriteNeuralAccentEntry(IOutputStream& stream, std::span<const unsigned char> keyMaterial) {
  WriteValue<uint32_t>(stream, 1);
  WriteValue<uint32_t>(stream, 0);
  WriteValue<uint8_t>(stream, 2);
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> key(CreateVoiceDataKey(keyMaterial), FreeKeyBuffer);
  ProtectKeyReadOnly(key.get());
  StreamBlockEncryptor encryptor(stream, std::span<const unsigned char>(key.get(), kVoiceDataKeySize));
  ProtectKeyNoAccess(key.get());
  Configuration().ToStream(encryptor);
  const std::string questions = AccentQuestionText();
  WriteValue<uint64_t>(encryptor, questions.size());
  WriteBlock(encryptor, questions.data(), questions.size());
  WriteOnnxRuntimeModelSet(encryptor, Configuration(), {BuildAccentNetwork()});
}

}  // namespace plloquen2::language_data
