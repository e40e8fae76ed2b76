/*
 * Turns a parsed XML tree into the list of groups and unit records in one pass over the groups.
 * Load drops the old model, parses the stream and hands the root to load, which reads the master
 * volume and then the groups in document order. For a speech or audio group it scans the whole
 * "Units" list for entries whose "Group" attribute equals the group's id. Each speech unit fills a
 * fresh PLLoquenData that moves into the shared records list, while the group keeps a plain
 * pointer to it. The reading helpers report a bad number as false, which ends the load with
 * kInvalid.
 */
#include "rdx_reader/pl_synthesis_data_manager.h"

#include <exception>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "foundation/status/status_code.h"
#include "foundation/stream/input_stream_wrapper.h"
#include "foundation/xml/xml_data.h"
#include "foundation/xml/xml_parser.h"
#include "rdx_reader/metadata_decoder.h"
#include "rdx_reader/rdx_numbers.h"

namespace plsynthesisdata {

using plloquen2::XmlData;

namespace {

constexpr int kSuccess = plloquen2::StatusCode::SUCCESS;
constexpr int kOutOfRange = plloquen2::StatusCode::OUT_OF_RANGE_ERROR;
constexpr int kInvalid = plloquen2::StatusCode::INVALID_INPUT_ERROR;

// "Direction" values into this program's units.
constexpr double kDecibelsToLogAmplitude = 0.115129254649702;     // ln 10 / 20
// Twelve semitones give 12 × 0.0577623 = 0.693147, which is ln 2, a doubled frequency. In the same
// way -6 dB gives about -0.691 on the line above, an amplitude ratio of about 0.50.
constexpr double kSemitonesToLogFrequency = 0.05776226504666211;  // ln 2 / 12
// An alpha of 0.55 in the file becomes 0, and 0.60 becomes (0.60 - 0.55) × 20 = 1.
constexpr double kAlphaCentre = 0.55;
constexpr double kAlphaScale = 20.0;

// A group as read.
struct GroupRecord {
  GroupCategory category = GROUP_OTHER;
  std::string id;
  std::string name;
  double volume = 0.0;
  double pan = 0.0;
  bool solo = false;
  bool muted = false;
  std::string castId;
  std::string language;
  std::string snapshot;
  // Filled for GROUP_SPEECH alone, as audioUnits is for GROUP_AUDIO; groups of the other
  // categories keep both lists empty.
  std::vector<SpeechUnit> speechUnits;
  std::vector<AudioUnit> audioUnits;
};

// The element itself, or the first descendant of that name in document
// order (pre-order, depth first); null when there is none. Iterative: the
// parser bounds the depth, the walk needs no stack of its own frames.
const XmlData* findElement(const XmlData& start, std::string_view name) {
  if (start.GetName() == name) return &start;
  // The walk's path as (element, index of its next child) pairs, copied out
  // of the vector before it grows.
  std::vector<std::pair<const XmlData*, size_t>> path{{&start, 0}};
  while (!path.empty()) {
    const XmlData* element = path.back().first;
    const size_t next = path.back().second;
    if (next >= element->GetChildCount()) {
      path.pop_back();
      continue;
    }
    // The index moves on before the child is pushed, because path.back() is the child afterwards.
    // When the child's subtree is done, the walk resumes here with the next sibling.
    path.back().second = next + 1;
    const XmlData& child = element->GetChild(next);
    if (child.GetName() == name) return &child;
    path.emplace_back(&child, 0);
  }
  return nullptr;
}

// A number attribute: an empty value leaves `value`; false when the value
// holds no number.
bool readNumber(const XmlData& element, const char* attribute, double& value) {
  const std::string text = element.getAttribute(attribute);
  // Success without a write, so the default the caller put in `value` stands: 0.0 for a group's
  // volume, kUnsetValue for a global setting.
  if (text.empty()) return true;
  const std::optional<double> number = ParseNumber(text);
  if (!number) return false;
  value = *number;
  return true;
}

// The same, converted as value = (x + offset) × scale.
bool readConverted(const XmlData& element, const char* attribute, double offset, double scale, double& value) {
  const std::string text = element.getAttribute(attribute);
  if (text.empty()) return true;
  const std::optional<double> number = ParseNumber(text);
  if (!number) return false;
  // The conversion touches a value that was really read. The kUnsetValue preset passes through
  // unscaled, so IsSetValue still recognises it.
  value = (*number + offset) * scale;
  return true;
}

// A text without ":" counts as 0 seconds and succeeds; false means that a part of the time held no
// number.
bool readTime(const XmlData& element, double& seconds) {
  const std::optional<double> time = ParseTime(element.getAttribute("StartTime"));
  if (!time) return false;
  seconds = *time;
  return true;
}

// The match is exact, including case. An unknown category is no error: the group is still listed,
// without units.
GroupCategory categoryOf(const std::string& text) {
  if (text == "CantelSong") return GROUP_SINGING;
  if (text == "TextVocal") return GROUP_SPEECH;
  if (text == "OuterAudio") return GROUP_AUDIO;
  return GROUP_OTHER;
}

// The child elements printed as XML text one after the other.
std::string printChildren(const XmlData& element) {
  std::ostringstream out;
  // The tags of `element` itself are left out, so the result is a run of sibling elements and not
  // one document with a single root.
  for (const auto& child : element.GetChildren()) child->ToString(out);
  return out.str();
}

// Takes the analysis from one of two forms. "Metadata" wins when it exists and ends the search
// even if decoding fails; the printed "Base" and "Edited" elements are used only when there is no
// "Metadata" but a "Metadata_EN".
void readMarkup(const XmlData& unit, PLLoquenData& record) {
  if (const XmlData* metadata = findElement(unit, "Metadata")) {
    std::string edited;
    std::string base;
    // A failed decode does not fail the load: the unit keeps its text and settings, and its two
    // markup strings stay unset.
    if (DecodeMetadata(metadata->GetText(), edited, base) == kSuccess) {
      record.SetEditedData(edited);
      record.SetBaseData(base);
    }
    return;
  }
  // "Metadata_EN" serves as a switch here. "Base" and "Edited" are then searched from the unit,
  // not from this element.
  if (findElement(unit, "Metadata_EN") == nullptr) return;
  // The base text first fills both fields, and "Edited" replaces the edited one below. The order
  // matters: with the steps swapped, "Base" would overwrite the user's edits.
  if (const XmlData* base = findElement(unit, "Base")) {
    const std::string printed = printChildren(*base);
    record.SetEditedData(printed);
    record.SetBaseData(printed);
  }
  if (const XmlData* edited = findElement(unit, "Edited")) record.SetEditedData(printChildren(*edited));
}

// Components named "<cast id>_<style>" give the style weights; weights
// that do not sum above 0 give all to "NORMAL", or to the first style.
bool readStyles(const XmlData& direction, const std::string& castId, PLLoquenData& record) {
  const std::string prefix = castId + "_";
  std::vector<std::string> names;
  std::vector<double> weights;
  double sum = 0.0;
  for (const auto& child : direction.GetChildren()) {
    if (child->GetName() != "Component") continue;
    const std::string name = child->getAttribute("Name");
    // A component of another cast is skipped before its value is read, so a bad number there does
    // no harm. With cast id "A", "A_HAPPY" gives the style "HAPPY", and a name shorter than the
    // prefix compares unequal.
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    double weight = 0.0;
    if (!readNumber(*child, "Value", weight)) return false;
    names.push_back(name.substr(prefix.size()));
    weights.push_back(weight);
    sum += weight;
  }
  // Written as a negation so that a NaN sum also takes this branch.
  if (!(sum > 0.0)) {
    if (!weights.empty()) {
      for (double& weight : weights) weight = 0.0;
      weights[0] = 1.0;
    }
    // The first style already has the weight 1 here, and "NORMAL" takes it over when present.
    // Names HAPPY, NORMAL with weights 0, 0 become 1, 0 and then 0, 1.
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != "NORMAL") continue;
      weights[i] = 1.0;
      // Without the index test a "NORMAL" in first place would lose the weight it was just given.
      if (i != 0) weights[0] = 0.0;
      break;
    }
  }
  if (!names.empty() && !weights.empty()) {
    record.SetStyleNames(names);
    record.SetStyleWeights(weights);
  }
  return true;
}

