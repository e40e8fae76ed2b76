#include "synthesis/timing/duration_decider.h"

#include <algorithm>
#include <cmath>

#include "foundation/status/exceptions.h"
#include "foundation/task/parallel_ranges.h"
#include "synthesis/stages/parameter_containers.h"

namespace plloquen2 {

namespace {

constexpr double kNoMaximumVariance = kNoLimit;
constexpr double kFloorVariance = 1e-4;
// Phonemes one thread prepares at least.
constexpr size_t kPhonemesPerRange = 2048;

double Clamp(double x, unsigned long long lo, unsigned long long hi) {
  if (x < static_cast<double>(lo)) return static_cast<double>(lo);
  return std::min(x, static_cast<double>(hi));
}

}  // namespace

double DurationDecider::SpeedRatio::GetRatio(uint64_t phoneme) {
  if (list_.empty()) return 1.0;
  if (ratio_ == nullptr || !ratio_->GetRatio(phoneme, weights_)) {
    throw SynthesizerException("DurationDecider::SpeedRatio::GetRatio() Failed to get interpolation ratio.");
  }
  double result = 0.0;
  for (size_t k = 0; k < list_.size() && k < weights_.size(); ++k) result += list_[k] * weights_[k];
  return result;
}

bool DurationDecider::SpeedRatio::SetList(const std::vector<double>& list) {
  if (!list.empty() && (ratio_ == nullptr || list.size() != ratio_->GetSize())) return false;
  list_ = list;
  return true;
}

DurationDecider::DurationDecider(IRandomAccessParameter<double>* stateDurations, IInterpolationRatio* durationRatio,
                                 uint64_t states, bool statesMayBeSkipped, IRandomAccessParameter<double>* phonemeDurations)
    : stateDurations_(stateDurations), speedRatioMixer_(durationRatio), states_(states),
      statesMayBeSkipped_(statesMayBeSkipped), phonemeDurations_(phonemeDurations), durationRatio_(durationRatio) {}

const ILabel* DurationDecider::GetLabel() {
  const ILabel* label = stateDurations_->GetLabel();
  if (label == nullptr) throw SynthesizerException("DurationDecider::GetLabel() Label is nullptr.");
  return label;
}

bool DurationDecider::Open() {
  if (!stateDurations_->Open()) return false;
  return phonemeDurations_ == nullptr || phonemeDurations_->Open();
}

void DurationDecider::Close() {
  stateDurations_->Close();
  if (phonemeDurations_ != nullptr) phonemeDurations_->Close();
}

void DurationDecider::SetSpeedRatio(double ratio) {
  if (!(ratio >= 0.01)) ratio = 0.01;  // also catches NaN
  speedRatio_ = std::min(ratio, 100.0);
}

bool DurationDecider::SetDurationExtensionType(int type) {
  if (type == 2 && phonemeDurations_ == nullptr) return false;
  extensionType_ = type;
  return true;
}

bool DurationDecider::SetMaxVariance(double maximum) {
  if (!(maximum > 0.0)) return false;
  maxVariance_ = maximum;
  return true;
}

void DurationDecider::SetSilenceExtractor(const LabelContextExtractor& extractor) {
  silenceExtractor_ = extractor;
  silenceRule_ = true;
}

bool DurationDecider::DecideDuration(uint64_t a, uint64_t b, uint64_t target, std::vector<unsigned long long>& durations) {
  const ILabel* label = GetLabel();
  const uint64_t phonemes = label->GetSize();
  const uint64_t n = states_;
  if (n == 0 || n * phonemes < a + b) throw SynthesizerException("DurationDecider::DecideDuration() Out of range.");
  if (b == 0) return true;
  const uint64_t c0 = a / n;
  const uint64_t c1 = (a + b + n - 1) / n;
  const uint64_t count = c1 - c0;
  if (c0 > static_cast<uint64_t>(INT32_MAX)) return false;
  if (stateDurations_->Seek(static_cast<int32_t>(c0), FROM_BEGIN) != c0) return false;
  if (phonemeDurations_ != nullptr && phonemeDurations_->Seek(static_cast<int32_t>(c0), FROM_BEGIN) != c0) return false;
  GeneratedParameters<double> stateFrames(count, 2 * n);
  GeneratedParameters<double> phonemeFrames(phonemeDurations_ != nullptr ? count : 0, 2);
  // The state and the phoneme durations come from models of their own (a
  // lookup per phoneme each): the two reads run side by side.
  if (phonemeDurations_ == nullptr) {
    if (stateDurations_->Read(count, stateFrames) != count) return false;
  } else {
    bool read[2] = {false, false};
    RunParallelRanges(2, 2, [&](size_t range, size_t, size_t) {
      read[range] = range == 0 ? stateDurations_->Read(count, stateFrames) == count
                               : phonemeDurations_->Read(count, phonemeFrames) == count;
    });
    if (!read[0] || !read[1]) return false;
  }

  const bool capVariance = maxVariance_ != kNoMaximumVariance;
  records_.assign(count * n, StateRecord{});
  auto isSilence = [&](uint64_t phoneme) {
    return silenceExtractor_.Extract(label->GetFields(phoneme)) == "sil" && label->GetDuration(phoneme) == kNoDuration;
  };
  const bool silentFirst = silenceRule_ && c0 == 0 && isSilence(0);
  const bool silentLast = silenceRule_ && c1 == phonemes && isSilence(phonemes - 1);
  // The records of phoneme l from its own rows: the state distributions, the
  // state that may not be skipped, the silence bounds, the phoneme fit.
  auto prepare = [&](uint64_t l) {
    StateRecord* phoneme = &records_[l * n];
    const double* frame = stateFrames.GetVector(l);
    for (uint64_t k = 0; k < n; ++k) {
      phoneme[k].mean = std::max(frame[k], 0.1);
      phoneme[k].variance = capVariance ? std::min(frame[n + k], maxVariance_) : frame[n + k];
    }
    if (statesMayBeSkipped_) {
      uint64_t largest = 0;
      for (uint64_t k = 1; k < n; ++k) {
        if (phoneme[k].mean > phoneme[largest].mean) largest = k;
      }
      for (uint64_t k = 0; k < n; ++k) phoneme[k].minimum = k == largest ? 1 : 0;
    }
    if (l == 0 && silentFirst) {
      for (uint64_t k = 0; k + 1 < n; ++k) phoneme[k].minimum = phoneme[k].maximum = 0;
      phoneme[n - 1].minimum = phoneme[n - 1].maximum = 1;
    }
    if (l + 1 == count && silentLast) {
      for (uint64_t k = 0; k < n; ++k) {
        phoneme[k].minimum = 1;
        phoneme[k].maximum = 5;
      }
    }
    if (phonemeDurations_ == nullptr) return;
    double r = phonemeFrames.GetVector(l)[0];
    double e = phonemeFrames.GetVector(l)[1];
    if (capVariance) e = std::min(e, maxVariance_ * static_cast<double>(n));
    const double g = std::max(r, 0.1 * static_cast<double>(n));
    double t = 0.0;
    double v = 0.0;
    for (uint64_t k = 0; k < n; ++k) {
      phoneme[k].mean = std::min(phoneme[k].mean, g);
      phoneme[k].variance = std::min(phoneme[k].variance, e);
      t += phoneme[k].mean;
      v += phoneme[k].variance;
    }
    // The product of the phoneme distribution and the sum of the state
    // distributions; two point distributions meet half way.
    double h = (v + e) != 0.0 ? (v * g + t * e) / (v + e) : 0.5 * (g + t);
    const double ratio = speedRatioMixer_.GetRatio(c0 + l) * speedRatio_;
    if (ratio != 1.0 && ratio > 0.0) h /= ratio;
    if (!ignoreLabelDurations_ && label->GetDuration(c0 + l) != kNoDuration) h = label->GetDuration(c0 + l);
    uint64_t longest = 0;
    if (extensionType_ == 2) {
      double best = 0.0;
      for (uint64_t k = 1; k < n; ++k) {
        if (phoneme[k].variance > best) {
          best = phoneme[k].variance;
          longest = k;
        }
      }
      if (h > t) {
        const double floorTotal = static_cast<double>(n) * kFloorVariance;
        double kept = v - floorTotal;
        if (kept < kFloorVariance) {
          kept = kFloorVariance;
          v = floorTotal;
        }
        for (uint64_t k = 0; k < n; ++k) phoneme[k].variance = k == longest ? kept : kFloorVariance;
      }
    }
    for (uint64_t k = 0; k < n; ++k) {
      const double shift = v != 0.0 ? (h - t) / v * phoneme[k].variance : (h - t) / static_cast<double>(n);
      phoneme[k].mean = std::max(1.0, phoneme[k].mean + shift);
    }
    if (extensionType_ == 2) {
      for (uint64_t k = 0; k < n; ++k) {
        if (k == longest) continue;
        const double ceiling = std::max(1.0, std::ceil(phoneme[k].mean));
        if (ceiling < static_cast<double>(phoneme[k].maximum)) phoneme[k].maximum = static_cast<unsigned long long>(ceiling);
      }
    }
  };
  // Phonemes depend on nothing but their own rows, so a whole text's are
  // prepared in ranges side by side; mixed speed ratios keep to one thread
  // (their mixer has scratch weights).
  const size_t ranges = speedRatioMixer_.IsMixed() ? 1 : CountParallelRanges(count, kPhonemesPerRange);
  RunParallelRanges(count, ranges, [&](size_t, size_t first, size_t end) {
    for (size_t l = first; l < end; ++l) prepare(l);
  });
  const uint64_t e = a - c0 * n;
  if (target == kUnlimitedFrames) {
    double sum = 0.0;
    for (uint64_t i = 0; i < b; ++i) {
      const StateRecord& record = records_[e + i];
      sum += Clamp(record.mean, record.minimum, record.maximum);
    }
    const double rounded = std::floor(sum + 0.5);
    target = std::isfinite(rounded) && rounded > 0.0 ? static_cast<uint64_t>(rounded) : 0;
  }
  SetSpecifiedDuration(records_.data() + e, b, target);
  durations.resize(b);
  for (uint64_t i = 0; i < b; ++i) durations[i] = records_[e + i].result;
  // The records of a whole text are not kept for the next call.
  std::vector<StateRecord>().swap(records_);
  return true;
}

void DurationDecider::SetSpecifiedDuration(StateRecord* records, uint64_t count, uint64_t target) const {
  if (count == 0) return;
  std::vector<double> clamped(count);
  double m = 0.0;
  double v = 0.0;
  for (uint64_t i = 0; i < count; ++i) {
    clamped[i] = extensionType_ != 0 ? Clamp(records[i].mean, records[i].minimum, records[i].maximum) : records[i].mean;
    m += clamped[i];
    v += records[i].variance;
  }
  // With no usable spread every state weighs the same.
  const bool equalWeights = !(v > 0.0) || !std::isfinite(v);
  auto weight = [&](uint64_t i) { return equalWeights ? 1.0 : records[i].variance; };
  const double total = equalWeights ? static_cast<double>(count) : v;
  double rho = (static_cast<double>(target) - m) / total;
  if (!std::isfinite(rho)) rho = 0.0;
  unsigned long long sum = 0;
  for (uint64_t i = 0; i < count; ++i) {
    StateRecord& record = records[i];
    const double x = rho * weight(i) + record.mean + 0.5;
    if (!std::isfinite(x) || x <= static_cast<double>(record.minimum)) {
      record.result = record.minimum;
    } else if (x >= static_cast<double>(record.maximum)) {
      record.result = record.maximum;
    } else {
      record.result = static_cast<unsigned long long>(std::floor(x));
    }
    sum += record.result;
  }
  if (sum == target) return;
  const int step = target < sum ? -1 : 1;
  auto cost = [&](uint64_t i) {
    const double w = weight(i);
    if (!(w > 0.0)) return HUGE_VAL;
    const double c = std::fabs(rho - (static_cast<double>(records[i].result) + step - clamped[i]) / w);
    return std::isnan(c) ? HUGE_VAL : c;
  };
  std::vector<double> costs(count);
  for (uint64_t i = 0; i < count; ++i) costs[i] = cost(i);
  while (sum != target) {
    int64_t chosen = -1;
    for (uint64_t i = 0; i < count; ++i) {
      const bool movable = step > 0 ? records[i].result < records[i].maximum : records[i].result > records[i].minimum;
      if (movable && (chosen < 0 || costs[i] < costs[chosen])) chosen = static_cast<int64_t>(i);
    }
    if (chosen < 0) {
      if (step < 0) return;
      for (uint64_t i = 0; i < count; ++i) {
        if (chosen < 0 || costs[i] < costs[chosen]) chosen = static_cast<int64_t>(i);
      }
    }
    records[chosen].result += step;
    sum += step;
    costs[chosen] = cost(static_cast<uint64_t>(chosen));
  }
}

}  // namespace plloquen2
