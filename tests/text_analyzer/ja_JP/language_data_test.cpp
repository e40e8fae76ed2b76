// The Japanese language data that tools/build-language-data writes into the
// build tree: "dict.bin" reads back completely, the word information
// completion agrees with mecab's own context ids for the same words, the
// mora tables cover each other, and "naa.bin" deciphers with its key file
// and reproduces the accent-type high/low patterns.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <sstream>

#include "foundation/config/configuration.h"
#include "foundation/crypto/stream_block_decryptor.h"
#include "foundation/crypto/voice_data_key.h"
#include "foundation/stream/input_file.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "foundation/table/trie_tree.h"
#include "foundation/text/string_utilities.h"
#include "foundation/text/utf8_char_range.h"
#include "label/analyzed_label.h"
#include "label/label_analyzer.h"
#include "label/label_templates.h"
#include "math/crfpp/crf_classifier.h"
#include "runtime/onnx_model_encoder.h"
#include "runtime/onnxruntime_model_set_writer.h"
#include "support/test_support.h"
#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer.h"
#include "text_analyzer/ja_JP/accent/japanese_neural_accent_analyzer_onnx_runtime_module.h"
#include "text_analyzer/ja_JP/njd/njd.h"
#include "text_analyzer/ja_JP/word_info/japanese_word_info_complementer.h"

