#include "voices/preset_file.h"

#include <charconv>
#include <cmath>
#include <map>
#include <vector>

#include "constants/tree_identifiers.h"

namespace loquen {

namespace {

constexpr int kOutputBufferSize = 16'384;
const juce::String kEveryVoice = "*";

// A JSON string: quotation mark, backslash and control characters escaped,
// everything else as it is (the file is written as UTF-8).
juce::String quoted(const juce::String& text) {
  juce::String out = "\"";
  for (auto p = text.getCharPointer(); !p.isEmpty(); ++p) {
    const juce::juce_wchar c = *p;
    switch (c) {
      case '"': out << "\\\""; break;
      case '\\': out << "\\\\"; break;
      case '\n': out << "\\n"; break;
      case '\r': out << "\\r"; break;
      case '\t': out << "\\t"; break;
      case '\b': out << "\\b"; break;
      case '\f': out << "\\f"; break;
      default:
        if (c < 0x20)
          out << "\\u" << juce::String::toHexString(static_cast<int>(c)).paddedLeft('0', 4);
        else
          out << juce::String::charToString(c);
    }
  }
  return out << "\"";
}

// A floating-point JSON number that is finite; the integer literal 1 is no
// such number, and 1e999 (read as infinity) would be written back as no
// JSON number at all.
std::optional<double> floatingNumber(const juce::var& value) {
  if (!value.isDouble()) return std::nullopt;
  const double number = static_cast<double>(value);
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

juce::ValueTree readPreset(const juce::DynamicObject& object, juce::String& speaker) {
  const juce::var nameValue = object.getProperty(PresetIds::name);
  const juce::String name = nameValue.isVoid() || nameValue.isUndefined() ? juce::String() : nameValue.toString();
  if (name.isEmpty()) return {};
  juce::ValueTree preset(PresetIds::preset);
  preset.setProperty(PresetIds::name, name, nullptr);
  const juce::var speakerValue = object.getProperty(PresetIds::speaker);
  speaker = speakerValue.isVoid() || speakerValue.isUndefined() ? juce::String() : speakerValue.toString();
  if (speaker.isEmpty()) speaker = kEveryVoice;
  for (const PresetParameter& row : getPresetParameters()) {
    const juce::Identifier key(row.fileKey);
    if (!object.hasProperty(key)) continue;
    if (const auto number = floatingNumber(object.getProperty(key))) {
      juce::ValueTree parameter(row.nodeType);
      parameter.setProperty(PresetIds::value, formatPresetParameter(*number), nullptr);
      preset.appendChild(parameter, nullptr);
    }
  }
  if (speaker != kEveryVoice) {
    if (const auto* weights = object.getProperty("style").getArray()) {
      juce::ValueTree style(PresetIds::style);
      for (const juce::var& entry : *weights) {
        const auto* weight = entry.getDynamicObject();
        if (weight == nullptr) continue;
        const juce::String styleName = weight->getProperty(PresetIds::name).toString();
        const auto number = floatingNumber(weight->getProperty("weight"));
        if (styleName.isEmpty() || !number) continue;
        juce::ValueTree node(PresetIds::weight);
        node.setProperty(PresetIds::name, styleName, nullptr);
        node.setProperty(PresetIds::value, formatPresetWeight(*number), nullptr);
        style.appendChild(node, nullptr);
      }
      if (style.getNumChildren() > 0) preset.appendChild(style, nullptr);
    }
  }
  return preset;
}

// Orders speaker texts by their code points.
struct CodePointLess {
  bool operator()(const juce::String& a, const juce::String& b) const {
    auto p = a.getCharPointer();
    auto q = b.getCharPointer();
    for (;; ++p, ++q) {
      const juce::juce_wchar x = *p, y = *q;
      if (x != y) return x < y;
      if (x == 0) return false;
    }
  }
};

}  // namespace

const std::array<PresetParameter, 6>& getPresetParameters() {
  static const std::array<PresetParameter, 6> rows{{
      {0, juce::Identifier("SpeedRatio"), "speed_ratio", "1.0000"},
      {2, juce::Identifier("C0Shift"), "c0_shift", "0.0000"},
      {1, juce::Identifier("LogF0Shift"), "log_f0_shift", "0.0000"},
      {3, juce::Identifier("AlphaShift"), "alpha_shift", "0.0000"},
      {6, juce::Identifier("LogF0Scale"), "log_f0_scale", "1.0000"},
      {4, juce::Identifier("HuskyShift"), "husky_shift", "0.0000"},
  }};
  return rows;
}

const PresetParameter* findPresetParameter(const juce::Identifier& nodeType) {
  for (const PresetParameter& row : getPresetParameters())
    if (row.nodeType == nodeType) return &row;
  return nullptr;
}

juce::String formatPresetDecimal(double value, int digits) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, digits);
  if (result.ec != std::errc()) return {};
  return juce::String(buffer, static_cast<size_t>(result.ptr - buffer));
}

