// The preset file: the exact written layout (checked by jq and Python's
// json too), the reading rules (floating numbers only, finite only, names
// required, "*" presets without styles, groups in code-point order), escapes
// that round-trip, and a file that fails to load is never overwritten.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/support/app_test_support.h"
#include "constants/tree_identifiers.h"
#include "support/test_support.h"
#include "voices/preset_file.h"

namespace loquen::test {
namespace {

juce::ValueTree parameterNode(const char* type, const char* value) {
  juce::ValueTree node{juce::Identifier(type)};
  node.setProperty(PresetIds::value, value, nullptr);
  return node;
}

juce::ValueTree presetNode(const juce::String& name, std::initializer_list<std::pair<const char*, const char*>> values,
                           std::initializer_list<std::pair<const char*, const char*>> weights = {}) {
  juce::ValueTree preset(PresetIds::preset);
  preset.setProperty(PresetIds::name, name, nullptr);
  for (const auto& [type, value] : values) preset.appendChild(parameterNode(type, value), nullptr);
  if (weights.size() > 0) {
    juce::ValueTree style(PresetIds::style);
    for (const auto& [name, value] : weights) {
      juce::ValueTree weight(PresetIds::weight);
      weight.setProperty(PresetIds::name, name, nullptr);
      weight.setProperty(PresetIds::value, value, nullptr);
      style.appendChild(weight, nullptr);
    }
    preset.appendChild(style, nullptr);
  }
  return preset;
}

juce::ValueTree groupNode(const juce::String& speaker, std::initializer_list<juce::ValueTree> presets) {
  juce::ValueTree group(PresetIds::group);
  if (speaker.isNotEmpty()) group.setProperty(PresetIds::speaker, speaker, nullptr);
  for (const auto& preset : presets) group.appendChild(preset, nullptr);
  return group;
}

juce::ValueTree sampleTree() {
  juce::ValueTree root(PresetIds::presets);
  root.appendChild(groupNode("", {presetNode("Default", {{"SpeedRatio", "1.0000"}})}), nullptr);
  root.appendChild(groupNode("kana", {presetNode("calm \"quiet\" \\ one",
                                                 {{"SpeedRatio", "0.9000"},
                                                  {"C0Shift", "0.6908"},
                                                  {"LogF0Shift", "-0.0578"},
                                                  {"AlphaShift", "0.0000"},
                                                  {"LogF0Scale", "1.2000"},
                                                  {"HuskyShift", "-0.0000"}},
                                                 {{"normal", "0.500"}, {"happy", "0.300"}, {"sad", "0.200"}}),
                                      presetNode(juce::String::fromUTF8("速い"), {{"SpeedRatio", "1.5000"}})}),
                   nullptr);
  return root;
}

const char* const kSampleText = R"([
  {
    "speaker": "kana",
    "name": "calm \"quiet\" \\ one",
    "speed_ratio": 0.9000,
    "c0_shift": 0.6908,
    "log_f0_shift": -0.0578,
    "alpha_shift": 0.0000,
    "log_f0_scale": 1.2000,
    "husky_shift": -0.0000,
    "style": [
      {
        "name": "normal",
        "weight": 0.500
      },
      {
        "name": "happy",
        "weight": 0.300
      },
      {
        "name": "sad",
        "weight": 0.200
      }
    ]
  },
  {
    "speaker": "kana",
    "name": "速い",
    "speed_ratio": 1.5000
  }
]
)";

TEST(PresetFile, WritesTheLayoutByteForByte) {
  EXPECT_EQ(createPresetsJson(sampleTree()), juce::String::fromUTF8(kSampleText));
  EXPECT_EQ(createPresetsJson(juce::ValueTree(PresetIds::presets)), "[\n]\n");
}

