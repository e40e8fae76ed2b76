#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer.h"

#include <optional>
#include <stdexcept>

#include "label/analyzed_label.h"
#include "label/label_writer.h"
#include "label/loquen_label_structure.h"
#include "text_analyzer/ja_JP/accent/japanese_accent_analyzer_label_data.h"
#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer_onnx_runtime_module.h"
#include "text_analyzer/ja_JP/phrase/mark_phrase_merging.h"

namespace plloquen2 {
namespace {

constexpr size_t kValuesPerLabel = 5;

bool IsHighLow(char c) { return c == 'h' || c == 'l'; }

// Whether every decision the model could make is already given.
bool NeedsModel(const StructuredText& text) {
  std::optional<size_t> first;
  size_t end = 0;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    if (text.GetWord(i).IsMark()) continue;
    if (!first) first = i;
    end = i + 1;
  }
  if (!first) return false;
  for (size_t i = *first; i < end; ++i) {
    const StructuredText::Word& word = text.GetWord(i);
    const std::string chain = word.GetAttribute("chain");
    if (chain != "0" && chain != "1") return true;
    if (word.IsMark()) continue;
    const std::string marks = word.GetAttribute("_tmphl");
    const size_t morae = word.GetSyllableCount();
    if (marks.size() < morae) return true;
    for (size_t k = 0; k < morae; ++k) {
      if (!IsHighLow(marks[k])) return true;
    }
  }
  return false;
}

// The label position of the first mora of every word: one leading silence,
// the morae, one pause after every word that ends an acoustic phrase (a
// mark word only when the word before it did not end one). Where the label
// structure placed a word's first mora itself (several utterances add their
// own silences), its position is taken over, so later words follow it.
std::vector<size_t> WordPositions(const StructuredText& text, const std::vector<std::optional<size_t>>& placed) {
  std::vector<size_t> positions(text.GetWordCount(), 0);
  size_t counter = 1;
  bool previousEnded = false;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredText::Word& word = text.GetWord(i);
    if (i < placed.size() && placed[i]) counter = *placed[i];
    positions[i] = counter;
    const bool ends = text.IsEndOfAcousticPhrase(word);
    if (word.IsMark()) {
      if (!previousEnded && ends) ++counter;
      continue;
    }
    counter += word.GetSyllableCount();
    if (ends) ++counter;
    previousEnded = ends;
  }
  return positions;
}

std::string FitMarks(std::string marks, size_t morae) {
  marks.resize(morae, 'u');
  return marks;
}

}  // namespace

bool JapaneseNeuralAccentAnalyzer::Load(IInputStream& stream) {
  Clear();
  auto module = std::make_unique<JapaneseNeuralAccentAnalyzerOnnxRuntimeModule>();
  if (!module->Open(stream).IsSuccess()) return false;
  module_ = std::move(module);
  writer_.KeepOnly(module_->GetFieldsRead());
  return true;
}

void JapaneseNeuralAccentAnalyzer::SetModule(std::unique_ptr<IJapaneseNeuralAccentAnalyzerModule> module) {
  Clear();
  module_ = std::move(module);
  if (module_) writer_.KeepOnly(module_->GetFieldsRead());
}

void JapaneseNeuralAccentAnalyzer::Clear() {
  if (module_) module_->Clear();
  module_.reset();
  writer_.KeepOnly({});
}

bool JapaneseNeuralAccentAnalyzer::Estimate(const ILabel& label, std::string& highLow, std::string& chain) {
  highLow.clear();
  chain.clear();
  const size_t count = label.GetSize();
  if (count == 0 || module_ == nullptr) return false;
  std::vector<double> values(count * kValuesPerLabel, 0.0);
  if (!module_->Run(label, values)) return false;
  for (size_t i = 0; i < count; ++i) {
    const double* v = values.data() + i * kValuesPerLabel;
    highLow += v[1] > v[2] ? 'h' : 'l';
    chain += v[3] > v[4] ? '1' : '0';
  }
  return true;
}

