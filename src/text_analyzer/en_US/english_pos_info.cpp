/*
 * Turns the words of a sentence into units that the tagging and phrasing steps can treat alike. An
 * ordinary word gives one unit, while a mark word is cut into the symbols its table knows and may
 * give several units or none. Results are stored in the words themselves as attribute text, and
 * the units convert between that text and the numeric ids of the borrowed tables.
 */
#include "text_analyzer/en_US/english_pos_info.h"

#include <algorithm>
#include <string>

namespace plloquen2 {
namespace {

constexpr const char* kDetailedPos = "_detailed_pos";
constexpr const char* kPos = "pos";
constexpr const char* kWordClass = "_word_class";
// The longest symbol tried inside a mark word. Punctuation symbols are a
// few bytes long; without a bound a long run of marks would cost a
// look-up of every substring.
constexpr size_t kLongestMark = 64;

// What both kinds of unit share: the word and the three attribute tables.
class PosUnitBase : public IEnglishPosUnit {
 public:
  PosUnitBase(StructuredTextWord& word, const IStringIdMapper& detailedPosTable, const IStringIdMapper& posTable,
              const IStringIdMapper& wordClassTable)
      : word_(&word), detailedPosTable_(&detailedPosTable), posTable_(&posTable), wordClassTable_(&wordClassTable) {}

  void SetDetailedPosId(uint64_t id) override { Set(kDetailedPos, *detailedPosTable_, id); }
  uint64_t GetDetailedPosId() const override { return Get(kDetailedPos, *detailedPosTable_); }
  void SetPosId(uint64_t id) override { Set(kPos, *posTable_, id); }
  uint64_t GetPosId() const override { return Get(kPos, *posTable_); }
  void SetWordClassId(uint64_t id) override { Set(kWordClass, *wordClassTable_, id); }
  uint64_t GetWordClassId() const override { return Get(kWordClass, *wordClassTable_); }

  void SetPhraseBreak() override { word_->GetOwner()->SetEndOfAcousticPhrase(*word_, true); }
  // The fixed test comes first because a free boundary reports 0 even when the word currently ends
  // a phrase.
  uint8_t GetPhraseBreakState() const override {
    const IStructuredTextDataController& owner = *word_->GetOwner();
    if (!owner.IsAcousticPhraseBoundaryFixed(*word_)) return 0;
    return owner.IsEndOfAcousticPhrase(*word_) ? 1 : 2;
  }

 protected:
  StructuredTextWord* word_;

 private:
  // An absent attribute and a text the table maps to 0 look the same to the caller.
  uint64_t Get(const char* name, const IStringIdMapper& table) const {
    const auto value = word_->FindAttribute(name);
    return value == nullptr ? 0 : table.GetId(*value);
  }
  // The value is stored as the table's text, not as the number. Units cut from one mark word share
  // its attributes, so once a known value is stored, the later units of that word leave it alone.
  void Set(const char* name, const IStringIdMapper& table, uint64_t id) {
    if (Get(name, table) == 0) word_->SetAttribute(name, table.GetString(id));
  }

  const IStringIdMapper* detailedPosTable_;
  const IStringIdMapper* posTable_;
  const IStringIdMapper* wordClassTable_;
};

class WordPosUnit final : public PosUnitBase {
 public:
  using PosUnitBase::PosUnitBase;

  std::string GetText() const override { return word_->GetText(); }
  uint64_t GetWordId() const override { return word_->GetId(); }
  uint64_t GetTokenWordId() const override {
    const auto& tokens = word_->GetTokens();
    // Searches from the back, so with token ids 12, 40, 0 the result is 40.
    for (auto token = tokens.rbegin(); token != tokens.rend(); ++token) {
      if (token->id != 0) return token->id;
    }
    return 0;
  }
};

// Carries the id found during the cut, because the word's own id would stand for the whole mark
// text and not for this symbol. The text is empty, which keeps steps that look into the spelling
// away from marks.
class MarkPosUnit final : public PosUnitBase {
 public:
  MarkPosUnit(StructuredTextWord& word, uint64_t markId, const IStringIdMapper& detailedPosTable,
              const IStringIdMapper& posTable, const IStringIdMapper& wordClassTable)
      : PosUnitBase(word, detailedPosTable, posTable, wordClassTable), markId_(markId) {}

  std::string GetText() const override { return std::string(); }
  uint64_t GetWordId() const override { return markId_; }
  uint64_t GetTokenWordId() const override { return markId_; }

 private:
  uint64_t markId_;
};

}  // namespace

EnglishPosInfo::EnglishPosInfo(const IStringIdMapper& markTable) : markTable_(&markTable) {}

EnglishPosInfo::~EnglishPosInfo() { Clear(); }

void EnglishPosInfo::Clear() { units_.clear(); }

void EnglishPosInfo::Build(StructuredText& text, const IStringIdMapper& detailedPosTable,
                           const IStringIdMapper& posTable, const IStringIdMapper& wordClassTable) {
  Clear();
  for (size_t w = 0; w < text.GetWordCount(); ++w) {
    StructuredTextWord& word = text.GetWord(w);
    if (!word.IsMark()) {
      units_.push_back(std::make_unique<WordPosUnit>(word, detailedPosTable, posTable, wordClassTable));
      continue;
    }
    const std::string& marks = word.GetText();
    size_t start = 0;
    while (start < marks.size()) {
      // Starts with the longest piece and shortens it byte by byte. If the table holds "..." and
      // ".", the text "...." gives one unit for "..." and a second one for ".".
      size_t length = std::min(marks.size() - start, kLongestMark);
      uint64_t id = 0;
      for (; length > 0; --length) {
        id = markTable_->GetId(std::string_view(marks).substr(start, length));
        if (id != 0) break;
      }
      // Nothing starts here, so one byte is passed over and gets no unit. An unknown symbol of
      // several bytes is skipped in several rounds.
      if (id == 0) {
        ++start;
        continue;
      }
      units_.push_back(std::make_unique<MarkPosUnit>(word, id, detailedPosTable, posTable, wordClassTable));
      start += length;
    }
  }
}

}  // namespace plloquen2
