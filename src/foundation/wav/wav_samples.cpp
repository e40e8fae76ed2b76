#include "foundation/wav/wav_samples.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/stream/stream_io.h"

namespace plloquen2 {

namespace {

// Integer samples louder than this share of full scale are bent smoothly
// towards full scale instead of being cut there.
constexpr double kKneeRatio = 0.9;
constexpr double kFullScale = 32767.0;

// Up to the knee the value is unchanged; beyond it the magnitude follows
// knee + room * tanh((|x| - knee) / room), which leaves the knee with slope 1
// and approaches full scale without reaching it, so a peak that would clip
// is rounded off rather than flattened (a hard cut adds a broad buzz, a
// wrapped sample a loud click).
double SoftLimit(double value) {
  constexpr double knee = kKneeRatio * kFullScale;
  constexpr double room = kFullScale - knee;
  const double magnitude = std::abs(value);
  if (!(magnitude > knee)) return value;
  return std::copysign(knee + room * std::tanh((magnitude - knee) / room), value);
}

int32_t RoundClamp(double value, double scale, int32_t low, int32_t high) {
  if (std::isnan(value)) return 0;
  const double scaled = std::round(SoftLimit(value) * scale);
  if (scaled <= low) return low;
  if (scaled >= high) return high;
  return static_cast<int32_t>(scaled);
}

}  // namespace

void EncodeWavSamples(WavSampleFormat format, const double* samples, size_t count, std::vector<unsigned char>& out) {
  const size_t bytes = GetBytesPerSample(format);
  const size_t base = out.size();
  out.resize(base + count * bytes);
  unsigned char* p = out.data() + base;
  for (size_t i = 0; i < count; ++i, p += bytes) {
    switch (format) {
      case WavSampleFormat::PCM16: {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(RoundClamp(samples[i], 1.0, -32768, 32767)));
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
        break;
      }
      case WavSampleFormat::PCM24: {
        const auto v = static_cast<uint32_t>(RoundClamp(samples[i], 256.0, -8388608, 8388607));
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
        p[2] = static_cast<unsigned char>(v >> 16);
        break;
      }
      case WavSampleFormat::FLOAT32: {
        const float f = std::isnan(samples[i]) ? 0.0f : static_cast<float>(samples[i] / 32768.0);
        const auto v = std::bit_cast<uint32_t>(f);
        for (int b = 0; b < 4; ++b) p[b] = static_cast<unsigned char>(v >> (8 * b));
        break;
      }
    }
  }
}

std::vector<double> ReadWavSamples(IInputStream& stream, const WavHeader& header) {
  const size_t bytes = GetBytesPerSample(header.format);
  std::vector<unsigned char> raw(header.dataSize);
  ReadBlock(stream, raw.data(), raw.size());
  std::vector<double> samples(raw.size() / bytes);
  const unsigned char* p = raw.data();
  for (double& sample : samples) {
    switch (header.format) {
      case WavSampleFormat::PCM16:
        sample = static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
        break;
      case WavSampleFormat::PCM24: {
        int32_t v = p[0] | p[1] << 8 | p[2] << 16;
        if (v & 0x800000) v -= 0x1000000;
        sample = v / 256.0;
        break;
      }
      case WavSampleFormat::FLOAT32: {
        const uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        sample = static_cast<double>(std::bit_cast<float>(v)) * 32768.0;
        break;
      }
    }
    p += bytes;
  }
  return samples;
}

}  // namespace plloquen2
