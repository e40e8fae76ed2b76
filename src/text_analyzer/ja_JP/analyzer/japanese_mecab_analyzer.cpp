/*
 * Turns a document's words into the feature lines of the NJD steps, in one of two ways.
 * AnalyzeText runs the analyzer over the plain text and stores its lines as they come.
 * AnalyzeWithConstraints first fills rawLines_ under the words' constraints, runs again without
 * the constraints that gave incomplete lines, and then folds the lines of each explicit word into
 * one. Lines and words are matched throughout by counting surface bytes, so both must cover the
 * same text. SetUserPronunciationAttributes works on the lines of either way and has to run before
 * ReleaseLines; each analysis drops the lines of the one before.
 */
#include "text_analyzer/ja_JP/analyzer/japanese_mecab_analyzer.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "text_analyzer/ja_JP/njd/njd.h"

namespace plloquen2 {

// The code below addresses these by field number, so the order is fixed: 1 to 7 make the
// constraint, 7 to 9 are joined when lines merge, and 10 is the accent text.
const char* const kNjdAttributeNames[13] = {"_dummy", "pos",     "pos_group1",  "pos_group2", "pos_group3",
                                            "ctype",  "cform",   "original",    "_read",      "pronunciation",
                                            "_accent", "_chain_rule", "chain"};

namespace {

constexpr size_t kFieldCount = 13;
// A line with fewer fields than this makes CheckResult drop the constraint of its word. Records
// are padded to kFieldCount, which adds the chain flag.
constexpr size_t kMecabFieldCount = 12;  // surface and eleven features
// The three UTF-8 bytes of U+2019; RemoveDevoicingMarks skips by this length.
constexpr const char* kDevoicingMark = "\xE2\x80\x99";

// The byte span of every word in the document's text.
std::vector<size_t> WordOffsets(const StructuredText& text) {
  std::vector<size_t> offsets;
  offsets.reserve(text.GetWordCount() + 1);
  size_t offset = 0;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    offsets.push_back(offset);
    offset += text.GetWord(i).GetText().size();
  }
  // The end of the text closes the list, so word i covers offsets[i] up to offsets[i + 1]: words
  // of 6 and 3 bytes give 0, 6, 9. Even a text without words has this one entry.
  offsets.push_back(offset);
  return offsets;
}

// The constraint text of a word's attributes "pos" to "original", each "*"
// when empty; nonEmpty tells whether any of them was given.
std::string ConstraintPrefix(const StructuredTextWord& word, bool& nonEmpty) {
  // A word with only "pos" set to 名詞 gives "名詞,*,*,*,*,*,*". The callers add the reading and the
  // pronunciation as eighth and ninth entries.
  std::string text;
  nonEmpty = false;
  for (size_t j = 1; j <= 7; ++j) {
    const std::string value = word.GetAttribute(kNjdAttributeNames[j]);
    if (j > 1) text += ',';
    if (value.empty()) {
      text += '*';
    } else {
      text += value;
      nonEmpty = true;
    }
  }
  return text;
}

size_t SurfaceLength(const std::string& line) {
  const size_t comma = line.find(',');
  return comma == std::string::npos ? line.size() : comma;
}

// The mora count after the last "/" of an accent text; 0 for an empty
// part or "*".
uint64_t AccentMoraCount(const std::string& accent) {
  const size_t slash = accent.rfind('/');
  const std::string part = slash == std::string::npos ? accent : accent.substr(slash + 1);
  if (part.empty() || part == "*") return 0;
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error == std::errc::result_out_of_range) {
    throw std::out_of_range("JapaneseMecabAnalyzer::AnalyzeWithConstraints() Mora count is out of range: " + part);
  }
  // from_chars stops at the first character that is no digit, so a part such as "3a" is caught by
  // the end check and not by the error code.
  if (error != std::errc() || end != part.data() + part.size()) {
    throw std::invalid_argument("JapaneseMecabAnalyzer::AnalyzeWithConstraints() Mora count is not a number: " + part);
  }
  return value;
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// "a,,b" gives three fields and "a," gives two, the last one empty, so field numbers hold even
// where values are missing.
std::vector<std::string> SplitFeatureFields(const std::string& line) {
  std::vector<std::string> fields;
  if (line.empty()) return fields;
  size_t start = 0;
  while (true) {
    const size_t comma = line.find(',', start);
    if (comma == std::string::npos) {
      fields.push_back(line.substr(start));
      break;
    }
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  return fields;
}

std::string RemoveDevoicingMarks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // Near the end of the text compare() sees fewer than three bytes and finds them unequal, so no
    // length check is needed.
    if (text.compare(i, 3, kDevoicingMark) == 0) {
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

bool IsNumeralLine(const std::vector<std::string>& fields) {
  return (fields.size() > 2 && fields[2] == "数") || (fields.size() > 3 && fields[3] == "助数詞");
}

// The struct must be prepared before anything else, because Clear, which Load and the destructor
// call, begins by releasing it.
JapaneseMecabAnalyzer::JapaneseMecabAnalyzer() { Mecab_prepare(&mecab_); }

JapaneseMecabAnalyzer::~JapaneseMecabAnalyzer() { Clear(); }

// The trie is read from wherever the stream stands, so the caller must have read all that precedes
// it. Each failure that returns false goes through Clear, so no half-filled lists stay behind.
bool JapaneseMecabAnalyzer::Load(const Configuration& configuration, const StreamDictionary& dictionary,
                                 const char* userDictionary, IInputStream& stream) {
  Clear();
  const std::pair<const char*, std::vector<std::string>*> lists[] = {
      {"MORA_LIST", &moraList_},           {"UNKNOWN_COMPOUND_POS", &compoundPos_},
      {"POS_LIST", &posList_},             {"POS_GROUP1_LIST", &posGroup1List_},
      {"POS_GROUP2_LIST", &posGroup2List_}, {"POS_GROUP3_LIST", &posGroup3List_}};
  for (const auto& [key, list] : lists) {
    Configuration::ListGetter getter(*list, ',');
    if (!configuration.GetList(key, getter)) {
      Clear();
      return false;
    }
  }
  // MergeExplicitWord copies items 0 to 3 into the part-of-speech fields without a check of its
  // own.
  if (compoundPos_.size() != 4) {
    Clear();
    return false;
  }
  trie_.FromStream(stream);
  if (Mecab_load_from_stream(&mecab_, dictionary, userDictionary) != 1) {
    Clear();
    return false;
  }
  return true;
}

// Swapping with an empty vector gives the memory back, which clear() would keep as capacity.
void JapaneseMecabAnalyzer::ReleaseLines() {
  std::vector<bool>().swap(retryMarks_);
  std::vector<std::string>().swap(rawLines_);
  std::vector<std::string>().swap(featureLines_);
}

void JapaneseMecabAnalyzer::Clear() {
  Mecab_release(&mecab_);
  // Prepared again at once, so that the next Load, Clear or destructor finds a struct it can
  // release.
  Mecab_prepare(&mecab_);
  retryMarks_.clear();
  rawLines_.clear();
  featureLines_.clear();
  trie_.Clear();
  moraList_.clear();
  compoundPos_.clear();
  posList_.clear();
  posGroup1List_.clear();
  posGroup2List_.clear();
  posGroup3List_.clear();
}

size_t JapaneseMecabAnalyzer::CountMorae(const std::string& pronunciation) const {
  return charRange_.CountMatches(pronunciation, moraList_);
}

// The only boundary given is the start of the text, so a line may run across word borders. The
// lines go straight to featureLines_; rawLines_ stays empty and nothing is merged.
bool JapaneseMecabAnalyzer::AnalyzeText(const StructuredText& text) {
  retryMarks_.clear();
  rawLines_.clear();
  featureLines_.clear();
  const std::string sentence = text.GetText();
  const size_t boundary = 0;
  return Mecab_analyze_with_constraints(&mecab_, sentence.c_str(), &boundary, 1, nullptr, 0, nullptr, nullptr,
                                        nullptr, 0, &featureLines_) == 1;
}

bool JapaneseMecabAnalyzer::AnalyzeConstrained(const StructuredText& text, std::vector<std::string>& lines) {
  const std::vector<size_t> offsets = WordOffsets(text);
  // The last offset is the end of the text and no word start, so it is left out.
  std::vector<size_t> boundaries(offsets.begin(), offsets.end() - 1);
  std::vector<size_t> featureBegins;
  std::vector<size_t> featureEnds;
  std::vector<std::string> features;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    // On the first pass retryMarks_ is empty and the size test lets each word through. On the
    // second pass the words marked by CheckResult run without a constraint, though their starts
    // remain boundaries.
    if (i < retryMarks_.size() && retryMarks_[i]) continue;
    bool nonEmpty = false;
    std::string constraint = ConstraintPrefix(text.GetWord(i), nonEmpty);
    if (!nonEmpty) continue;
    featureBegins.push_back(offsets[i]);
    featureEnds.push_back(offsets[i + 1]);
    // Reading and pronunciation stay open here; LookUpUserPronunciation is the one that fixes the
    // pronunciation.
    features.push_back(constraint + ",*,*");
  }
  // The pointers are taken only once the list is complete: a growing vector moves its strings, and
  // c_str() of a moved string may no longer hold.
  std::vector<const char*> featurePointers;
  for (const std::string& feature : features) featurePointers.push_back(feature.c_str());
  const std::string sentence = text.GetText();
  return Mecab_analyze_with_constraints(&mecab_, sentence.c_str(), boundaries.data(), boundaries.size(), nullptr, 0,
                                        featureBegins.data(), featureEnds.data(), featurePointers.data(),
                                        features.size(), &lines) == 1;
}

// Finds the words whose constraint led to incomplete lines. A line counts for the word in which it
// starts, and a word without text takes no line. False means a line without any field, not that a
// retry is due.
bool JapaneseMecabAnalyzer::CheckResult(const StructuredText& text) {
  retryMarks_.assign(text.GetWordCount(), false);
  size_t line = 0;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    // Signed, because a line may be longer than what is left of the word and take the remainder
    // below zero.
    int64_t remainder = static_cast<int64_t>(text.GetWord(i).GetText().size());
    while (line < rawLines_.size() && remainder > 0) {
      const std::vector<std::string> fields = SplitFeatureFields(rawLines_[line]);
      if (fields.empty()) return false;
      if (fields.size() < kMecabFieldCount) retryMarks_[i] = true;
      remainder -= static_cast<int64_t>(fields[0].size());
      ++line;
    }
  }
  return true;
}

bool JapaneseMecabAnalyzer::AnalyzeWithConstraints(const StructuredText& text) {
  retryMarks_.clear();
  rawLines_.clear();
  featureLines_.clear();
  if (!AnalyzeConstrained(text, rawLines_)) return false;
  if (!CheckResult(text)) return false;
  // One retry is made at most, and its lines are taken without another check. The marks from the
  // first pass must still be in place, since AnalyzeConstrained reads them to leave constraints
  // out.
  if (std::find(retryMarks_.begin(), retryMarks_.end(), true) != retryMarks_.end()) {
    rawLines_.clear();
    if (!AnalyzeConstrained(text, rawLines_)) return false;
  }
  featureLines_.reserve(rawLines_.size());
  return BuildFeatureLines(text);
}

// Tells whether an explicit word is a numeral of several lines that should stay separate for the
// later numeral rules. It must have no attribute from "pos" to "_read", not even an empty one, and
// each line over it must be a numeral line. If it has a pronunciation, the rules must arrive at
// exactly that one; otherwise the word is merged.
bool JapaneseMecabAnalyzer::IsNumeralRun(const StructuredTextWord& word, size_t lineIndex) const {
  for (size_t j = 1; j <= 8; ++j) {
    if (word.FindAttribute(kNjdAttributeNames[j]) != nullptr) return false;
  }
  const size_t length = word.GetText().size();
  if (length == 0) return false;
  std::vector<std::string> covered;
  size_t reached = 0;
  for (size_t line = lineIndex; line < rawLines_.size() && reached < length; ++line) {
    const std::vector<std::string> fields = SplitFeatureFields(rawLines_[line]);
    if (!IsNumeralLine(fields)) return false;
    reached += SurfaceLength(rawLines_[line]);
    covered.push_back(rawLines_[line]);
  }
  // A single line has nothing to keep apart, so it takes the normal path of an explicit word.
  if (covered.size() < 2) return false;
  const auto given = word.FindAttribute("pronunciation");
  if (given == nullptr) return true;
  NJD njd;
  njd.LoadFeatureLines(covered);
  njd.ApplyPronunciationRules();
  njd.ApplyNumeralRules();
  std::string joined;
  for (const auto& node : njd.GetNodes()) {
    if (node->GetPron() != "*") joined += node->GetPron();
  }
  // The match is exact, and devoicing rules have not run on these nodes, so a given pronunciation
  // with devoicing marks matches only if the lines have the same marks.
  return joined == *given;
}

std::string JapaneseMecabAnalyzer::MergeExplicitWord(const StructuredTextWord& word, size_t& lineIndex) const {
  const size_t length = word.GetText().size();
  std::vector<std::string> record(kFieldCount);
  std::vector<std::string> covered;
  bool first = true;
  bool merged = false;
  while (lineIndex < rawLines_.size() && record[0].size() < length) {
    const std::string& line = rawLines_[lineIndex++];
    covered.push_back(line);
    std::vector<std::string> fields = SplitFeatureFields(line);
    // Pads short lines so that fields up to 12 can be read. The accent text is then empty, which
    // counts as unstarred.
    fields.resize(kFieldCount);
    record[0] += fields[0];
    const bool starred = fields[10].find('*') != std::string::npos;
    if (first) {
      for (size_t j = 1; j < kFieldCount; ++j) record[j] = fields[j];
      if (!starred) first = false;
    } else if (!starred) {
      // A "*" in one base form makes the joined one "*" for good.
      if (fields[7] == "*") {
        record[7] = "*";
      } else if (record[7] != "*") {
        record[7] += fields[7];
      }
      for (size_t j : {size_t{8}, size_t{9}}) {
        // Likewise an empty reading or pronunciation empties the joined field, and later lines
        // cannot fill it again.
        if (fields[j].empty()) {
          record[j].clear();
        } else if (!record[j].empty()) {
          record[j] += fields[j];
        }
      }
      merged = true;
    }
  }
  // The accent text holds only for the pronunciation it was made for: "1/3" stays beside three
  // morae and is dropped beside four, after which the loop below writes "0/4".
  if (CountMorae(record[9]) != AccentMoraCount(record[10])) record[10].clear();

  const auto setCompound = [&]() {
    for (size_t j = 0; j < 4; ++j) record[1 + j] = compoundPos_[j];
    record[5].clear();
    record[6].clear();
    record[10].clear();
    record[11].clear();
  };
  // A merged word starts as an unknown compound with no accent. The covered lines then run through
  // the NJD rules, and only if these join them into a single node do its values replace the
  // compound's. With more nodes left, the joined pronunciation stays and the accent becomes 0.
  if (merged) {
    setCompound();
    NJD njd;
    njd.LoadFeatureLines(covered);
    njd.ApplyPronunciationRules();
    njd.ApplyNumeralRules();
    njd.ApplyAccentPhraseRules(nullptr);
    njd.ApplyAccentTypeRules(nullptr);
    njd.ApplyDevoicingRules();
    if (njd.GetSize() == 1) {
      const NJDNode& node = *njd.GetNodes().front();
      record[9].clear();
      setCompound();
      const std::pair<size_t, const std::string*> taken[] = {
          {9, &node.GetPron()},       {1, &node.GetPos()},   {2, &node.GetPosGroup1()}, {3, &node.GetPosGroup2()},
          {4, &node.GetPosGroup3()}, {5, &node.GetCtype()}, {6, &node.GetCform()}};
      for (const auto& [j, value] : taken) {
        if (*value != "*") record[j] = *value;
      }
      // Has to follow the loop above, since the morae are counted on the pronunciation just taken:
      // accent 2 over four morae gives "2/4".
      record[10] = std::to_string(node.GetAcc()) + "/" + std::to_string(CountMorae(record[9]));
      if (node.GetChainRule() != "*") record[11] = node.GetChainRule();
    }
  }

  const size_t morae = CountMorae(record[9]);
  bool knownPos = false;
  std::string out = record[0];
  for (size_t j = 1; j <= 12; ++j) {
    const std::string user = word.GetAttribute(kNjdAttributeNames[j]);
    std::string& value = record[j];
    if (!user.empty() && user != value) {
      if (j == 1) {
        // Set when the word's own part of speech differs from the record's and is in POS_LIST. The
        // groups and conjugation found for the other part of speech no longer apply, so fields 2
        // to 6 become "*" below unless the word gives them.
        knownPos = Contains(posList_, user);
      } else if (j == 5 || j == 6 || j == 7) {
        value = user;
      }
    }
    // An attribute that is present but empty is not the same as a missing one: it asks for no
    // pronunciation. The accent is changed here because field 10 is written in the next round.
    if (j == 9 && user.empty() && word.FindAttribute("pronunciation") != nullptr) {
      value = "*";
      record[10] = "*/*";
    }
    out += ',';
    if (value.empty()) {
      // Defaults for empty fields: the base form falls back to the surface, reading and
      // pronunciation stay empty, the accent becomes 0 over the counted morae, and the rest become
      // "*".
      if (j == 7) {
        out += record[0];
      } else if (j == 8 || j == 9) {
        // left empty
      } else if (j == 10) {
        out += "0/" + std::to_string(morae);
      } else {
        out += '*';
      }
    } else if (knownPos && user.empty() && j >= 2 && j <= 6) {
      out += '*';
    } else {
      out += value;
    }
  }
  return out;
}

// The line position moves on in step with the words, so each raw line is used once. Words that are
// not explicit and numeral runs keep their lines unchanged; an explicit word without text takes
// none.
bool JapaneseMecabAnalyzer::BuildFeatureLines(const StructuredText& text) {
  size_t line = 0;
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    const StructuredTextWord& word = text.GetWord(i);
    const size_t length = word.GetText().size();
    if (!word.IsExplicit() || IsNumeralRun(word, line)) {
      size_t reached = 0;
      while (line < rawLines_.size() && reached < length) {
        reached += SurfaceLength(rawLines_[line]);
        featureLines_.push_back(rawLines_[line++]);
      }
    } else if (length > 0 && line < rawLines_.size()) {
      featureLines_.push_back(MergeExplicitWord(word, line));
    }
  }
  return true;
}

