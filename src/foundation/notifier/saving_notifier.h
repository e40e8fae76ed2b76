#pragma once

// Notifiers that save a synthesis as a mono WAV file: SavingNotifier in
// 16-bit PCM (rounded, peaks beyond 90 % of full scale bent smoothly below
// it, see wav_samples.h), SavingNotifier24 in
// 24-bit PCM, SavingNotifier32 in 32-bit IEEE float. The file is written to
// a temporary file beside the path and put in place by NotifyEnd when the
// synthesis succeeded; after a failed synthesis it is dropped and an older
// file at the path stays. Write and close failures throw StreamException, so
// a synchronous caller learns of them.

#include <memory>
#include <string>

#include "foundation/notifier/synthesis_notifier.h"
#include "foundation/wav/wav_header.h"

namespace plloquen2 {

class WavFileWriter;

class SavingNotifierBase : public ISynthesisNotifier {
 public:
  ~SavingNotifierBase() override;

  // Opens the file (a file left open by an earlier synthesis is dropped).
  // Throws StreamException "Fail to open wav file." when it cannot.
  void NotifyBegin(int samplingFrequency) override;
  // Writes the samples; returns their count.
  size_t NotifyWaveform(std::vector<double>& samples) override;
  // Closes and puts the file in place (status success), or drops it.
  void NotifyEnd(const StatusCode& status) override;

  const std::string& GetPath() const { return path_; }

 protected:
  SavingNotifierBase(std::string path, WavSampleFormat format);

 private:
  std::string path_;
  WavSampleFormat format_;
  std::unique_ptr<WavFileWriter> writer_;
};

class SavingNotifier : public SavingNotifierBase {
 public:
  explicit SavingNotifier(std::string path) : SavingNotifierBase(std::move(path), WavSampleFormat::PCM16) {}
};

class SavingNotifier24 : public SavingNotifierBase {
 public:
  explicit SavingNotifier24(std::string path) : SavingNotifierBase(std::move(path), WavSampleFormat::PCM24) {}
};

class SavingNotifier32 : public SavingNotifierBase {
 public:
  explicit SavingNotifier32(std::string path) : SavingNotifierBase(std::move(path), WavSampleFormat::FLOAT32) {}
};

// Stands for a saving file type that does not exist: NotifyBegin throws
// StreamException "Invalid saving notifier".
class InvalidSavingNotifier : public ISynthesisNotifier {
 public:
  void NotifyBegin(int samplingFrequency) override;
  size_t NotifyWaveform(std::vector<double>& samples) override { return samples.size(); }
  void NotifyEnd(const StatusCode& /*status*/) override {}
};

}  // namespace plloquen2