namespace plloquen2 {
namespace {

namespace fs = std::filesystem;

fs::path DataDir() { return test::BinaryDir() / "language" / "ja_JP.UTF-8"; }

#define REQUIRE_LANGUAGE_DATA()                                                                      \
  if (!fs::exists(DataDir() / "dict.bin")) {                                                         \
    GTEST_SKIP() << "no language data in " << DataDir() << " (build the ja_jp_language_data target)"; \
  }

struct DictBin {
  Configuration settings;
  JapaneseWordInfoComplementer complementer;
};

std::unique_ptr<DictBin> ReadDictBin() {
  auto dict = std::make_unique<DictBin>();
  InputFile file((DataDir() / "dict.bin").string());
  dict->settings.FromStream(file);
  dict->complementer.FromStream(file);
  TrieTree<const unsigned char*> trie;
  trie.FromStream(file);
  char extra = 0;
  EXPECT_EQ(file.Read(&extra, 1), 0u) << "dict.bin holds bytes past its last part";
  return dict;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  std::string piece;
  std::istringstream in(text);
  while (std::getline(in, piece, separator)) pieces.push_back(piece);
  return pieces;
}

TEST(LanguageDataTest, DictBinReadsBackWithTheAnalyzerSettings) {
  REQUIRE_LANGUAGE_DATA();
  const auto dict = ReadDictBin();
  for (const char* key : {"SPECIAL_PRON_TABLE", "MORA2PHONEME_LIST", "MORA_LIST", "POS_LIST", "NJD_POS_CONVERT_LIST",
                          "LABEL_POS_TABLE", "STYLE_ORIG_TABLE", "UNKNOWN_COMPOUND_POS"}) {
    EXPECT_TRUE(dict->settings.Has(key)) << key;
  }
  for (const char* key : {"NJD_CTYPE_CONVERT_TABLE", "NJD_CFORM_CONVERT_TABLE", "LABEL_POS_TABLE", "LABEL_CTYPE_TABLE",
                          "LABEL_CFORM_TABLE", "SPECIAL_PRON_TABLE", "STYLE_ORIG_TABLE"}) {
    std::map<std::string, std::string> table;
    Configuration::TableGetter getter(table);
    EXPECT_TRUE(dict->settings.GetTable(key, getter)) << key;
  }
}

// Every mora that the mora list counts turns into phonemes, and a mora
// that begins a longer one stands after it in the phoneme table.
TEST(LanguageDataTest, MoraTablesCoverEachOther) {
  REQUIRE_LANGUAGE_DATA();
  const auto dict = ReadDictBin();
  std::vector<std::string> morae;
  Configuration::ListGetter moraGetter(morae);
  dict->settings.GetList("MORA_LIST", moraGetter);
  std::vector<std::string> items;
  Configuration::ListGetter itemGetter(items);
  dict->settings.GetList("MORA2PHONEME_LIST", itemGetter);
  std::vector<std::string> keys;
  for (const std::string& item : items) {
    const auto fields = SplitAt(item, ':');
    ASSERT_TRUE(fields.size() == 2 || fields.size() == 3) << item;
    keys.push_back(fields[0]);
  }
  for (const std::string& mora : morae) {
    if (mora == "ー") continue;  // the long-vowel marker has its own rule
    // The first entry that begins the mora must be the mora itself.
    const auto first = std::find_if(keys.begin(), keys.end(), [&](const std::string& key) { return mora.rfind(key, 0) == 0; });
    ASSERT_NE(first, keys.end()) << mora;
    EXPECT_EQ(*first, mora) << "the phoneme table would read " << mora << " as " << *first;
  }
}

// mecab's context ids for the words of a few sentences, from the copied
// dictionary, against the completion of the same word information.
TEST(LanguageDataTest, CompletionAgreesWithMecabContextIds) {
  REQUIRE_LANGUAGE_DATA();
  PLLOQUEN2_REQUIRE_TOOL("mecab");
  test::TempDir temp;
  const fs::path folder = temp / "dic";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(DataDir())) fs::create_symlink(entry.path(), folder / entry.path().filename());
  test::WriteFileBytes(folder / "dicrc", "bos-feature = BOS/EOS,*,*,*,*,*,*,*,*\n");
  test::WriteFileBytes(temp / "input.txt",
                       "猫が走った。\n東京都に住んでいる友達から手紙が届きました。\n美しい花を見て、静かに考えよう。\n"
                       "彼はすぐに来るだろうと言われていた。\n");
  const auto result = test::RunCommand("mecab -d " + test::ShellQuote(folder.string()) +
                                       " -F '%phl\\t%phr\\t%H\\n' -E '' " + test::ShellQuote((temp / "input.txt").string()));
  ASSERT_EQ(result.exitCode, 0);
  const auto dict = ReadDictBin();
  const char* names[] = {"POS", "POS_GROUP1", "POS_GROUP2", "POS_GROUP3", "CTYPE", "CFORM", "ORIGINAL"};
  size_t words = 0;
  for (const std::string& line : SplitAt(result.output, '\n')) {
    const auto columns = SplitAt(line, '\t');
    if (columns.size() != 3) continue;
    const auto features = SplitAt(columns[2], ',');
    ASSERT_GE(features.size(), 9u) << line;
    WordDictionary dictionary;
    WordDictionary::Attributes attributes;
    for (size_t i = 0; i < 7; ++i) attributes.emplace_back(names[i], features[i]);
    dictionary.AddCandidate(1, features[8] == "*" ? "ア" : features[8], attributes);
    JapaneseWordInfoComplementer::Result completed;
    ASSERT_TRUE(dict->complementer.Complement(features[6], dictionary.GetCandidateList(1).GetCandidate(0), completed)) << line;
    EXPECT_EQ(std::to_string(completed.leftId), columns[0]) << line;
    EXPECT_EQ(std::to_string(completed.rightId), columns[1]) << line;
    ++words;
  }
  EXPECT_GT(words, 30u);
}

TEST(LanguageDataTest, SparseUserEntriesStillFindACategory) {
  REQUIRE_LANGUAGE_DATA();
  const auto dict = ReadDictBin();
  const std::string leftIds = test::ReadFileBytes(DataDir() / "left-id.def");
  const auto featureOf = [&](int64_t id) {
    const std::string prefix = std::to_string(id) + " ";
    for (const std::string& line : SplitAt(leftIds, '\n')) {
      if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
    }
    return std::string();
  };
  struct Case {
    WordDictionary::Attributes attributes;
    const char* feature;
  };
  const Case cases[] = {
      {{}, "名詞,一般,*,*,*,*,*"},
      {{{"POS", "名詞"}}, "名詞,一般,*,*,*,*,*"},
      {{{"POS", "名詞"}, {"POS_GROUP1", "固有名詞"}, {"POS_GROUP2", "人名"}, {"POS_GROUP3", "姓"}}, "名詞,固有名詞,人名,姓,*,*,*"},
      {{{"POS", "名詞"}, {"POS_GROUP1", "固有名詞"}, {"POS_GROUP2", "地域"}}, "名詞,固有名詞,地域,一般,*,*,*"},
  };
  for (const Case& c : cases) {
    WordDictionary dictionary;
    dictionary.AddCandidate(1, "テスト", c.attributes);
    JapaneseWordInfoComplementer::Result completed;
    ASSERT_TRUE(dict->complementer.Complement("テスト", dictionary.GetCandidateList(1).GetCandidate(0), completed)) << c.feature;
    EXPECT_EQ(featureOf(completed.leftId), c.feature);
    EXPECT_EQ(completed.moraCount, 3u);
  }
}

// Feature lines of mecab's analysis of a text, one sentence per line of input.
std::vector<std::vector<std::string>> MecabFeatureLines(const test::TempDir& temp, const std::string& text) {
  const fs::path folder = temp / "dic";
  fs::create_directories(folder);
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    if (!fs::exists(folder / entry.path().filename())) fs::create_symlink(entry.path(), folder / entry.path().filename());
  }
  test::WriteFileBytes(folder / "dicrc", "bos-feature = BOS/EOS,*,*,*,*,*,*,*,*\n");
  test::WriteFileBytes(temp / "input.txt", text);
  const auto result = test::RunCommand("mecab -d " + test::ShellQuote(folder.string()) + " -F '%m,%H,\\n' -E 'EOS\\n' " +
                                       test::ShellQuote((temp / "input.txt").string()));
  EXPECT_EQ(result.exitCode, 0);
  std::vector<std::vector<std::string>> sentences(1);
  for (const std::string& line : SplitAt(result.output, '\n')) {
    if (line == "EOS") {
      sentences.emplace_back();
    } else if (!line.empty()) {
      sentences.back().push_back(line);
    }
  }
  sentences.pop_back();
  return sentences;
}

