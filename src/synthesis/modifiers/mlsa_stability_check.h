#pragma once

// The stability check of the MLSA synthesis filter: the largest magnitude of
// the basic filter's log response (the mel-cepstrum less the filter gain
// sum c(m) (-alpha)^m, on the warped frequency axis) must stay within a
// threshold that the Pade approximation of exp can follow. An unstable
// mel-cepstrum is corrected, its gain kept, by scaling the basic filter
// (method 1) or by clipping its response in the frequency domain (method 0).

#include <cstdint>
#include <vector>

namespace plloquen2 {

class MlsaStabilityCheck {
 public:
  struct Buffer {
    std::vector<double> real;
    std::vector<double> imaginary;
  };

  // fftLength: a power of two above 2 x order (ignored in fast mode, which
  // takes the response at zero frequency and always scales).
  MlsaStabilityCheck(int order, double alpha, double threshold, bool fastMode, int fftLength,
                     int modificationMethod);

  bool IsValid() const { return valid_; }

  // Checks melCepstrum (order + 1 values) and, when it is unstable, corrects
  // it in place. isStable and maxAmplitude may be null. False when the
  // check cannot run.
  bool Run(std::vector<double>* melCepstrum, bool* isStable, double* maxAmplitude, Buffer* buffer) const;

 private:
  double Gain(const std::vector<double>& c) const;
  double MaxAmplitude(const std::vector<double>& c, double gain, Buffer& buffer) const;

  const int order_;
  const double alpha_;
  const double threshold_;
  const bool fastMode_;
  const int fftLength_;
  const int modificationMethod_;
  bool valid_ = true;
};

}  // namespace plloquen2
