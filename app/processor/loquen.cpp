/*
 * Drives the speech engine for one utterance at a time: a voice is loaded, the utterance's text,
 * timing and curves are handed over, and then samples or parameter curves are read back. The
 * sample rate has to be set before the voice is loaded, and prepareUtterance has to succeed before
 * synthesize gives that utterance's audio. The analysed text and the text last given to the engine
 * are kept as two pointers, whose comparison decides whether a new label is needed. Engine calls
 * return 0 for success.
 */
#include "processor/loquen.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "constants/folder_constants.h"
#include "constants/path_names.h"
#include "data/project_tree.h"
#include "data/text_analyzer.h"
#include "data/ticks.h"
#include "data/utterance.h"
#include "facade/pl_parameter_type.h"
#include "plml/plml_utilities.h"
#include "processor/curve_kind_parameters.h"

namespace loquen {

namespace {

using plloquen2::kPLMissingValue;
using plloquen2::kPLUnspecifiedValue;
using plloquen2::PLParameterType;
using plloquen2::ToInt;

// Values at or below this are the engine's "missing" marker.
constexpr double kMissingThreshold = -5e9;

// The drawn curves, in the order they are sent to the engine.
constexpr CurveKind kSentCurves[] = {CurveKind::kVolume, CurveKind::kPitch, CurveKind::kAlpha, CurveKind::kHuskiness};

juce::String resolveAgainst(const juce::File& folder, const juce::String& name) {
  if (juce::File::isAbsolutePath(name)) return juce::File(name).getFullPathName();
  return folder.getChildFile(name).getFullPathName();
}

std::vector<double> flatten(const std::vector<std::vector<double>>& rows) {
  std::vector<double> flat;
  for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
  return flat;
}

double ticksToSeconds(int64_t ticks) { return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond); }

// Rounds to the nearest tick. NaN and infinity become kUnsetTicks, since converting them to an
// integer is undefined.
int64_t secondsToTicksOrUnset(double seconds) {
  if (!std::isfinite(seconds)) return kUnsetTicks;
  return static_cast<int64_t>(std::floor(seconds * static_cast<double>(kTicksPerSecond) + 0.5));
}

}  // namespace

Loquen::Loquen(LoquenConfig* settingsObject) : settings(settingsObject) {}

Loquen::~Loquen() {
  engine.ClearVoice();
  analysedText.reset();
  labelledText.reset();
}

bool Loquen::stop() { return engine.Stop() == 0; }

void Loquen::clearVoice() { engine.ClearVoice(); }

// Accepts 240 to 192000 and drops the fraction, so 44100.7 is kept as 44100; NaN fails the test.
// The engine receives the rate only in loadVoice, so a change has to be followed by that call.
bool Loquen::setSampleRate(double rate) {
  if (!(rate >= 240.0 && rate <= 192000.0)) return false;
  sampleRate = std::floor(rate);
  return true;
}

bool Loquen::loadVoice(const juce::String& voiceFile, const std::optional<juce::String>& vocoderFile) {
  engine.Stop();
  if (voiceFile.isEmpty()) return false;
  const FolderTable& folders = getFolders();
  const juce::String resolvedVoice = resolveAgainst(folders.voicesFolder, voiceFile);
  std::optional<juce::String> resolvedVocoder;
  if (vocoderFile && vocoderFile->isNotEmpty()) resolvedVocoder = resolveAgainst(folders.vocoderFolder, *vocoderFile);

  // The same voice and vocoder need only the new rate. Without a vocoder this test fails, and the
  // voice is loaded again on each call.
  if (resolvedVoice == voicePath && resolvedVocoder && resolvedVocoder == vocoderPath) {
    engine.SetSamplingFrequency(static_cast<unsigned>(sampleRate));
    return true;
  }

  std::vector<std::string> directories{juce::File(resolvedVoice).getParentDirectory().getFullPathName().toStdString()};
  if (resolvedVocoder)
    directories.push_back(juce::File(*resolvedVocoder).getParentDirectory().getFullPathName().toStdString());

  // Loads into a local object, so a failed load leaves the current voice and its paths in use.
  auto loaded = std::make_unique<plloquen2::PLNeuralVoice>();
  loaded->SetKeyFile(folders.voicesFolder.getChildFile(FileNames::voiceKey).getFullPathName().toStdString());
  const int status = resolvedVocoder
                         ? loaded->Load(resolvedVoice.toStdString(), resolvedVocoder->toStdString(), directories)
                         : loaded->Load(resolvedVoice.toStdString(), directories);
  if (status != 0) return false;

  // The paths stay empty until the engine accepts the voice. After a failure below, the next call
  // therefore loads again instead of taking the shortcut above.
  voicePath.clear();
  vocoderPath.reset();
  // The engine works with a raw pointer to the voice, so it has to let go before the assignment
  // below destroys the old object.
  engine.ClearVoice();
  voice = std::move(loaded);
  defaultStyleWeights.clear();
  // A new voice needs a new label.
  labelledText.reset();
  if (engine.SetVoice(voice.get()) != 0) return false;
  engine.SetSamplingFrequency(static_cast<unsigned>(sampleRate));
  engine.GetDefaultWeights(defaultStyleWeights, false);
  voicePath = resolvedVoice;
  vocoderPath = resolvedVocoder;
  return true;
}

