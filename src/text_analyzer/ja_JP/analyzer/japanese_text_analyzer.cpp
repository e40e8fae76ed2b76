/*
 * Runs the Japanese text analysis from loaded language data to words with accent, phrase, phoneme
 * and style attributes. Loading reads the settings first, then the neural accent model on a thread
 * of its own beside the other parts; a load that returns false leaves the analyzer cleared.
 * Analyze converts the words to full width, gets NJD nodes from the morphological step, and gives
 * each node a word of its own. The word, phrase, mora and style analyzers then work on those words
 * in a fixed order, which changes when a neural accent model is loaded. Node positions are bytes
 * of the full-width text and are mapped back to the caller's text at the transfer.
 */
#include "text_analyzer/ja_JP/analyzer/japanese_text_analyzer.h"

#include <filesystem>
#include <exception>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>

#include "foundation/crypto/stream_block_decryptor.h"
#include "foundation/crypto/voice_data_key.h"
#include "foundation/status/exceptions.h"
#include "foundation/status/log.h"
#include "foundation/stream/input_file.h"
#include "foundation/stream/stream_io.h"
#include "foundation/text/string_tokenizer.h"
#include "foundation/text/string_utilities.h"
#include "text_analyzer/full_width/full_width_converter.h"
#include "text_analyzer/ja_JP/style/japanese_style_analyzer.h"
#include "text_analyzer/ja_JP/user_dictionary/japanese_user_dictionary_converter.h"

namespace plloquen2 {

namespace {

constexpr const char* kDirectoryPart = "ja_JP.UTF-8";
// PrepareWords cuts explicit words to this many bytes; other words keep their full length.
constexpr size_t kMaxWordBytes = 1023;

// LoadFromDirectory needs every one of these to open; one missing file fails the load.
const char* const kDataEntries[] = {"naa.bin",    "dict.bin",    "sys.dic",      "unk.dic",     "matrix.bin",
                                    "char.bin",   "pos-id.def",  "left-id.def",  "right-id.def", "rewrite.def",
                                    "ap.bin",     "at.bin"};

std::string Key(const char* entry) { return std::string(kDirectoryPart) + "/" + entry; }

// Key material of the neural accent model: the entry named by the setting
// when the dictionary holds it, else the file of that name beside the
// registered "naa.bin".
bool ReadKeyMaterial(const StreamDictionary& data, const Configuration& settings, std::string& material) {
  const std::string name = settings.Get("NEURAL_ACCENT_KEY_FILE");
  // The setting must be a plain file name: with a separator or a dot name it could point outside
  // the folder of the model.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..") {
    return false;
  }
  const std::string key = std::string(kDirectoryPart) + "/" + name;
  if (data.Contains(key)) {
    IInputStream* stream = data.Get(key);
    // One byte more than the longest material allowed, so that longer material shows as too long
    // in the size check at the end and is not silently cut to a valid length.
    char buffer[kVoiceDataKeyMaterialMaxSize + 1];
    material.clear();
    size_t got = 0;
    // A read may return fewer bytes than asked for; only a read of 0 ends the material.
    while (got < sizeof(buffer)) {
      const size_t n = stream->Read(buffer + got, sizeof(buffer) - got);
      if (n == 0) break;
      got += n;
    }
    material.assign(buffer, got);
  } else {
    const std::string registered = data.GetRegisteredPath(Key("naa.bin"));
    if (registered.empty()) return false;
    const std::filesystem::path path = std::filesystem::path(registered).parent_path() / name;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    char buffer[kVoiceDataKeyMaterialMaxSize + 1];
    file.read(buffer, sizeof(buffer));
    material.assign(buffer, static_cast<size_t>(file.gcount()));
  }
  return material.size() >= kVoiceDataKeyMaterialMinSize && material.size() <= kVoiceDataKeyMaterialMaxSize;
}

// Length in bytes of the full-width text, signed so that the alignment in TransferNodes can notice
// an overshoot.
int64_t SpanOf(const NJDNode& node) { return static_cast<int64_t>(node.GetEnd()) - node.GetBegin(); }

std::string SurfaceOf(const NJDNode& node) { return node.IsStringEmpty() ? std::string() : node.GetString(); }

std::string Lookup(const std::map<std::string, std::string>& table, const std::string& key) {
  const auto it = table.find(key);
  return it == table.end() ? std::string() : it->second;
}

}  // namespace