bool parsePresetsJson(const juce::String& text, juce::ValueTree& presets) {
  presets.removeAllChildren(nullptr);
  const juce::String trimmed = text.trim();
  if (trimmed.isEmpty()) return true;
  juce::var parsed;
  if (juce::JSON::parse(trimmed, parsed).failed() || parsed.isVoid()) return false;
  const auto* elements = parsed.getArray();
  if (elements == nullptr) return false;
  std::map<juce::String, juce::ValueTree, CodePointLess> groups;
  for (const juce::var& element : *elements) {
    const auto* object = element.getDynamicObject();
    if (object == nullptr) continue;
    juce::String speaker;
    juce::ValueTree preset = readPreset(*object, speaker);
    if (!preset.isValid()) continue;
    juce::ValueTree& group = groups[speaker];
    if (!group.isValid()) {
      group = juce::ValueTree(PresetIds::group);
      group.setProperty(PresetIds::speaker, speaker, nullptr);
    }
    group.appendChild(preset, nullptr);
  }
  for (auto& entry : groups) presets.appendChild(entry.second, nullptr);
  return true;
}

juce::String createPresetsJson(const juce::ValueTree& presets) {
  juce::String out = "[";
  bool first = true;
  for (const juce::ValueTree& group : presets) {
    if (group.getType() != PresetIds::group) continue;
    const juce::String speaker = group[PresetIds::speaker].toString();
    if (speaker.isEmpty()) continue;
    for (const juce::ValueTree& preset : group) {
      if (preset.getType() != PresetIds::preset) continue;
      if (!first) out << ",";
      first = false;
      out << "\n  {\n    \"speaker\": " << quoted(speaker);
      if (preset.hasProperty(PresetIds::name)) out << ",\n    \"name\": " << quoted(preset[PresetIds::name].toString());
      for (const juce::ValueTree& child : preset) {
        if (const PresetParameter* row = findPresetParameter(child.getType())) {
          out << ",\n    " << quoted(row->fileKey) << ": " << child[PresetIds::value].toString();
        } else if (child.getType() == PresetIds::style) {
          out << ",\n    \"style\": [";
          bool firstWeight = true;
          for (const juce::ValueTree& weight : child) {
            if (weight.getType() != PresetIds::weight) continue;
            if (!firstWeight) out << ",";
            firstWeight = false;
            out << "\n      {\n        \"name\": " << quoted(weight[PresetIds::name].toString())
                << ",\n        \"weight\": " << weight[PresetIds::value].toString() << "\n      }";
          }
          out << "\n    ]";
        }
      }
      out << "\n  }";
    }
  }
  return out << "\n]\n";
}

bool loadPresetFile(const juce::File& file, juce::ValueTree& presets) {
  presets.removeAllChildren(nullptr);
  // Nothing to read and nothing to keep: a folder of that name counts as
  // no file (a save then fails to replace it).
  if (file.isDirectory()) return true;
  juce::FileInputStream in(file);
  if (!in.openedOk()) return !file.existsAsFile();
  juce::MemoryBlock bytes;
  in.readIntoMemoryBlock(bytes);
  if (in.getStatus().failed()) return false;
  return parsePresetsJson(juce::String::fromUTF8(static_cast<const char*>(bytes.getData()),
                                                 static_cast<int>(bytes.getSize())),
                          presets);
}

bool savePresetFile(const juce::File& file, const juce::ValueTree& presets, bool writable) {
  if (!writable) return false;
  const juce::TemporaryFile temporary(file);
  {
    juce::FileOutputStream out(temporary.getFile(), kOutputBufferSize);
    if (!out.openedOk()) return false;
    const juce::String text = createPresetsJson(presets);
    if (!out.write(text.toRawUTF8(), text.getNumBytesAsUTF8())) return false;
    out.flush();
    if (out.getStatus().failed()) return false;
  }
  return temporary.overwriteTargetFileWithTemporary();
}

}  // namespace loquen