std::vector<int> ChainFlags(const std::vector<std::string>& lines, CrfClassifier* classifier) {
  NJD njd;
  njd.LoadFeatureLines(lines);
  njd.ApplyPronunciationRules();
  njd.ApplyNumeralRules();
  njd.ApplyAccentPhraseRules(classifier);
  std::vector<int> flags;
  for (auto it = njd.Begin(); it != njd.End(); ++it) flags.push_back((*it)->GetChainFlag());
  return flags;
}

// The accent-phrase model decides as the rule pass does.
TEST(LanguageDataTest, AccentPhraseModelReproducesTheChainingRules) {
  REQUIRE_LANGUAGE_DATA();
  PLLOQUEN2_REQUIRE_TOOL("mecab");
  CrfClassifier classifier;
  InputFile model((DataDir() / "ap.bin").string());
  ASSERT_TRUE(classifier.LoadFromStream(model));
  test::TempDir temp;
  const auto sentences = MecabFeatureLines(
      temp,
      "美しい花を見て、静かに考えよう。\n東京都に住んでいる友達から手紙が届きました。\n"
      "彼はすぐに来るだろうと言われていた。\n書き始めると止まらなくなってしまう。\n"
      "山田太郎さんは大きな声で歌い出した。\n今日はとても寒くて、外に出たくない。\n"
      "新しい計算機を購入し、研究を続けています。\nこの本を読んでみてください。\n");
  ASSERT_EQ(sentences.size(), 8u);
  // Rarer pairs: a family name before a given name, a plain-form verb
  // before a non-independent verb, a part of speech the dictionary does not
  // have, "て" before a non-independent adjective.
  std::vector<std::vector<std::string>> all = sentences;
  all.push_back({"山田,名詞,固有名詞,人名,姓,*,*,山田,ヤマダ,ヤマダ,0/3,C2,", "花子,名詞,固有名詞,人名,名,*,*,花子,ハナコ,ハナコ,1/3,C1,",
                 "書く,動詞,自立,*,*,五段・カ行イ音便,基本形,書く,カク,カク,1/2,*,",
                 "始める,動詞,非自立,*,*,一段,基本形,始める,ハジメル,ハジメル,0/4,*,",
                 "未知,未知語,*,*,*,*,*,未知,ミチ,ミチ,1/2,*,", "て,助詞,接続助詞,*,*,*,*,て,テ,テ,0/1,*,",
                 "ほしい,形容詞,非自立,*,*,形容詞・イ段,基本形,ほしい,ホシイ,ホシイ,2/3,*,"});
  size_t compared = 0;
  for (const auto& lines : all) {
    const std::vector<int> byRules = ChainFlags(lines, nullptr);
    const std::vector<int> byModel = ChainFlags(lines, &classifier);
    ASSERT_EQ(byRules.size(), byModel.size());
    ASSERT_FALSE(byModel.empty());
    // The rules leave the first node undecided; the model's pass sets it to 0.
    EXPECT_EQ(byModel[0], 0);
    std::string joined;
    for (const std::string& line : lines) joined += line.substr(0, line.find(',')) + "|";
    EXPECT_EQ(std::vector<int>(byModel.begin() + 1, byModel.end()), std::vector<int>(byRules.begin() + 1, byRules.end()))
        << joined;
    compared += byRules.size();
  }
  EXPECT_GT(compared, 60u);
}