// Writes one letter per mora. For n = 4, accent 0 gives "lhhh", 1 gives "hlll", 2 gives "lhll" and
// 3 gives "lhhl". An accent equal to n looks like accent 0, as the fall would come after the last
// mora. An accent outside 0 to n counts as 0. For n = 0 the result is false and out is unchanged.
bool MakeHighLowPattern(size_t n, int a, std::string& out) {
  if (n == 0) return false;
  if (a < 0 || static_cast<size_t>(a) > n) a = 0;
  if (a == 0) {
    out = "l" + std::string(n - 1, 'h');
  } else if (a == 1) {
    out = "h" + std::string(n - 1, 'l');
  } else {
    out = "l" + std::string(static_cast<size_t>(a) - 1, 'h') + std::string(n - static_cast<size_t>(a), 'l');
  }
  return true;
}

// "*" is the node's sign for no value. The attribute is then not written, so it stays missing
// after the clearing in TransferNodes.
void SetAttributeUnlessAsterisk(StructuredTextWord& word, const char* name, const std::string* value) {
  if (name == nullptr || value == nullptr || *value == "*") return;
  word.SetAttribute(name, *value);
}

// For two characters of three bytes and a limit of 4, byte 4 is a continuation byte and byte 3
// starts a character, so 3 bytes are kept. The early return makes text[limit] a valid index.
std::string CutAtCharacterBoundary(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t cut = limit;
  // Step back over continuation bytes (10xxxxxx) so the cut lands where a
  // character starts.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

// Reduces a pronunciation to katakana, the long-vowel mark and the devoicing mark, and drops all
// other characters without an error. Only a character cut off at the end of the value gives false,
// and out is then unchanged. A value with nothing to keep becomes empty and still succeeds.
bool NormalisePronunciation(const std::string& value, const ICharRange& range, std::string& out) {
  std::string result;
  size_t i = 0;
  while (i < value.size()) {
    const size_t size = range.GetCharSize(static_cast<unsigned char>(value[i]));
    if (i + size > value.size()) return false;
    if (size == 3) {
      const unsigned char b0 = static_cast<unsigned char>(value[i]);
      const unsigned char b1 = static_cast<unsigned char>(value[i + 1]);
      const unsigned char b2 = static_cast<unsigned char>(value[i + 2]);
      const uint32_t code = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
      uint32_t kept = 0;
      if (code >= 0x3041 && code <= 0x3093) {
        // Hiragana lie 0x60 below their katakana: か U+304B becomes カ U+30AB.
        kept = code + 0x60;
      } else if ((code >= 0x30A1 && code <= 0x30F6) || code == 0x30FC || code == 0x2019) {
        kept = code;
      }
      if (kept != 0) {
        result += static_cast<char>(0xE0 | (kept >> 12));
        result += static_cast<char>(0x80 | ((kept >> 6) & 0x3F));
        result += static_cast<char>(0x80 | (kept & 0x3F));
      }
    }
    i += size;
  }
  // Each kept character is three bytes long, so 1023 bytes are 341 whole characters and the cut
  // splits none.
  if (result.size() >= 1024) result.resize(1023);
  out = std::move(result);
  return true;
}

JapaneseTextAnalyzer::JapaneseTextAnalyzer(Language /*language*/) {}

JapaneseTextAnalyzer::~JapaneseTextAnalyzer() { Clear(); }

void JapaneseTextAnalyzer::Clear() {
  complementer_.Clear();
  mecabAnalyzer_.Clear();
  openJTalkAnalyzer_.Clear();
  wordAnalyzer_.Clear();
  phraseAnalyzer_.Clear();
  if (styleAnalyzer_ != nullptr) {
    styleAnalyzer_->Clear();
    // Analyze skips the style step while this pointer is null.
    styleAnalyzer_.reset();
  }
  moraPhonemeAnalyzer_.Clear();
  neuralAccentAnalyzer_.Clear();
  posConversions_.clear();
  for (auto* table : {&ctypeConversions_, &cformConversions_, &labelPosTable_, &labelCtypeTable_, &labelCformTable_,
                      &specialPronTable_}) {
    table->clear();
  }
}

// Runs on its own thread during LoadEntries, at the same time as LoadSteps. It must therefore not
// write loadingPart_ or other members that LoadSteps uses.
bool JapaneseTextAnalyzer::LoadNeuralAccent(const StreamDictionary& data, const Configuration& settings) {
  IInputStream* entry = data.GetByPath(kDirectoryPart, "/naa.bin");
  ReadValue<uint32_t>(*entry);
  ReadValue<uint32_t>(*entry);
  // The header values must be read before the decryptor is made, which goes on from where they
  // leave the stream. Any other value in this byte ends the load of the model.
  if (ReadValue<uint8_t>(*entry) != 2) return false;
  std::string material;
  if (!ReadKeyMaterial(data, settings, material)) return false;
  // FreeKeyBuffer is the deleter, so the key buffer is released on each way out, exceptions
  // included.
  std::unique_ptr<unsigned char, void (*)(unsigned char*)> key(
      CreateVoiceDataKey({reinterpret_cast<const unsigned char*>(material.data()), material.size()}), FreeKeyBuffer);
  ProtectKeyReadOnly(key.get());
  StreamBlockDecryptor decryptor(*entry, {key.get(), kVoiceDataKeySize});
  // From here on the buffer must not be read; only the construction of the decryptor has access to
  // it.
  ProtectKeyNoAccess(key.get());
  return neuralAccentAnalyzer_.Load(decryptor);
}

// Starts from a cleared analyzer, so a failed reload does not leave the old data in use. Only a
// StreamException becomes a result of false; other exceptions pass to the caller. loadingPart_
// holds the part that was being read last, which is why each step sets it before it starts.
bool JapaneseTextAnalyzer::Load(const StreamDictionary& data) {
  Clear();
  std::string reason = "its content is not valid";
  try {
    if (LoadEntries(data)) return true;
  } catch (const StreamException& error) {
    reason = error.what();
  }
  // The load has no caller to return a text to: the log says which part of
  // the data failed, so a damaged file or a bad user dictionary is named.
  Log(LogLevel::kError, std::string("JapaneseTextAnalyzer::Load() ") + loadingPart_ + " could not be loaded: " + reason);
  Clear();
  return false;
}

bool JapaneseTextAnalyzer::LoadEntries(const StreamDictionary& data) {
  // The settings come first: they name the key file of the neural accent
  // model. The dict.bin stream is read on from where the settings end.
  loadingPart_ = "The language data file dict.bin";
  IInputStream* dict = data.GetByPath(kDirectoryPart, "/dict.bin");
  Configuration settings;
  settings.FromStream(*dict);
  // The neural accent model (its decryption and its network session) loads
  // on a thread of its own beside the other steps: it reads only naa.bin and
  // its key and fills only its own analyzer. Its failure is reported first,
  // as when it loaded before them.
  std::future<bool> accent = std::async(std::launch::async, [&] { return LoadNeuralAccent(data, settings); });
  bool steps = false;
  std::exception_ptr stepsError;
  try {
    steps = LoadSteps(data, settings, *dict);
  } catch (...) {
    // Kept for later and not thrown on, so that the result of the accent thread is looked at
    // first.
    stepsError = std::current_exception();
  }
  const char* stepsPart = loadingPart_;
  // Set before get(), which waits for the thread and rethrows its exception here: Load then names
  // naa.bin. The part reached by LoadSteps is put back afterwards, for its own failure.
  loadingPart_ = "The neural accent model naa.bin";
  if (!accent.get()) return false;
  loadingPart_ = stepsPart;
  if (stepsError != nullptr) std::rethrow_exception(stepsError);
  return steps;
}

// Reads the rest of dict in its stored order: first the complementer, then the trie inside
// mecabAnalyzer_.Load. Swapping these or reading in between would shift all that follows.
bool JapaneseTextAnalyzer::LoadSteps(const StreamDictionary& data, const Configuration& settings,
                                     IInputStream& dict) {
  loadingPart_ = "The language data file dict.bin";
  const std::string conversionList = settings.Get("NJD_POS_CONVERT_LIST");
  const StringTokenizer items(conversionList, ",");
  for (const std::string& item : items.GetTokens()) {
    StringTokenizer fields(item, ":");
    // Each item needs exactly five parts separated by ":". The order of the items is kept, because
    // GetWordClass takes the first one that matches.
    if (fields.GetSize() != 5) return false;
    std::string parts[5];
    for (size_t k = 0; k < 5; ++k) {
      parts[k] = fields[k];
      Trim(parts[k]);
    }
    posConversions_.push_back({parts[0], parts[1], parts[2], parts[3], parts[4]});
  }
  const std::pair<const char*, std::map<std::string, std::string>*> tables[] = {
      {"NJD_CTYPE_CONVERT_TABLE", &ctypeConversions_}, {"NJD_CFORM_CONVERT_TABLE", &cformConversions_},
      {"LABEL_POS_TABLE", &labelPosTable_},            {"LABEL_CTYPE_TABLE", &labelCtypeTable_},
      {"LABEL_CFORM_TABLE", &labelCformTable_},        {"SPECIAL_PRON_TABLE", &specialPronTable_}};
  for (const auto& [key, table] : tables) {
    Configuration::TableGetter getter(*table, ',', ':');
    if (!settings.GetTable(key, getter)) return false;
  }
  // Must come before the user dictionary, whose conversion uses the complementer, and before the
  // analyzer, which reads on in the same stream.
  complementer_.FromStream(dict);

  // Nothing here depends on the process's character-type locale (all text
  // is handled as UTF-8 by our own tables), so the process-wide locale is
  // left as the embedding program set it.

  std::string userDictionary;
  const std::string userKey = Key("user.dict");
  if (data.Contains(userKey)) {
    // The conversion reads the dictionary through its own stream; dict.bin
    // stays where the complementer left it.
    loadingPart_ = "The user dictionary";
    if (!ConvertUserDictionary(*data.Get(userKey), complementer_, userDictionary)) return false;
  }
  // Names the user dictionary too when there is one, since its entries are part of this load and
  // can be what fails.
  loadingPart_ = userDictionary.empty() ? "The morphological dictionary (sys.dic, matrix.bin, char.bin, unk.dic)"
                                        : "The morphological dictionary (sys.dic, matrix.bin, char.bin, unk.dic) "
                                          "with the user dictionary";
  // Null stands for no user dictionary. An empty conversion result is treated the same way.
  if (!mecabAnalyzer_.Load(settings, data, userDictionary.empty() ? nullptr : userDictionary.c_str(), dict)) {
    return false;
  }

  wordAnalyzer_.Load(settings);
  phraseAnalyzer_.Load(settings);
  styleAnalyzer_ = std::make_unique<JapaneseStyleAnalyzer>();
  styleAnalyzer_->Load(settings);
  moraPhonemeAnalyzer_.Load(settings);

  loadingPart_ = "The accent phrase model ap.bin";
  return openJTalkAnalyzer_.LoadWithoutAccentTypeModel(settings, *data.GetByPath(kDirectoryPart, "/ap.bin"));
}

// Opens the files, registers them under their paths and passes them to Load. An empty directory
// name or a file that does not open gives false.
bool JapaneseTextAnalyzer::LoadFromDirectory(const std::string& directory, const std::string& userDictionaryPath) {
  Clear();
  if (directory.empty()) return false;
  // Owns the open files, of which data gets plain pointers. Declared before data, it is destroyed
  // after it, and both live until Load has returned.
  std::vector<std::unique_ptr<InputFile>> files;
  StreamDictionary data;
  const auto open = [&](const std::string& path, const std::string& registeredAs) {
    auto file = std::make_unique<InputFile>(path);
    if (!file->IsOpen()) return false;
    data.Add(true, registeredAs, file.get());
    files.push_back(std::move(file));
    return true;
  };
  const std::string folder = directory + "/" + kDirectoryPart + "/";
  for (const char* entry : kDataEntries) {
    if (!open(folder + entry, folder + entry)) {
      Clear();
      return false;
    }
    // Whatever its own path, the user dictionary is registered under the fixed key that LoadSteps
    // looks up.
    if (std::string(entry) == "dict.bin" && !userDictionaryPath.empty() &&
        !open(userDictionaryPath, std::string(kDirectoryPart) + "/user.dict")) {
      Clear();
      return false;
    }
  }
  return Load(data);
}

// Brings the words into the form the dictionary analysis works on. Node spans are later compared
// with the byte lengths set here, so the text must not change again before TransferNodes.
void JapaneseTextAnalyzer::PrepareWords(StructuredText& text) const {
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    StructuredTextWord& word = text.GetWord(i);
    if (word.GetText().empty()) continue;
    if (const auto hl = word.FindAttribute("hl")) {
      std::string lower(*hl);
      ToLowerAscii(lower);
      word.SetAttribute("hl", lower);
    }
    std::string converted = ConvertToFullWidth(word.GetText());
    if (word.IsExplicit()) converted = CutAtCharacterBoundary(converted, kMaxWordBytes);
    word.SetText(converted);
  }
}

