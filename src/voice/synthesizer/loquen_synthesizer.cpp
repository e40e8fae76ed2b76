#include "voice/synthesizer/loquen_synthesizer.h"

#include <string>
#include <vector>

#include "foundation/status/log.h"
#include "foundation/task/parallel_ranges.h"
#include "label/analyzed_label.h"
#include "synthesis/stages/timing_interfaces.h"

namespace plloquen2 {

LoquenSynthesizer::~LoquenSynthesizer() { Terminate(); }

StatusCode LoquenSynthesizer::Finalize() {
  labelMaker_.Reset();
  return ExclusiveSynthesizer::Finalize();
}

namespace {

// Words a thread counts the phonemes of at least.
constexpr size_t kWordsCountedPerThread = 1024;

// The phonemes of the words' syllables. A long text's words lie apart in
// memory, so the count mostly waits for it: it is made in ranges of words
// side by side.
size_t CountPhonemes(const StructuredText& text) {
  const size_t words = text.GetWordCount();
  const size_t ranges = CountParallelRanges(words, kWordsCountedPerThread);
  std::vector<size_t> counts(ranges, 0);
  RunParallelRanges(words, ranges, [&](size_t range, size_t first, size_t end) {
    size_t phonemes = 0;
    for (size_t i = first; i < end; ++i) {
      for (const StructuredText::Syllable& syllable : text.GetWord(i).GetSyllables()) phonemes += syllable.GetPhonemeCount();
    }
    counts[range] = phonemes;
  });
  size_t phonemes = 0;
  for (const size_t count : counts) phonemes += count;
  return phonemes;
}

// The timing indexes phonemes in 16 bits: a longer label is refused with
// the reason before any work is spent on it.
StatusCode RefuseLongLabel(size_t phonemes) {
  Log(LogLevel::kError, "LoquenSynthesizer::SetLabel() The text has " + std::to_string(phonemes) +
                            " phonemes; at most " + std::to_string(ITimingInfoGetter::kMaxPhonemes) +
                            " can be spoken at once.");
  return StatusCode(StatusCode::INVALID_INPUT_ERROR);
}

}  // namespace

StatusCode LoquenSynthesizer::SetLabel(const StructuredText& text, int32_t language,
                                       const std::function<void()>& textRead) {
  // The phonemes of the words alone are a lower bound of the label's
  // entries (which add the silences), so this refuses no text that fits.
  const size_t phonemes = CountPhonemes(text);
  if (phonemes > ITimingInfoGetter::kMaxPhonemes) return RefuseLongLabel(phonemes);
  // The fills ahead of the label before end their current step while this
  // one is made, rather than when it is taken.
  ExclusiveSynthesizer::CancelBackgroundWork();
  labelMaker_.SetCategory(labelCategory_);
  labelMaker_.SetPhonemeOnly(false);
  AnalyzedLabel label;
  const StatusCode status = labelMaker_.Make(text, language, label, textRead);
  if (!status.IsSuccess()) return status;
  if (label.GetSize() > ITimingInfoGetter::kMaxPhonemes) return RefuseLongLabel(label.GetSize());
  // The synthesizer takes the entries: a long text's label is not held twice.
  return ExclusiveSynthesizer::TakeLabel(label);
}

}  // namespace plloquen2