// Brings the engine to the utterance's state in a fixed order: text, global values, label, phoneme
// styles, timing, frame styles, curves. Later steps read back what earlier ones produced. A false
// return can leave the engine partly updated.
bool Loquen::prepareUtterance(const Utterance& utterance, TextAnalyzer* analyzer, bool updateOriginalDurations,
                              juce::UndoManager* undoManager) {
  double speed = 1.0, pitch = 0.0, volume = 0.0, alpha = 0.0, intonation = 1.0, huskiness = 0.0;
  std::vector<double> phonemeStyles;
  {
    // Copies what is needed into locals, so the engine calls after this block run without the data
    // lock.
    const DataNode::ScopedLock held(utterance);
    juce::String inner;
    if (auto root = PlmlUtilities::parseMarkup(utterance.getAnalysedData()))
      inner = PlmlUtilities::getInnerMarkup(*root);

    // Unchanged markup reuses the earlier analysis, and in that case the analyzer may be null.
    // Empty markup counts as success with nothing to speak.
    if (analysedText == nullptr || inner != markup) {
      if (inner.isEmpty()) {
        analysedText.reset();
        language.clear();
        markup.clear();
        phonemes.clear();
        return true;
      }
      if (analyzer == nullptr) return false;
      std::unique_ptr<plloquen2::PLAnalyzedText> made = analyzer->createAnalyzedText(inner);
      if (made == nullptr) return false;
      analysedText = std::move(made);
      language = analyzer->getLanguage();
      markup = inner;
      phonemes.clear();
      analysedText->GetPhonemeList(phonemes);
      labelledText.reset();
    }

    speed = utterance.getGlobalParameter(GlobalParameter::kSpeedRatio);
    pitch = utterance.getGlobalParameter(GlobalParameter::kLogF0Shift);
    volume = utterance.getGlobalParameter(GlobalParameter::kC0Shift);
    alpha = utterance.getGlobalParameter(GlobalParameter::kAlphaShift);
    intonation = utterance.getGlobalParameter(GlobalParameter::kLogF0Scale);
    huskiness = utterance.getGlobalParameter(GlobalParameter::kHuskyShift);
    phonemeStyles = flatten(utterance.getStyleCurve(static_cast<int>(phonemes.size())));
  }

  // Clears values left by the previous utterance or call. The timing read further down is then the
  // model's own and not an earlier edit.
  for (PLParameterType type : {PLParameterType::DURATION_STYLE_WEIGHTS, PLParameterType::TIMING, PLParameterType::ALPHA,
                               PLParameterType::VOLUME, PLParameterType::LOG_F0, PLParameterType::HUSKINESS,
                               PLParameterType::FRAME_STYLE_WEIGHTS})
    if (engine.ResetParameters(ToInt(type)) != 0) return false;

  if (engine.SetSpeed(speed) != 0 || engine.SetPitch(pitch) != 0 || engine.SetVolume(volume) != 0 ||
      engine.SetAlpha(alpha) != 0)
    return false;
  // The scale is not sent to the engine. It is kept here and applied when the generated pitch is
  // read and when the pitch curve is sent.
  if (intonation < 0.0) return false;
  intonationScale = intonation;
  if (engine.SetHuskiness(huskiness) != 0) return false;

  // Compares pointers, not text: they differ after a new analysis or a newly loaded voice, and
  // otherwise the label is kept.
  if (analysedText != labelledText) {
    if (engine.SetLabel(*analysedText) != 0) return false;
    ++labelCount;
    labelledText = analysedText;
    phonemes.clear();
    labelledText->GetPhonemeList(phonemes);
  }
  if (engine.SetParameters(ToInt(PLParameterType::DURATION_STYLE_WEIGHTS), phonemeStyles) != 0) return false;

  std::vector<int64_t> original, edited;
  {
    const DataNode::ScopedLock held(utterance);
    if (updateOriginalDurations) {
      std::vector<double> model;
      if (engine.GetParameters(ToInt(PLParameterType::TIMING), model, 0.0, 0.0, true) != 0) return false;
      juce::ValueTree tree = utterance.getTree();
      if (model.empty()) {
        const juce::ValueTree child = tree.getChildWithName(ids::PhonemeOriginalDuration);
        if (child.isValid()) tree.removeChild(child, undoManager);
      } else {
        juce::StringArray durations;
        double previousEnd = 0.0;
        // The model gives five end times per phoneme, the fifth being the phoneme's end, so
        // indices 4, 9, 14 and so on are read. Ends of 0.12 and 0.30 seconds are stored as
        // durations "0.120,0.180".
        for (size_t end = 4; end < model.size(); end += 5) {
          durations.add(juce::String(model[end] - previousEnd, 3));
          previousEnd = model[end];
        }
        juce::ValueTree child = tree.getChildWithName(ids::PhonemeOriginalDuration);
        if (!child.isValid()) {
          child = juce::ValueTree(ids::PhonemeOriginalDuration);
          tree.appendChild(child, undoManager);
        }
        child.setProperty(ids::values, durations.joinIntoString(","), undoManager);
      }
    }
    original = utterance.getOriginalPhonemeDurations();
    edited = utterance.getEditedPhonemeDurations();
  }

  // The timing request: four states left to the engine, then the end of
  // the phoneme; a run of phonemes marked -1 shares the next set duration.
  std::vector<double> request;
  request.reserve(original.size() * 5);
  int64_t sum = 0;
  // The edited list may be shorter than the original one; phonemes past its end count as unedited.
  auto isUnset = [&](size_t i) { return i >= edited.size() || edited[i] == kUnsetTicks; };
  auto originalAt = [&](size_t i) { return original[i] == kUnsetTicks ? int64_t{0} : original[i]; };
  for (size_t i = 0; i < original.size(); ++i) {
    request.insert(request.end(), 4, kPLUnspecifiedValue);
    if (!isUnset(i) && edited[i] >= 0) {
      sum += edited[i];
    } else if (!isUnset(i) && edited[i] == -1) {
      size_t j = i + 1;
      while (j < edited.size() && edited[j] == -1) ++j;
      // The run is left to the engine up to the end of phoneme j. With edited ticks -1, -1, 250,
      // the first 14 values are unspecified and the 15th is the time of tick 250. Setting i to j
      // skips the phonemes already written.
      if (j < original.size() && !isUnset(j) && edited[j] >= 0) {
        request.push_back(kPLUnspecifiedValue);
        for (size_t k = i + 1; k < j; ++k) request.insert(request.end(), 5, kPLUnspecifiedValue);
        request.insert(request.end(), 4, kPLUnspecifiedValue);
        sum += edited[j];
        request.push_back(ticksToSeconds(sum));
        i = j;
        continue;
      }
      // No set duration follows the run, so this phoneme keeps its original length. The next one
      // is examined on its own.
      sum += originalAt(i);
    } else {
      sum += originalAt(i);
    }
    request.push_back(ticksToSeconds(sum));
  }
  if (!request.empty() && engine.SetParameters(ToInt(PLParameterType::TIMING), request) != 0) return false;
  // Reads the timing back after the request, because the frame styles below need the end of each
  // state, including those the engine chose.
  std::vector<double> timingSeconds;
  if (engine.GetParameters(ToInt(PLParameterType::TIMING), timingSeconds, 0.0, 0.0, true) != 0) return false;

  std::vector<std::vector<double>> curves;
  {
    const DataNode::ScopedLock held(utterance);
    std::vector<int64_t> stateEnds;
    stateEnds.reserve(timingSeconds.size());
    for (double seconds : timingSeconds)
      stateEnds.push_back(seconds <= kMissingThreshold ? kUnsetTicks : secondsToTicksOrUnset(seconds));
    const std::vector<double> frameStyles = flatten(utterance.getStyleCurveForTiming(stateEnds));
    if (!frameStyles.empty() && engine.SetParameters(ToInt(PLParameterType::FRAME_STYLE_WEIGHTS), frameStyles) != 0)
      return false;
    for (CurveKind kind : kSentCurves) curves.push_back(utterance.getParameterValues(kind));
  }
  return sendCurves(curves);
}

