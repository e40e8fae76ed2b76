#pragma once

// The neural accent model of the language data and the "naa.bin" entry that
// carries it enciphered.
//
// The network reproduces open_jtalk's accent-type rules from the accent
// model's labels: it finds each word's chain rule in tables built from the
// system dictionary (chain_rule_tables.h), folds the rules' effects over the
// words of each accent phrase, and answers, per mora, whether it is high
// and whether its word continues the accent phrase. A pass-through network
// of the same entry format and questions keeps the accents that the analysis
// passes gave; it is the reference of the speed comparisons.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chain_rule_tables.h"
#include "foundation/config/configuration.h"
#include "foundation/stream/stream_interfaces.h"

namespace plloquen2::language_data {

// Rows per network run.
inline constexpr int64_t kAccentWindowLength = 256;
// The shorter windows of the same network, for a label that fits one of
// them with a row to spare: a sentence pays for its own rows, not for a
// whole window (most of a run's cost grows with the rows).
inline constexpr int64_t kAccentShortWindowLengths[] = {64};

struct AccentModel {
  std::string questions;  // the label compiler's question text
  std::string network;    // ONNX bytes: input [1, L, F], output [1, L, 5]
  // The same network over the shorter windows, in the order of
  // kAccentShortWindowLengths (none when built for one window length).
  std::vector<std::string> shortNetworks;
};

// The rule network over the settings' mora names and the tables, with its
// short-window versions when windowLength is the default.
AccentModel BuildAccentModel(const Configuration& settings, const ChainRuleTables& tables,
                             int64_t windowLength = kAccentWindowLength);

// The same questions and phrase handling without the rules: every accent
// phrase keeps its head's own accent (WDC4), as the analysis passes left it.
AccentModel BuildPassThroughAccentModel(const Configuration& settings, int64_t windowLength = kAccentWindowLength);

// The whole entry: u32 version 1, u32 0, the kind byte 2, then the
// block-scrambled payload (an empty Configuration, the question file, the
// model set: the network, then its short-window versions) under the key
// derived from keyMaterial.
void WriteNeuralAccentEntry(IOutputStream& stream, std::span<const unsigned char> keyMaterial, const AccentModel& model);

}  // namespace plloquen2::language_data
