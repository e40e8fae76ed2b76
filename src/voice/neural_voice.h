#pragma once

// One installed neural voice library: reads the voice container (and, in
// the two-file form, the separate vocoder container), deciphers the body
// with the voice-data key derived from the caller's key material, loads the
// voice settings and networks, one HMM voice set per language and the
// vocoder section, and builds synthesizers from what it holds.
//
// Container (docs/formats.md, "Voices"): u32 major version, u32 minor
// version, a cipher byte from major version 2 on, a content byte, then the
// enciphered body.

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "foundation/status/status_code.h"
#include "foundation/stream/stream_interfaces.h"
#include "label/label_analyzer.h"
#include "synthesis/vocoder/neural_vocoder.h"
#include "voice/dnn/dnn_voice.h"
#include "voice/hmm/hmm_voice_set.h"
#include "voice/synthesizer/synthesis_configuration.h"
#include "voice/synthesizer/synthesizer.h"

namespace plloquen2 {

class NeuralVoice;

// Builds the generation pipeline of a synthesizer for a loaded voice;
// returns the synthesizer (owned by the caller) or null with a non-zero
// status. Called with the voice's synthesizer mutex held.
ISynthesizer* BuildDnnSynthesizer(NeuralVoice& voice, const SynthesisConfiguration& configuration,
                                  StatusCode& status);

class NeuralVoice : public ISynthesizerCreator {
 public:
  enum CipherKind : uint32_t { CIPHER_BLOCK_SCRAMBLED = 0, CIPHER_SECRET_STREAM = 1 };
  static constexpr uint8_t kVocoderContent = 3;

  NeuralVoice();
  ~NeuralVoice() override;
  NeuralVoice(const NeuralVoice&) = delete;
  NeuralVoice& operator=(const NeuralVoice&) = delete;

  // The key material (16 to 64 bytes) the voice-data key is derived from.
  // The material is kept only until the next call or Clear.
  void SetKeyMaterial(std::span<const unsigned char> material);
  // Reads the key material from a key file; false when it cannot be read or
  // has the wrong size (the material held before is dropped).
  bool SetKeyFile(const std::string& path);

  StatusCode Load(const std::string& voicePath, const std::vector<std::string>& libraryDirectories);
  StatusCode Load(const std::string& voicePath, const std::string& vocoderPath,
                  const std::vector<std::string>& libraryDirectories);
  void Clear();
  // Why the last SetKeyFile or Load failed (the file, the part of it and the
  // cause); empty after one that succeeded.
  const std::string& GetFailureReason() const { return failureReason_; }

  // Reads the header and sets the label template: 2 for an unknown content
  // byte or a short header.
  StatusCode ReadHeader(IInputStream& stream);

  ISynthesizer* CreateSynthesizer(const Configuration& settings) override;
  const LabelAnalyzer& GetLabelAnalyzer() const override { return labelAnalyzer_; }
  int32_t GetLabelKind() const override { return labelKind_; }

  uint32_t GetMajorVersion() const { return majorVersion_; }
  uint32_t GetMinorVersion() const { return minorVersion_; }
  uint32_t GetCipherKind() const { return cipherKind_; }
  DnnVoice& GetVoice() { return voice_; }
  const DnnVoice& GetVoice() const { return voice_; }
  HmmVoiceSetManager& GetHmmVoiceSets() { return hmmVoiceSets_; }
  NeuralVocoder& GetVocoder() { return vocoder_; }
  const NeuralVocoder& GetVocoder() const { return vocoder_; }
  LabelAnalyzer& GetMutableLabelAnalyzer() { return labelAnalyzer_; }

  bool IsVocoderCompatible() const;

 private:
  StatusCode LoadFiles(const std::string& voicePath, const std::string* vocoderPath,
                       const std::vector<std::string>& libraryDirectories);

  uint32_t majorVersion_ = 0;
  uint32_t minorVersion_ = 0;
  uint32_t cipherKind_ = 0;
  int32_t labelKind_ = 0;
  LabelAnalyzer labelAnalyzer_;
  std::mutex synthesizerMutex_;
  DnnVoice voice_;
  HmmVoiceSetManager hmmVoiceSets_;
  NeuralVocoder vocoder_;
  std::vector<unsigned char> keyMaterial_;
  std::string failureReason_;
};

}  // namespace plloquen2