// Expects one curve per entry of kSentCurves, in that order. Pitch depends on the label and timing
// already being set, since the model curve is read back here.
bool Loquen::sendCurves(const std::vector<std::vector<double>>& curves) {
  for (size_t c = 0; c < std::size(kSentCurves); ++c) {
    std::vector<double> curve = curves[c];
    // At a scale of 1.0 the free frames can stay unspecified. Otherwise they are filled with the
    // model curve, which getGeneratedCurve has already scaled; frames the user drew are kept as
    // they are.
    if (kSentCurves[c] == CurveKind::kPitch && intonationScale != 1.0) {
      // Frames the user left free follow the scaled model curve.
      const std::vector<double> model = getGeneratedCurve(CurveKind::kPitch);
      if (curve.size() < model.size()) curve.resize(model.size(), std::numeric_limits<double>::quiet_NaN());
      for (size_t i = 0; i < model.size(); ++i)
        if (std::isnan(curve[i])) curve[i] = model[i];
    }
    const int type = ToInt(*engineParameterType(kSentCurves[c]));
    if (curve.empty()) {
      if (engine.ResetParameters(type) != 0) return false;
      continue;
    }
    // Frames still without a finite value are marked as unspecified for the engine.
    for (double& value : curve)
      if (!std::isfinite(value)) value = kPLUnspecifiedValue;
    if (engine.SetParameters(type, curve) != 0) return false;
  }
  return true;
}