// User words without a cost get their category's typical dictionary cost:
// within the dictionary's cost range, and not one value for every category.
TEST(LanguageDataTest, DefaultCostsDependOnTheCategory) {
  REQUIRE_LANGUAGE_DATA();
  const auto dict = ReadDictBin();
  const auto costOf = [&](const WordDictionary::Attributes& attributes) {
    WordDictionary dictionary;
    dictionary.AddCandidate(1, "テスト", attributes);
    JapaneseWordInfoComplementer::Result completed;
    EXPECT_TRUE(dict->complementer.Complement("テスト", dictionary.GetCandidateList(1).GetCandidate(0), completed));
    return completed.cost;
  };
  const int32_t noun = costOf({{"POS", "名詞"}, {"POS_GROUP1", "一般"}});
  const int32_t name = costOf({{"POS", "名詞"}, {"POS_GROUP1", "固有名詞"}, {"POS_GROUP2", "人名"}, {"POS_GROUP3", "姓"}});
  const int32_t verb = costOf({{"POS", "動詞"}, {"POS_GROUP1", "自立"}, {"CTYPE", "五段・ラ行"}, {"CFORM", "基本形"}});
  for (int32_t cost : {noun, name, verb}) {
    EXPECT_GT(cost, -32768);
    EXPECT_LT(cost, 32767);
  }
  EXPECT_FALSE(noun == name && name == verb) << noun;
}

// The neural accent entry "naa.bin" opened with its key file "naa.key" the
// way the analyzer opens it: two header words, the kind byte (2 for the
// neural accent model), then the body deciphered with the key.
class NeuralAccentEntry {
 public:
  explicit NeuralAccentEntry(const fs::path& folder = DataDir())
      : entry_(test::ReadFileBytes(folder / "naa.bin")),
        material_(test::ReadFileBytes(folder / "naa.key")),
        stream_(entry_.data(), entry_.size()),
        key_(nullptr, FreeKeyBuffer) {
    ReadValue<uint32_t>(stream_);
    ReadValue<uint32_t>(stream_);
    kind_ = ReadValue<uint8_t>(stream_);
    key_.reset(CreateVoiceDataKey({reinterpret_cast<const unsigned char*>(material_.data()), material_.size()}));
    ProtectKeyReadOnly(key_.get());
    decryptor_ = std::make_unique<StreamBlockDecryptor>(
        stream_, std::span<const unsigned char>(key_.get(), kVoiceDataKeySize));
    ProtectKeyNoAccess(key_.get());
  }

  int Kind() const { return kind_; }
  IInputStream& Body() { return *decryptor_; }

 private:
  std::string entry_;
  std::string material_;
  MemoryStream stream_;
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> key_;
  int kind_ = 0;
  std::unique_ptr<StreamBlockDecryptor> decryptor_;
};

// Labels of the 144-field layout with the given fields set; the rest "xx".
std::string LabelLine(const std::vector<std::pair<std::string, int>>& values) {
  std::string line = kLoquenJapaneseLabelTemplate;
  for (const auto& [name, value] : values) {
    const size_t at = line.find("/" + name + ":*");
    if (at == std::string::npos) throw std::invalid_argument(name);
    line.replace(at + name.size() + 2, 1, std::to_string(value));
  }
  std::string out;
  for (char c : line) out += c == '*' ? std::string("xx") : std::string(1, c);
  return out;
}

