#include "synthesis/vocoder/mlsa_filter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "foundation/signal/mel_cepstrum_to_mlsa.h"
#include "synthesis/vocoder/vector_kernels.h"

namespace plloquen2 {

namespace {

constexpr int kLanes = MlsaFilter::kLanes;
// Samples between two moves of the chain window back to the buffer's top.
constexpr uint64_t kSlackRows = 256;

// Pade approximation coefficients of exp, orders 4 to 7 (index 0 to order).
constexpr double kPade4[] = {1.0, 0.4999273, 0.1067005, 0.01170221, 0.0005656279};
constexpr double kPade5[] = {1.0, 0.4999391, 0.1107098, 0.01369984, 0.0009564853, 0.00003041721};
constexpr double kPade6[] = {1.0,
                             0.499962892438014,
                             0.11330188501344,
                             0.014990477313604,
                             0.001229199693052,
                             0.000059608811847,
                             0.000001343163774};
constexpr double kPade7[] = {1.0,
                             0.499969087072637,
                             0.11507703309046,
                             0.015876603489178,
                             0.001424479579072,
                             0.000083492347365,
                             0.000002972456979,
                             0.000000049755937};

const double* PadeCoefficients(int order) {
  switch (order) {
    case 4:
      return kPade4;
    case 6:
      return kPade6;
    case 7:
      return kPade7;
    default:
      return kPade5;
  }
}

// Adds the Pade-weighted stage outputs to x: the odd terms once for the
// stage's input, all of them once more for its output.
inline double CloseStage(const double* y, const double* pade, int p, double x, double* outputs) {
  double sum = 0.0;
  for (int i = p; i >= 1; --i) {
    outputs[i] = y[i];
    const double v = y[i] * pade[i];
    x += (i & 1) ? v : -v;
    sum += v;
  }
  outputs[0] = x;
  return x + sum;
}

// count samples through both Pade-approximated stages: exp(b(1) z~) over the
// all-pass element, then exp of the FIR part with taps b(2..M). The p chains
// of the second stage are independent within a sample (each takes the
// previous sample's output of the chain before it), so they run as the lanes
// of one row, two four-wide vectors.
inline __attribute__((always_inline)) void FilterBlockBody(MlsaFilter::State& s, uint64_t n, uint64_t count,
                                                           double* samples) {
  using vector_kernels::Broadcast;
  using vector_kernels::Double4;
  using vector_kernels::Load;
  using vector_kernels::Store;
  static_assert(kLanes == 8, "a chain row is two four-wide vectors");
  const int p = s.pade;
  const double a = s.alpha;
  const double aa = s.oneMinusAlphaSquared;
  const Double4 av = Broadcast(a);
  const Double4 aav = Broadcast(aa);
  const double* pade = PadeCoefficients(p);
  const uint64_t order = n - 1;
  const uint64_t window = order + 2;
  double* b = s.current.data();
  const double* increment = s.increment.data();
  double* chains = s.chains.data();

  for (uint64_t t = 0; t < count; ++t) {
    double x = samples[t];
    if (x != 0.0) x *= std::exp(b[0]);

    // First stage: exp(b(1) z~), z~ the all-pass element.
    {
      const double b1 = n > 1 ? b[1] : 0.0;
      double* states = s.firstStates.data();
      double* outputs = s.firstOutputs.data();
      double y[kLanes];
      for (int i = p; i >= 1; --i) {
        states[i] = aa * outputs[i - 1] + a * states[i];
        y[i] = states[i] * b1;
      }
      x = CloseStage(y, pade, p, x, outputs);
    }

    // Second stage: row k holds value k of the p chains.
    {
      double* rows = chains + s.top * kLanes;
      double inputs[kLanes];
      for (int i = 0; i < kLanes; ++i) inputs[i] = i < p ? s.secondOutputs[i] : 0.0;
      const Double4 in0 = Load(inputs);
      const Double4 in1 = Load(inputs + 4);
      Store(rows, in0);
      Store(rows + 4, in1);
      Double4 prev0 = aav * in0 + av * Load(rows + kLanes);
      Double4 prev1 = aav * in1 + av * Load(rows + kLanes + 4);
      Store(rows + kLanes, prev0);
      Store(rows + kLanes + 4, prev1);
      Double4 y0 = Broadcast(0.0);
      Double4 y1 = Broadcast(0.0);
      for (uint64_t k = 2; k <= order; ++k) {
        double* rk = rows + k * kLanes;
        const Double4 bk = Broadcast(b[k]);
        // d(k) += alpha (d(k+1) - d(k-1)), the part off the recurrence first.
        const Double4 v0 = (Load(rk) + av * Load(rk + kLanes)) - av * prev0;
        const Double4 v1 = (Load(rk + 4) + av * Load(rk + kLanes + 4)) - av * prev1;
        Store(rk, v0);
        Store(rk + 4, v1);
        prev0 = v0;
        prev1 = v1;
        y0 += v0 * bk;
        y1 += v1 * bk;
      }
      double y[kLanes + 1];
      Store(y + 1, y0);
      Store(y + 5, y1);
      x = CloseStage(y, pade, p, x, s.secondOutputs.data());

      // Shift every chain by one: d(k) takes d(k-1) for k >= 2, d(1) stays.
      if (s.top == 0) {
        std::memmove(chains + kSlackRows * kLanes, chains, window * kLanes * sizeof(double));
        s.top = kSlackRows;
      }
      --s.top;
      double* moved = chains + s.top * kLanes;
      std::memcpy(moved + kLanes, moved + 2 * kLanes, kLanes * sizeof(double));
    }

    samples[t] = x;
    for (uint64_t j = 0; j < n; ++j) b[j] += increment[j];
  }
}

void FilterBlockGeneric(MlsaFilter::State& s, uint64_t n, uint64_t count, double* samples) {
  FilterBlockBody(s, n, count, samples);
}

#if defined(__x86_64__)
__attribute__((target("avx2,fma"))) void FilterBlockAvx2(MlsaFilter::State& s, uint64_t n, uint64_t count,
                                                         double* samples) {
  FilterBlockBody(s, n, count, samples);
}
#endif

void FilterBlock(MlsaFilter::State& s, uint64_t n, uint64_t count, double* samples) {
#if defined(__x86_64__)
  if (vector_kernels::HasAvx2AndFma()) return FilterBlockAvx2(s, n, count, samples);
#endif
  FilterBlockGeneric(s, n, count, samples);
}

}  // namespace

MlsaFilter::MlsaFilter(uint64_t coefficientCount) : count_(coefficientCount) {
  if (coefficientCount == 0) throw std::invalid_argument("MlsaFilter::MlsaFilter() Coefficient count is zero.");
}

void MlsaFilter::SetPadeOrder(unsigned order) {
  const int clamped = order <= 3 ? 4 : (order >= 8 ? 7 : static_cast<int>(order));
  if (clamped == state_.pade) return;
  state_.pade = clamped;
  started_ = false;
}

void MlsaFilter::SetAlpha(double alpha) {
  const double clamped = std::clamp(alpha, -1.0, 0.6);
  if (clamped == state_.alpha) return;
  state_.alpha = clamped;
  state_.oneMinusAlphaSquared = 1.0 - clamped * clamped;
}

void MlsaFilter::Start() {
  const uint64_t n = count_;
  state_.current.assign(n, 0.0);
  state_.target.assign(n, 0.0);
  state_.increment.assign(n, 0.0);
  state_.firstStates.fill(0.0);
  state_.firstOutputs.fill(0.0);
  state_.secondOutputs.fill(0.0);
  state_.chains.assign((n + 1 + kSlackRows) * kLanes, 0.0);
  state_.top = kSlackRows;
  started_ = true;
}

void MlsaFilter::StartOfFrame(const double* melCepstrum, uint64_t frameLength, uint64_t beginOffset) {
  const uint64_t n = count_;
  if (!started_) {
    // The first frame after a start has no glide: it begins at its own value.
    Start();
    MelCepstrumToMlsaCoefficients(melCepstrum, n - 1, state_.alpha, state_.current.data());
  }
  double* current = state_.current.data();
  double* target = state_.target.data();
  double* increment = state_.increment.data();
  MelCepstrumToMlsaCoefficients(melCepstrum, n - 1, state_.alpha, target);
  const double length = frameLength == 0 ? 1.0 : static_cast<double>(frameLength);
  for (uint64_t j = 0; j < n; ++j) increment[j] = frameLength == 0 ? 0.0 : (target[j] - current[j]) / length;
  if (beginOffset != 0) {
    for (uint64_t j = 0; j < n; ++j) current[j] += static_cast<double>(beginOffset) * increment[j];
  }
}

void MlsaFilter::EndOfFrame() {
  if (!started_) return;
  state_.current = state_.target;
}

void MlsaFilter::Apply(uint64_t count, double* samples) {
  if (!started_ || count == 0) return;
  FilterBlock(state_, count_, count, samples);
}

}  // namespace plloquen2
