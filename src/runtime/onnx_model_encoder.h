#pragma once

// Writes small ONNX models (protobuf wire format) from a plain description:
// float inputs and outputs with fixed shapes, float or 64-bit integer
// initializers, and nodes of the default operator domain with integer
// attributes. The engine uses it for
// its built-in probe model; tools use it for self-tests.

#include <cstdint>
#include <string>
#include <vector>

namespace plloquen2 {

struct OnnxTensorDescription {
  std::string name;
  std::vector<int64_t> shape;  // every dimension fixed and not negative
};

struct OnnxInitializerDescription {
  std::string name;
  std::vector<int64_t> shape;
  std::vector<float> values;  // row-major, as many as the shape holds
  // When not empty, the initializer holds these 64-bit integers instead.
  std::vector<int64_t> integers = {};
};

struct OnnxAttributeDescription {
  std::string name;
  int64_t value = 0;
};

struct OnnxNodeDescription {
  std::string opType;
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  std::vector<OnnxAttributeDescription> attributes = {};
};

struct OnnxModelDescription {
  std::string graphName = "graph";
  int64_t opsetVersion = 13;
  std::vector<OnnxTensorDescription> inputs;
  std::vector<OnnxTensorDescription> outputs;
  std::vector<OnnxInitializerDescription> initializers;
  std::vector<OnnxNodeDescription> nodes;
};

// The serialised ModelProto. Throws std::invalid_argument for a negative
// dimension or an initializer whose value count differs from its shape.
std::string EncodeOnnxModel(const OnnxModelDescription& model);

}  // namespace plloquen2
