#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/structured_text/data_controller.h"
#include "foundation/structured_text/phrase.h"
#include "foundation/structured_text/word.h"

namespace plloquen2 {

// Holds the words of a StructuredText and the two phrase levels over them
// (acoustic phrases and linguistic phrases), plus the document's link-break
// mark. Invariants: on each level the phrases cover the words in order, each
// phrase at least one word, so a document without words has no phrases.
// Words keep their address while the document lives (they are held by
// pointer), so a front end may keep a reference across insertions.
class StructuredTextDataManager : public IStructuredTextDataController {
 public:
  using PhraseList = std::vector<StructuredTextPhrase>;

  StructuredTextDataManager() = default;
  StructuredTextDataManager(const StructuredTextDataManager& other);
  StructuredTextDataManager(StructuredTextDataManager&& other) noexcept;
  StructuredTextDataManager& operator=(const StructuredTextDataManager& other);
  StructuredTextDataManager& operator=(StructuredTextDataManager&& other) noexcept;
  ~StructuredTextDataManager() override = default;

  // Deletes every word and phrase and empties the link-break mark.
  void Clear();

  size_t GetWordCount() const { return words_.size(); }
  // std::out_of_range "StructuredText::DataManager::GetWord() Index is out of
  // range." for an index at or past the word count.
  StructuredTextWord& GetWord(size_t index);
  const StructuredTextWord& GetWord(size_t index) const;

  // Creates a word (id 0, no tokens) and inserts it before the word at index;
  // index == word count appends, a larger one throws std::out_of_range. On
  // each level the word joins the phrase of the word it is inserted before,
  // or the last phrase when appended; the first word of an empty document
  // opens one phrase on each level.
  StructuredTextWord& InsertWord(size_t index, const std::string& text, bool isMark = false,
                                 bool isExplicit = false);

  // Removes the word at index and shrinks its phrase on each level, deleting
  // a phrase that becomes empty. std::out_of_range for a bad index.
  void DeleteWord(size_t index);

  // The index of the word in the document; std::invalid_argument when the
  // word belongs to another document.
  size_t GetWordIndex(const StructuredTextWord& word) const;

  const PhraseList& GetAcousticPhrases() const { return acousticPhrases_; }
  const PhraseList& GetLinguisticPhrases() const { return linguisticPhrases_; }
  size_t GetAcousticPhraseCount() const { return acousticPhrases_.size(); }
  size_t GetLinguisticPhraseCount() const { return linguisticPhrases_.size(); }
  // std::out_of_range "StructuredText::DataManager::GetAcousticPhrase() Index
  // is out of range." (and the same for GetLinguisticPhrase).
  StructuredTextPhrase& GetAcousticPhrase(size_t index);
  const StructuredTextPhrase& GetAcousticPhrase(size_t index) const;
  StructuredTextPhrase& GetLinguisticPhrase(size_t index);
  const StructuredTextPhrase& GetLinguisticPhrase(size_t index) const;

  // The index of the phrase of the list (one of the two phrase lists of this
  // document) that holds the word at wordIndex; std::out_of_range for a bad
  // word index.
  size_t GetPhraseIndexFromWordIndex(size_t wordIndex, const PhraseList& phrases) const;

  bool IsEndOfLinguisticPhrase(const StructuredTextWord& word) const override;
  void SetEndOfLinguisticPhrase(const StructuredTextWord& word, bool end) override;
  bool IsLinguisticPhraseBoundaryFixed(const StructuredTextWord& word) const override;
  bool IsEndOfAcousticPhrase(const StructuredTextWord& word) const override;
  // true splits the phrase after the word; both halves keep the phrase's
  // attributes and boundary-fixed flag. false at a phrase end joins the
  // phrase with the next one, which adds its attributes not present yet; the
  // joined phrase is fixed when either was.
  void SetEndOfAcousticPhrase(const StructuredTextWord& word, bool end) override;
  bool IsAcousticPhraseBoundaryFixed(const StructuredTextWord& word) const override;

  // Joins every phrase whose flag is set (joinToPrevious[i] for phrase i; the
  // first phrase has none) to the phrase before it, as ending that phrase
  // with SetEndOf…Phrase(false) would, phrase after phrase, but in one pass
  // over the list. After an exception (out of memory) the phrases of that
  // level are not usable; the text is to be cleared.
  void JoinFlaggedAcousticPhrases(const std::vector<bool>& joinToPrevious);
  void JoinFlaggedLinguisticPhrases(const std::vector<bool>& joinToPrevious);

  // Merges every acoustic phrase whose words all lack syllables into a
  // neighbour: leading ones into the following phrase, later ones into the
  // preceding phrase. The receiving phrase keeps its attributes and flag.
  void MergeSilentAcousticPhrases();

  // The text at which the word separators cut a word and mark the piece
  // before it as not linked to the next one; empty (the default) disables
  // it.
  const std::string& GetLinkBreakMark() const { return linkBreakMark_; }
  void SetLinkBreakMark(const std::string& mark) { linkBreakMark_ = mark; }

 private:
  struct PhrasePosition {
    size_t phraseIndex;
    size_t firstWordIndex;  // index of the phrase's first word
  };

  void CopyWordsFrom(const StructuredTextDataManager& other);
  void AdoptWords();
  size_t IndexOfWord(const StructuredTextWord& word, const char* operation) const;
  PhrasePosition Locate(size_t wordIndex, const PhraseList& phrases, const char* operation) const;
  bool IsEndOfPhrase(size_t wordIndex, const PhraseList& phrases, const char* operation) const;
  void SetEndOfPhrase(size_t wordIndex, PhraseList& phrases, bool end, const char* operation);
  void JoinFlaggedPhrases(PhraseList& phrases, const std::vector<bool>& joinToPrevious);

  // The index of the first word of every phrase of a list, and the word
  // count at the end, rebuilt on the first look-up after a change: finding
  // the phrase of a word is then a binary search instead of a walk over the
  // phrases. Guarded by startsMutex_, since const readers may share a text.
  struct PhraseStarts {
    std::vector<size_t> starts;
    bool valid = false;
  };
  // Marks both start lists stale; every change of words or phrases calls it.
  void PhrasesChanged();
  // A split or a merge of phrases of one list at phraseIndex: its start list,
  // when it is current, takes the change in place (one shift instead of a
  // rebuild), and the other list's stays as it is.
  void PhraseSplit(const PhraseList& phrases, size_t phraseIndex, size_t firstWordOfRest);
  void PhrasesMerged(const PhraseList& phrases, size_t phraseIndex);
  PhraseStarts* StartsOf(const PhraseList& phrases) const;

  std::vector<std::unique_ptr<StructuredTextWord>> words_;
  PhraseList acousticPhrases_;
  PhraseList linguisticPhrases_;
  std::string linkBreakMark_;
  mutable std::mutex startsMutex_;
  mutable PhraseStarts acousticStarts_;
  mutable PhraseStarts linguisticStarts_;
};

}  // namespace plloquen2
