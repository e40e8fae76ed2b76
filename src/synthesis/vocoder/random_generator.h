#pragma once

// Noise sources of the excitation: unit-variance Gaussian noise and a
// maximum-length binary sequence of +1 and -1.

#include <cstdint>
#include <memory>

namespace plloquen2 {

class IRandomGenerator {
 public:
  virtual ~IRandomGenerator() = default;
  virtual double Generate() = 0;
  // Back to the seed: the same sequence follows.
  virtual void Reset() = 0;
  // A generator in the same state: it continues with the same sequence.
  virtual std::unique_ptr<IRandomGenerator> Clone() const = 0;
};

// The polar method over a 32-bit linear congruential generator.
class GaussianRandomGenerator : public IRandomGenerator {
 public:
  double Generate() override;
  void Reset() override;
  std::unique_ptr<IRandomGenerator> Clone() const override { return std::make_unique<GaussianRandomGenerator>(*this); }

 private:
  double Uniform();

  uint32_t seed_ = 1;
  bool pending_ = false;
  double first_ = 0.0;
  double second_ = 0.0;
  double factor_ = 0.0;
};

// A 32-bit maximum-length sequence.
class SequenceRandomGenerator : public IRandomGenerator {
 public:
  double Generate() override;
  void Reset() override { register_ = kSeed; }
  std::unique_ptr<IRandomGenerator> Clone() const override { return std::make_unique<SequenceRandomGenerator>(*this); }

 private:
  static constexpr uint32_t kSeed = 0x55555555u;
  uint32_t register_ = kSeed;
};

}  // namespace plloquen2
