/*
 * Answers the data model's service calls from values a test sets beforehand, and counts or records
 * some of those calls so the test can check them. Clip audio sits in a list matched by tree node,
 * while a second map keeps decoded files by path, so clips loaded from one path share a single
 * buffer. Both sample getters end in the same range check, and loading and copying store their
 * result through put. The cache's lock is re-entrant, which lets a method that holds it call
 * another that takes it again.
 */
#include "data/support/fake_processor_services.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include "data/project_tree.h"
#include "facade/pl_analyzed_text.h"
#include "data/ticks.h"
#include "data/utterance.h"

namespace loquen::test {

FakeTextAnalyzer::FakeTextAnalyzer(juce::String locale) : language(std::move(locale)) {
  markupOf = [](const juce::String& text, const juce::String&) { return defaultMarkup(text); };
}

std::unique_ptr<plloquen2::PLAnalyzedText> FakeTextAnalyzer::createAnalyzedText(const juce::String&) {
  return nullptr;
}

juce::String FakeTextAnalyzer::analyzeMarkup(const juce::String& text, const juce::String& previousMarkup) {
  calls.emplace_back(text, previousMarkup);
  // Calling an empty std::function would throw, so a cleared markupOf gives an empty string
  // instead. The call has been recorded by then either way.
  return markupOf ? markupOf(text, previousMarkup) : juce::String();
}

juce::String FakeTextAnalyzer::defaultMarkup(const juce::String& text) {
  if (text.isEmpty()) return {};
  juce::StringArray phonemes;
  // Steps by Unicode character, not by byte, so a Japanese character stays whole: "ai" gives the
  // phoneme list "a,i".
  for (auto p = text.getCharPointer(); !p.isEmpty(); ++p) phonemes.add(juce::String::charToString(*p));
  juce::XmlElement root("plml");
  auto* phrase = root.createNewChildElement("acoustic_phrase");
  auto* word = phrase->createNewChildElement("word");
  word->setAttribute("phoneme", phonemes.joinIntoString(","));
  word->addTextElement(text);
  return root.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

void FakeClipAudioCache::put(const juce::ValueTree& clip, std::shared_ptr<ClipAudioBuffer> audio) {
  const juce::ScopedLock held(lock);
  if (auto* entry = entryOf(clip)) {
    *entry = std::move(audio);
  } else {
    entries.emplace_back(clip, std::move(audio));
  }
}

// ValueTree's == asks for the same node, not equal content, so a copy of a clip has no entry. The
// pointer leads into the vector and is good until an entry is added or removed.
std::shared_ptr<ClipAudioBuffer>* FakeClipAudioCache::entryOf(const juce::ValueTree& clip) {
  for (auto& [tree, audio] : entries) {
    if (tree == clip) return &audio;
  }
  return nullptr;
}

std::shared_ptr<ClipAudioBuffer> FakeClipAudioCache::findSourceAudio(const juce::ValueTree& clip) {
  ++lookups;
  auto* entry = entryOf(clip);
  return entry != nullptr ? *entry : nullptr;
}

std::optional<juce::AudioBuffer<float>> FakeClipAudioCache::range(const juce::ValueTree& clip, int first, int end) {
  const juce::ScopedLock held(lock);
  ++lookups;
  auto* entry = entryOf(clip);
  if (entry == nullptr || *entry == nullptr || first < 0 || end < first) return std::nullopt;
  const ClipAudioBuffer& audio = **entry;
  // A range past the end is shortened: with 100 valid samples, 90 to 120 gives 10 samples. A start
  // beyond the end, such as 150 to 200, gives an empty buffer rather than nullopt.
  const int stop = std::min(end, audio.samples.getNumSamples());
  // The shortened range must lie wholly within the filled part; partly filled audio is refused.
  if (first < audio.validStart || audio.validEnd < stop) return std::nullopt;
  juce::AudioBuffer<float> out(audio.samples.getNumChannels(), std::max(0, stop - first));
  for (int channel = 0; channel < out.getNumChannels() && stop > first; ++channel) {
    out.copyFrom(channel, 0, audio.samples, channel, first, stop - first);
  }
  return out;
}

std::optional<juce::AudioBuffer<float>> FakeClipAudioCache::getAudioAtProjectRate(const juce::ValueTree& clip,
                                                                                 int first, int end) {
  return range(clip, first, end);
}

std::optional<juce::AudioBuffer<float>> FakeClipAudioCache::getAudioAtPlaybackRate(const juce::ValueTree& clip,
                                                                                  int first, int end) {
  return range(clip, first, end);
}

int64_t FakeClipAudioCache::loadAudioFile(const juce::ValueTree& clip, const juce::String& path,
                                          int64_t storedDuration) {
  const juce::ScopedLock held(lock);
  auto known = decodedFiles.find(path);
  if (known == decodedFiles.end()) {
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(juce::File(path)));
    if (reader == nullptr) {
      // An unreadable file with a known duration keeps that duration and gets a null entry, which
      // lookups answer like a missing one. The failure is not remembered by path, so the next load
      // tries the file again.
      if (storedDuration > 0) put(clip, nullptr);
      return storedDuration > 0 ? storedDuration : 0;
    }
    ++decodes;
    auto audio = std::make_shared<ClipAudioBuffer>();
    const int channels = static_cast<int>(std::min<unsigned int>(reader->numChannels, 2));
    audio->samples.setSize(channels, static_cast<int>(reader->lengthInSamples));
    // The last argument asks for the right channel, which exists just when the buffer has two.
    reader->read(&audio->samples, 0, static_cast<int>(reader->lengthInSamples), 0, true, channels > 1);
    audio->sampleRate = reader->sampleRate;
    audio->validEnd = audio->samples.getNumSamples();
    known = decodedFiles.emplace(path, std::move(audio)).first;
  }
  put(clip, known->second);
  const ClipAudioBuffer& audio = *known->second;
  // Length in ticks, rounded down: 24000 samples at 48000 Hz make half of kTicksPerSecond.
  return static_cast<int64_t>(static_cast<double>(audio.samples.getNumSamples()) *
                              static_cast<double>(kTicksPerSecond) / audio.sampleRate);
}

int64_t FakeClipAudioCache::copyEntry(const juce::ValueTree& target, const juce::ValueTree& source) {
  const juce::ScopedLock held(lock);
  auto* entry = entryOf(source);
  if (entry == nullptr || *entry == nullptr) {
    removeEntry(target);
    return 0;
  }
  // A copy of the pointer, because put may grow the vector and leave entry dangling. Source and
  // target then share the same samples.
  const std::shared_ptr<ClipAudioBuffer> audio = *entry;
  put(target, audio);
  return static_cast<int64_t>(static_cast<double>(audio->samples.getNumSamples()) *
                              static_cast<double>(kTicksPerSecond) / audio->sampleRate);
}

void FakeClipAudioCache::removeEntry(const juce::ValueTree& clip) {
  const juce::ScopedLock held(lock);
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->first == clip) {
      entries.erase(it);
      // Leaves at once, since erase invalidates the iterator; put keeps at most one entry per
      // clip.
      return;
    }
  }
}

