// Writes the Japanese language data folder (ja_JP.UTF-8/) from the
// readable settings in resources/language/ja_JP/ and the system dictionary
// of Debian's open-jtalk-mecab-naist-jdic:
//   build-language-data --settings FILE --dictionary DIR --output DIR
//                       [--corpus FILE] [--accent-network rules|pass-through]
// The accent network is the chain-rule network unless "pass-through" is
// asked for (the reference of the speed comparisons); the rule network
// needs the corpus (one sentence a line) whose words decide among
// homographic dictionary entries.
// Every file is written through a temporary file and renamed into place.

#include <sodium.h>

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include "accent_model.h"
#include "category_transducer.h"
#include "chain_rule_tables.h"
#include "corpus_words.h"
#include "crf_models.h"
#include "default_costs.h"
#include "foundation/config/configuration.h"
#include "foundation/stream/output_file.h"
#include "foundation/table/trie_tree.h"
#include "foundation/text/string_utilities.h"
#include "text_analyzer/ja_JP/word_info/japanese_word_info_complementer.h"

namespace fs = std::filesystem;

namespace plloquen2::language_data {
namespace {

// Files of the morphological analyzer, copied as they are.
constexpr const char* kDictionaryFiles[] = {"sys.dic",     "unk.dic",      "matrix.bin",    "char.bin",
                                            "pos-id.def",  "left-id.def",  "right-id.def",  "rewrite.def"};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BuildComplementer(const Configuration& settings, const fs::path& dictionary, JapaneseWordInfoComplementer& out) {
  if (settings.Has("VOWEL_REDUCTION")) out.GetConfiguration().Set("VOWEL_REDUCTION", settings.Get("VOWEL_REDUCTION"));
  std::vector<std::string> morae;
  Configuration::ListGetter getter(morae, ',');
  settings.GetList("MORA_LIST", getter);
  for (std::string& mora : morae) {
    Trim(mora);
    if (!mora.empty()) out.GetMoraTable().AddKey(mora);
  }
  BuildCategoryDetector(ReadFile(dictionary / "left-id.def"), out.GetLeftDetector());
  BuildCategoryDetector(ReadFile(dictionary / "right-id.def"), out.GetRightDetector());
  SetDefaultCosts(ReadFile(dictionary / "sys.dic"), out);
}

// "dict.bin": the analyzer's settings, the word information complementer,
// and the morphological step's trie (empty: no step consults it).
void WriteDictBin(const Configuration& settings, const JapaneseWordInfoComplementer& complementer, const fs::path& target) {
  WriteFileAtomically(target.string(), [&](IOutputStream& stream) {
    settings.ToStream(stream);
    complementer.ToStream(stream);
    TrieTree<const unsigned char*>().ToStream(stream);
  });
}

int Run(int argc, char** argv) {
  fs::path settingsPath, dictionary, output, corpus;
  std::string accentNetwork = "rules";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--settings") settingsPath = argv[i + 1];
    else if (option == "--dictionary") dictionary = argv[i + 1];
    else if (option == "--output") output = argv[i + 1];
    else if (option == "--accent-network") accentNetwork = argv[i + 1];
    else if (option == "--corpus") corpus = argv[i + 1];
    else throw std::invalid_argument("unknown option " + option);
  }
  if (settingsPath.empty() || dictionary.empty() || output.empty() || argc % 2 == 0 ||
      (accentNetwork != "rules" && accentNetwork != "pass-through") || (accentNetwork == "rules" && corpus.empty())) {
    std::fprintf(stderr,
                 "usage: build-language-data --settings FILE --dictionary DIR --output DIR "
                 "[--corpus FILE] [--accent-network rules|pass-through]\n"
                 "  (the rule network, the default, needs --corpus)\n");
    return 2;
  }
  if (accentNetwork == "rules" && !fs::exists(corpus)) {
    throw std::runtime_error("the corpus " + corpus.string() + " is missing (scripts/setup.sh installs manpages-ja-dev)");
  }
  Configuration settings;
  if (!settings.LoadFile(settingsPath.string())) throw std::runtime_error("cannot read settings " + settingsPath.string());
  fs::create_directories(output);

  for (const char* name : kDictionaryFiles) WriteFileAtomically((output / name).string(), ReadFile(dictionary / name));

  JapaneseWordInfoComplementer complementer;
  BuildComplementer(settings, dictionary, complementer);
  WriteDictBin(settings, complementer, output / "dict.bin");

  const std::string leftIds = ReadFile(dictionary / "left-id.def");
  WriteFileAtomically((output / "ap.bin").string(), [&](IOutputStream& stream) { WriteAccentPhraseModel(stream, leftIds); });
  WriteFileAtomically((output / "at.bin").string(), [](IOutputStream& stream) { WriteAccentTypeModel(stream); });

  AccentModel accentModel;
  if (accentNetwork == "rules") {
    const std::vector<CorpusWord> words = AnalyzeCorpus(output, corpus, settings);
    if (words.empty()) throw std::runtime_error("the corpus " + corpus.string() + " gave no words");
    accentModel = BuildAccentModel(settings, BuildChainRuleTables(ReadFile(dictionary / "sys.dic"), settings, words));
  } else {
    accentModel = BuildPassThroughAccentModel(settings);
  }

  // The accent model's key material is made afresh for every build and
  // written beside the data; nothing of it lives in the sources.
  const std::string keyFile = settings.Get("NEURAL_ACCENT_KEY_FILE");
  if (keyFile.empty() || keyFile.find('/') != std::string::npos || keyFile == "." || keyFile == "..") {
    throw std::runtime_error("NEURAL_ACCENT_KEY_FILE must name a file of the data folder");
  }
  if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be initialised");
  std::array<unsigned char, 32> material{};
  randombytes_buf(material.data(), material.size());
  WriteFileAtomically((output / keyFile).string(),
                      std::string_view(reinterpret_cast<const char*>(material.data()), material.size()));
  WriteFileAtomically((output / "naa.bin").string(),
                      [&](IOutputStream& stream) { WriteNeuralAccentEntry(stream, material, accentModel); });
  sodium_memzero(material.data(), material.size());
  return 0;
}

}  // namespace
}  // namespace plloquen2::language_data

int main(int argc, char** argv) {
  try {
    return plloquen2::language_data::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "build-language-data: %s\n", error.what());
    return 1;
  }
}