bool JapaneseNeuralAccentAnalyzer::Analyze(StructuredText& text) {
  // Steps that may fail come first, so a failure leaves the text as it was.
  std::string highLow, chain;
  std::vector<std::optional<size_t>> placed(text.GetWordCount());
  if (NeedsModel(text)) {
    AnalyzedLabel label;
    {
      JapaneseAccentAnalyzerLabelData data;
      data.Analyze(text);
      LoquenLabelStructure structure;
      structure.Set(data);
      structure.WriteLabel(writer_, label, false, true);
      const auto& entries = structure.GetEntries();
      for (size_t e = 0; e < entries.size(); ++e) {
        const size_t labelWord = entries[e].current[LoquenLabelStructure::kWord];
        if (entries[e].kind != LoquenLabelStructure::EntryKind::kPhoneme || labelWord == LoquenLabelStructure::kNone) continue;
        const size_t index = text.GetWordIndex(*data.GetWords().at(labelWord).source);
        if (!placed[index]) placed[index] = e;
      }
    }
    if (!Estimate(label, highLow, chain)) return false;
  }
  const std::vector<size_t> positions = WordPositions(text, placed);
  const size_t wordCount = text.GetWordCount();

  // Accent-phrase boundaries.
  text.SetEndOfLinguisticPhrase(text.GetWord(0), false);
  for (size_t i = 1; i < wordCount; ++i) {
    const std::string given = text.GetWord(i).GetAttribute("chain");
    bool ends = false;
    if (given == "0") {
      ends = true;
    } else if (given == "1") {
      ends = false;
    } else if (!chain.empty()) {
      // A trailing mark word may sit past the last label; it starts a phrase
      // of its own there, which the merging below joins to the one before.
      ends = positions[i] >= chain.size() || chain[positions[i]] == '0';
    }
    text.SetEndOfLinguisticPhrase(text.GetWord(i - 1), ends);
  }
  text.SetEndOfLinguisticPhrase(text.GetWord(wordCount - 1), true);
  MergeMarkOnlyPhrases(text, PhraseLevel::LINGUISTIC);

  // High/low marks per word.
  for (size_t i = 0; i < wordCount; ++i) {
    StructuredText::Word& word = text.GetWord(i);
    if (word.IsMark()) continue;
    const size_t morae = word.GetSyllableCount();
    std::string model;
    if (!highLow.empty()) {
      if (positions[i] > highLow.size()) {
        throw std::out_of_range("JapaneseNeuralAccentAnalyzer::Analyze() Word lies past the model's answer.");
      }
      model = FitMarks(highLow.substr(positions[i], morae), morae);
    }
    const auto given = word.FindAttribute("_tmphl");
    std::string result;
    if (given != nullptr) {
      result = FitMarks(std::string(*given), morae);
      for (size_t k = 0; k < morae && !model.empty(); ++k) {
        if (!IsHighLow(result[k])) result[k] = model[k];
      }
    } else if (!model.empty()) {
      result = model;
    } else {
      result = FitMarks("", morae);
    }
    word.SetAttribute("hl", result);
    word.SetAttribute("_lang_dependent_attr3", result);
  }

  // Accent nucleus per accent phrase: the mora before the last fall.
  size_t first = 0;
  for (size_t p = 0; p < text.GetLinguisticPhraseCount(); ++p) {
    StructuredText::Phrase& phrase = text.GetLinguisticPhrase(p);
    std::string marks;
    for (size_t i = first; i < first + phrase.GetWordCount(); ++i) {
      if (!text.GetWord(i).IsMark()) marks += text.GetWord(i).GetAttribute("hl");
    }
    first += phrase.GetWordCount();
    if (marks.empty()) continue;
    bool usable = true;
    for (size_t k = 1; k < marks.size(); ++k) usable = usable && IsHighLow(marks[k]);
    if (!usable) continue;
    size_t nucleus = 0;
    for (size_t k = 1; k < marks.size(); ++k) {
      if (marks[k - 1] == 'h' && marks[k] == 'l') nucleus = k;
    }
    phrase.SetAttribute("_lang_dependent_attr1", std::to_string(nucleus));
  }
  return true;
}

}  // namespace plloquen2
