// What a built DNN synthesizer does per utterance: label, open and close,
// reads and seeks of output frames, frame period and rate, speed and timing
// changes, and the parameter families that depend on the timing.
#include <algorithm>
#include <cmath>

#include "foundation/signal/seek_position.h"
#include "foundation/status/exceptions.h"
#include "foundation/task/parallel_ranges.h"
#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/dnn_synthesizer/release_levels.h"
#include "voice/dnn_synthesizer/stream_names.h"
#include "voice/synthesizer/parameter_types.h"

namespace plloquen2 {

namespace {

// ln 2 / 1200: natural-log frequency ratio of one cent.
constexpr double kLogRatioPerCent = 0.0005776226504666212;
constexpr double kKeepTiming = kKeepValue;
// Frames a read of generated parameters takes at a time.
constexpr uint64_t kReadChunkFrames = 4096;
// Label entries a thread converts the values of at least.
constexpr size_t kEntriesConvertedPerThread = 4096;

// floor(seconds x rate + 0.5), the frame of a time; false for a time that is
// not a number or whose frame does not fit in 64 bits (converting it would
// give any frame at all).
bool FrameOfTime(double seconds, double rate, uint64_t& frame) {
  const double value = std::floor(seconds * rate + 0.5);
  if (!(value >= 0.0 && value < 18446744073709551616.0)) return false;
  frame = static_cast<uint64_t>(value);
  return true;
}

// The held entry agrees with the values in everything but its fields.
bool SameValues(const AnalyzedLabel& held, size_t i, const AnalyzedLabel::Entry& b) {
  return held.GetLanguage(i) == b.language && held.GetBeginTime(i) == b.time.begin &&
         held.GetEndTime(i) == b.time.end && held.GetDuration(i) == b.duration && held.GetPitch(i) == b.pitch;
}

// The entry's language, times, duration and pitch in the synthesizer's units
// (frames, natural-log ratios) from the label's (seconds, cents); the fields
// are left as they are. Each value is read before it is written, so the
// entry may be the label's own.
void ConvertEntryValues(const ILabelWithTime& label, size_t i, double rate, AnalyzedLabel::Entry& entry) {
  entry.language = label.GetLanguage(i);
  const double begin = label.GetBeginTime(i);
  const double end = label.GetEndTime(i);
  entry.time.begin = begin > 0 ? begin * rate : begin;
  entry.time.end = end > 0 ? end * rate : end;
  const double duration = label.GetDuration(i);
  entry.duration = duration == kNoDuration ? duration : (duration < 0 ? kNoDuration : duration * rate);
  const double pitch = label.GetPitch(i);
  entry.pitch = pitch == 0.0 ? 0.0 : pitch * kLogRatioPerCent;
}

}  // namespace

bool DnnSynthesizer::IsHeldLabel(const ILabelWithTime& label, double rate) const {
  // Entry by entry: of labels whose fields are still being written, only
  // the entries up to the first difference are waited for.
  if (label_.GetSize() != label.GetSize()) return false;
  AnalyzedLabel::Entry values;
  for (size_t i = 0; i < label_.GetSize(); ++i) {
    ConvertEntryValues(label, i, rate, values);
    if (!SameValues(label_, i, values) || !(label_.GetFields(i) == label.GetFields(i))) return false;
  }
  return true;
}

bool DnnSynthesizer::CheckLabel(const ILabelWithTime& label, bool* changed, double& rate) {
  if (cursor_ == nullptr) throw SynthesizerException("DnnSynthesizer::Open() Not constructed.");
  if (voice_.samplingFrequency == 0) throw SynthesizerException("DnnSynthesizer::Open() No voice is loaded.");
  if (changed != nullptr) *changed = false;
  if (label.GetSize() == 0) return false;
  if (voice_.framePeriod == 0) throw SynthesizerException("DnnSynthesizer::Synthesize() Frame period is zero.");
  rate = static_cast<double>(voice_.samplingFrequency) / static_cast<double>(voice_.framePeriod);
  return true;
}

bool DnnSynthesizer::SetLabel(const ILabelWithTime& label, bool* changed) {
  double rate = 0.0;
  if (!CheckLabel(label, changed, rate)) return false;
  if (IsHeldLabel(label, rate)) return true;
  // The held label goes before the new one is copied: two long labels are
  // not held at once.
  Close();
  std::vector<AnalyzedLabel::Entry> entries(label.GetSize());
  for (size_t i = 0; i < entries.size(); ++i) {
    entries[i].fields = label.GetFields(i);
    ConvertEntryValues(label, i, rate, entries[i]);
  }
  label_.Swap(entries);
  labelHolder_.SetLabel(&label_);
  if (changed != nullptr) *changed = true;
  return true;
}

bool DnnSynthesizer::TakeLabel(AnalyzedLabel& label, bool* changed) {
  double rate = 0.0;
  if (!CheckLabel(label, changed, rate)) return false;
  if (IsHeldLabel(label, rate)) return true;
  Close();
  // The values only: the fields of a long label may still be being written
  // (by the fill, which touches nothing else of an entry). Each entry is
  // converted on its own, so a long label's ranges side by side. Unset
  // values (no times, no duration, no pitch) convert to themselves: a label
  // made from a text is taken as it is, without a pass over its entries
  // beside the fill writing them.
  const size_t count = label.GetSize();
  if (!label.HasUnsetValues()) {
    RunParallelRanges(count, CountParallelRanges(count, kEntriesConvertedPerThread),
                      [&](size_t, size_t first, size_t end) {
                        AnalyzedLabel::Entry values;
                        for (size_t i = first; i < end; ++i) {
                          ConvertEntryValues(label, i, rate, values);
                          label.SetValues(i, values.language, values.time, values.duration, values.pitch);
                        }
                      });
  }
  label_.Swap(label);
  label.Clear();
  labelHolder_.SetLabel(&label_);
  if (changed != nullptr) *changed = true;
  return true;
}

bool DnnSynthesizer::Open() {
  if (!pdfSequence_.Open()) return false;
  if (timingGenerator_ && !timingGenerator_->Open()) return false;
  if (cursor_ == nullptr || !cursor_->Open()) return false;
  // The FFNN rows are made per state from the label alone, whatever the
  // timing: those of the first states are made on the pool while the first
  // read decides the timing, so that the first CNN1 blocks find them.
  if (ffnnCache_ != nullptr) ffnnCache_->Request(0, FfnnStatesMadeAhead());
  return true;
}

void DnnSynthesizer::Close() {
  {
    // The background work of the label ends before anything of it goes;
    // its network runs end at their next step instead of running on for
    // frames nobody will read.
    DnnRunStop::Scope stopped(runStop_);
    Stop();
  }
  ReleaseForUtterance();
  if (cursor_ != nullptr) cursor_->Close();
  if (timingGenerator_) timingGenerator_->Close();
  pdfSequence_.Close();
}

uint64_t DnnSynthesizer::Read(uint64_t count, IParameters<double>& out) {
  if (cursor_ == nullptr) throw SynthesizerException("DnnSynthesizer::Read() Not initielized.");
  if (labelHolder_.GetLabel() == nullptr) throw SynthesizerException("DnnSynthesizer::Read() Not opened.");
  return cursor_->Read(count, out);
}

uint64_t DnnSynthesizer::GetPosition() {
  if (cursor_ == nullptr) throw SynthesizerException("DnnSynthesizer::GetPosition() Not initialized.");
  if (labelHolder_.GetLabel() == nullptr) throw SynthesizerException("DnnSynthesizer::GetPosition() Not opened.");
  return cursor_->GetPosition();
}

uint64_t DnnSynthesizer::Seek(int32_t offset, SeekBase base) {
  if (cursor_ == nullptr) throw SynthesizerException("DnnSynthesizer::Seek() Not initialized.");
  if (labelHolder_.GetLabel() == nullptr) throw SynthesizerException("DnnSynthesizer::Seek() Not opened.");
  const uint64_t position = cursor_->GetPosition();
  const uint64_t target = ComputeSeekPosition(position, offset, base);
  if (position != 0 && target == 0) {
    // A restart: the waveform end starts afresh.
    Stop();
    registry_.Release(7);
    if (mlsaFilter_) mlsaFilter_->Reset();
    if (excitationGenerator_ != nullptr) excitationGenerator_->GetExcitation().Reset();
  }
  return cursor_->Seek(offset, base);
}

bool DnnSynthesizer::IsEnd() {
  if (baseTiming_ == nullptr) throw SynthesizerException("DnnSynthesizer::IsEnd() Not constructed.");
  const ITimingInfoGetter::TimingInfo* info = baseTiming_->GetTimingInfo(GetPosition());
  return info == nullptr || !info->IsValid();
}

uint64_t DnnSynthesizer::GetFramePeriod() {
  if (cursor_ == nullptr) throw SynthesizerException("DnnSynthesizer::GetFramePeriod() Not constructed.");
  return GetOutputFramePeriod();
}

uint64_t DnnSynthesizer::GetSamplingFrequency() {
  if (cursor_ == nullptr) throw SynthesizerException("DnnSynthesizer::GetSamplingFrequency() Not constructed.");
  return GetOutputSamplingFrequency();
}

uint64_t DnnSynthesizer::Read(uint64_t frameIndex, uint64_t offset, uint64_t count, double* buffer) {
  if (vocoder_ == nullptr) throw SynthesizerException("DnnSynthesizer::Read() Not opened.");
  return vocoder_->ReadPartOfFrameWithGivenExcitation(frameIndex, offset, count, voice_.framePeriod, buffer);
}

bool DnnSynthesizer::SetVocoderPrefetchMode(bool mode) {
  DnnStageRegistry::Prefetcher* prefetcher = registry_.GetLastPrefetcher();
  if (prefetcher == nullptr) return mode;
  prefetcher->SetBlocking(mode);
  return true;
}

// Speed and timing tune belong to the timing generator; a change drops the
// caches from the timing on, an unchanged value keeps every cache.
void DnnSynthesizer::SetSpeedRatio(double ratio) {
  if (!timingGenerator_) throw SynthesizerException("DnnSynthesizer::SetSpeedRatio() Not constructed.");
  if (ratio == timingGenerator_->GetSpeedRatio()) return;
  Stop();
  ReleaseLevel(release_level::kTiming);
  timingGenerator_->SetSpeedRatio(ratio);
}

double DnnSynthesizer::GetSpeedRatio() {
  if (!timingGenerator_) throw SynthesizerException("DnnSynthesizer::GetSpeedRatio() Not constructed.");
  return timingGenerator_->GetSpeedRatio();
}

void DnnSynthesizer::SetTimingTune(double tune) {
  if (!timingGenerator_) throw SynthesizerException("DnnSynthesizer::SetTimingTune() Not constructed.");
  if (tune == timingGenerator_->GetTimingTune()) return;
  Stop();
  ReleaseLevel(release_level::kTiming);
  timingGenerator_->SetTimingTune(tune);
}

double DnnSynthesizer::GetTimingTune() {
  if (!timingGenerator_) throw SynthesizerException("DnnSynthesizer::GetTimingTune() Not constructed.");
  return timingGenerator_->GetTimingTune();
}

bool DnnSynthesizer::SetUserRows(InterpolationRatio* ratio, const std::vector<double>* values, int level) {
  if (ratio == nullptr) return false;
  if (values != nullptr && !IsValidWeightList(*values, voice_.GetNumberOfEmotionCodes())) return false;
  // Rows of weights that are no numbers would give frames no weights at all.
  if (values != nullptr &&
      !std::all_of(values->begin(), values->end(), [](double w) { return std::isfinite(w); })) {
    return false;
  }
  const std::vector<double> rows = values != nullptr ? *values : std::vector<double>{};
  if (ratio->IsDifferent(rows)) {
    Stop();
    ReleaseLevel(level);
    ratio->SetOverrides(rows);
  }
  return true;
}

bool DnnSynthesizer::GetDurationModelParameters(int type, std::vector<double>& values) {
  if (type != ToInt(DurationModelParameterType::PHONEME_STYLE_WEIGHTS) || !phonemeStyleRatio_) return false;
  const uint64_t width = phonemeStyleRatio_->GetSize();
  values.assign(label_.GetSize() * width, 0.0);
  for (size_t i = 0; i < label_.GetSize(); ++i) {
    if (!phonemeStyleRatio_->GetRatio(i, values.data() + i * width)) return false;
  }
  return true;
}

bool DnnSynthesizer::SetDurationModelParameters(int type, const std::vector<double>* values) {
  if (type != ToInt(DurationModelParameterType::PHONEME_STYLE_WEIGHTS)) return false;
  return SetUserRows(phonemeStyleRatio_.get(), values, release_level::kDurations);
}

bool DnnSynthesizer::GetTimingParameters(int type, std::vector<double>& values) {
  using T = TimingParameterType;
  if (type == ToInt(T::STATE_PARAMETER_SECOND) || type == ToInt(T::STATE_PARAMETER_FIRST)) {
    if (registry_.FindStream(stream::kStateStateParam) == nullptr) return false;
    const DnnModel* ffnn = voice_.GetModuleManager().GetModel(1, 0);
    if (ffnn == nullptr) return false;
    const uint64_t frames = voice_.numStates * label_.GetSize();
    values.assign(frames, 0.0);
    ParameterContainer container;
    container.destination = &values;
    container.first = type == ToInt(T::STATE_PARAMETER_SECOND) ? 1 : 0;
    container.width = 1;
    container.capacity = frames;
    uint64_t read = 0;
    if (!GetFrameParameters(stream::kStateStateParam, 0, frames, ffnn->GetNumOutputDimensions(), true, container,
                            read)) {
      return false;
    }
    return read == frames;
  }
  if (type != ToInt(T::STATE_END_TIMES) || !timingGenerator_) return false;
  Stop();
  std::vector<unsigned long long> ends;
  if (!timingGenerator_->GetTimingParameters(ends)) return false;
  const double seconds = static_cast<double>(voice_.framePeriod) / static_cast<double>(voice_.samplingFrequency);
  values.resize(ends.size());
  for (size_t i = 0; i < ends.size(); ++i) values[i] = static_cast<double>(ends[i]) * seconds;
  return true;
}

bool DnnSynthesizer::SetTimingParameters(int type, const std::vector<double>* values) {
  using T = TimingParameterType;
  if (type == ToInt(T::STATE_PARAMETER_SECOND) || type == ToInt(T::STATE_PARAMETER_FIRST)) {
    ParameterOverwriter<double>* overwriter = registry_.FindOverwriter(stream::kStateStateParam);
    if (overwriter == nullptr) return false;
    const uint64_t index = type == ToInt(T::STATE_PARAMETER_SECOND) ? 1 : 0;
    if (!overwriter->IsDifferent(index, values)) return true;
    Stop();
    ReleaseLevel(release_level::kNetworks);
    overwriter->Set(index, values);
    return true;
  }
  if (type != ToInt(T::STATE_END_TIMES) || !timingGenerator_) return false;
  if (values == nullptr) {
    Stop();
    ReleaseLevel(release_level::kTiming);
    timingGenerator_->ResetTimingParameters();
    return true;
  }
  const double rate = static_cast<double>(voice_.samplingFrequency) / static_cast<double>(voice_.framePeriod);
  std::vector<unsigned long long> frames(values->size());
  for (size_t i = 0; i < values->size(); ++i) {
    const double value = (*values)[i];
    if (value == kUnsetValue) return false;
    if (value == kKeepTiming) {
      frames[i] = static_cast<unsigned long long>(-1);
      continue;
    }
    uint64_t frame = 0;
    if (!FrameOfTime(std::max(value, 0.0), rate, frame)) return false;
    frames[i] = frame;
  }
  // Times equal to the held ones keep every cache: only a real change stops
  // the pipeline and drops the timing and what was generated from it.
  if (!timingGenerator_->IsTimingParametersChanged(frames)) return true;
  Stop();
  ReleaseLevel(release_level::kTiming);
  return timingGenerator_->SetTimingParameters(frames);
}

bool DnnSynthesizer::GetAcousticParameters(int type, std::vector<double>& values, double beginTime, double endTime,
                                           bool full) {
  values.clear();
  // Frame style rows and the generated streams.
  if (type != ToInt(AcousticParameterType::FRAME_STYLE_WEIGHTS) &&
      (type < ToInt(AcousticParameterType::ALPHA) || type > ToInt(AcousticParameterType::ORIGINAL_PITCH_TUNE))) {
    return false;
  }
  // Without a label (before the first one, after a Close) no frame has a
  // valid timing and there is nothing to generate from: no frames, rather
  // than asking the timing or a stream to generate them.
  const bool labelled = labelHolder_.GetLabel() != nullptr;
  const double rate = static_cast<double>(voice_.samplingFrequency) / static_cast<double>(voice_.framePeriod);
  // A begin past any frame reads nothing; an end past any frame is no end.
  uint64_t b = 0;
  if (beginTime > 0 && !FrameOfTime(beginTime, rate, b)) return true;
  uint64_t e = kUnlimitedFrames;
  if (endTime > 0 && !FrameOfTime(endTime, rate, e)) e = kUnlimitedFrames;
  if (full) {
    if (baseTiming_ == nullptr) return false;
    if (!labelled) return true;
    const ITimingInfoGetter::TimingInfo* first = baseTiming_->GetTimingInfo(b);
    if (first == nullptr || !first->IsValid()) return true;
    const ITimingInfoGetter::TimingInfo* last = e == kUnlimitedFrames ? nullptr : baseTiming_->GetTimingInfo(e);
    if (last == nullptr || !last->IsValid()) {
      uint64_t frame = 0;
      for (size_t i = 0; i < label_.GetSize(); ++i) {
        const ITimingInfoGetter::TimingInfo* info = baseTiming_->GetTimingInfo(frame);
        if (info == nullptr || !info->IsValid()) break;
        frame += info->phonemeFrames - info->frameInPhoneme;
      }
      e = frame;
    }
  }
  if (e <= b) return true;
  if (e == kUnlimitedFrames) return false;  // an open end needs the timing
  const uint64_t n = e - b;
  if (type == ToInt(AcousticParameterType::FRAME_STYLE_WEIGHTS)) {
    if (!frameStyleRatio_) return false;
    if (!labelled) return true;
    // The rows grow frame by frame: a range past the utterance's end holds
    // only the frames before it.
    const uint64_t width = frameStyleRatio_->GetSize();
    for (uint64_t i = 0; i < n; ++i) {
      values.resize((i + 1) * width);
      if (!frameStyleRatio_->GetRatio(b + i, values.data() + i * width)) {
        values.resize(i * width);
        return false;
      }
    }
    return true;
  }
  struct Source {
    const char* name;
    uint64_t dimension;
    uint64_t first;
    uint64_t width;
  };
  // "LF0", "ORIGINAL_LF0" and "LF0_WITH_VIBRATO" hold one value a frame and
  // "VIB" and "ORIGINAL_VIB" two, whether or not the network gives a voicing
  // column (the voicing column is dropped before these streams).
  const uint64_t lf0 = GetStreamDimension("LF0");
  const uint64_t vib = GetStreamDimension("VIB");
  const uint64_t last0 = 1;
  const uint64_t vibLast = 2;
  using A = AcousticParameterType;
  Source source{};
  switch (static_cast<A>(type)) {
    case A::ALPHA: source = {stream::kAlpha, 1, 0, 1}; break;
    case A::C0: source = {stream::kC0, 1, 0, 1}; break;
    case A::HUSKY: source = {stream::kHusky, 1, 0, 1}; break;
    case A::PITCH_TUNE: source = {stream::kPitchTune, 1, 0, 1}; break;
    case A::ORIGINAL_ALPHA: source = {stream::kOriginalAlpha, 1, 0, 1}; break;
    case A::ORIGINAL_C0: source = {stream::kOriginalC0, 1, 0, 1}; break;
    case A::ORIGINAL_HUSKY: source = {stream::kOriginalHusky, 1, 0, 1}; break;
    case A::ORIGINAL_PITCH_TUNE: source = {stream::kOriginalPitchTune, 1, 0, 1}; break;
    case A::LF0: source = {stream::kLf0, last0, 0, 1}; break;
    case A::ORIGINAL_LF0: source = {stream::kOriginalLf0, last0, 0, 1}; break;
    case A::LF0_WITH_VIBRATO: source = {stream::kLf0WithVibrato, last0, 0, 1}; break;
    case A::VIBRATO_DEPTH: source = {stream::kVib, vibLast, 0, 1}; break;
    case A::ORIGINAL_VIBRATO_DEPTH: source = {stream::kOriginalVib, vibLast, 0, 1}; break;
    case A::VIBRATO_RATE: source = {stream::kVib, vibLast, 1, 1}; break;
    case A::ORIGINAL_VIBRATO_RATE: source = {stream::kOriginalVib, vibLast, 1, 1}; break;
    case A::MGC: source = {stream::kMgc, GetStreamDimension("MGC"), 0, GetStreamDimension("MGC")}; break;
    case A::ORIGINAL_LF0_WITH_VUV: source = {stream::kOriginalLf0WithVuv, lf0, 0, lf0}; break;
    case A::ORIGINAL_VIB_WITH_VUV: source = {stream::kOriginalVibWithVuv, vib, 0, vib}; break;
    case A::BAP: source = {stream::kBap, GetBapDimension(), 0, GetBapDimension()}; break;
    case A::FRAME_STYLE_WEIGHTS: return false;
  }
  if (source.name == nullptr) return false;
  if (!labelled && FindParameterCache(source.name) == nullptr && FindStream(source.name) != nullptr) return true;
  // Read in chunks until a chunk comes back short, so that a range past the
  // utterance's end allocates only what there is to read.
  std::vector<double> chunk;
  uint64_t total = 0;
  for (uint64_t at = b; at < e;) {
    const uint64_t count = std::min(kReadChunkFrames, e - at);
    chunk.clear();
    ParameterContainer container;
    container.destination = &chunk;
    container.first = source.first;
    container.width = source.width;
    container.capacity = count;
    uint64_t read = 0;
    if (!GetFrameParameters(source.name, at, count, source.dimension, full, container, read)) {
      values.clear();
      return false;
    }
    values.insert(values.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read * source.width));
    total += read;
    at += read;
    if (read < count) break;
  }
  return !full || total == n;
}

}  // namespace plloquen2
