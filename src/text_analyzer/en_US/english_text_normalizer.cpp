#include "text_analyzer/en_US/english_text_normalizer.h"

#include <vector>

#include "foundation/text/string_utilities.h"
#include "math/wfst/wfst_decoder.h"

namespace plloquen2 {

bool EnglishTextNormalizer::Convert(const std::string& token, std::string& output) const {
  WfstDecoder decoder(&network_);
  for (char c : token) {
    const uint64_t symbol = inputSymbols_.GetId(std::string_view(&c, 1));
    if (!decoder.Step(symbol)) return false;
  }
  if (!decoder.Finish() || decoder.GetHypothesisCount() == 0) return false;
  std::vector<uint64_t> labels;
  decoder.GetResult(0, labels);
  std::string words;
  for (uint64_t label : labels) {
    if (!words.empty()) words += ' ';
    words += outputSymbols_.GetString(label);
  }
  output = std::move(words);
  return true;
}

// The reading of the number that starts at text[begin] (a digit); end
// receives the position after the bytes consumed.
std::string EnglishTextNormalizer::ReadNumber(const std::string& text, size_t begin, size_t& end) const {
  std::string result;
  size_t a = begin;
  while (a < text.size() && !IsWhiteSpace(text[a])) ++a;
  if (Convert(text.substr(begin, a - begin), result)) {
    end = a;
    return result;
  }
  size_t b = begin;
  while (b < text.size()) {
    if (IsDigit(text[b])) {
      ++b;
    } else if ((text[b] == ',' || text[b] == '.') && b + 1 < text.size() && IsDigit(text[b + 1])) {
      ++b;
    } else {
      break;
    }
  }
  const std::string tokenB = text.substr(begin, b - begin);
  end = b;
  if (Convert(tokenB, result)) return result;
  size_t c = begin;
  while (c < text.size() && IsDigit(text[c])) ++c;
  if (c < b && Convert(text.substr(begin, c - begin), result)) {
    end = c;
    return result;
  }
  std::string joined;
  for (char byte : tokenB) {
    std::string word;
    if (!Convert(std::string(1, byte), word)) return tokenB;
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

bool EnglishTextNormalizer::Normalize(StructuredText& text) const {
  for (size_t w = 0; w < text.GetWordCount(); ++w) {
    StructuredTextWord& word = text.GetWord(w);
    const std::string& source = word.GetText();
    std::string result;
    result.reserve(source.size());
    bool lastWasSpace = false;  // the byte written last is a space written for white space
    size_t i = 0;
    while (i < source.size()) {
      const char c = source[i];
      if (IsWhiteSpace(c)) {
        if (!lastWasSpace) result += ' ';
        lastWasSpace = true;
        ++i;
      } else if (IsDigit(c)) {
        if (!lastWasSpace) result += ' ';
        size_t end = i;
        result += ReadNumber(source, i, end);
        lastWasSpace = false;
        i = end;
      } else {
        result += c;
        lastWasSpace = false;
        ++i;
      }
    }
    word.SetText(result);
  }
  return true;
}

void EnglishTextNormalizer::FromStream(IInputStream& stream) {
  Clear();
  try {
    inputSymbols_.FromStream(stream);
    outputSymbols_.FromStream(stream);
    network_.FromStream(stream);
  } catch (...) {
    Clear();
    throw;
  }
}

void EnglishTextNormalizer::ToStream(IOutputStream& stream) const {
  inputSymbols_.ToStream(stream);
  outputSymbols_.ToStream(stream);
  network_.ToStream(stream);
}

void EnglishTextNormalizer::Clear() {
  network_.Clear();
  inputSymbols_.Clear();
  outputSymbols_.Clear();
}

}  // namespace plloquen2
