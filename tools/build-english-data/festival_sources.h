#pragma once

// Readers of the English part-of-speech data of Debian's festlex-poslex and
// festival packages: the tag lexicon (wsj.wp39.poslexR), the binary tag
// trigram (wsj.wp39.tri.ngrambin) and, from festival's pos.scm, the entries
// it adds to the tag lexicon and its function-word classes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plloquen2::english_data {

struct TagCandidate {
  std::string tag;
  double score = 0.0;  // natural log, added to the path score as it is
};

struct TagLexiconEntry {
  std::string word;
  std::vector<TagCandidate> candidates;
};

// Lines ("word" ((tag score) ...) () ) in file order.
std::vector<TagLexiconEntry> ReadTagLexicon(std::string_view text);

struct TagTrigram {
  std::vector<std::string> tags;  // the history tags, in file order
  // tags.size()^3 frequencies: index (first * T + second) * T + predicted.
  std::vector<double> frequencies;
};

// "NgramBin_2 3", the history tags, the predicted tags (the same list),
// then big-endian doubles in which a value followed by a negative -r stands
// for r copies of it. std::runtime_error when the form or the expanded
// count differs or a frequency is not positive.
TagTrigram ReadTagTrigram(std::string_view bytes);

struct PosScript {
  std::vector<TagLexiconEntry> addedEntries;  // (lex.add.entry ...) forms that are not commented out
  // english_guess_pos: class name and its words, in order.
  std::vector<std::pair<std::string, std::vector<std::string>>> wordClasses;
};

PosScript ReadPosScript(std::string_view text);

}  // namespace plloquen2::english_data