// Analyzes the surface alone, with the pronunciation as part of the constraint, to find a
// dictionary accent for it. The outputs are written only on success.
bool JapaneseMecabAnalyzer::LookUpUserPronunciation(const StructuredTextWord& word, const std::string& pronunciation,
                                                    std::string& accent, std::string& chainRule) {
  const std::string& surface = word.GetText();
  if (surface.empty() || pronunciation.empty()) return false;
  bool nonEmpty = false;
  const std::string constraint = ConstraintPrefix(word, nonEmpty) + ",*," + pronunciation;
  const size_t boundary = 0;
  const size_t begin = 0;
  const size_t end = surface.size();
  const char* feature = constraint.c_str();
  std::vector<std::string> lines;
  if (Mecab_analyze_with_constraints(&mecab_, surface.c_str(), &boundary, 1, nullptr, 0, &begin, &end, &feature, 1,
                                     &lines) != 1) {
    return false;
  }
  // More than one line means that no single entry has this surface with this pronunciation.
  if (lines.size() != 1) return false;
  const std::vector<std::string> fields = SplitFeatureFields(lines[0]);
  if (fields.size() < kMecabFieldCount || fields[9] != pronunciation) return false;
  const std::string& found = fields[10];
  if (found.empty() || found.find('*') != std::string::npos || found.find('/') == std::string::npos ||
      found.find(':') != std::string::npos) {
    return false;
  }
  accent = found;
  chainRule = fields[11] == "*" ? std::string() : fields[11];
  return true;
}