TEST(PresetFile, TheWrittenTextIsJsonToJqAndPython) {
  PLLOQUEN2_REQUIRE_TOOL("jq");
  const juce::File file = testHome().getChildFile("preset.json");
  ASSERT_TRUE(savePresetFile(file, sampleTree(), true));
  const std::string path = plloquen2::test::ShellQuote(file.getFullPathName().toStdString());
  const auto jq = plloquen2::test::RunCommand("jq -r '.[0].name, .[1].name, .[0].style[2].weight' " + path);
  EXPECT_EQ(jq.exitCode, 0);
  EXPECT_EQ(jq.output, "calm \"quiet\" \\ one\n\xe9\x80\x9f\xe3\x81\x84\n0.2\n");
  const auto python = plloquen2::test::RunCommand(
      "/usr/bin/python3 -c 'import json,sys; d=json.load(open(sys.argv[1], encoding=\"utf-8\")); print(len(d), "
      "d[0][\"c0_shift\"])' " + path);
  EXPECT_EQ(python.exitCode, 0);
  EXPECT_EQ(python.output, "2 0.6908\n");
  // No byte-order mark, LF only.
  juce::MemoryBlock bytes;
  file.loadFileAsData(bytes);
  EXPECT_EQ(static_cast<const char*>(bytes.getData())[0], '[');
  EXPECT_FALSE(file.loadFileAsString().containsChar('\r'));
}

