// The reader of foreign project and track files against the models that
// the independent generator wrote beside its files.

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/rdx_reader/rdx_fixture.h"
#include "rdx_reader/pl_synthesis_data_manager.h"
#include "rdx_reader/rdx_numbers.h"

namespace {

using namespace plsynthesisdata;
using loquen::test::isNull;
using loquen::test::rdxExpectations;
using loquen::test::rdxFixture;
using loquen::test::utf8;

int loadFile(PLSynthesisDataManager& manager, const juce::String& name) {
  const juce::File file = rdxFixture(name);
  EXPECT_TRUE(file.existsAsFile()) << file.getFullPathName();
  std::ifstream in(file.getFullPathName().toStdString(), std::ios::binary);
  return manager.Load(in);
}

void expectValue(double actual, const juce::var& expected, const std::string& what) {
  if (isNull(expected)) {
    EXPECT_FALSE(IsSetValue(actual)) << what << " is " << actual;
    return;
  }
  const double e = static_cast<double>(expected);
  EXPECT_NEAR(actual, e, 1e-12 * std::max(1.0, std::abs(e))) << what;
}

void expectValues(const std::vector<double>& actual, const juce::var& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), static_cast<size_t>(expected.size())) << what;
  for (size_t i = 0; i < actual.size(); ++i) expectValue(actual[i], expected[static_cast<int>(i)], what + "[" + std::to_string(i) + "]");
}

void expectTexts(const std::vector<std::string>& actual, const juce::var& expected, const std::string& what) {
  ASSERT_EQ(actual.size(), static_cast<size_t>(expected.size())) << what;
  for (size_t i = 0; i < actual.size(); ++i) EXPECT_EQ(actual[i], utf8(expected[static_cast<int>(i)])) << what << i;
}

void expectRecord(const PLLoquenData& record, const juce::var& unit, const std::string& where) {
  EXPECT_EQ(record.GetText(), utf8(unit["text"])) << where;
  EXPECT_EQ(record.GetEditedData(), utf8(unit["edited"])) << where;
  EXPECT_EQ(record.GetBaseData(), utf8(unit["base"])) << where;
  expectValue(record.GetSpeed(), unit["speed"], where + " speed");
  expectValue(record.GetAlpha(), unit["alpha"], where + " alpha");
  expectValue(record.GetVolume(), unit["volume"], where + " volume");
  expectValue(record.GetPitch(), unit["pitch"], where + " pitch");
  expectValue(record.GetIntonation(), unit["intonation"], where + " intonation");
  expectValue(record.GetHuskiness(), unit["huskiness"], where + " huskiness");
  expectTexts(record.GetStyleNames(), unit["style_names"], where + " style names");
  expectValues(record.GetStyleWeights(), unit["style_weights"], where + " style weights");
  expectTexts(record.GetPhonemes(), unit["phonemes"], where + " phonemes");
  const char* lists[] = {"volumes", "speeds", "pitches"};
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<double> values;
    EXPECT_EQ(record.GetPhonemeValues(kind, values), 0);
    expectValues(values, unit[lists[kind]], where + " " + lists[kind]);
  }
}

TEST(RdxReader, EveryGeneratedFileReadsAsItsModel) {
  const juce::var& files = rdxExpectations()["files"];
  ASSERT_TRUE(files.isObject()) << "expected.json was not written";
  const auto& properties = files.getDynamicObject()->getProperties();
  ASSERT_GE(properties.size(), 15);
  for (const auto& entry : properties) {
    const juce::String name = entry.name.toString();
    const juce::var& model = entry.value;
    SCOPED_TRACE(name.toStdString());
    PLSynthesisDataManager manager;
    const int result = loadFile(manager, name);
    if (model.hasProperty("load")) {
      EXPECT_EQ(result, static_cast<int>(model["load"]));
      continue;
    }
    ASSERT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(manager.GetMasterVolume(), static_cast<double>(model["master"]));
    const juce::var& groups = model["groups"];
    ASSERT_EQ(manager.GetNumberOfGroups(), static_cast<size_t>(groups.size()));
    for (int g = 0; g < groups.size(); ++g) {
      const juce::var& group = groups[g];
      const auto index = static_cast<size_t>(g);
      const std::string where = "group " + std::to_string(g);
      EXPECT_EQ(static_cast<int>(manager.GetGroupCategory(index)), static_cast<int>(group["category"])) << where;
      GroupInformation information;
      ASSERT_EQ(manager.GetGroupInformation(index, information), 0);
      EXPECT_EQ(information.name, utf8(group["name"])) << where;
      EXPECT_DOUBLE_EQ(information.volume, static_cast<double>(group["volume"])) << where;
      EXPECT_DOUBLE_EQ(information.pan, static_cast<double>(group["pan"])) << where;
      EXPECT_EQ(information.solo, static_cast<bool>(group["solo"])) << where;
      EXPECT_EQ(information.muted, static_cast<bool>(group["muted"])) << where;
      std::vector<SpeechUnit> units;
      const int unitsResult = manager.GetSpeechUnits(index, units);
      if (manager.GetGroupCategory(index) != GROUP_SPEECH) {
        EXPECT_EQ(unitsResult, 5) << where;
        continue;
      }
      ASSERT_EQ(unitsResult, 0);
      const juce::var& expectedUnits = group["units"];
      ASSERT_EQ(units.size(), static_cast<size_t>(expectedUnits.size())) << where;
      for (size_t u = 0; u < units.size(); ++u) {
        const juce::var& unit = expectedUnits[static_cast<int>(u)];
        const std::string unitWhere = where + " unit " + std::to_string(u);
        EXPECT_DOUBLE_EQ(units[u].start, static_cast<double>(unit["start"])) << unitWhere;
        ASSERT_NE(units[u].data, nullptr);
        expectRecord(*units[u].data, unit, unitWhere);
      }
    }
  }
}

