/*
 * Turns catalogue JSON into records from the top down: speakers, their voices, then each voice's
 * vocoders and symbol sets. The small helpers yield a void value or leave the output alone when
 * something is absent or of another kind, so the readers chain lookups without checking each
 * level. One id table is passed through a whole catalogue, which makes voice ids depend on reading
 * order. The file reader filters by speaker type only after the ids are given out.
 */
#include "voices/voice_catalogue_reader.h"

#include <sys/stat.h>

#include <limits>

namespace loquen::VoiceCatalogue {

namespace {

bool has(const juce::var& object, const char* key) {
  const juce::DynamicObject* dynamic = object.getDynamicObject();
  return dynamic != nullptr && dynamic->hasProperty(key);
}

// A non-object or a missing key gives a void value, which is itself a valid argument here, so
// nested calls such as get(get(x, "type"), "id") need no checks between levels.
juce::var get(const juce::var& object, const char* key) {
  const juce::DynamicObject* dynamic = object.getDynamicObject();
  return dynamic != nullptr ? dynamic->getProperty(key) : juce::var();
}

// A text value, read into `out` when it is one.
void takeText(const juce::var& object, const char* key, juce::String& out) {
  const juce::var value = get(object, key);
  if (value.isString()) out = value.toString();
}

// An integer that fits 32 bits.
bool asInt(const juce::var& value, int& out) {
  // Doubles, booleans and numeric strings are refused and leave `out` unchanged.
  if (value.isInt()) {
    out = static_cast<int>(value);
    return true;
  }
  if (value.isInt64()) {
    const auto wide = static_cast<juce::int64>(value);
    // The range is checked before narrowing: 3000000000 is refused rather than wrapped to a
    // negative number.
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(wide);
    return true;
  }
  return false;
}

// Splits at every separator; empty pieces count, an empty text gives none.
void appendPieces(const juce::String& text, juce::juce_wchar separator, juce::StringArray& out) {
  // Without this test an empty text would yield one empty piece. Otherwise "a;;b" gives "a", "",
  // "b" and "a;" gives "a", "", so later pieces keep their positions.
  if (text.isEmpty()) return;
  int start = 0;
  for (;;) {
    const int at = text.indexOfChar(start, separator);
    if (at < 0) {
      out.add(text.substring(start));
      return;
    }
    out.add(text.substring(start, at));
    start = at + 1;
  }
}

void appendLocalizedInfos(const juce::var& list, std::vector<LocalizedInfo>& out) {
  if (!list.isArray()) return;
  for (const juce::var& element : *list.getArray()) {
    const juce::var language = get(element, "language");
    // An entry lacking one of these keys is dropped whole. Only presence is tested; values that
    // are not text are converted by toString below.
    if (!has(element, "language") || !has(language, "name") || !has(element, "name") || !has(element, "description"))
      continue;
    out.push_back({get(language, "name").toString(), get(element, "name").toString(),
                   get(element, "description").toString()});
  }
}

// The library of a voice or vocoder: from an array the first complete entry
// whose name ends in this platform's extension, else a single object.
void selectLibrary(const juce::var& libraries, juce::String& name, juce::String& version, juce::String& hash) {
  const auto complete = [](const juce::var& entry) {
    return has(entry, "name") && has(entry, "version") && has(entry, "hash");
  };
  if (libraries.isArray()) {
    for (const juce::var& entry : *libraries.getArray()) {
      if (!complete(entry)) continue;
      const juce::var entryName = get(entry, "name");
      if (!entryName.isString()) continue;
      const juce::String text = entryName.toString();
      const int dot = text.lastIndexOfChar('.');
      // Compares from the last dot, case included: "x.1.so" matches, while "x.SO" and "x.so.1" do
      // not.
      if (dot < 0 || text.substring(dot) != kLibraryExtension) continue;
      name = text;
      takeText(entry, "version", version);
      takeText(entry, "hash", hash);
      return;
    }
    // With no match the three fields stay empty. A voice then counts as installed by its voice
    // file alone, whereas a vocoder never does.
    return;
  }
  // A single object is taken whatever its extension; the platform test applies to array entries
  // only.
  if (complete(libraries)) {
    takeText(libraries, "name", name);
    takeText(libraries, "version", version);
    takeText(libraries, "hash", hash);
  }
}

}  // namespace

int VoiceIdTable::idOf(const juce::String& key) {
  if (key.isEmpty()) return 0;
  // The candidate number is computed before insertion, and try_emplace ignores it for a known key.
  // Keys A, B, A therefore return 1, 2, 1, and the repeat uses up no number.
  const auto [entry, added] = ids.try_emplace(key.toStdString(), static_cast<int>(ids.size()) + 1);
  return entry->second;
}

SpecialSymbolInformation readSpecialSymbols(const juce::var& object) {
  SpecialSymbolInformation record;
  takeText(object, "name", record.name);
  const juce::var group = get(object, "symbol_group");
  const juce::var symbols = get(group, "symbols");
  if (symbols.isString()) appendPieces(symbols.toString(), ',', record.symbols);
  appendLocalizedInfos(get(object, "special_symbol_information"), record.localizedInfos);
  return record;
}

VocoderInformation_V2 readVocoder(const juce::var& object, const VoiceFileRecord& folders) {
  VocoderInformation_V2 record(folders);
  takeText(object, "name", record.fileName);
  takeText(object, "version", record.version);
  takeText(object, "hash", record.hash);
  takeText(object, "label", record.label);
  selectLibrary(get(object, "vocoderlibraries"), record.libraryFileName, record.libraryVersion, record.libraryHash);
  return record;
}

VoiceInformation_V2 readVoice(const juce::var& object, VoiceIdTable& ids,
                              const VoiceFileRecord& folders) {
  VoiceInformation_V2 record(folders);
  takeText(object, "name", record.fileName);
  takeText(object, "version", record.version);
  const juce::String key = get(object, "name").toString() + get(object, "version").toString();
  // The table outlives this voice, so the same file name and version listed under two speakers get
  // the same id.
  record.voiceId = ids.idOf(key);
  takeText(object, "hash", record.hash);
  const juce::var emotions = get(object, "emotions");
  // Order and empty pieces are kept because style-weight vectors follow the positions in this
  // list.
  if (emotions.isString()) appendPieces(emotions.toString(), ';', record.emotions);
  const juce::var colours = get(object, "emotion_colors");
  if (colours.isString()) appendPieces(colours.toString(), ';', record.emotionColours);
  takeText(object, "active_after_this_version", record.activeAfterVersion);
  selectLibrary(get(object, "voicelibraries"), record.libraryFileName, record.libraryVersion, record.libraryHash);
  // Catalogue order matters: VoiceInformation_V2::vocoderForStyleWeights takes the first match and
  // falls back to the last entry.
  if (const juce::var list = get(object, "vocoderfiles"); list.isArray())
    for (const juce::var& element : *list.getArray()) record.vocoders.push_back(readVocoder(element, folders));
  if (const juce::var list = get(object, "special_symbols"); list.isArray())
    for (const juce::var& element : *list.getArray()) record.specialSymbols.push_back(readSpecialSymbols(element));
  if (const juce::var list = get(object, "sub_languages"); list.isArray())
    for (const juce::var& element : *list.getArray())
      if (get(element, "name").isString()) record.subLanguages.add(get(element, "name").toString());
  return record;
}

SpeakerInformation_V2 readSpeaker(const juce::var& object, VoiceIdTable& ids,
                                  const VoiceFileRecord& folders) {
  SpeakerInformation_V2 record;
  // This return and the one for a missing speaker name leave speakerType at 0, so
  // readCatalogueFile drops such a record; readCatalogue keeps it.
  if (!has(object, "voices")) return record;
  const juce::var voices = get(object, "voices");
  takeText(voices, "name", record.productName);
  const juce::var speaker = get(voices, "speaker");
  if (!has(speaker, "name")) return record;
  takeText(speaker, "name", record.speakerName);
  takeText(speaker, "name_for_url", record.nameForUrl);
  appendLocalizedInfos(get(speaker, "speakerinformations"), record.localizedInfos);
  if (const juce::var released = get(speaker, "released_at"); released.isString())
    record.releaseTime = juce::Time::fromISO8601(released.toString());
  int low = 0, high = 0;
  // Both bounds must be integers, or the range stays at its default. An upper bound below the
  // lower one collapses to an empty range: 60 and 48 give 60 to 60.
  if (asInt(get(voices, "lower_note_number"), low) && asInt(get(voices, "upper_note_number"), high))
    record.noteRange = juce::Range<int>(low, std::max(low, high));
  if (asInt(get(voices, "lower_bpm"), low) && asInt(get(voices, "upper_bpm"), high))
    record.tempoRange = juce::Range<int>(low, std::max(low, high));
  takeText(voices, "image", record.image);
  const juce::var language = get(voices, "language");
  if (get(language, "name").isString()) record.language = get(language, "name").toString();
  int type = 0;
  if (asInt(get(get(voices, "type"), "id"), type) && has(get(voices, "type"), "id")) record.speakerType = type;
  if (const juce::var labels = get(voices, "label"); labels.isArray())
    for (const juce::var& label : *labels.getArray())
      if (label.isString()) record.labels.add(label.toString());
  if (const juce::var files = get(voices, "voicefiles"); files.isArray())
    for (const juce::var& file : *files.getArray()) record.voices.push_back(readVoice(file, ids, folders));
  return record;
}

std::vector<SpeakerInformation_V2> readCatalogue(const juce::var& catalogue, const VoiceFileRecord& folders) {
  std::vector<SpeakerInformation_V2> speakers;
  if (!catalogue.isArray()) return speakers;
  VoiceIdTable ids;
  for (const juce::var& speaker : *catalogue.getArray()) speakers.push_back(readSpeaker(speaker, ids, folders));
  return speakers;
}

std::vector<SpeakerInformation_V2> readCatalogueFile(const juce::File& file, const VoiceFileRecord& folders) {
  // Only a regular file: a FIFO would block the reader.
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file is accepted. The test comes before
  // anything opens the path.
  if (::stat(file.getFullPathName().toRawUTF8(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  // The limit is 67108864 bytes, itself still allowed, and is checked before the whole file is
  // loaded into memory.
  if (file.getSize() > 64 * 1024 * 1024) return {};
  juce::var parsed;
  if (juce::JSON::parse(file.loadFileAsString(), parsed).failed()) return {};
  std::vector<SpeakerInformation_V2> speakers;
  try {
    // The loop keeps the returned vector alive, so its elements can be moved out. Skipped speakers
    // have already used ids: if one with two new voices comes first, the next new voice has id 3.
    // An exception discards the speakers collected so far.
    for (SpeakerInformation_V2& speaker : readCatalogue(parsed, folders))
      if (speaker.speakerType == 2) speakers.push_back(std::move(speaker));
  } catch (const std::exception&) {
    return {};
  }
  return speakers;
}

}  // namespace loquen::VoiceCatalogue