// Matches words with feature lines by bytes and looks up an accent where an explicit word's
// pronunciation differs from the dictionary's. False means the lines end before the words do or
// one has no fields. The lookups fill a list of their own, so featureLines_ is unchanged.
bool JapaneseMecabAnalyzer::SetUserPronunciationAttributes(StructuredText& text) {
  struct LineNote {
    size_t length;
    std::string pronunciation;
    bool numeral;
  };
  std::vector<LineNote> notes;
  notes.reserve(featureLines_.size());
  for (const std::string& line : featureLines_) {
    const std::vector<std::string> fields = SplitFeatureFields(line);
    if (fields.empty()) return false;
    LineNote note{fields[0].size(), {}, IsNumeralLine(fields)};
    if (fields.size() >= 10 && fields[9] != "*") note.pronunciation = fields[9];
    notes.push_back(std::move(note));
  }

  size_t line = 0;
  size_t inside = 0;  // bytes of the current line taken by earlier words
  for (size_t i = 0; i < text.GetWordCount(); ++i) {
    StructuredTextWord& word = text.GetWord(i);
    const bool startsAligned = inside == 0;
    size_t remainder = word.GetText().size();
    std::string joined;
    bool numeral = false;
    while (remainder > 0) {
      if (line >= notes.size()) return false;
      const size_t available = notes[line].length - inside;
      if (available <= remainder) {
        // A line split by a word border gives its pronunciation to neither word. With lines of 6
        // and 9 bytes over words of 9 and 6, the second line starts in the first word and ends in
        // the second, so neither word is aligned.
        if (inside == 0) {
          joined += notes[line].pronunciation;
          numeral = numeral || notes[line].numeral;
        }
        remainder -= available;
        ++line;
        inside = 0;
      } else {
        inside += remainder;
        remainder = 0;
      }
    }
    const bool aligned = startsAligned && inside == 0;
    const auto given = word.FindAttribute("pronunciation");
    if (!word.IsExplicit() || numeral || given == nullptr || given->empty()) continue;
    const std::string pronunciation(*given);
    // Both attributes are emptied first, so a result from an earlier pass over other lines cannot
    // remain when the lookup below is skipped or fails.
    word.SetAttribute("_user_pron_accent", "");
    word.SetAttribute("_user_pron_chain_rule", "");
    const std::string bare = RemoveDevoicingMarks(pronunciation);
    // Devoicing marks do not make another pronunciation. If the rest is equal, the dictionary's
    // own accent already applies and no lookup is needed.
    if (!aligned || bare == RemoveDevoicingMarks(joined)) continue;
    std::string accent;
    std::string chainRule;
    if (LookUpUserPronunciation(word, bare, accent, chainRule)) {
      word.SetAttribute("_user_pron_accent", accent);
      if (!chainRule.empty()) word.SetAttribute("_user_pron_chain_rule", chainRule);
    }
  }
  return true;
}

}  // namespace plloquen2