// Stops at the first word whose pronunciation ends within a character. One made only of dropped
// characters, such as "abc", stays as an empty attribute, which the merging of explicit words
// takes as no pronunciation and not as a missing one.
bool JapaneseTextAnalyzer::NormalisePronunciations(StructuredText& text) const {
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    StructuredTextWord& word = text.GetWord(i);
    const auto value = word.FindAttribute("pronunciation");
    if (value == nullptr) continue;
    std::string normalised;
    if (!NormalisePronunciation(std::string(*value), charRange_, normalised)) return false;
    word.SetAttribute("pronunciation", normalised);
  }
  return true;
}

// With an explicit word in the text, the analysis without constraints is tried first and kept if
// the NJD step accepts it. If that analysis or its pronunciation attributes fail, the constrained
// one still runs; only a failure of TryUnconstrainedResult itself ends the step. Texts without
// explicit words go straight to the constrained analysis.
bool JapaneseTextAnalyzer::RunMorphologicalAndNjdSteps(StructuredText& text) {
  bool hasExplicit = false;
  for (size_t i = 0; i < text.GetWordCount() && !hasExplicit; ++i) hasExplicit = text.GetWord(i).IsExplicit();
  if (hasExplicit && mecabAnalyzer_.AnalyzeText(text) && mecabAnalyzer_.SetUserPronunciationAttributes(text)) {
    bool used = false;
    if (!openJTalkAnalyzer_.TryUnconstrainedResult(text, mecabAnalyzer_.GetFeatureLines(), &used)) return false;
    if (used) return true;
  }
  // The order matters: the pronunciation attributes are derived from the new feature lines and are
  // set before the NJD step receives the text.
  return mecabAnalyzer_.AnalyzeWithConstraints(text) && mecabAnalyzer_.SetUserPronunciationAttributes(text) &&
         openJTalkAnalyzer_.AnalyzeFeatureLines(text, mecabAnalyzer_.GetFeatureLines());
}

