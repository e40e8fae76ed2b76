#pragma once

// One loaded voice library. The voice key is a setting: the caller names the
// key file that holds the key material before loading. A PLNeuralVoice must
// outlive every PLLoquen voice set from it.

#include <memory>
#include <string>
#include <vector>

namespace plloquen2 {

class NeuralVoice;

class PLNeuralVoice {
 public:
  PLNeuralVoice();
  virtual ~PLNeuralVoice();
  PLNeuralVoice(const PLNeuralVoice&) = delete;
  PLNeuralVoice& operator=(const PLNeuralVoice&) = delete;

  // The key file for the next loads; a file that cannot be read makes them fail with 2.
  void SetKeyFile(const std::string& path);
  // One-file form; native network libraries are loaded only from libraryDirectories.
  int Load(const std::string& voicePath, const std::vector<std::string>& libraryDirectories);
  // Voice and separate vocoder file.
  int Load(const std::string& voicePath, const std::string& vocoderPath,
           const std::vector<std::string>& libraryDirectories);

  // Why the last load (or the key file it needed) failed: the file, the part
  // and the cause; empty after a load that succeeded.
  const std::string& GetFailureReason() const;

  NeuralVoice& GetNeuralVoice() { return *voice_; }

 private:
  std::unique_ptr<NeuralVoice> voice_;
  bool keyReadable_ = true;
};

}  // namespace plloquen2
