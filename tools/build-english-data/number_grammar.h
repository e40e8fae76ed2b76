#pragma once

// The transducer text of the English number reading: cardinals 0 to
// 999,999,999,999 written with or without thousands commas, decimals
// ("point" and then each digit), ordinals (1st, 2nd, 23rd, 100th,
// 1,000th) and a single "," or "." on its own. Input symbols are single
// bytes, output symbols words, every weight 0. Each accepted token has
// exactly one complete path: the reading of a digit depends on how many
// digits follow it, so every number length is one branch from the start
// and the branches whose length is wrong die.

#include <string>

namespace plloquen2::english_data {

// The text in the form WfstNetwork::LoadFromText reads (and fstcompile:
// the first line leaves the start state 0).
std::string BuildNumberGrammarText();

}  // namespace plloquen2::english_data