// Returns false for an empty text or as soon as a step fails; the words may then already be
// changed. A null phonemes skips the steps that adapt the result to a given phoneme sequence.
bool JapaneseTextAnalyzer::Analyze(StructuredText& text, const std::vector<std::string>* phonemes) {
  // Copied before PrepareWords replaces the texts, since TransferNodes needs the original bytes
  // for its positions.
  const std::string input = text.GetText();
  if (input.empty()) return false;
  PrepareWords(text);
  if (!NormalisePronunciations(text)) return false;
  // The morphological lines, the node list and its records are the size of
  // the text and serve only the transfer into the words: they go before the
  // steps that follow build the text's syllables and labels.
  const bool analysed = RunMorphologicalAndNjdSteps(text);
  mecabAnalyzer_.ReleaseLines();
  // The nodes are read here, so the transfer has to come before ReleaseText. Both releases also
  // happen when a step has failed.
  const bool transferred = analysed && TransferNodes(input, text);
  openJTalkAnalyzer_.ReleaseText();
  if (!transferred) return false;

  const bool neural = neuralAccentAnalyzer_.IsLoaded();
  if (!wordAnalyzer_.MarkWords(text) || !phraseAnalyzer_.SetAcousticPhrases(text) ||
      !phraseAnalyzer_.SetLinguisticPhrases(text)) {
    return false;
  }
  // Without a neural model the accents are final here. With one, this step waits until the model
  // has run, further down, so that it sees the new accents.
  if (!neural && !phraseAnalyzer_.SetLinguisticPhraseAttributes(text)) return false;
  if (!moraPhonemeAnalyzer_.Analyze(text)) return false;
  if (phonemes != nullptr) {
    // The given phonemes are applied before the neural analyzer runs, so it works on the phrases
    // and morae already adapted to them.
    if (!wordAnalyzer_.ApplyPhonemeSequence(text, phonemes) ||
        !phraseAnalyzer_.SetAcousticPhrasesFromPhonemes(text, phonemes) ||
        !moraPhonemeAnalyzer_.ApplyReferenceDevoicing(text, phonemes)) {
      return false;
    }
  }
  if (neural && (!neuralAccentAnalyzer_.Analyze(text) || !phraseAnalyzer_.SetLinguisticPhraseAttributes(text))) {
    return false;
  }
  if (styleAnalyzer_ != nullptr && !styleAnalyzer_->Analyze(text)) return false;
  return true;
}