TEST(LanguageDataTest, NeuralAccentEntryReproducesTheAccentTypes) {
  REQUIRE_LANGUAGE_DATA();
  NeuralAccentEntry naa;
  ASSERT_EQ(naa.Kind(), 2);
  IInputStream& decryptor = naa.Body();
  JapaneseNeuralAccentAnalyzerOnnxRuntimeModule module;
  ASSERT_TRUE(module.Open(decryptor).IsSuccess());

  // One-noun accent phrases of 1 to 8 morae with every dictionary accent,
  // and one beyond the phrase (read flat), then phrases of a noun and a
  // particle: more than a window, with a silence around it. The particle's
  // first mora continues the phrase; its rule may move the accent, so only
  // the one-word phrases' patterns are checked.
  const LabelAnalyzer analyzer(kLoquenJapaneseLabelTemplate);
  AnalyzedLabel label;
  std::string expectedHigh, expectedChain;
  const auto add = [&](const std::string& line, char high, char chain) {
    AnalyzedLabel::Entry e;
    ASSERT_TRUE(analyzer.Analyze(line, e.fields));
    label.Add(std::move(e));
    expectedHigh += high;
    expectedChain += chain;
  };
  std::string silence = kLoquenJapaneseLabelTemplate;
  for (char& c : silence) c = c == '*' ? 'x' : c;
  add(silence, '?', '?');
  for (int morae = 1; morae <= 8; ++morae) {
    for (int type = 0; type <= morae + 1; ++type) {
      for (int p = 1; p <= morae; ++p) {
        // The accent types' patterns, written out independently.
        const int read = type > morae ? 0 : type;
        const bool high = read == 0 ? p > 1 : read == 1 ? p == 1 : (p > 1 && p <= read);
        add(LabelLine({{"SYC8", p}, {"SYC9", morae - p + 1}, {"SYC13", p == 1}, {"WDC1", 2}, {"WDC4", type},
                       {"WDC5", morae}, {"WDC7", 1}}),
            high ? 'h' : 'l', '0');
      }
    }
  }
  for (int morae = 2; morae <= 6; ++morae) {
    for (int p = 1; p <= morae + 1; ++p) {
      const bool particle = p == morae + 1;
      add(LabelLine({{"SYC8", p}, {"SYC9", morae - p + 2}, {"SYC13", p == 1 || particle}, {"WDC1", particle ? 13 : 2},
                     {"WDC4", particle ? 0 : 1}, {"WDC5", particle ? 1 : morae}, {"WDC7", particle ? 2 : 1},
                     {"WDP1", particle ? 2 : 0}}),
          '?', particle ? '1' : '0');
    }
  }
  add(silence, '?', '?');
  ASSERT_GT(label.GetSize(), 256u);

  std::vector<double> out(label.GetSize() * 5);
  ASSERT_TRUE(module.Run(label, out));
  std::string high, chain;
  for (size_t i = 0; i < label.GetSize(); ++i) {
    high += expectedHigh[i] == '?' ? '?' : out[i * 5 + 1] > out[i * 5 + 2] ? 'h' : 'l';
    chain += expectedChain[i] == '?' ? '?' : out[i * 5 + 3] > out[i * 5 + 4] ? '1' : '0';
  }
  EXPECT_EQ(high, expectedHigh);
  EXPECT_EQ(chain, expectedChain);
}

// The accent network inside the entry is a well-formed ONNX model by the
// ONNX project's own checker.
TEST(LanguageDataTest, NeuralAccentNetworkPassesTheOnnxChecker) {
  REQUIRE_LANGUAGE_DATA();
  NeuralAccentEntry naa;
  IInputStream& decryptor = naa.Body();
  Configuration skipped;
  skipped.FromStream(decryptor);
  std::string questions(ReadValue<uint64_t>(decryptor), '\0');
  ReadBlock(decryptor, questions.data(), questions.size());
  Configuration blockSettings;
  blockSettings.FromStream(decryptor);
  const int count = ReadValue<uint8_t>(decryptor);
  ASSERT_GE(count, 2) << "the network and its short windows";
  test::TempDir temp;
  std::string arguments;
  for (int i = 0; i < count; ++i) {
    std::string model(ReadValue<uint64_t>(decryptor), '\0');
    ReadBlock(decryptor, model.data(), model.size());
    const fs::path file = temp / ("accent" + std::to_string(i) + ".onnx");
    test::WriteFileBytes(file, model);
    arguments += " " + test::ShellQuote(file.string());
  }
  // Every model checks, and prints its window length and feature count.
  const auto result = test::RunCommand(
      test::ShellQuote(test::PythonExecutable()) + " -c " +
      test::ShellQuote("import onnx, sys\n"
                       "for path in sys.argv[1:]:\n"
                       "    m = onnx.load(path); onnx.checker.check_model(m, full_check=True)\n"
                       "    d = [d.dim_value for d in m.graph.input[0].type.tensor_type.shape.dim]\n"
                       "    print(d[1], d[2])") +
      arguments + " 2>&1");
  if (result.exitCode != 0 && result.output.find("No module named") != std::string::npos) {
    GTEST_SKIP() << "python3-onnx is not installed; run scripts/setup.sh";
  }
  ASSERT_EQ(result.exitCode, 0) << result.output;
  std::istringstream printed(result.output);
  int length = 0, features = 0, firstFeatures = 0;
  ASSERT_TRUE(printed >> length >> firstFeatures) << result.output;
  EXPECT_EQ(length, 256);
  for (int i = 1; i < count; ++i) {
    ASSERT_TRUE(printed >> length >> features) << result.output;
    EXPECT_LT(length, 256) << "model " << i;
    EXPECT_EQ(features, firstFeatures) << "model " << i;
  }
}

