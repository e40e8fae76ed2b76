#pragma once

// Finds the entries of a user-dictionary text that the Japanese analyzer
// would refuse. The conversion into source lines stops at the first entry
// it cannot complete and fails the whole load; this check runs the same
// completion and field checks line by line, without stopping, so that the
// user can be told which entry to mend. The text itself is never changed.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text_analyzer/ja_JP/word_info/japanese_word_info_complementer.h"

namespace plloquen2 {

struct UserDictionaryRefusal {
  // 1 for the first line of the text; 0 when the text as a whole could not
  // be read.
  size_t lineNumber = 0;
  // The line as it stands in the text, without its line end.
  std::string line;
  // Why it was refused, naming the refused value's file key.
  std::string reason;
};

// Appends one refusal per line the conversion would refuse, in line order.
// Lines the reader skips (comments, blank and unreadable lines) are not
// entries and pass. True when every entry passes.
bool CheckUserDictionaryText(std::string_view bytes, const JapaneseWordInfoComplementer& complementer,
                             std::vector<UserDictionaryRefusal>& refusals);

}  // namespace plloquen2