// Makes words and nodes match one to one, then copies each node into its word. False means that
// the spans do not add up to the words. Node records that do not fit the node list throw
// std::logic_error.
bool JapaneseTextAnalyzer::TransferNodes(const std::string& inputText, StructuredText& text) {
  std::vector<int> begins;
  std::vector<int> ends;
  // Repeated only for the two maps, which give for each byte of the full-width text its place in
  // the original text.
  ConvertToFullWidth(inputText, &begins, &ends);
  NJD& njd = openJTalkAnalyzer_.GetNJD();
  const bool neural = neuralAccentAnalyzer_.IsLoaded();

  // Align: every leading node of a word gets a word of its own.
  const size_t wordCount = text.GetWordCount();
  // Words added so far; the original word k now stands at k + inserted.
  size_t inserted = 0;
  auto node = njd.Begin();
  for (size_t k = 0; k < wordCount; ++k) {
    size_t w = k + inserted;
    StructuredTextWord* word = &text.GetWord(w);
    static const char* const kept[] = {"chain", "is_exclamation", "is_question", "is_leader", "pitch"};
    const std::string hl = word->GetAttribute("hl");
    std::string keptValues[std::size(kept)];
    for (size_t a = 0; a < std::size(kept); ++a) keptValues[a] = word->GetAttribute(kept[a]);
    // Wipes all but the attributes saved above, so they have to be read first. With a neural model
    // the given pattern moves to "_tmphl", because "hl" is written anew below.
    word->ClearAttributes();
    if (neural && !hl.empty()) word->SetAttribute("_tmphl", hl);
    for (size_t a = 0; a < std::size(kept); ++a) {
      if (!keptValues[a].empty()) word->SetAttribute(kept[a], keptValues[a]);
    }

    // The spans of the nodes add up to the word's length; a node list that
    // runs out or overshoots the word cannot be transferred.
    if (node == njd.End()) return false;
    int64_t remainder = static_cast<int64_t>(word->GetText().size()) - SpanOf(**node);
    // A word of 12 bytes over nodes of 6, 3 and 3 leaves 6, then 3, then 0: two words are put in
    // front for the first two nodes, and the word itself, with its kept attributes, goes to the
    // last node.
    while (remainder != 0) {
      if (remainder < 0) return false;
      text.InsertWord(w, SurfaceOf(**node), false, true);
      ++w;
      ++inserted;
      // Fetched again because the insertion has moved the word one place on and may have moved the
      // storage too.
      word = &text.GetWord(w);
      ++node;
      if (node == njd.End()) return false;
      remainder -= SpanOf(**node);
    }
    // An explicit word keeps its own text, even where the surface of the node differs.
    if (!word->IsExplicit()) word->SetText(SurfaceOf(**node));
    ++node;
  }
  // Nodes left over would have no word, and the copy below relies on word j belonging to node j.
  if (node != njd.End()) return false;

  // Copy the nodes into their words.
  const std::vector<OpenJTalkAnalyzer::NodeInfo>& records = openJTalkAnalyzer_.GetNodeInfos();
  size_t record = 0;
  size_t position = 0;
  size_t moraOffset = 0;
  size_t j = 0;
  for (auto it = njd.Begin(); it != njd.End(); ++it, ++j) {
    const NJDNode& current = **it;
    StructuredTextWord& word = text.GetWord(j);
    SetAttributeUnlessAsterisk(word, "pos", &current.GetPos());
    SetAttributeUnlessAsterisk(word, "pos_group1", &current.GetPosGroup1());
    SetAttributeUnlessAsterisk(word, "pos_group2", &current.GetPosGroup2());
    SetAttributeUnlessAsterisk(word, "pos_group3", &current.GetPosGroup3());
    SetAttributeUnlessAsterisk(word, "ctype", &current.GetCtype());
    SetAttributeUnlessAsterisk(word, "cform", &current.GetCform());
    SetAttributeUnlessAsterisk(word, "original", &current.GetOrig());
    SetAttributeUnlessAsterisk(word, "_read", &current.GetRead());
    const std::string accent = std::to_string(current.GetAcc());
    const std::string chain = std::to_string(current.GetChainFlag());
    SetAttributeUnlessAsterisk(word, "_accent_phrase_accent", &accent);
    SetAttributeUnlessAsterisk(word, "_accent_phrase_chain", &chain);
    if (current.GetBegin() >= 0 && static_cast<size_t>(current.GetBegin()) < begins.size()) {
      word.SetAttribute("begin_byte_index", std::to_string(begins[current.GetBegin()]));
    }
    // The end is exclusive, so the last byte is one before it: a node from 3 to 9 takes begins[3]
    // and ends[8]. An end of 0 has no last byte and sets nothing.
    if (current.GetEnd() >= 1 && static_cast<size_t>(current.GetEnd()) <= ends.size()) {
      word.SetAttribute("end_byte_index", std::to_string(ends[current.GetEnd() - 1]));
    }
    SetAttributeUnlessAsterisk(word, "pronunciation", &current.GetPron());

    // Chain flag 0 starts a new accent phrase and with it the next record. The first node is left
    // out, since record 0 is already its own.
    if (current.GetChainFlag() == 0 && j != 0) {
      ++record;
      position = 0;
      moraOffset = 0;
    }
    if (records.empty()) throw std::logic_error("node info list is empty.");
    if (record >= records.size() || position >= records[record].moraCounts.size()) {
      throw std::logic_error("Invalid index");
    }
    const size_t morae = static_cast<size_t>(records[record].moraCounts[position]);
    // The pattern covers the whole phrase with one letter per mora: for mora counts 2 and 3 and
    // the pattern "lhhhl", the words get "lh" and "hhl".
    if (records[record].userPattern.size() < moraOffset + morae) throw std::logic_error("Invalid index");
    if (morae > 0) {
      std::string pattern = records[record].userPattern.substr(moraOffset, morae);
      if (neural) {
        // With a neural model the letters from the record are replaced by a pattern made from this
        // node's accent alone, and the accent is kept as "_dict_accent" for the label attributes.
        MakeHighLowPattern(morae, current.GetAcc(), pattern);
        word.SetAttribute("_dict_accent", accent);
      }
      word.SetAttribute("hl", pattern);
    }
    moraOffset += morae;
    ++position;
    word.SetExplicit(true);
  }
  // Comes after the copy, as the label attributes are built from the part of speech, "hl" and
  // "_dict_accent" set there.
  WriteLabelAttributes(text);
  return true;
}