TEST(PresetFile, ReadingRules) {
  juce::ValueTree presets(PresetIds::presets);
  ASSERT_TRUE(parsePresetsJson(juce::String::fromUTF8(R"([
    {"speaker": "kana", "name": "a", "speed_ratio": 1, "c0_shift": 1.0, "log_f0_shift": 1e999,
     "alpha_shift": "0.5", "log_f0_scale": -2.5e-1,
     "style": [{"name": "x", "weight": 1.0}, {"name": "", "weight": 0.5}, {"name": "y", "weight": 1}, 3]},
    {"speaker": "zed", "name": "b"},
    7,
    {"speaker": "kana", "name": ""},
    {"name": "every", "speed_ratio": 1.0, "style": [{"name": "x", "weight": 1.0}]},
    {"speaker": "kana", "name": 12, "style": [{"name": "y", "weight": 1}]},
    {"speaker": "Ärger", "name": "c"}
  ])"), presets));
  // "*" first, then code-point order (Latin capitals, small letters, then Ä).
  juce::StringArray speakers;
  for (const auto& group : presets) speakers.add(group[PresetIds::speaker].toString());
  EXPECT_EQ(speakers.joinIntoString(","), juce::String::fromUTF8("*,kana,zed,Ärger"));
  const juce::ValueTree kana = presets.getChild(1);
  ASSERT_EQ(kana.getNumChildren(), 2);
  const juce::ValueTree a = kana.getChild(0);
  EXPECT_EQ(a[PresetIds::name].toString(), "a");
  // Only the floating, finite numbers: c0_shift and log_f0_scale.
  ASSERT_EQ(a.getNumChildren(), 3);
  EXPECT_EQ(a.getChild(0).getType().toString(), "C0Shift");
  EXPECT_EQ(a.getChild(0)[PresetIds::value].toString(), "1.0000");
  EXPECT_EQ(a.getChild(1).getType().toString(), "LogF0Scale");
  EXPECT_EQ(a.getChild(1)[PresetIds::value].toString(), "-0.2500");
  const juce::ValueTree style = a.getChild(2);
  ASSERT_EQ(style.getNumChildren(), 1);
  EXPECT_EQ(style.getChild(0)[PresetIds::value].toString(), "1.000");
  // A numeric name is read as its text; a style without usable weights is left out.
  EXPECT_EQ(kana.getChild(1)[PresetIds::name].toString(), "12");
  EXPECT_EQ(kana.getChild(1).getNumChildren(), 0);
  // The "*" preset keeps its parameters and drops its style.
  const juce::ValueTree every = presets.getChild(0).getChild(0);
  EXPECT_EQ(every.getNumChildren(), 1);
  EXPECT_EQ(every.getChild(0)[PresetIds::value].toString(), "1.0000");
}

TEST(PresetFile, FailuresAndEmptyTexts) {
  juce::ValueTree presets(PresetIds::presets);
  presets.appendChild(groupNode("x", {}), nullptr);
  EXPECT_FALSE(parsePresetsJson("{\"name\": \"a\"}", presets));
  EXPECT_EQ(presets.getNumChildren(), 0);
  EXPECT_FALSE(parsePresetsJson("[{", presets));
  EXPECT_TRUE(parsePresetsJson("  \n\t", presets));
  EXPECT_TRUE(parsePresetsJson("", presets));
  EXPECT_EQ(formatPresetDecimal(-0.00001, 4), "-0.0000");
  EXPECT_EQ(formatPresetDecimal(1.0, 3), "1.000");
  EXPECT_EQ(formatPresetDecimal(0.12345, 4), "0.1235");
}

TEST(PresetFile, EscapesRoundTripAndAStarStyleIsIgnoredOnReading) {
  juce::ValueTree tree = sampleTree();
  tree.appendChild(groupNode("*", {presetNode("every\tone", {{"SpeedRatio", "1.0000"}}, {{"normal", "1.000"}})}),
                   nullptr);
  const juce::String text = createPresetsJson(tree);
  EXPECT_TRUE(text.contains("\"every\\tone\""));
  EXPECT_TRUE(text.contains("\"style\": [\n      {\n        \"name\": \"normal\""));
  juce::ValueTree back(PresetIds::presets);
  ASSERT_TRUE(parsePresetsJson(text, back));
  EXPECT_EQ(back.getChild(0)[PresetIds::speaker].toString(), "*");
  EXPECT_EQ(back.getChild(0).getChild(0)[PresetIds::name].toString(), "every\tone");
  EXPECT_EQ(back.getChild(0).getChild(0).getNumChildren(), 1);
  EXPECT_EQ(back.getChild(1).getChild(0)[PresetIds::name].toString(), "calm \"quiet\" \\ one");
  // Written again, the kana presets read back unchanged.
  EXPECT_TRUE(back.getChild(1).isEquivalentTo(sampleTree().getChild(1)));
}

TEST(PresetFile, AFileThatFailsToLoadIsNeverOverwritten) {
  const juce::File folder = testHome().getChildFile("presets");
  folder.deleteRecursively();
  ASSERT_TRUE(folder.createDirectory());
  const juce::File file = folder.getChildFile("preset.json");
  juce::ValueTree presets(PresetIds::presets);
  // Missing: may be written.
  EXPECT_TRUE(loadPresetFile(file, presets));
  for (const char* content : {"not json", "{\"a\": 1}", "[1, 2"}) {
    ASSERT_TRUE(file.replaceWithText(content));
    const juce::Time written(static_cast<juce::int64>(1000000000000));
    ASSERT_TRUE(file.setLastModificationTime(written));
    const bool writable = loadPresetFile(file, presets);
    EXPECT_FALSE(writable) << content;
    EXPECT_FALSE(savePresetFile(file, sampleTree(), writable));
    EXPECT_EQ(file.loadFileAsString(), content);
    EXPECT_EQ(file.getLastModificationTime(), written);
  }
  // Unreadable (not for root, who reads everything).
  if (geteuid() != 0) {
    ASSERT_TRUE(file.replaceWithText("[]"));
    ASSERT_TRUE(file.setReadOnly(true));
    ASSERT_EQ(chmod(file.getFullPathName().toRawUTF8(), 0), 0);
    EXPECT_FALSE(loadPresetFile(file, presets));
    chmod(file.getFullPathName().toRawUTF8(), 0644);
  }
  // White space: may be overwritten, through a rename that leaves no other file.
  ASSERT_TRUE(file.replaceWithText(" \n"));
  EXPECT_TRUE(loadPresetFile(file, presets));
  EXPECT_TRUE(savePresetFile(file, sampleTree(), true));
  EXPECT_EQ(file.loadFileAsString(), juce::String::fromUTF8(kSampleText));
  EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
  // And reads back as the same groups.
  ASSERT_TRUE(loadPresetFile(file, presets));
  EXPECT_TRUE(presets.getChild(0).isEquivalentTo(sampleTree().getChild(1)));
}

}  // namespace
}  // namespace loquen::test