TextAnalyzer* FakeProcessorServices::getTextAnalyzer(const juce::String& language) {
  const auto found = analyzers.find(language);
  return found != analyzers.end() ? found->second : nullptr;
}

std::vector<double> FakeProcessorServices::getDefaultStyleWeights(const juce::ValueTree&) {
  return defaultStyleWeights;
}

void FakeProcessorServices::invalidateUtteranceCache(const juce::ValueTree& utterance) {
  invalidatedUtterances.push_back(utterance);
}

void FakeProcessorServices::updateUtteranceSynthesisData(const juce::ValueTree& utterance, juce::UndoManager*) {
  updatedUtterances.push_back(utterance);
}

void FakeProcessorServices::updateProjectLength() { ++projectLengthUpdates; }

std::vector<double> FakeProcessorServices::getSynthesisValues(const juce::ValueTree& utterance, CurveKind kind) {
  if (LoquenDataImpl::UtteranceImplBase::isTreeEmpty(utterance)) return {};
  const auto found = synthesisValues.find(kind);
  return found != synthesisValues.end() ? found->second : std::vector<double>();
}

std::vector<int64_t> FakeProcessorServices::getSynthesisTiming(const juce::ValueTree& utterance, CurveKind kind) {
  // Counted before any answer is chosen, so requests in seconds, which come through here, count
  // too. timingOf goes first and is asked even for a sentence without synthesis data.
  ++timingRequests;
  if (timingOf) return timingOf(utterance, kind);
  if (utterance.getChildWithName(ids::SynthesisData)[ids::data].toString().isEmpty()) return {};
  return kind == CurveKind::kTiming ? stateEnds : std::vector<int64_t>();
}

std::vector<double> FakeProcessorServices::getSynthesisTimingSeconds(const juce::ValueTree& utterance, CurveKind kind) {
  std::vector<double> seconds;
  for (int64_t ticks : getSynthesisTiming(utterance, kind)) {
    seconds.push_back(static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond));
  }
  return seconds;
}

int FakeProcessorServices::getUtteranceFrameCount(const juce::ValueTree&) { return frameCount; }

}  // namespace loquen::test
