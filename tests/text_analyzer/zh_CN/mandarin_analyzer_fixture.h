#pragma once

// Hand-made data of the Mandarin analyzer tests: a small lexicon written as
// a pronunciation transducer in the compiled data's shape (word start 0,
// final, with the begin and end symbols looping on it; one path per word
// from 0 back to 0 writing its syllables, "<pos:...>", "<length:N>" and
// "<wb>"; the hooks S-2 and S-1 for user words), a syllable table, two
// small syllable CRFs and a dict.bin assembled from them in memory.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/config/configuration.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"
#include "math/crfpp/crf_model_writer.h"
#include "math/wfst/wfst_text_builder.h"
#include "text_analyzer/stream_dictionary/stream_dictionary.h"
#include "text_analyzer/zh_CN/syllable_to_phonemes_table.h"

namespace plloquen2::mandarin_test {

struct HandWord {
  std::string text;                    // its characters
  std::vector<std::string> syllables;  // with tone digits
  std::string pos;                     // empty for no tag
  double cost = 5.0;
  // When set, the path writes exactly these outputs instead of the
  // syllables, the tags and "<wb>".
  std::optional<std::vector<std::string>> outputs = std::nullopt;
};

// Two-character words are cheaper than their characters read one by one.
inline std::vector<HandWord> Lexicon() {
  return {
      {"你", {"ni3"}, "r", 5.0},           {"好", {"hao3"}, "a", 5.0},
      {"我", {"wo3"}, "r", 5.0},           {"们", {"men5"}, "k", 5.0},
      {"我们", {"wo3", "men5"}, "r", 6.0}, {"明", {"ming2"}, "a", 5.0},
      {"天", {"tian1"}, "n", 5.0},         {"明天", {"ming2", "tian1"}, "t", 6.0},
      {"去", {"qu4"}, "v", 5.0},           {"北", {"bei3"}, "f", 5.0},
      {"京", {"jing1"}, "j", 5.0},         {"北京", {"bei3", "jing1"}, "ns", 6.0},
      {"吗", {"ma5"}, "y", 5.0},           {"张", {"zhang1"}, "q", 5.0},
      {"一", {"yi1"}, "m", 5.0},           {"二", {"er4"}, "m", 5.0},
      {"点", {"dian3"}, "m", 5.0},
  };
}

// The transducer text of the words, its hooks last.
inline std::string PronunciationText(const std::vector<HandWord>& words) {
  WfstTextBuilder builder;
  builder.AddArc(0, 0, "<s>", "<eps>", 0.0);
  builder.AddArc(0, 0, "</s>", "<eps>", 0.0);
  uint64_t next = 1;
  for (const HandWord& word : words) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < word.text.size();) {
      const unsigned char lead = static_cast<unsigned char>(word.text[i]);
      const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      characters.push_back(word.text.substr(i, length));
      i += length;
    }
    std::vector<std::string> outputs = word.syllables;
    if (!word.pos.empty()) outputs.push_back("<pos:" + word.pos + ">");
    outputs.push_back("<length:" + std::to_string(characters.size()) + ">");
    outputs.push_back("<wb>");
    if (word.outputs) outputs = *word.outputs;
    uint64_t source = 0;
    for (size_t c = 0; c < characters.size(); ++c) {
      builder.AddArc(source, next, characters[c], "<eps>", c == 0 ? word.cost : 0.0);
      source = next++;
    }
    if (outputs.empty()) {
      builder.AddArc(source, 0, "<eps>", "<eps>", 0.0);
      continue;
    }
    for (size_t o = 0; o < outputs.size(); ++o) {
      const uint64_t target = o + 1 == outputs.size() ? 0 : next++;
      builder.AddArc(source, target, "<eps>", outputs[o], 0.0);
      source = target;
    }
  }
  const uint64_t exitHook = next;
  const uint64_t entryHook = next + 1;
  builder.AddArc(0, entryHook, "<eps>", "<eps>", 0.0);
  builder.AddArc(exitHook, 0, "<eps>", "<wb>", 0.0);
  builder.AddFinal(0);
  return builder.GetText();
}

inline SyllableToPhonemesTable SyllableTable() {
  SyllableToPhonemesTable table;
  for (const auto& [syllable, phonemes] : std::vector<std::pair<const char*, const char*>>{
           {"ni", "n,i"},
           {"hao", "h,ao"},
           {"wo", "w,o"},
           {"men", "m,en"},
           {"ming", "m,ing"},
           {"tian", "t,ian"},
           {"qu", "q,v"},
           {"bei", "b,ei"},
           {"jing", "j,ing"},
           {"ma", "m,a"},
           {"yi", "i"},
           {"er", "er"},
           {"dian", "d,ian"},
       }) {
    table.Add(syllable, phonemes);
  }
  return table;
}