// Reads the five numbers into locals before the first setter runs, so a bad one leaves the
// record's global values as they were. Volume, tone and alpha are converted; speed and
// "LogF0Scale" are kept as written.
bool readDirection(const XmlData& direction, const std::string& castId, PLLoquenData& record) {
  double volume = kUnsetValue;
  double speed = kUnsetValue;
  double pitch = kUnsetValue;
  double alpha = kUnsetValue;
  double intonation = kUnsetValue;
  if (!readConverted(direction, "Volume", 0.0, kDecibelsToLogAmplitude, volume) ||
      !readNumber(direction, "Speed", speed) ||
      !readConverted(direction, "Tone", 0.0, kSemitonesToLogFrequency, pitch) ||
      !readConverted(direction, "Alpha", -kAlphaCentre, kAlphaScale, alpha) ||
      !readNumber(direction, "LogF0Scale", intonation)) {
    return false;
  }
  record.SetVolume(volume);
  record.SetSpeed(speed);
  record.SetPitch(pitch);
  record.SetAlpha(alpha);
  record.SetIntonation(intonation);
  return readStyles(direction, castId, record);
}

// Builds four lists that grow in step, so one index means the same phoneme in all of them. A "sil"
// with unset values is added at both ends: "Data" values "a", "", "i" give sil, a, pau, i, sil.
bool readPhonemes(const XmlData& phonemes, PLLoquenData& record) {
  std::vector<std::string> names{"sil"};
  std::vector<double> volume{kUnsetValue};
  std::vector<double> speed{kUnsetValue};
  std::vector<double> pitch{kUnsetValue};
  for (const auto& child : phonemes.GetChildren()) {
    if (child->GetName() != "Phoneme") continue;
    const std::string data = child->getAttribute("Data");
    double v = kUnsetValue;
    double s = kUnsetValue;
    double p = kUnsetValue;
    if (data.empty()) {
      // An empty "Data" is a pause. Its number attributes are not read, so they can neither set a
      // value nor fail the load.
      names.emplace_back("pau");
    } else {
      // "Volume" and "Tone" are stored here as written, without the decibel and semitone
      // conversions of readDirection.
      if (!readNumber(*child, "Volume", v) || !readNumber(*child, "Speed", s) || !readNumber(*child, "Tone", p)) {
        return false;
      }
      names.push_back(data);
    }
    volume.push_back(v);
    speed.push_back(s);
    pitch.push_back(p);
  }
  names.emplace_back("sil");
  volume.push_back(kUnsetValue);
  speed.push_back(kUnsetValue);
  pitch.push_back(kUnsetValue);
  record.SetPhonemes(names);
  record.SetPhonemeValues(PHONEME_VOLUME, volume);
  record.SetPhonemeValues(PHONEME_SPEED, speed);
  record.SetPhonemeValues(PHONEME_PITCH, pitch);
  return true;
}

}  // namespace

