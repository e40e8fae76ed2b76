/*
 * Turns a metadata text into two tagged texts by splitting it level by level. DecodeMetadata cuts
 * the text into chunks, decodes each from base64 and cuts the bytes into lines; readLine appends
 * the word records of a line, and BuildTaggedText prints a chunk's records as markup. The pieces
 * in between are views into the decoded bytes, which must therefore outlive the reading, while the
 * records own their strings. One unreadable line in any chunk fails the whole call.
 */
#include "rdx_reader/metadata_decoder.h"

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

#include "foundation/status/status_code.h"
#include "rdx_reader/rdx_numbers.h"
#include "plml/plml_utilities.h"

namespace plsynthesisdata {

namespace {

constexpr int kSuccess = plloquen2::StatusCode::SUCCESS;
constexpr int kInvalid = plloquen2::StatusCode::INVALID_INPUT_ERROR;

constexpr char kChunkDelimiter = ';';
constexpr char kLineDelimiter = '\0';
constexpr char kFieldDelimiter = '\x01';
constexpr char kSubValueDelimiter = '\x02';
constexpr size_t kMinimumFields = 7;
constexpr size_t kFullLayoutFields = 10;

// Field indexes of one word by the line's field count; -1 is a field the
// layout does not have (left empty).
struct FieldLayout {
  int surface, pronunciation, phoneme, accent, question, exclamation, leader;
};
// Field 1 is the phoneme here and there is no surface, so BuildTaggedText drops such a word when
// it stands last or first in its chunk.
constexpr FieldLayout kSevenFields{-1, -1, 1, -1, 4, 5, 6};
constexpr FieldLayout kEightFields{1, -1, -1, 5, 4, 6, 7};
constexpr FieldLayout kNineFields{1, 2, 3, -1, 6, 7, 8};
constexpr FieldLayout kFullLayout{1, 2, 3, 7, 6, 8, 9};

// readLine has already refused fewer than 7 fields, so the last return serves 10 and more; fields
// beyond index 9 are ignored.
const FieldLayout& layoutFor(size_t fields) {
  if (fields == 7) return kSevenFields;
  if (fields == 8) return kEightFields;
  if (fields == 9) return kNineFields;
  return kFullLayout;
}

// Calls visit(piece) for each piece of SplitText(text, delimiter, dropEmpty)
// without copying; stops and returns false when visit does.
template <typename Visit>
bool forEachPiece(std::string_view text, char delimiter, bool dropEmpty, Visit&& visit) {
  size_t begin = 0;
  // The comparison includes the end position so that a closing delimiter is followed by one more,
  // empty piece: for "a;" the second round starts at 2, the size of the text, finds nothing and
  // visits "".
  while (begin <= text.size()) {
    const size_t end = text.find(delimiter, begin);
    if (end == std::string_view::npos) {
      // The last piece; an empty one is always given (empty text, or a text
      // ending in the delimiter).
      return visit(text.substr(begin));
    }
    const std::string_view piece = text.substr(begin, end - begin);
    if (!(dropEmpty && piece.empty()) && !visit(piece)) return false;
    begin = end + 1;
  }
  return true;
}

// The pieces point into `text`, so its storage must stay alive and unchanged while they are used.
std::vector<std::string_view> splitViews(std::string_view text, char delimiter, bool dropEmpty) {
  std::vector<std::string_view> pieces;
  forEachPiece(text, delimiter, dropEmpty, [&pieces](std::string_view piece) {
    pieces.push_back(piece);
    return true;
  });
  return pieces;
}

bool isUtf8(std::string_view text) {
  return juce::CharPointer_UTF8::isValidString(text.data(), static_cast<int>(text.size()));
}

// Checking here means the fromUTF8 calls in BuildTaggedText receive only valid UTF-8 from decoded
// records.
bool takeText(std::string_view field, std::string& out) {
  if (!isUtf8(field)) return false;
  out.assign(field);
  return true;
}

// An empty field is a valid 0, which is different from a field that holds something other than a
// number; that one is refused and leaves `out` as it was.
bool takeNumber(std::string_view field, uint64_t& out) {
  if (field.empty()) {
    out = 0;
    return true;
  }
  const std::optional<uint64_t> value = ParseUnsigned(field);
  if (!value) return false;
  out = *value;
  return true;
}

// Index -1 gives an empty view, which takeText stores as an empty string and takeNumber as 0, so a
// field the layout lacks never makes the line fail.
std::string_view fieldAt(const std::vector<std::string_view>& fields, int index) {
  return index < 0 ? std::string_view() : fields[static_cast<size_t>(index)];
}

// The word records of one line, appended to `records`; false when the line
// cannot be read.
bool readLine(std::string_view line, std::vector<WordRecord>& records) {
  // Empty fields are dropped before the count that picks the layout, so two delimiters in a row
  // close up and the later fields move down by one. An empty field at the very end of the line
  // still counts.
  const std::vector<std::string_view> fields = splitViews(line, kFieldDelimiter, true);
  if (fields.size() < kMinimumFields) return false;
  // Empty sub-values are kept, unlike empty fields, because position j must mean word j in every
  // split field.
  const std::vector<std::string_view> surfaces = splitViews(fields[1], kSubValueDelimiter, false);

  if (surfaces.size() == 1) {
    const FieldLayout& layout = layoutFor(fields.size());
    WordRecord record;
    if (!takeText(fieldAt(fields, layout.surface), record.surface) ||
        !takeText(fieldAt(fields, layout.pronunciation), record.pronunciation) ||
        !takeText(fieldAt(fields, layout.phoneme), record.phoneme) ||
        !takeText(fieldAt(fields, layout.accent), record.accent) ||
        !takeNumber(fieldAt(fields, layout.question), record.question) ||
        !takeNumber(fieldAt(fields, layout.exclamation), record.exclamation) ||
        !takeNumber(fieldAt(fields, layout.leader), record.leader)) {
      return false;
    }
    records.push_back(std::move(record));
    return true;
  }

  // Several words: the ten-field layout, sub-value j for word j.
  if (fields.size() < kFullLayoutFields) return false;
  const size_t words = surfaces.size();
  std::array<std::vector<std::string_view>, kFullLayoutFields> split;
  // These are the fields the loop below reads. Sub-values beyond the number of words are ignored;
  // only too few are refused, which keeps the index j in range.
  for (const int index : {2, 3, 6, 7, 8, 9}) {
    split[static_cast<size_t>(index)] = splitViews(fields[static_cast<size_t>(index)], kSubValueDelimiter, false);
    if (split[static_cast<size_t>(index)].size() < words) return false;
  }
  for (size_t j = 0; j < words; ++j) {
    WordRecord record;
    if (!takeText(surfaces[j], record.surface) || !takeText(split[2][j], record.pronunciation) ||
        !takeText(split[3][j], record.phoneme) || !takeText(split[7][j], record.accent) ||
        !takeNumber(split[6][j], record.question) || !takeNumber(split[8][j], record.exclamation) ||
        !takeNumber(split[9][j], record.leader)) {
      // Words of this line that were already appended stay in `records`, so the caller has to
      // discard the list after a failure.
      return false;
    }
    record.chained = j > 0;
    records.push_back(std::move(record));
  }
  return true;
}

int8_t base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<int8_t>(c - 'A');
  if (c >= 'a' && c <= 'z') return static_cast<int8_t>(c - 'a' + 26);
  if (c >= '0' && c <= '9') return static_cast<int8_t>(c - '0' + 52);
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// A word of the tagged text before printing.
struct TaggedWord {
  // Points into the vector passed to BuildTaggedText, so dropping a word from the list leaves the
  // records untouched.
  const WordRecord* record;
  bool endsPhrase;
};

}  // namespace

std::vector<std::string> SplitText(std::string_view text, char delimiter, bool dropEmpty) {
  std::vector<std::string> pieces;
  forEachPiece(text, delimiter, dropEmpty, [&pieces](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  });
  return pieces;
}

std::string DecodeBase64(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3 + 2);
  uint32_t group = 0;
  int held = 0;
  for (const char c : text) {
    const int8_t value = base64Value(c);
    if (value < 0) break;  // "=" or any other character ends the chunk
    // Four characters of 6 bits fill 24 bits, written out high byte first: "TWFu" has the values
    // 19, 22, 5 and 46, which give 0x4D, 0x61 and 0x6E, the text "Man".
    group = (group << 6) | static_cast<uint32_t>(value);
    if (++held == 4) {
      bytes.push_back(static_cast<char>((group >> 16) & 0xff));
      bytes.push_back(static_cast<char>((group >> 8) & 0xff));
      bytes.push_back(static_cast<char>(group & 0xff));
      group = 0;
      held = 0;
    }
  }
  // Two characters left over hold 12 bits, one byte and 4 spare bits; three hold 18 bits, two
  // bytes and 2 spare bits. The shifts drop the spare bits: "TWE=" leaves 19, 22 and 4 and gives
  // "Ma".
  if (held == 2) {
    bytes.push_back(static_cast<char>((group >> 4) & 0xff));
  } else if (held == 3) {
    bytes.push_back(static_cast<char>((group >> 10) & 0xff));
    bytes.push_back(static_cast<char>((group >> 2) & 0xff));
  }
  return bytes;
}