// The CRFs know "zh" + "ang" and "b" + "a"; "x" gives no phoneme.
inline std::string InitialModel() {
  CrfModelWriter writer({"-", "b", "zh"}, {"U00:%x[0,0]/%x[0,1]"}, 12);
  writer.AddFeature("U00:z/h", std::vector<float>{0, 0, 5});
  writer.AddFeature("U00:b/a", std::vector<float>{0, 5, 0});
  writer.AddFeature("U00:x/-", std::vector<float>{5, 0, 0});
  MemoryStream stream;
  writer.ToStream(stream);
  return stream.ToBytes();
}

inline std::string FinalModel() {
  CrfModelWriter writer({"-", "a", "ang"}, {"U00:%x[0,11]", "U01:%x[0,9]/%x[0,10]/%x[0,11]"}, 12);
  writer.AddFeature("U00:a", std::vector<float>{0, 5, 0});
  writer.AddFeature("U01:a/n/g", std::vector<float>{0, 0, 10});
  writer.AddFeature("U00:x", std::vector<float>{5, 0, 0});
  MemoryStream stream;
  writer.ToStream(stream);
  return stream.ToBytes();
}

inline Configuration Settings() {
  Configuration settings;
  settings.Set("PHRASE_TYPES", "？,?;！,!");
  settings.Set("PAUSE_MARKS", "，,。,！,？,!,?");
  settings.Set("CONVERSION_RULES_FOR_ONE_BY_ONE_NUMBER", "1:一,2:二");
  settings.Set("CONVERSION_RULES_FOR_YEAR_NUMBER", "1:一,2:二");
  settings.Set("CONVERSION_RULES_FOR_MARK_BETWEEN_NUMBERS", ".:点");
  settings.Set("STR_YEAR", "年");
  return settings;
}

// The parts of a dict.bin before they are written.
struct DictParts {
  uint16_t major = 1;
  uint16_t minor = 0;
  Configuration settings = Settings();
  std::vector<HandWord> words = Lexicon();
  std::vector<std::string> marks = {"，", "。", "？", "！", "?", "!"};
  SyllableToPhonemesTable table = SyllableTable();
};

inline std::string DictBytes(const DictParts& parts) {
  MemoryStream stream;
  WriteValue<uint16_t>(stream, parts.major);
  WriteValue<uint16_t>(stream, parts.minor);
  parts.settings.ToStream(stream);
  // Number transducer: the digits 1 and 2 and "1.2".
  StringIdTree numberInputs, characters, marks, pronunciations;
  WfstNetwork numbers, pronunciation;
  WfstTextBuilder numberText;
  numberText.AddArc(0, 1, "1", "一", 0.0);
  numberText.AddArc(0, 1, "2", "二", 0.0);
  numberText.AddArc(1, 2, ".", "点", 0.0);
  numberText.AddArc(2, 3, "2", "二", 0.0);
  numberText.AddFinal(1);
  numberText.AddFinal(3);
  if (!numberText.LoadInto(numbers, numberInputs, characters)) throw std::logic_error("number transducer");
  const std::string lexicon = PronunciationText(parts.words);
  MemoryStream lexiconStream(lexicon.data(), lexicon.size());
  if (!pronunciation.AppendFromText(lexiconStream, characters, pronunciations)) {
    throw std::logic_error("pronunciation transducer");
  }
  for (const std::string& mark : parts.marks) marks.Add(mark);
  numberInputs.ToStream(stream);
  characters.ToStream(stream);
  marks.ToStream(stream);
  pronunciations.ToStream(stream);
  numbers.ToStream(stream);
  pronunciation.ToStream(stream);
  parts.table.ToStream(stream);
  return stream.ToBytes();
}

// Entries in memory under the keys the analyzer looks up; empty texts for
// left-out entries.
class MemoryData {
 public:
  MemoryData(const std::string& dict, const std::string* userDictionary = nullptr,
             const std::string& initial = InitialModel(), const std::string& finalModel = FinalModel()) {
    Register("data/zh_CN/dict.bin", dict);
    Register("data/zh_CN/initial.bin", initial);
    Register("data/zh_CN/final.bin", finalModel);
    if (userDictionary != nullptr) Register("zh_CN/user.dict", *userDictionary);
  }
  StreamDictionary& Get() { return data_; }

 private:
  void Register(const std::string& path, const std::string& bytes) {
    if (bytes.empty()) return;
    streams_.push_back(std::make_unique<MemoryStream>(bytes.data(), bytes.size()));
    data_.Add(true, path, streams_.back().get());
  }

  std::vector<std::unique_ptr<MemoryStream>> streams_;
  StreamDictionary data_;
};

}  // namespace plloquen2::mandarin_test
