// importGroup: one speech group of the loaded file into sentences of a
// speech track. For each unit, in file order:
//  1. the markup is the edited analysis, else the base one, handed to the
//     track's analyser as tagged text;
//  2. a new sentence at the unit's start;
//  3. the set global parameters, clamped to their ranges;
//  4. the style weights, in the voice's order, on the first waypoint (only
//     when every name is one of the voice's styles);
//  5. text, then the analysed markup (only when there is one: an empty
//     markup would wipe the analysis of the text), then the start;
//  6. phoneme durations lengthened by the per-phoneme speeds;
//  7. the volume curve raised by the per-phoneme volumes over each
//     phoneme's frames;
//  8. the pitch curve raised by the per-phoneme pitches with linear ramps of
//     at most 4 frames at both ends, neighbours cross-fading.
// Curves are at 200 frames per second; the frame of t seconds is
// floor(t × 200 + 0.5).

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "data/speech_track.h"
#include "data/text_analyzer.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "import/rdx_import_curves.h"
#include "import/rdx_importer.h"

namespace loquen {

namespace {

using namespace RdxImporterImpl;
using plsynthesisdata::IsSetValue;
using plsynthesisdata::PLLoquenData;


// The global parameters of a record in the order they are applied.
struct ParameterRow {
  double (PLLoquenData::*get)() const;
  int id;
  double minimum, maximum;
};
constexpr ParameterRow kParameters[] = {
    {&PLLoquenData::GetSpeed, GlobalParameter::kSpeedRatio, 0.2, 5.0},
    {&PLLoquenData::GetVolume, GlobalParameter::kC0Shift, -8.0, 8.0},
    {&PLLoquenData::GetPitch, GlobalParameter::kLogF0Shift, -0.346574, 0.346574},
    {&PLLoquenData::GetAlpha, GlobalParameter::kAlphaShift, -1.0, 1.0},
    {&PLLoquenData::GetIntonation, GlobalParameter::kLogF0Scale, 0.0, 2.0},
    {&PLLoquenData::GetHuskiness, GlobalParameter::kHuskyShift, -20.0, 20.0},
};

juce::String fromUtf8(const std::string& text) {
  return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

juce::StringArray toStringArray(const std::vector<std::string>& texts) {
  juce::StringArray array;
  for (const auto& text : texts) array.add(fromUtf8(text));
  return array;
}

std::vector<double> phonemeValues(const PLLoquenData& record, int kind) {
  std::vector<double> values;
  record.GetPhonemeValues(kind, values);
  return values;
}

std::vector<double> editedDurations(const Utterance& sentence, const std::vector<double>& speeds) {
  std::vector<double> durations = sentence.getPhonemeDurationValues(CurveKind::kPhonemeDurations);
  for (size_t i = 0; i < durations.size(); ++i) {
    // Beyond the record's list nothing is edited either.
    const bool edited = i < speeds.size() && IsSetValue(speeds[i]) && speeds[i] != 0.0;
    durations[i] = edited ? durations[i] + speeds[i] : std::numeric_limits<double>::quiet_NaN();
  }
  return durations;
}

// The weights, given in the order of `names`, in the order of the track
// voice's styles; empty when the counts differ or a name is not one of the
// voice's styles (each style taken by one name at most). Stricter than the
// track's own reordering, which lets one unknown name take the style no
// name claimed: a file's style the voice lacks sets no style here.
std::vector<double> orderStyleWeights(const SpeechTrack& track, const std::vector<double>& weights,
                                      const juce::StringArray& names) {
  if (weights.size() != static_cast<size_t>(names.size())) return {};
  const auto voice = track.getVoiceInformation();
  if (!voice) return {};
  const juce::StringArray& styles = voice->voice.emotions;
  if (styles.size() != names.size()) return {};
  std::vector<double> ordered(weights.size(), 0.0);
  std::vector<bool> claimed(weights.size(), false);
  for (int i = 0; i < names.size(); ++i) {
    int found = -1;
    for (int k = 0; k < styles.size() && found < 0; ++k)
      if (!claimed[static_cast<size_t>(k)] && styles[k] == names[i]) found = k;
    if (found < 0) return {};
    claimed[static_cast<size_t>(found)] = true;
    ordered[static_cast<size_t>(found)] = weights[static_cast<size_t>(i)];
  }
  return ordered;
}

void applyStyle(const Utterance& sentence, const SpeechTrack& track, const PLLoquenData& record,
                juce::UndoManager* undoManager) {
  const std::vector<std::string> names = record.GetStyleNames();
  if (names.empty()) return;
  const std::vector<double> ordered = orderStyleWeights(track, record.GetStyleWeights(), toStringArray(names));
  if (ordered.size() != names.size()) return;
  const StyleWaypoint waypoint = sentence.getStyleWaypoint(0);
  if (waypoint.isValid()) waypoint.setValues(ordered, undoManager, true);
}

void applyCurves(const Utterance& sentence, const PLLoquenData& record, juce::UndoManager* undoManager) {
  const std::vector<double> speeds = phonemeValues(record, plsynthesisdata::PHONEME_SPEED);
  if (!speeds.empty()) {
    const std::vector<double> durations = editedDurations(sentence, speeds);
    if (!durations.empty()) sentence.setTimeseriesValues(CurveKind::kPhonemeDurations, durations, undoManager);
  }
  const std::vector<double> volumes = phonemeValues(record, plsynthesisdata::PHONEME_VOLUME);
  const std::vector<double> pitches = phonemeValues(record, plsynthesisdata::PHONEME_PITCH);
  // The timing is asked of the processor only when a curve needs it.
  if (volumes.empty() && pitches.empty()) return;
  const std::vector<int64_t> ends =
      phonemeEndFrames(sentence.getPhonemeTimingSeconds(CurveKind::kPhonemeDurations));
  if (ends.empty()) return;

  if (!volumes.empty()) {
    const auto spans = phonemeSpans(ends, std::min(ends.size(), volumes.size()));
    sentence.setTimeseriesValues(CurveKind::kVolume,
                                 editedVolume(sentence.getPhonemeDurationValues(CurveKind::kVolume), spans,
                                              volumes),
                                 undoManager);
  }
  if (!pitches.empty()) {
    const auto spans = phonemeSpans(ends, std::min(ends.size(), pitches.size()));
    sentence.setTimeseriesValues(CurveKind::kPitch,
                                 editedPitch(sentence.getPhonemeDurationValues(CurveKind::kPitch), spans, pitches),
                                 undoManager);
  }
}

}  // namespace

bool RdxImporter::importGroup(int64_t groupIndex, const SpeechTrack& track, juce::UndoManager* undoManager,
                              TextAnalyzer* analyser) {
  if (!manager || groupIndex < 0) return false;
  const auto index = static_cast<size_t>(groupIndex);
  std::vector<plsynthesisdata::SpeechUnit> units;
  if (manager->GetSpeechUnits(index, units) != 0) return false;  // out of range, or not speech

  for (const plsynthesisdata::SpeechUnit& unit : units) {
    const PLLoquenData& record = *unit.data;
    const juce::String text = fromUtf8(record.GetText());
    const std::string edited = record.GetEditedData();
    juce::String markup = fromUtf8(edited.empty() ? record.GetBaseData() : edited);
    if (analyser != nullptr && markup.isNotEmpty()) markup = analyser->analyze(markup, {});

    const int64_t ticks = secondsToTicks(unit.start);
    const Utterance sentence = track.insertNewUtteranceAtTime(ticks, undoManager);
    if (sentence.isNull()) break;

    for (const ParameterRow& row : kParameters) {
      const double value = (record.*row.get)();
      if (IsSetValue(value)) sentence.setGlobalParameter(row.id, std::clamp(value, row.minimum, row.maximum), undoManager);
    }
    applyStyle(sentence, track, record, undoManager);

    // The text is placed at the unit's start straight away: an automatic
    // place would be worked out from the end of every sentence and then
    // replaced by the start below.
    sentence.setText(text, ticks, undoManager, false, false);
    if (markup.isNotEmpty()) sentence.setAnalysedData(markup, undoManager);
    sentence.setStartTime(ticks, undoManager);

    applyCurves(sentence, record, undoManager);
  }
  return false;
}

}  // namespace loquen