// Derives the label codes of each word that is not a mark. Conjugation type and form take two
// steps, from the value to a family and from the family to its code; a miss in either gives "xx".
void JapaneseTextAnalyzer::WriteLabelAttributes(StructuredText& text) const {
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    StructuredTextWord& word = text.GetWord(i);
    if (word.IsMark()) continue;
    word.SetAttribute("_word_class", GetWordClass(word.GetAttribute("pos"), word.GetAttribute("pos_group1"),
                                                  word.GetAttribute("pos_group2"), word.GetAttribute("pos_group3")));
    const auto convert = [&](const std::string& value, const std::map<std::string, std::string>& conversion,
                             const std::map<std::string, std::string>& labels) {
      const auto family = conversion.find(value);
      if (family == conversion.end()) return std::string("xx");
      const auto code = labels.find(family->second);
      return code == labels.end() ? std::string("xx") : code->second;
    };
    word.SetAttribute("_lang_dependent_attr1", convert(word.GetAttribute("ctype"), ctypeConversions_, labelCtypeTable_));
    word.SetAttribute("_lang_dependent_attr2", convert(word.GetAttribute("cform"), cformConversions_, labelCformTable_));
    word.SetAttribute("_lang_dependent_attr3", word.GetAttribute("hl"));
    word.SetAttribute("_lang_dependent_attr4", word.GetAttribute("_dict_accent"));
  }
}