TEST(RdxReader, RefusedDocumentsLeaveNoGroups) {
  for (const char* name : {"not_well_formed.rdx", "mismatched.rdx", "deep.rdx", "utf16_odd.rdx", "entities.rdx"}) {
    PLSynthesisDataManager manager;
    EXPECT_EQ(loadFile(manager, "one_group.rdx"), 0);
    EXPECT_EQ(loadFile(manager, name), 5) << name;
    EXPECT_EQ(manager.GetNumberOfGroups(), 0u) << name;
  }
}

TEST(RdxReader, IndexesOutOfRangeAndOtherGroupsAreRefused) {
  PLSynthesisDataManager manager;
  ASSERT_EQ(loadFile(manager, "two_groups.rdx"), 0);
  GroupInformation information;
  std::vector<SpeechUnit> units;
  EXPECT_EQ(manager.GetGroupCategory(99), GROUP_OTHER);
  EXPECT_EQ(manager.GetGroupInformation(99, information), 4);
  EXPECT_EQ(manager.GetSpeechUnits(99, units), 4);
  EXPECT_EQ(manager.GetSpeechUnits(1, units), 5);  // the audio group
  EXPECT_TRUE(units.empty());
  std::vector<double> values;
  ASSERT_EQ(manager.GetSpeechUnits(2, units), 0);
  EXPECT_EQ(units[0].data->GetPhonemeValues(3, values), 5);
  EXPECT_EQ(units[0].data->SetPhonemeValues(-1, values), 5);
}

TEST(RdxReader, ASecondLoadReplacesTheModelAndKeepsTheMasterVolume) {
  PLSynthesisDataManager manager;
  ASSERT_EQ(loadFile(manager, "one_group.rdx"), 0);
  EXPECT_DOUBLE_EQ(manager.GetMasterVolume(), 0.8);
  ASSERT_EQ(loadFile(manager, "two_groups.rdx"), 0);
  EXPECT_EQ(manager.GetNumberOfGroups(), 6u);
  EXPECT_DOUBLE_EQ(manager.GetMasterVolume(), 0.8);  // two_groups sets none
  std::vector<SpeechUnit> units;
  ASSERT_EQ(manager.GetSpeechUnits(2, units), 0);
  ASSERT_EQ(units.size(), 2u);
  EXPECT_EQ(units[0].data->GetText(), "一の一");
}

TEST(RdxReader, AHugeMetadataOfNoiseLeavesTheUnitWithoutMarkup) {
  // 50 MB of base64 characters from a fixed generator.
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string noise(50u * 1000 * 1000, 'A');
  uint64_t state = 0x9e3779b97f4a7c15ull;
  for (char& c : noise) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    c = alphabet[state & 63];
  }
  std::string document = "<P><Groups><Group Id=\"g\" Category=\"TextVocal\"/></Groups><Units>"
                         "<Unit Group=\"g\" Text=\"t\"><Metadata>" + noise + "</Metadata></Unit></Units></P>";
  noise.clear();
  noise.shrink_to_fit();
  std::istringstream in(document);
  document.clear();
  PLSynthesisDataManager manager;
  ASSERT_EQ(manager.Load(in), 0);
  std::vector<SpeechUnit> units;
  ASSERT_EQ(manager.GetSpeechUnits(0, units), 0);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].data->GetText(), "t");
  EXPECT_EQ(units[0].data->GetEditedData(), "");
  EXPECT_EQ(units[0].data->GetBaseData(), "");
}

TEST(RdxNumbers, TimesAndNumbersReadAsTheCLocale) {
  const struct {
    const char* text;
    std::optional<double> seconds;
  } times[] = {
      {"", 0.0},          {"12.5", 0.0},      {"x", 0.0},         {"1:30", 3600.0}, {"0:01:02.5", 62.5},
      {"0:00:01.5", 1.5}, {" 2:0:0", 7200.0}, {":1:2", 62.0},     {"1::", 3600.0},  {"x:y", std::nullopt},
      {"0:x:1", std::nullopt}, {"0:0:x", std::nullopt}, {"0:0:1.5abc", 1.5}, {"99999999999999999999:0", std::nullopt},
  };
  // A comma locale must not change what "1.5" means.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous != nullptr ? previous : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const auto& row : times) {
    EXPECT_EQ(ParseTime(row.text), row.seconds) << row.text;
  }
  EXPECT_EQ(ParseNumber(" \t-1.5e1xyz"), -15.0);
  EXPECT_EQ(ParseNumber("+.5"), 0.5);
  EXPECT_EQ(ParseNumber("abc"), std::nullopt);
  EXPECT_EQ(ParseNumber(" "), std::nullopt);
  EXPECT_EQ(ParseNumber("--1"), std::nullopt);
  EXPECT_EQ(ParseNumber("1e999"), std::nullopt);
  EXPECT_EQ(ParseUnsigned(" 12ab"), 12u);
  EXPECT_EQ(ParseUnsigned("-1"), UINT64_MAX);
  EXPECT_EQ(ParseUnsigned("18446744073709551616"), std::nullopt);
  EXPECT_EQ(ParseUnsigned("x1"), std::nullopt);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
