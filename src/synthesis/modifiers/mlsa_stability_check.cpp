#include "synthesis/modifiers/mlsa_stability_check.h"

#include <algorithm>
#include <cmath>

#include "synthesis/sptk_c_api.h"

namespace plloquen2 {

MlsaStabilityCheck::MlsaStabilityCheck(int order, double alpha, double threshold, bool fastMode, int fftLength,
                                       int modificationMethod)
    : order_(order),
      alpha_(alpha),
      threshold_(threshold),
      fastMode_(fastMode),
      fftLength_(fftLength),
      modificationMethod_(modificationMethod) {
  const bool powerOfTwo = fftLength > 0 && (fftLength & (fftLength - 1)) == 0;
  if (order < 0 || std::abs(alpha) >= 1.0 || threshold <= 0.0 || modificationMethod < 0 || modificationMethod > 1 ||
      (!fastMode && (!powerOfTwo || fftLength <= 2 * order))) {
    valid_ = false;
  }
}

double MlsaStabilityCheck::Gain(const std::vector<double>& c) const {
  double gain = 0.0;
  double power = 1.0;
  for (int m = 0; m <= order_; ++m) {
    gain += c[m] * power;
    power *= -alpha_;
  }
  return gain;
}

double MlsaStabilityCheck::MaxAmplitude(const std::vector<double>& c, double gain, Buffer& buffer) const {
  if (fastMode_) {
    // The response at zero frequency, where speech spectra usually peak.
    double sum = -gain;
    for (int m = 0; m <= order_; ++m) sum += c[m];
    return sum;
  }
  // The warped axis is a re-mapping of frequency: the largest magnitude of
  // sum c'(m) e^{-jm w~} over w~ is the largest over w.
  buffer.real.assign(fftLength_, 0.0);
  buffer.imaginary.assign(fftLength_, 0.0);
  for (int m = 0; m <= order_; ++m) buffer.real[m] = c[m];
  buffer.real[0] -= gain;
  fft(buffer.real.data(), buffer.imaginary.data(), fftLength_);
  double largest = 0.0;
  for (int k = 0; k < fftLength_; ++k) largest = std::max(largest, std::hypot(buffer.real[k], buffer.imaginary[k]));
  return largest;
}

bool MlsaStabilityCheck::Run(std::vector<double>* melCepstrum, bool* isStable, double* maxAmplitude,
                             Buffer* buffer) const {
  if (!valid_ || melCepstrum == nullptr || buffer == nullptr ||
      melCepstrum->size() != static_cast<size_t>(order_) + 1) {
    return false;
  }
  std::vector<double>& c = *melCepstrum;
  if (order_ == 0) {
    // A gain alone is always stable.
    if (isStable != nullptr) *isStable = true;
    if (maxAmplitude != nullptr) *maxAmplitude = 0.0;
    return true;
  }
  // The basic filter is the mel-cepstrum less its gain: c(0) less
  // sum c(m) (-alpha)^m, which sets the filter coefficient b(0) to 0.
  const double gain = Gain(c);
  const double largest = MaxAmplitude(c, gain, *buffer);
  const bool stable = largest <= threshold_;
  if (isStable != nullptr) *isStable = stable;
  if (maxAmplitude != nullptr) *maxAmplitude = largest;
  if (stable) return true;

  // The correction keeps the gain: only the basic filter is scaled or
  // clipped.
  if (fastMode_) {
    const double scale = threshold_ / largest;
    c[0] -= gain;
    for (int m = 0; m <= order_; ++m) c[m] *= scale;
    c[0] += gain;
    return true;
  }
  Buffer& b = *buffer;
  for (int k = 0; k < fftLength_; ++k) {
    const double magnitude = std::hypot(b.real[k], b.imaginary[k]);
    const double scale = modificationMethod_ == 1 ? threshold_ / largest
                         : magnitude > threshold_ ? threshold_ / magnitude
                                                  : 1.0;
    b.real[k] *= scale;
    b.imaginary[k] *= scale;
  }
  // Back to the cepstrum (the response is Hermitian; keep the first M + 1).
  ifft(b.real.data(), b.imaginary.data(), fftLength_);
  for (int m = 0; m <= order_; ++m) c[m] = b.real[m];
  c[0] += gain;
  return true;
}

}  // namespace plloquen2