// The first record that fits the part of speech and all three groups decides, with "*" fitting any
// group. If it gives no code, or "xx", the first record with the same part of speech is used
// whatever its groups. So a word whose group is not listed gets the class of its part of speech's
// first record.
std::string JapaneseTextAnalyzer::GetWordClass(const std::string& pos, const std::string& group1,
                                               const std::string& group2, const std::string& group3) const {
  std::string result = "xx";
  const auto matches = [](const std::string& pattern, const std::string& value) {
    return pattern == "*" || pattern == value;
  };
  for (const PosConversion& record : posConversions_) {
    if (record.pos == pos && matches(record.group1, group1) && matches(record.group2, group2) &&
        matches(record.group3, group3)) {
      const std::string value = Lookup(labelPosTable_, record.labelKey);
      // Lookup returns an empty text for a missing key as well, so the count tells a missing key,
      // which leaves "xx", from an empty code.
      if (labelPosTable_.count(record.labelKey) != 0) result = value;
      // Stops even when the label key has no code: later records that also fit are not tried, and
      // the second loop takes over.
      break;
    }
  }
  if (result != "xx") return result;
  for (const PosConversion& record : posConversions_) {
    if (record.pos == pos) {
      if (labelPosTable_.count(record.labelKey) != 0) result = Lookup(labelPosTable_, record.labelKey);
      break;
    }
  }
  return result;
}

}  // namespace plloquen2