class PLSynthesisDataManagerImpl {
 public:
  double masterVolume = 0.0;
  std::vector<GroupRecord> groups;
  // Every record of every speech unit; the units point into these.
  std::vector<std::unique_ptr<PLLoquenData>> records;

  void clear() {
    // Groups go first, since their speech units hold pointers into records.
    groups.clear();
    records.clear();
  }

  int load(const XmlData& root) {
    if (const XmlData* sound = findElement(root, "SoundSetting")) {
      if (!readNumber(*sound, "MasterVolume", masterVolume)) return kInvalid;
    }
    const XmlData* groupList = findElement(root, "Groups");
    // A document without "Groups" loads as an empty project, while a speech or audio group without
    // a "Units" element fails.
    if (groupList == nullptr) return kSuccess;
    for (const auto& child : groupList->GetChildren()) {
      if (child->GetName() != "Group") continue;
      GroupRecord group;
      group.category = categoryOf(child->getAttribute("Category"));
      group.id = child->getAttribute("Id");
      group.name = child->getAttribute("Name");
      group.castId = child->getAttribute("CastId");
      group.language = child->getAttribute("Language");
      group.snapshot = child->getAttribute("SnapShot");
      // Only the exact text "true" sets the flag; "True" or "1" reads as false.
      group.solo = child->getAttribute("IsSolo") == "true";
      group.muted = child->getAttribute("IsMuted") == "true";
      if (!readNumber(*child, "Volume", group.volume) || !readNumber(*child, "Pan", group.pan)) return kInvalid;
      int result = kSuccess;
      if (group.category == GROUP_SPEECH) result = readSpeechUnits(root, group);
      if (group.category == GROUP_AUDIO) result = readAudioUnits(root, group);
      if (result != kSuccess) return result;
      // A group is added once its units are complete. Moving it does not disturb the unit
      // pointers, because the records are separate heap objects.
      groups.push_back(std::move(group));
    }
    return kSuccess;
  }

