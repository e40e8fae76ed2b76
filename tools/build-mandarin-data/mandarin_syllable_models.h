#pragma once

// The two CRF models of the Mandarin syllable estimator (initial.bin and
// final.bin), written with hand weights over the twelve letter columns of
// MandarinSyllableToPhoneme::MakeRow: columns 0-5 hold the first six
// letters, columns 6-11 the last six, right-aligned.
//
// Initial: the first letter names the initial; the first two letters
// override it for zh, ch and sh, and give no initial for a syllable that is
// a syllabic nasal (m, n, ng) or the erhua r written alone.
//
// Final: the longest spelled rime that ends the syllable names the final
// (uan, ian, an, ...), including the spellings with y and w (yan → ian,
// wei → uei); a few rimes depend on the first letter as well (ju → v
// against du → u, jun → vn, juan → van, jue → ve after j, q, x and y).
// The weights grow by a factor of eight per letter of the match, so the
// longest match outweighs all shorter ones together, and a match joined
// with the first letter outweighs the plain match of the same length.

#include "foundation/stream/stream_interfaces.h"

namespace plloquen2::mandarin_data {

void WriteInitialModel(IOutputStream& stream);
void WriteFinalModel(IOutputStream& stream);

}  // namespace plloquen2::mandarin_data
