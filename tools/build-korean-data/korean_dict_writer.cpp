#include "korean_dict_writer.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/stream/stream_io.h"
#include "foundation/table/string_id_tree.h"
#include "foundation/table/word_dictionary.h"
#include "foundation/text/string_utilities.h"

namespace plloquen2::korean_data {

std::vector<WordEntry> ReadWordList(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read the word list " + path);
  std::ostringstream contents;
  contents << file.rdbuf();
  return ParseWordList(contents.str(), path);
}

std::vector<WordEntry> ParseWordList(const std::string& text, const std::string& origin) {
  std::vector<WordEntry> entries;
  std::istringstream lines(text);
  std::string line;
  for (size_t number = 1; std::getline(lines, line); ++number) {
    Trim(line);
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    std::string headword = tab == std::string::npos ? std::string() : line.substr(0, tab);
    std::string reading = tab == std::string::npos ? std::string() : line.substr(tab + 1);
    Trim(headword);
    Trim(reading);
    if (headword.empty() || reading.empty()) {
      throw std::runtime_error(origin + ":" + std::to_string(number) + ": expected headword, a tab and its reading");
    }
    entries.emplace_back(std::move(headword), std::move(reading));
  }
  return entries;
}

void WriteKoreanDict(IOutputStream& stream, const Configuration& settings, const std::vector<WordEntry>& words,
                     uint16_t major, uint16_t minor) {
  StringIdTree vocabulary;
  WordDictionary dictionary;
  for (const auto& [headword, reading] : words) dictionary.AddCandidate(vocabulary.Add(headword), reading, {});
  WriteValue<uint16_t>(stream, major);
  WriteValue<uint16_t>(stream, minor);
  settings.ToStream(stream);
  vocabulary.ToStream(stream);
  dictionary.ToStream(stream);
}

}  // namespace plloquen2::korean_data
