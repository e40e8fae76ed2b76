// Runs the engine's self-tests that need nothing but the installed libraries:
// a small network built in memory goes through onnxruntime and its result is
// compared with the same arithmetic done here.

#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>

#include "cli_commands.h"
#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_api.h"
#include "runtime/onnxruntime_wrapper.h"

namespace loquen_cli {

namespace {

// y[1,3] = MatMul(x[1,2], w[2,3]) + b[3], with w and b held in the model.
constexpr float kWeights[6] = {1.0f, -2.0f, 0.5f, 3.0f, 0.25f, -1.5f};
constexpr float kBias[3] = {0.125f, 4.0f, -0.75f};

std::string BuildModel() {
  plloquen2::OnnxModelDescription model;
  model.graphName = "self_test";
  model.inputs = {{"x", {1, 2}}};
  model.outputs = {{"y", {1, 3}}};
  model.initializers = {{"w", {2, 3}, {std::begin(kWeights), std::end(kWeights)}},
                        {"b", {3}, {std::begin(kBias), std::end(kBias)}}};
  model.nodes = {{"MatMul", {"x", "w"}, {"xw"}}, {"Add", {"xw", "b"}, {"y"}}};
  return plloquen2::EncodeOnnxModel(model);
}

// An empty text when the network computed what it should, else the reason.
std::string RunSelfTest() {
  const std::string model = BuildModel();
  auto bytes = std::make_unique<unsigned char[]>(model.size());
  std::memcpy(bytes.get(), model.data(), model.size());
  plloquen2::OnnxRuntimeWrapper wrapper;
  if (!wrapper.CreateSession(std::move(bytes), model.size(), 1, false)) return "the model was refused";

  const float x[2] = {2.0f, -0.5f};
  float y[3] = {};
  if (!wrapper.Run({x}, {y})) return "the run failed";
  for (int column = 0; column < 3; ++column) {
    const float expected = x[0] * kWeights[column] + x[1] * kWeights[3 + column] + kBias[column];
    if (std::fabs(y[column] - expected) > 1e-5f) {
      return "output " + std::to_string(column) + " is " + std::to_string(y[column]) + ", expected " +
             std::to_string(expected);
    }
  }
  return "";
}

}  // namespace

Command SelfTestCommand() {
  return {"self-test", "check that the linked libraries work", [](const std::vector<std::string>&) {
            std::string failure;
            try {
              failure = RunSelfTest();
            } catch (const std::exception& error) {
              failure = error.what();
            }
            if (!failure.empty()) {
              std::cout << "onnxruntime self-test: FAILED (" << failure << ")\n";
              return 1;
            }
            std::cout << "onnxruntime self-test: ok\n";
            return 0;
          }};
}

}  // namespace loquen_cli
