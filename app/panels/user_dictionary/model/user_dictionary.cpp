/*
 * Converts between the text of a dictionary file and a live tree of words, and keeps a blank entry
 * at the end of that tree. On the way in, readText decodes the file, a language's parseText can
 * hand the text to replaceEntriesFromText, and load then adds the blank entry, prunes, normalises
 * and takes a snapshot. On the way out, getEntriesToSave builds a trimmed copy, save compares it
 * with that snapshot, and writeText turns it into lines. The listener methods react to edits of
 * the tree made by any caller, so a plain setProperty or removeChild can add or remove further
 * entries.
 */
#include "panels/user_dictionary/model/user_dictionary.h"

#include "constants/tree_identifiers.h"
#include "facade/pl_user_dictionary_text.h"

namespace loquen {

namespace {

juce::String fromUtf8(const std::string& text) { return juce::String::fromUTF8(text.data(), static_cast<int>(text.size())); }

// True when the reader would not take the value back as written: it drops a
// value that ends with a backslash or holds a double quote not preceded by
// a backslash, and a ";;;" or a backslash before the closing quote would
// spoil the whole line.
bool cannotBeReadBack(const juce::String& value) {
  if (value.endsWithChar('\\') || value.contains(";;;")) return true;
  for (auto p = value.getCharPointer(); !p.isEmpty();) {
    const juce::juce_wchar c = p.getAndAdvance();
    // An escaped quote is stepped over as a pair, so a\"b passes while a"b is refused. At the end
    // of the text *p is the terminating zero, so looking ahead stays within the string.
    if (c == '\\' && *p == '"') {
      ++p;
    } else if (c == '"') {
      return true;
    }
  }
  return false;
}

}  // namespace

UserDictionary::~UserDictionary() = default;
bool UserDictionary::save(const juce::File&) { return false; }
bool UserDictionary::parseText(const juce::String&) { return false; }

ValueTreeUserDictionary::ValueTreeUserDictionary() { tree.addListener(this); }

ValueTreeUserDictionary::~ValueTreeUserDictionary() { tree.removeListener(this); }

ParsedLine ValueTreeUserDictionary::parseLine(const juce::String& line) {
  const plloquen2::PLUserDictionaryLine read = plloquen2::PLParseUserDictionaryLine(line.toStdString());
  ParsedLine out;
  out.valid = read.valid;
  // The strings of an invalid line stay empty, so callers must test `valid` before using them.
  if (!read.valid) return out;
  out.representation = fromUtf8(read.representation);
  out.pronunciation = fromUtf8(read.pronunciation);
  for (const auto& [key, value] : read.attributes) out.attributes.emplace_back(fromUtf8(key), fromUtf8(value));
  return out;
}

std::optional<juce::String> ValueTreeUserDictionary::readText(const juce::File& file) {
  if (!file.existsAsFile()) return std::nullopt;
  juce::MemoryBlock bytes;
  if (!file.loadFileAsData(bytes)) return std::nullopt;
  const auto decoded =
      plloquen2::PLDecodeUserDictionaryText({static_cast<const char*>(bytes.getData()), bytes.getSize()});
  if (!decoded) return std::nullopt;
  return fromUtf8(*decoded);
}

// Parses the whole text into a detached list before the live tree is touched, then swaps the
// contents. The result has no blank last entry; the caller has to add it, as load does.
bool ValueTreeUserDictionary::replaceEntriesFromText(const juce::String& text, PropertySetter setProperties) {
  // Kept in a named variable because the loop works on string_views, which own no characters.
  const std::string bytes = text.toStdString();
  juce::ValueTree collected(DictionaryIds::wordList);
  for (const std::string_view line : plloquen2::PLSplitUserDictionaryLines(bytes)) {
    const ParsedLine parsed = parseLine(fromUtf8(std::string(line)));
    if (!parsed.valid) continue;
    juce::ValueTree word(DictionaryIds::word);
    word.setProperty(DictionaryIds::representation, parsed.representation, nullptr);
    word.setProperty(DictionaryIds::pronunciation, parsed.pronunciation, nullptr);
    // The word has no link to the live tree yet, so properties set here do not reach the listener
    // methods below.
    setProperties(word, parsed);
    collected.appendChild(word, nullptr);
  }
  {
    // Emptying the tree one child at a time must not re-create the blank
    // entry after every removal.
    const juce::ScopedValueSetter<bool> guard(replacing, true);
    while (tree.getNumChildren() > 0) tree.removeChild(tree.getNumChildren() - 1, &undoManager);
  }
  // JUCE expects a child to leave its old parent before it joins another, hence the removal first.
  // Taking index 0 each time keeps the order of the lines.
  while (collected.getNumChildren() > 0) {
    juce::ValueTree word = collected.getChild(0);
    collected.removeChild(0, nullptr);
    tree.appendChild(word, &undoManager);
  }
  return true;
}

// The order matters. The blank entry comes first because removeInvalidEntries and
// convertRepresentations both pass over the last child, which would otherwise be a real word. The
// snapshot follows the normalising, so a save straight after loading finds no change. A file that
// cannot be read leaves just the blank entry.
void ValueTreeUserDictionary::load(const juce::File& file) {
  if (const auto text = readText(file)) parseText(*text);
  addEmptyEntry();
  removeInvalidEntries();
  normaliseRepresentations();
  lastSavedTree = getEntriesToSave();
  undoManager.clearUndoHistory();
}

void ValueTreeUserDictionary::addEmptyEntry() {
  tree.appendChild(juce::ValueTree(DictionaryIds::word), &undoManager);
}

bool ValueTreeUserDictionary::isValidEntry(const juce::ValueTree& entry) const {
  return entry[DictionaryIds::representation].toString().trim().isNotEmpty();
}

// The message is returned only if a removed entry still had representation text. With this class's
// own isValidEntry that cannot happen, since invalid there means an empty representation; it takes
// an override with a stricter rule.
juce::String ValueTreeUserDictionary::removeInvalidEntries() {
  if (tree.getNumChildren() < 2) return {};
  undoManager.beginNewTransaction();
  bool removedWithRepresentation = false;
  // The index moves on only when nothing was removed, and the bound is read afresh each time. With
  // a valid word, two invalid ones and the blank, index 1 is removed twice; two children are then
  // left and the loop ends before the blank.
  for (int i = 0; i < tree.getNumChildren() - 1;) {
    const juce::ValueTree child = tree.getChild(i);
    if (child.hasType(DictionaryIds::word) && !isValidEntry(child)) {
      removedWithRepresentation |= child[DictionaryIds::representation].toString().trim().isNotEmpty();
      tree.removeChild(i, &undoManager);
    } else {
      ++i;
    }
  }
  return removedWithRepresentation ? getInvalidEntryMessage() : juce::String();
}

juce::ValueTree ValueTreeUserDictionary::getEntriesToSave() const {
  juce::ValueTree entries(DictionaryIds::wordList);
  for (const juce::ValueTree& child : tree) {
    if (!child.hasType(DictionaryIds::word) || !isValidEntry(child)) continue;
    juce::ValueTree copy(DictionaryIds::word);
    for (int p = 0; p < child.getNumProperties(); ++p) {
      const juce::Identifier name = child.getPropertyName(p);
      // Every value becomes trimmed text, and blank ones are dropped, so a pronunciation of two
      // spaces compares equal to none and causes no write.
      const juce::String value = child[name].toString().trim();
      if (value.isNotEmpty()) copy.setProperty(name, value, nullptr);
    }
    entries.appendChild(copy, nullptr);
  }
  return entries;
}

juce::String ValueTreeUserDictionary::writeToString(const juce::ValueTree& wordList) const {
  juce::MemoryOutputStream stream;
  writeText(wordList, stream);
  return stream.toUTF8();
}

// A false result covers both "nothing to write" and a failed write, so callers cannot tell these
// apart by it.
bool ValueTreeUserDictionary::save(const juce::File& file) {
  const juce::ValueTree candidate = getEntriesToSave();
  // Before load the snapshot is an invalid tree, and the comparison is skipped.
  if (lastSavedTree.isValid() && lastSavedTree.isEquivalentTo(candidate)) return false;
  // Deleted when this returns, whatever happened, unless it replaced the target.
  juce::TemporaryFile temporary(file);
  {
    std::unique_ptr<juce::FileOutputStream> stream = temporary.getFile().createOutputStream();
    if (stream == nullptr || !stream->openedOk()) return false;
    // JUCE opens an existing file with the position at its end. Starting from 0 makes the final
    // position equal the number of bytes written, which the size check below relies on.
    stream->setPosition(0);
    stream->truncate();
    writeText(candidate, *stream);
    // Buffered bytes must reach the file before its status and size mean anything.
    stream->flush();
    if (stream->getStatus().failed()) return false;
    // A write cut short (a full disk, a file-size limit) is not always an
    // error of the stream: the file must hold every byte written.
    if (temporary.getFile().getSize() != stream->getPosition()) return false;
  }
  // The stream was closed by the end of the block above; Windows may refuse to replace a file from
  // one that is still open.
  if (!temporary.overwriteTargetFileWithTemporary()) return false;
  // Updated only after the replacement succeeded, so a failed save is tried again by the next
  // call.
  lastSavedTree = candidate;
  return true;
}

void ValueTreeUserDictionary::writeLine(juce::OutputStream& stream, const juce::String& representation,
                                        const juce::String& pronunciation,
                                        const std::vector<std::pair<juce::String, juce::String>>& attributes) {
  // For example, "tea " with "t,iy1" and the pair K, " x " gives: tea [t,iy1] K="x"
  juce::String line = representation.trim() + " [" + pronunciation.trim() + "]";
  juce::StringArray pairs;
  for (const auto& [key, value] : attributes) {
    const juce::String trimmed = value.trim();
    if (cannotBeReadBack(trimmed)) continue;
    pairs.add(key + "=\"" + trimmed + "\"");
  }
  if (!pairs.isEmpty()) line << " " << pairs.joinIntoString(",");
  line << "\n";
  // The length is in bytes, not characters: one kanji usually takes three bytes in UTF-8.
  stream.write(line.toRawUTF8(), line.getNumBytesAsUTF8());
}

int ValueTreeUserDictionary::convertRepresentations(juce::String (*convert)(const juce::String&)) {
  // The count leaves out the blank entry and is returned whether or not anything changed: three
  // words and the blank give 3.
  const int count = tree.getNumChildren() - 1;
  for (int i = 0; i < count; ++i) {
    juce::ValueTree child = tree.getChild(i);
    if (!child.hasType(DictionaryIds::word)) continue;
    const juce::String representation = child[DictionaryIds::representation].toString();
    const juce::String converted = convert(representation);
    if (converted != representation) child.setProperty(DictionaryIds::representation, converted, nullptr);
  }
  return count;
}

// Typing into the blank last entry makes it a word and appends a new blank; clearing the
// representation of any other entry removes that entry. Text of spaces alone counts as cleared.
void ValueTreeUserDictionary::valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) {
  if (!changed.hasType(DictionaryIds::word) || property != DictionaryIds::representation) return;
  // A ValueTree listener also hears of changes deeper down; only direct children are entries.
  if (changed.getParent() != tree) return;
  const bool empty = changed[DictionaryIds::representation].toString().trim().isEmpty();
  const bool last = tree.indexOf(changed) == tree.getNumChildren() - 1;
  if (!empty && last) {
    addEmptyEntry();
  } else if (empty && !last) {
    tree.removeChild(changed, &undoManager);
  }
}

// Restores the blank entry when the last one is deleted. Appending is not a removal, so this does
// not call itself again.
void ValueTreeUserDictionary::valueTreeChildRemoved(juce::ValueTree& parent, juce::ValueTree&, int) {
  if (replacing || parent != tree) return;
  if (tree.getNumChildren() == 0 ||
      tree.getChild(tree.getNumChildren() - 1)[DictionaryIds::representation].toString().isNotEmpty()) {
    addEmptyEntry();
  }
}

}  // namespace loquen
