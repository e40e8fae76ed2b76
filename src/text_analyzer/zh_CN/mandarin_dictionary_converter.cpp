#include "text_analyzer/zh_CN/mandarin_dictionary_converter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "foundation/stream/converter_from_string_to_input_stream.h"
#include "foundation/text/string_utilities.h"
#include "text_analyzer/zh_CN/mandarin_number_text.h"

namespace plloquen2 {
namespace {

constexpr const char* kEpsilon = "<eps>";

// Cuts the pronunciation after every digit; false when a piece has no
// letters before its digit or letters follow the last digit. A piece that
// begins with "<" is refused too: the pronunciation stage would read it as
// a tag of the word instead of a syllable.
bool CutSyllables(const std::string& pronunciation, std::vector<std::string>& syllables) {
  std::string piece;
  for (const char c : pronunciation) {
    if (IsDigit(c)) {
      if (piece.empty() || piece.front() == '<') return false;
      piece.push_back(c);
      syllables.push_back(std::move(piece));
      piece.clear();
    } else {
      piece.push_back(c);
    }
  }
  return piece.empty();
}

std::string Tag(std::string name, const std::string& value) {
  ToLowerAscii(name);
  return "<" + name + ":" + value + ">";
}

}  // namespace

MandarinDictionaryConverter::MandarinDictionaryConverter(WfstNetwork& transducer, IStringIdMapper& characterSymbols,
                                                         IStringIdMapper& pronunciationSymbols)
    : transducer_(transducer), characterSymbols_(characterSymbols), pronunciationSymbols_(pronunciationSymbols) {}

bool MandarinDictionaryConverter::Load(const Configuration& configuration) {
  costs_ = kDefaultCosts;
  std::map<std::string, std::string> rows;
  Configuration::TableGetter getter(rows, ',', ':');
  if (!configuration.GetTable("TABLE_FROM_PRIORITY_TO_COST", getter)) return false;
  for (const auto& [key, value] : rows) {
    const int priority = key.empty() ? 0 : ParseLeadingInt(key, "MandarinDictionaryConverter::Load()");
    const double cost = value.empty() ? 0.0 : ParseLeadingDouble(value, "MandarinDictionaryConverter::Load()");
    if (priority >= 1 && priority <= static_cast<int>(kPriorityCount)) costs_[priority - 1] = cost;
  }
  return true;
}

double MandarinDictionaryConverter::CostOf(const WordDictionary::Candidate& candidate) const {
  const std::string cost = candidate.GetAttribute("COST");
  if (!cost.empty()) return ParseLeadingDouble(cost, "MandarinDictionaryConverter::Convert()");
  const std::string priorityText = candidate.GetAttribute("PRIORITY");
  int priority =
      priorityText.empty() ? kDefaultPriority : ParseLeadingInt(priorityText, "MandarinDictionaryConverter::Convert()");
  priority = std::clamp(priority, 1, static_cast<int>(kPriorityCount));
  return costs_[priority - 1];
}

bool MandarinDictionaryConverter::Convert(const WordDictionary& userDictionary,
                                          const IStringIdMapper& characterSymbols) {
  const uint64_t stateCount = transducer_.GetStateCount();
  if (stateCount < 2) return false;
  const uint64_t entryHook = stateCount - 1;
  const uint64_t exitHook = stateCount - 2;
  uint64_t nextState = stateCount;
  WfstTextBuilder builder;
  bool written = false;
  for (uint64_t id = 1; id < userDictionary.GetKeyCount(); ++id) {
    const WordDictionary::CandidateList candidates = userDictionary.GetCandidateList(id);
    if (candidates.GetCount() == 0) continue;
    if (!WriteHeadword(characterSymbols.GetString(id), candidates, builder, entryHook, exitHook, nextState)) {
      return false;
    }
    written = true;
  }
  if (!written) return true;
  ConverterFromStringToInputStream text(builder.GetText());
  return transducer_.AppendFromText(text, characterSymbols_, pronunciationSymbols_);
}

bool MandarinDictionaryConverter::WriteHeadword(const std::string& headword,
                                                const WordDictionary::CandidateList& candidates,
                                                WfstTextBuilder& builder, uint64_t entryHook, uint64_t exitHook,
                                                uint64_t& nextState) const {
  std::vector<std::string> characters;
  for (size_t i = 0; i < headword.size();) {
    const size_t length =
        std::min(charRange_.GetCharSize(static_cast<unsigned char>(headword[i])), headword.size() - i);
    characters.push_back(headword.substr(i, length));
    i += length;
  }
  for (const std::string& character : characters) {
    if (!WfstTextBuilder::IsFieldSymbol(character)) return false;
  }
  uint64_t state = nextState;
  for (uint64_t c = 0; c < candidates.GetCount(); ++c) {
    const WordDictionary::Candidate candidate = candidates.GetCandidate(c);
    const double cost = CostOf(candidate);
    // A NaN cost would leave the decoder's ranking undefined.
    if (!std::isfinite(cost)) return false;
    std::vector<std::string> outputs;
    if (!CutSyllables(candidate.GetValue(), outputs)) return false;
    const std::string pos = candidate.GetAttribute("POS");
    if (!pos.empty()) outputs.push_back(Tag("pos", pos));
    outputs.push_back(Tag("length", std::to_string(characters.size())));
    for (const std::string& output : outputs) {
      if (!WfstTextBuilder::IsFieldSymbol(output)) return false;
    }
    const size_t arcCount = std::max(characters.size(), outputs.size());
    uint64_t source = entryHook;
    for (size_t h = 0; h < arcCount; ++h) {
      const uint64_t target = h + 1 == arcCount ? exitHook : state++;
      builder.AddArc(source, target, h < characters.size() ? characters[h] : kEpsilon,
                     h < outputs.size() ? outputs[h] : kEpsilon, h == 0 ? cost : 0.0);
      source = target;
    }
  }
  nextState = state;
  return true;
}

}  // namespace plloquen2
