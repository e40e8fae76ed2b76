#include "text_analyzer/ja_JP/phrase/mark_phrase_merging.h"

#include <vector>

namespace plloquen2 {
namespace {

const StructuredText::DataManager::PhraseList& Phrases(const StructuredText& text, PhraseLevel level) {
  return level == PhraseLevel::ACOUSTIC ? text.GetAcousticPhrases() : text.GetLinguisticPhrases();
}

void Join(StructuredText& text, PhraseLevel level, size_t lastWord) {
  if (level == PhraseLevel::ACOUSTIC) {
    text.SetEndOfAcousticPhrase(text.GetWord(lastWord), false);
  } else {
    text.SetEndOfLinguisticPhrase(text.GetWord(lastWord), false);
  }
}

bool OnlyMarks(const StructuredText& text, size_t first, size_t count) {
  for (size_t i = first; i < first + count; ++i) {
    if (!text.GetWord(i).IsMark()) return false;
  }
  return true;
}

}  // namespace

void MergeMarkOnlyPhrases(StructuredText& text, PhraseLevel level) {
  // Leading phrases: join the first to the second while it holds only marks.
  while (Phrases(text, level).size() > 1) {
    const size_t count = Phrases(text, level)[0].GetWordCount();
    if (!OnlyMarks(text, 0, count)) break;
    Join(text, level, count - 1);
  }
  // Later phrases: join each mark-only one to the phrase before it, all in
  // one pass (one join at a time would shift the phrase list each time).
  const auto& phrases = Phrases(text, level);
  std::vector<bool> join(phrases.size(), false);
  size_t first = phrases.empty() ? 0 : phrases[0].GetWordCount();
  for (size_t index = 1; index < phrases.size(); ++index) {
    const size_t count = phrases[index].GetWordCount();
    join[index] = OnlyMarks(text, first, count);
    first += count;
  }
  if (level == PhraseLevel::ACOUSTIC) {
    text.JoinFlaggedAcousticPhrases(join);
  } else {
    text.JoinFlaggedLinguisticPhrases(join);
  }
}

}  // namespace plloquen2
