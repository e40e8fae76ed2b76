#pragma once

// Rewrites the words of an English sentence before they are cut into
// words: white space becomes single spaces, and every token that begins
// with a digit is read by a transducer that takes the token one byte at a
// time and writes the words spoken for it. When the whole token is not
// read, shorter readings are tried, down to one byte at a time.

#include <string>

#include "foundation/stream/streamable.h"
#include "foundation/structured_text/structured_text.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/wfst_network.h"

namespace plloquen2 {

class EnglishTextNormalizer : public IStreamReadable, public IStreamWritable {
 public:
  EnglishTextNormalizer() = default;

  // Rewrites every word's text in place; always true.
  bool Normalize(StructuredText& text) const;
  // The spoken form of the whole token, words joined by single spaces;
  // false (output untouched) when the transducer does not read it.
  bool Convert(const std::string& token, std::string& output) const;

  // Stream form: input symbols, output symbols, network.
  void FromStream(IInputStream& stream) override;
  void ToStream(IOutputStream& stream) const override;
  void Clear();

  // Building (data tools) and tests.
  WfstNetwork& GetNetwork() { return network_; }
  StringIdTree& GetInputSymbols() { return inputSymbols_; }
  StringIdTree& GetOutputSymbols() { return outputSymbols_; }

 private:
  std::string ReadNumber(const std::string& text, size_t begin, size_t& end) const;

  WfstNetwork network_;
  StringIdTree inputSymbols_;
  StringIdTree outputSymbols_;
};

}  // namespace plloquen2