// カタナ・ハ (accent 1) | アメ (accent 0) | ココロ (accent 2), with the label
// codes and dictionary accents of their words.
void NounsAndParticle(StructuredText& text) {
  struct Word {
    std::vector<std::vector<const char*>> morae;
    const char* wordClass;
    const char* accent;
  };
  const std::vector<Word> words = {{{{"k", "a"}, {"t", "a"}, {"n", "a"}}, "02", "1"},
                                   {{{"w", "a"}}, "24", "0"},
                                   {{{"a"}, {"m", "e"}}, "02", "0"},
                                   {{{"k", "o"}, {"k", "o"}, {"r", "o"}}, "02", "2"}};
  for (const Word& w : words) {
    StructuredText::Word& word = text.InsertWord(text.GetWordCount(), "w");
    for (const auto& mora : w.morae) {
      StructuredText::Syllable syllable;
      for (const char* name : mora) {
        const std::string n = name;
        syllable.PushBackPhoneme(StructuredText::Phoneme(n, n.size() == 1 && std::string("aiueo").find(n) != std::string::npos ? "v" : "c"));
      }
      word.PushBackSyllable(syllable);
    }
    word.SetAttribute("_word_class", w.wordClass);
    word.SetAttribute("_lang_dependent_attr4", w.accent);
  }
  text.SetEndOfLinguisticPhrase(text.GetWord(1), true);
  text.SetEndOfLinguisticPhrase(text.GetWord(2), true);
}

// The whole estimation over a sentence of nouns and a particle that carry
// their label codes and dictionary accents: the model gives back the same
// phrases, and the particle は (rule 名詞%F1) keeps the noun's accent.
TEST(LanguageDataTest, NeuralAccentAnalyzerFollowsTheDictionaryAccents) {
  REQUIRE_LANGUAGE_DATA();
  NeuralAccentEntry naa;
  ASSERT_EQ(naa.Kind(), 2);
  IInputStream& decryptor = naa.Body();
  JapaneseNeuralAccentAnalyzer analyzer;
  ASSERT_TRUE(analyzer.Load(decryptor));

  StructuredText text;
  NounsAndParticle(text);
  ASSERT_TRUE(analyzer.Analyze(text));
  ASSERT_EQ(text.GetLinguisticPhraseCount(), 3u);
  EXPECT_EQ(text.GetLinguisticPhrase(0).GetWordCount(), 2u);
  const char* expected[] = {"hll", "l", "lh", "lhl"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(text.GetWord(i).GetAttribute("hl"), expected[i]) << i;
  EXPECT_EQ(text.GetLinguisticPhrase(0).GetAttribute("_lang_dependent_attr1"), "1");
  EXPECT_EQ(text.GetLinguisticPhrase(1).GetAttribute("_lang_dependent_attr1"), "0");
  EXPECT_EQ(text.GetLinguisticPhrase(2).GetAttribute("_lang_dependent_attr1"), "2");
}


// The deciphered payload of an entry: the question text and the networks
// (the full window first).
struct AccentPayload {
  std::string questions;
  std::vector<std::string> networks;
};

AccentPayload ReadPayload(NeuralAccentEntry& naa) {
  IInputStream& body = naa.Body();
  Configuration skipped;
  skipped.FromStream(body);
  AccentPayload payload;
  payload.questions.assign(ReadValue<uint64_t>(body), '\0');
  ReadBlock(body, payload.questions.data(), payload.questions.size());
  Configuration blockSettings;
  blockSettings.FromStream(body);
  const int count = ReadValue<uint8_t>(body);
  if (count == 0) throw std::runtime_error("no model");
  for (int i = 0; i < count; ++i) {
    std::string& network = payload.networks.emplace_back(ReadValue<uint64_t>(body), '\0');
    ReadBlock(body, network.data(), network.size());
  }
  return payload;
}

std::string PayloadBytes(const AccentPayload& payload) {
  MemoryStream stream;
  Configuration().ToStream(stream);
  WriteValue<uint64_t>(stream, payload.questions.size());
  WriteBlock(stream, payload.questions.data(), payload.questions.size());
  WriteOnnxRuntimeModelSet(stream, Configuration(), payload.networks);
  return stream.ToBytes();
}

bool Load(JapaneseNeuralAccentAnalyzer& analyzer, const AccentPayload& payload) {
  const std::string bytes = PayloadBytes(payload);
  MemoryStream stream(bytes.data(), bytes.size());
  return analyzer.Load(stream);
}

TEST(LanguageDataTest, NeuralAccentModelRefusesBrokenQuestionsAndOutputs) {
  REQUIRE_LANGUAGE_DATA();
  NeuralAccentEntry naa;
  const AccentPayload good = ReadPayload(naa);
  JapaneseNeuralAccentAnalyzer analyzer;
  ASSERT_TRUE(Load(analyzer, good));

  // A question on a field that the layout lacks: status 2, and the model
  // loaded before is gone.
  AccentPayload unknownField = good;
  unknownField.questions += "WDX1 {/WDX1:%d/WDX2:} MIN=0 MAX=256\n";
  EXPECT_FALSE(Load(analyzer, unknownField));
  EXPECT_FALSE(analyzer.IsLoaded());
  const std::string bytes = PayloadBytes(unknownField);
  MemoryStream stream(bytes.data(), bytes.size());
  JapaneseNeuralAccentAnalyzerOnnxRuntimeModule module;
  EXPECT_EQ(module.Open(stream).GetCode(), 2);

  // A network of four values per label instead of five.
  size_t features = 0;
  std::istringstream lines(good.questions);
  for (std::string line; std::getline(lines, line);) features += !line.empty() && line[0] != '#';
  OnnxModelDescription four;
  four.inputs = {{"features", {1, 256, static_cast<int64_t>(features)}}};
  four.outputs = {{"scores", {1, 256, 4}}};
  four.initializers = {{"w", {static_cast<int64_t>(features), 4}, std::vector<float>(features * 4, 0.0f)}};
  four.nodes = {{"MatMul", {"features", "w"}, {"scores"}}};
  ASSERT_TRUE(Load(analyzer, {good.questions, {EncodeOnnxModel(four)}}));
  StructuredText text;
  NounsAndParticle(text);
  try {
    analyzer.Analyze(text);
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "JapaneseNeuralAccentAnalyzerOnnxRuntimeModule::Run() Output size mismatch");
  }
}