// Takes a start and count in samples at the stored rate: at 48000, start 48000 and count 24000 ask
// for 1.0 to 1.5 seconds. An empty result means refused arguments or a failed synthesis, while a
// successful one without samples returns a single zero.
std::vector<double> Loquen::synthesize(int64_t start, int count) {
  engine.Stop();
  if (sampleRate == 0.0 || count <= 0 || start < 0) return {};
  waveform.assign(static_cast<size_t>(count), 0.0);
  condition.SetWaveformBuffer(&waveform);
  condition.ResetNotifier();
  condition.SetBeginTime(static_cast<double>(start) / sampleRate);
  condition.SetEndTime(static_cast<double>(start + count) / sampleRate);
  if (engine.Synthesize(condition, false) != 0) return {};
  std::vector<double> samples = waveform;
  condition.SetWaveformBuffer(nullptr);
  if (samples.empty()) return {0.0};
  // Scales from the 16-bit range to plus or minus one, so 16384 becomes 0.5.
  for (double& sample : samples) sample *= 1.0 / 32768.0;
  return samples;
}

std::vector<double> Loquen::getParameterValues(int type) {
  if (labelledText == nullptr) return {};
  std::vector<double> values;
  if (engine.GetParameters(type, values, 0.0, 0.0, true) != 0) return {};
  // Applies the intonation scale around the mean of the frames that have a value. With 5.0 and 5.4
  // and a scale of 0.5, the mean 5.2 stays and the values become 5.1 and 5.3.
  if (type == ToInt(PLParameterType::GENERATED_LOG_F0)) {
    double sum = 0.0;
    size_t count = 0;
    for (double v : values)
      if (v > kMissingThreshold) {
        sum += v;
        ++count;
      }
    if (count > 0) {
      const double mean = sum / static_cast<double>(count);
      for (double& v : values)
        if (v > kMissingThreshold) v = (v - mean) * intonationScale + mean;
    }
  }
  // Callers see missing frames as NaN, which sendCurves relies on when it looks for free frames.
  for (double& v : values)
    if (v <= kMissingThreshold) v = std::numeric_limits<double>::quiet_NaN();
  return values;
}

std::vector<double> Loquen::getCurrentValues(CurveKind kind) {
  const auto type = engineParameterType(kind);
  return type ? getParameterValues(ToInt(*type)) : std::vector<double>();
}

std::vector<double> Loquen::getGeneratedCurve(CurveKind kind) {
  const auto type = generatedParameterType(kind);
  return type ? getParameterValues(ToInt(*type)) : std::vector<double>();
}

}  // namespace loquen