 private:
  int readAudioUnits(const XmlData& root, GroupRecord& group) {
    const XmlData* units = findElement(root, "Units");
    if (units == nullptr) return kInvalid;
    for (const auto& child : units->GetChildren()) {
      // Units belong to a group by equal id text, not by nesting, and keep their document order
      // within the group.
      if (child->GetName() != "Unit" || child->getAttribute("Group") != group.id) continue;
      AudioUnit unit;
      if (!readTime(*child, unit.start)) return kInvalid;
      unit.filePath = child->getAttribute("FilePath");
      group.audioUnits.push_back(std::move(unit));
    }
    return kSuccess;
  }

  int readSpeechUnits(const XmlData& root, GroupRecord& group) {
    const XmlData* units = findElement(root, "Units");
    if (units == nullptr) return kInvalid;
    for (const auto& child : units->GetChildren()) {
      if (child->GetName() != "Unit" || child->getAttribute("Group") != group.id) continue;
      const XmlData& unit = *child;
      auto record = std::make_unique<PLLoquenData>();
      double start = 0.0;
      if (!readTime(unit, start)) return kInvalid;
      record->SetText(unit.getAttribute("Text"));
      readMarkup(unit, *record);
      std::string castId = unit.getAttribute("CastId");
      // The unit's own cast id takes precedence. The result decides which style components
      // readStyles accepts.
      if (castId.empty()) castId = group.castId;
      if (const XmlData* direction = findElement(unit, "Direction")) {
        if (!readDirection(*direction, castId, *record)) return kInvalid;
      }
      if (const XmlData* phonemes = findElement(unit, "Phonemes")) {
        if (!readPhonemes(*phonemes, *record)) return kInvalid;
      }
      records.push_back(std::move(record));
      // The pointer comes from records.back() because `record` is empty after the move. Later
      // growth of the vector moves the unique_ptrs, not the records they own.
      group.speechUnits.push_back({start, records.back().get()});
    }
    return kSuccess;
  }
};

PLSynthesisDataManager::PLSynthesisDataManager() : impl_(std::make_unique<PLSynthesisDataManagerImpl>()) {}
PLSynthesisDataManager::~PLSynthesisDataManager() = default;

int PLSynthesisDataManager::Load(std::istream& stream) {
  impl_->clear();
  std::unique_ptr<XmlData> root;
  // Exceptions from the parser end here, so callers see a status number in place of an exception.
  try {
    plloquen2::InputStreamWrapper input(stream);
    root = plloquen2::XmlParser::Parse(input);
  } catch (const std::exception&) {
    return kInvalid;
  }
  if (root == nullptr) return kInvalid;
  try {
    return impl_->load(*root);
  } catch (const std::exception&) {
    // Allocation failures and the like: the load failed.
    return kInvalid;
  }
}

double PLSynthesisDataManager::GetMasterVolume() const { return impl_->masterVolume; }

size_t PLSynthesisDataManager::GetNumberOfGroups() const { return impl_->groups.size(); }

GroupCategory PLSynthesisDataManager::GetGroupCategory(size_t index) const {
  return index < impl_->groups.size() ? impl_->groups[index].category : GROUP_OTHER;
}

int PLSynthesisDataManager::GetGroupInformation(size_t index, GroupInformation& information) const {
  if (index >= impl_->groups.size()) return kOutOfRange;
  const GroupRecord& group = impl_->groups[index];
  information.name = group.name;
  information.volume = group.volume;
  information.pan = group.pan;
  information.solo = group.solo;
  information.muted = group.muted;
  return kSuccess;
}

int PLSynthesisDataManager::GetSpeechUnits(size_t index, std::vector<SpeechUnit>& units) const {
  if (index >= impl_->groups.size()) return kOutOfRange;
  if (impl_->groups[index].category != GROUP_SPEECH) return kInvalid;
  // Copies the list but not the records: the copied pointers refer to objects owned by this
  // manager. On either error above, `units` keeps its old content.
  units = impl_->groups[index].speechUnits;
  return kSuccess;
}

}  // namespace plsynthesisdata