// A label of count rows like the accent analyzer's: a leading silence, then
// accent phrases of words with random codes, accents and morae and a pause
// after some phrases, the last phrase cut to end the label.
AnalyzedLabel RandomPhrases(size_t count, uint32_t seed, const std::vector<std::string>& morae) {
  std::mt19937 random(seed);
  const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<uint32_t>(below)); };
  const LabelAnalyzer analyzer(kLoquenJapaneseLabelTemplate);
  std::vector<std::string> lines{LabelLine({})};
  int previousPos = 0, previousCtype = 0;
  while (lines.size() < count) {
    struct Word {
      int pos, ctype, cform, accent, morae;
    };
    std::vector<Word> words(static_cast<size_t>(1 + pick(4)));
    int length = 0;
    for (Word& w : words) {
      w = {1 + pick(25), pick(8), pick(8), 0, 1 + pick(4)};
      w.accent = pick(w.morae + 2);
      length += w.morae;
    }
    if (lines.size() + static_cast<size_t>(length) > count) {
      // The last phrase ends the label: one word of the rows left.
      words.resize(1);
      words[0].morae = length = static_cast<int>(count - lines.size());
      words[0].accent = pick(length + 2);
    }
    int p = 1;
    for (size_t k = 0; k < words.size(); ++k) {
      const Word& w = words[k];
      for (int m = 0; m < w.morae; ++m, ++p) {
        std::string line = LabelLine({{"SYC8", p}, {"SYC9", length - p + 1}, {"SYC13", m == 0}, {"WDC1", w.pos},
                                      {"WDC2", w.ctype}, {"WDC3", w.cform}, {"WDC4", w.accent}, {"WDC5", w.morae},
                                      {"WDC7", static_cast<int>(k + 1)}, {"WDP1", previousPos}, {"WDP2", previousCtype}});
        line.replace(line.find("-xx+"), 4, "-" + morae[static_cast<size_t>(pick(static_cast<int>(morae.size())))] + "+");
        lines.push_back(line);
      }
      previousPos = w.pos;
      previousCtype = w.ctype;
    }
    if (pick(3) == 0 && lines.size() < count) lines.push_back(LabelLine({}));
  }
  AnalyzedLabel label;
  for (const std::string& line : lines) {
    AnalyzedLabel::Entry entry;
    if (!analyzer.Analyze(line, entry.fields)) throw std::runtime_error(line);
    label.Add(std::move(entry));
  }
  return label;
}