int BuildTaggedText(const std::vector<WordRecord>& records, std::string& taggedText) {
  if (records.empty()) return kInvalid;
  std::vector<TaggedWord> words;
  words.reserve(records.size());
  for (const WordRecord& record : records) words.push_back({&record, record.phoneme == "pau"});
  // An empty last word goes, then an empty first word. A removed first word
  // that ended its phrase took its one-word phrase with it.
  if (words.back().record->surface.empty()) words.pop_back();
  // A lone empty word has already been removed by the line above, hence the test. With no words
  // left no phrase is created, and the result is still success.
  if (!words.empty() && words.front().record->surface.empty()) words.erase(words.begin());

  juce::XmlElement root("plml");
  juce::XmlElement* phrase = nullptr;
  for (const TaggedWord& word : words) {
    // A phrase is opened only when a word needs it, so a closing "pau" leaves no empty phrase
    // behind.
    if (phrase == nullptr) phrase = root.createNewChildElement("acoustic_phrase");
    const WordRecord& record = *word.record;
    juce::XmlElement* element = phrase->createNewChildElement("word");
    // Attributes in the order of their names, as the engine keeps them.
    element->setAttribute("chain", record.chained ? "1" : "0");
    element->setAttribute("hl", juce::String::fromUTF8(record.accent.data(), static_cast<int>(record.accent.size())));
    if (record.exclamation == 1) element->setAttribute("is_exclamation", "1");
    if (record.leader == 1) element->setAttribute("is_leader", "1");
    if (record.question == 1) element->setAttribute("is_question", "1");
    element->setAttribute("phoneme", juce::String::fromUTF8(record.phoneme.data(), static_cast<int>(record.phoneme.size())));
    element->setAttribute("pronunciation", juce::String::fromUTF8(record.pronunciation.data(),
                                                                   static_cast<int>(record.pronunciation.size())));
    if (!record.surface.empty()) {
      element->addTextElement(juce::String::fromUTF8(record.surface.data(), static_cast<int>(record.surface.size())));
    }
    if (word.endsPhrase) phrase = nullptr;
  }
  taggedText = loquen::PlmlUtilities::getInnerMarkup(root).toStdString();
  return kSuccess;
}

int DecodeMetadata(std::string_view text, std::string& edited, std::string& base) {
  const std::vector<std::string_view> chunks = splitViews(text, kChunkDelimiter, true);
  for (size_t i = 0; i < chunks.size(); ++i) {
    const std::string bytes = DecodeBase64(chunks[i]);
    std::vector<WordRecord> records;
    const bool read = forEachPiece(bytes, kLineDelimiter, true,
                                   [&records](std::string_view line) { return readLine(line, records); });
    // An empty text, or one ending in ";", fails here: its last chunk is empty and decodes to one
    // empty line, which has 1 field instead of at least 7. The outputs may already hold the
    // results of earlier chunks by then.
    if (!read) return kInvalid;
    if (i > 1) continue;  // checked, not used
    std::string tagged;
    const int result = BuildTaggedText(records, tagged);
    if (result != kSuccess) return result;
    // Chunk 0 fills both outputs, so a text with a single chunk gives the same text twice; chunk 1
    // then replaces only `edited`. The copy into `base` has to come before the move empties
    // `tagged`.
    if (i == 0) base = tagged;
    edited = std::move(tagged);
  }
  return kSuccess;
}

}  // namespace plsynthesisdata
