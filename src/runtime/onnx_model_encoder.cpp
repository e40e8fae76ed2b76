/*
 * Serialises a model description into ONNX protobuf bytes without a protobuf library. Each message
 * is built in its own Writer and then copied into its parent, because the length prefix must be
 * known before the content. Nodes, initializers and value infos go into the graph, and the graph
 * and operator set go into the model. Shapes are checked on the way, so an exception leaves no
 * partial result with the caller.
 */
#include "runtime/onnx_model_encoder.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace plloquen2 {

namespace {

// Field numbers of the ONNX messages written here.
enum : uint32_t {
  // Protobuf numbers fields separately in each message, so equal values under different prefixes
  // do not clash. They are fixed by the ONNX schema.
  kModelIrVersion = 1,
  kModelProducerName = 2,
  kModelGraph = 7,
  kModelOpsetImport = 8,
  kOpsetDomain = 1,
  kOpsetVersion = 2,
  kGraphNode = 1,
  kGraphName = 2,
  kGraphInitializer = 5,
  kGraphInput = 11,
  kGraphOutput = 12,
  kNodeInput = 1,
  kNodeOutput = 2,
  kNodeName = 3,
  kNodeOpType = 4,
  kNodeAttribute = 5,
  kAttributeName = 1,
  kAttributeInt = 3,
  kAttributeType = 20,
  kValueInfoName = 1,
  kValueInfoType = 2,
  kTypeTensorType = 1,
  kTensorTypeElemType = 1,
  kTensorTypeShape = 2,
  kShapeDim = 1,
  kDimValue = 1,
  kTensorDims = 1,
  kTensorDataType = 2,
  kTensorFloatData = 4,
  kTensorInt64Data = 7,
  kTensorName = 8,
};

constexpr int64_t kIrVersion = 8;
constexpr int64_t kElementTypeFloat = 1;
constexpr int64_t kElementTypeInt64 = 7;
constexpr int64_t kAttributeTypeInt = 2;

enum WireType : uint32_t { kVarint = 0, kLengthDelimited = 2 };

class Writer {
 public:
  // Emits seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
  // AC 02. Zero still takes one byte.
  void Varint(uint64_t value) {
    while (value >= 0x80) {
      bytes_.push_back(static_cast<char>((value & 0x7F) | 0x80));
      value >>= 7;
    }
    bytes_.push_back(static_cast<char>(value));
  }
  // The low three bits hold the wire type: field 7, length-delimited, gives 7 * 8 + 2 = 0x3A.
  // Fields from 16 up need a second tag byte.
  void Tag(uint32_t field, WireType type) { Varint((static_cast<uint64_t>(field) << 3) | type); }
  // A negative value is written as its 64-bit two's complement, ten bytes long, which is
  // protobuf's int64 encoding and not zigzag.
  void Integer(uint32_t field, int64_t value) {
    Tag(field, kVarint);
    Varint(static_cast<uint64_t>(value));
  }
  void Bytes(uint32_t field, const std::string& value) {
    Tag(field, kLengthDelimited);
    Varint(value.size());
    bytes_ += value;
  }
  void Message(uint32_t field, const Writer& message) { Bytes(field, message.bytes_); }
  // Shifting the bits out makes the bytes little-endian on every host: 1.0f becomes 00 00 80 3F.
  void PackedFloats(uint32_t field, const std::vector<float>& values) {
    std::string raw;
    raw.reserve(values.size() * 4);
    for (float value : values) {
      uint32_t bits = std::bit_cast<uint32_t>(value);
      for (int i = 0; i < 4; ++i) raw.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    Bytes(field, raw);
  }
  void PackedIntegers(uint32_t field, const std::vector<int64_t>& values) {
    // Varints differ in length, so the values are encoded first to learn the byte count that
    // precedes them.
    Writer raw;
    for (int64_t value : values) raw.Varint(static_cast<uint64_t>(value));
    Bytes(field, raw.bytes_);
  }
  const std::string& Result() const { return bytes_; }

 private:
  std::string bytes_;
};

void CheckShape(const std::vector<int64_t>& shape) {
  for (int64_t dim : shape) {
    if (dim < 0) throw std::invalid_argument("EncodeOnnxModel() A dimension is negative.");
  }
}

// Builds the nested type from the inside out. An empty shape still writes an empty shape message,
// which declares a scalar, whereas leaving it out would mean an unknown rank.
Writer ValueInfo(const OnnxTensorDescription& tensor) {
  CheckShape(tensor.shape);
  Writer shape;
  for (int64_t dim : tensor.shape) {
    Writer dimension;
    dimension.Integer(kDimValue, dim);
    shape.Message(kShapeDim, dimension);
  }
  Writer tensorType;
  tensorType.Integer(kTensorTypeElemType, kElementTypeFloat);
  tensorType.Message(kTensorTypeShape, shape);
  Writer type;
  type.Message(kTypeTensorType, tensorType);
  Writer info;
  info.Bytes(kValueInfoName, tensor.name);
  info.Message(kValueInfoType, type);
  return info;
}

Writer Initializer(const OnnxInitializerDescription& initializer) {
  CheckShape(initializer.shape);
  // Starting at 1 makes an empty shape a scalar that needs one value; a 2 by 3 shape needs six,
  // and a zero dimension needs none.
  uint64_t count = 1;
  for (int64_t dim : initializer.shape) count *= static_cast<uint64_t>(dim);
  // A non-empty integer list wins and values is then ignored, even in the count check. With both
  // lists empty the tensor is typed float.
  const bool integers = !initializer.integers.empty();
  if (count != (integers ? initializer.integers.size() : initializer.values.size())) {
    throw std::invalid_argument("EncodeOnnxModel() Initializer values differ from its shape.");
  }
  Writer tensor;
  for (int64_t dim : initializer.shape) tensor.Integer(kTensorDims, dim);
  tensor.Integer(kTensorDataType, integers ? kElementTypeInt64 : kElementTypeFloat);
  if (integers) {
    tensor.PackedIntegers(kTensorInt64Data, initializer.integers);
  } else {
    tensor.PackedFloats(kTensorFloatData, initializer.values);
  }
  tensor.Bytes(kTensorName, initializer.name);
  return tensor;
}

}  // namespace

std::string EncodeOnnxModel(const OnnxModelDescription& model) {
  Writer graph;
  // Nodes keep the caller's order. ONNX expects each node after those that produce its inputs, and
  // nothing here sorts them.
  for (size_t i = 0; i < model.nodes.size(); ++i) {
    const OnnxNodeDescription& node = model.nodes[i];
    Writer encoded;
    for (const std::string& input : node.inputs) encoded.Bytes(kNodeInput, input);
    for (const std::string& output : node.outputs) encoded.Bytes(kNodeOutput, output);
    encoded.Bytes(kNodeName, "node" + std::to_string(i));
    encoded.Bytes(kNodeOpType, node.opType);
    for (const OnnxAttributeDescription& attribute : node.attributes) {
      Writer encodedAttribute;
      encodedAttribute.Bytes(kAttributeName, attribute.name);
      encodedAttribute.Integer(kAttributeInt, attribute.value);
      // The type tells a reader which value field of the attribute applies, so it must agree with
      // the integer field written above.
      encodedAttribute.Integer(kAttributeType, kAttributeTypeInt);
      encoded.Message(kNodeAttribute, encodedAttribute);
    }
    graph.Message(kGraphNode, encoded);
  }
  graph.Bytes(kGraphName, model.graphName);
  for (const OnnxInitializerDescription& initializer : model.initializers) {
    // Initializer validates the count before anything of that tensor reaches the graph.
    graph.Message(kGraphInitializer, Initializer(initializer));
  }
  for (const OnnxTensorDescription& input : model.inputs) graph.Message(kGraphInput, ValueInfo(input));
  for (const OnnxTensorDescription& output : model.outputs) graph.Message(kGraphOutput, ValueInfo(output));

  Writer opset;
  opset.Bytes(kOpsetDomain, "");
  opset.Integer(kOpsetVersion, model.opsetVersion);

  Writer encodedModel;
  encodedModel.Integer(kModelIrVersion, kIrVersion);
  encodedModel.Bytes(kModelProducerName, "plloquen2");
  encodedModel.Message(kModelGraph, graph);
  encodedModel.Message(kModelOpsetImport, opset);
  return encodedModel.Result();
}

}  // namespace plloquen2