// A label shorter than a short window comes out of it as out of the full
// window, row for row, whatever its length up to the window's.
TEST(LanguageDataTest, ShortWindowsGiveTheRowsOfTheFullWindow) {
  REQUIRE_LANGUAGE_DATA();
  NeuralAccentEntry naa;
  const AccentPayload all = ReadPayload(naa);
  ASSERT_GE(all.networks.size(), 2u);
  std::vector<std::string> morae;
  std::istringstream lines(all.questions);
  for (std::string line; std::getline(lines, line);) {
    const size_t open = line.find(" {*-");
    if (line.rfind("MORA_", 0) == 0 && open != std::string::npos) {
      morae.push_back(line.substr(open + 4, line.size() - open - 7));
    }
  }
  ASSERT_GT(morae.size(), 100u);
  const auto open = [](const AccentPayload& payload, JapaneseNeuralAccentAnalyzerOnnxRuntimeModule& module) {
    const std::string bytes = PayloadBytes(payload);
    MemoryStream stream(bytes.data(), bytes.size());
    return module.Open(stream).IsSuccess();
  };
  JapaneseNeuralAccentAnalyzerOnnxRuntimeModule windowed, full;
  ASSERT_TRUE(open(all, windowed));
  ASSERT_TRUE(open({all.questions, {all.networks[0]}}, full));
  for (size_t count = 1; count <= 70; ++count) {
    const AnalyzedLabel label = RandomPhrases(count, static_cast<uint32_t>(count), morae);
    ASSERT_EQ(label.GetSize(), count);
    std::vector<double> expected(count * 5), actual(count * 5);
    ASSERT_TRUE(full.Run(label, expected));
    ASSERT_TRUE(windowed.Run(label, actual));
    EXPECT_EQ(actual, expected) << count << " labels";
  }
}

// Two runs of the tool write the same model; only the key material differs.
TEST(LanguageDataTest, TwoBuildsGiveTheSameAccentPayload) {
  REQUIRE_LANGUAGE_DATA();
  const fs::path tool = test::BinaryDir() / "tools" / "build-language-data" / "build-language-data";
  const fs::path corpus = test::BinaryDir() / "language" / "manpages-ja-dev.txt";
  if (!fs::exists(tool) || !fs::exists(corpus)) GTEST_SKIP() << "the tool or its corpus is not built";
  test::TempDir temp;
  std::vector<AccentPayload> payloads;
  std::vector<std::string> keys;
  for (const char* run : {"first", "second"}) {
    const fs::path folder = temp / run / "ja_JP.UTF-8";
    const auto result = test::RunCommand(
        test::ShellQuote(tool.string()) + " --settings " +
        test::ShellQuote((test::SourceDir() / "resources/language/ja_JP/ja_JP.conf").string()) + " --dictionary " +
        test::ShellQuote("/var/lib/mecab/dic/open-jtalk/naist-jdic") + " --output " + test::ShellQuote(folder.string()) +
        " --corpus " + test::ShellQuote(corpus.string()) + " 2>&1");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    NeuralAccentEntry naa(folder);
    payloads.push_back(ReadPayload(naa));
    keys.push_back(test::ReadFileBytes(folder / "naa.key"));
  }
  EXPECT_EQ(payloads[0].questions, payloads[1].questions);
  EXPECT_TRUE(payloads[0].networks == payloads[1].networks);
  EXPECT_NE(keys[0], keys[1]);
}

// Without its corpus the tool stops with a message before it writes anything.
TEST(LanguageDataTest, MissingCorpusFailsTheBuild) {
  const fs::path tool = test::BinaryDir() / "tools" / "build-language-data" / "build-language-data";
  if (!fs::exists(tool)) GTEST_SKIP() << "the tool is not built";
  test::TempDir temp;
  const auto result = test::RunCommand(
      test::ShellQuote(tool.string()) + " --settings " +
      test::ShellQuote((test::SourceDir() / "resources/language/ja_JP/ja_JP.conf").string()) + " --dictionary " +
      test::ShellQuote("/var/lib/mecab/dic/open-jtalk/naist-jdic") + " --output " +
      test::ShellQuote((temp / "ja_JP.UTF-8").string()) + " --corpus " + test::ShellQuote((temp / "none.txt").string()) +
      " 2>&1");
  EXPECT_NE(result.exitCode, 0);
  EXPECT_NE(result.output.find("corpus"), std::string::npos) << result.output;
  EXPECT_FALSE(fs::exists(temp / "ja_JP.UTF-8"));
}

}  // namespace
}  // namespace plloquen2
