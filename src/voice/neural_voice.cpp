#include "voice/neural_voice.h"

#include <sodium.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include "foundation/crypto/sodium_decryptor.h"
#include "foundation/crypto/sodium_library.h"
#include "foundation/crypto/stream_block_decryptor.h"
#include "foundation/crypto/voice_data_key.h"
#include "foundation/signal/value_markers.h"
#include "foundation/status/exceptions.h"
#include "foundation/stream/input_file.h"
#include "foundation/stream/input_stream_connector.h"
#include "foundation/stream/memory_stream.h"
#include "foundation/stream/stream_io.h"
#include "label/label_templates.h"
#include "voice/synthesizer/exception_status.h"

namespace plloquen2 {
namespace {

constexpr StatusCode kRefused = StatusCode::IO_ERROR;

// One opened container: the file and the reader of its deciphered body.
struct Container {
  InputFile file;
  std::unique_ptr<IInputStream> body;
};

// The newest container version this reader knows; 0 and 1 have no cipher
// byte.
constexpr uint32_t kNewestMajorVersion = 2;

struct Header {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t cipher = 0;
  uint8_t content = 0;
};

Header ReadContainerHeader(IInputStream& stream) {
  Header header;
  header.major = ReadValue<uint32_t>(stream);
  header.minor = ReadValue<uint32_t>(stream);
  if (header.major >= 2) header.cipher = ReadValue<uint8_t>(stream);
  header.content = ReadValue<uint8_t>(stream);
  return header;
}

// The guarded voice-data key, open for reading while it is in scope.
class ScopedVoiceDataKey {
 public:
  explicit ScopedVoiceDataKey(std::span<const unsigned char> material) : key_(CreateVoiceDataKey(material)) {
    ProtectKeyReadOnly(key_);
  }
  ~ScopedVoiceDataKey() {
    ProtectKeyNoAccess(key_);
    FreeKeyBuffer(key_);
  }
  ScopedVoiceDataKey(const ScopedVoiceDataKey&) = delete;
  ScopedVoiceDataKey& operator=(const ScopedVoiceDataKey&) = delete;
  std::span<const unsigned char> Get() const { return {key_, kVoiceDataKeySize}; }

 private:
  unsigned char* key_;
};

bool CreateBodyReader(Container& container, uint32_t cipher, std::span<const unsigned char> key) {
  switch (cipher) {
    case NeuralVoice::CIPHER_BLOCK_SCRAMBLED:
      container.body = std::make_unique<StreamBlockDecryptor>(container.file, key);
      return true;
    case NeuralVoice::CIPHER_SECRET_STREAM:
      container.body = std::make_unique<SodiumDecryptor>(container.file, key);
      return true;
    default:
      return false;
  }
}

// True when the body has no byte left and the file none after the body.
bool IsAtEnd(Container& container) {
  unsigned char byte = 0;
  if (container.body->Read(&byte, 1) != 0) return false;
  return container.file.GetPosition() == container.file.GetSize();
}

uint64_t TotalFeatureDimension(const std::vector<std::string>& names, const std::vector<uint64_t>& dims,
                               const std::string& name) {
  auto find = [&](const std::string& wanted) -> const uint64_t* {
    for (size_t i = 0; i < names.size() && i < dims.size(); ++i) {
      if (names[i] == wanted) return &dims[i];
    }
    return nullptr;
  };
  uint64_t total = 0;
  if (const uint64_t* plain = find(name)) total += *plain;
  for (uint64_t k = 0;; ++k) {
    const uint64_t* part = find(name + std::to_string(k));
    if (!part) break;
    total += *part;
  }
  return total;
}

}  // namespace

NeuralVoice::NeuralVoice() : voice_(labelAnalyzer_) {}

NeuralVoice::~NeuralVoice() {
  Clear();
  sodium_memzero(keyMaterial_.data(), keyMaterial_.size());
}

void NeuralVoice::SetKeyMaterial(std::span<const unsigned char> material) {
  sodium_memzero(keyMaterial_.data(), keyMaterial_.size());
  keyMaterial_.assign(material.begin(), material.end());
}

bool NeuralVoice::SetKeyFile(const std::string& path) {
  SetKeyMaterial({});
  failureReason_.clear();
  InputFile file(path);
  if (!file.IsOpen()) {
    failureReason_ = "the key file " + path + " cannot be opened: " + std::strerror(errno);
    return false;
  }
  if (file.GetSize() < kVoiceDataKeyMaterialMinSize || file.GetSize() > kVoiceDataKeyMaterialMaxSize) {
    failureReason_ = "the key file " + path + " holds " + std::to_string(file.GetSize()) + " bytes, not " +
                     std::to_string(kVoiceDataKeyMaterialMinSize) + " to " +
                     std::to_string(kVoiceDataKeyMaterialMaxSize);
    return false;
  }
  std::vector<unsigned char> material(static_cast<size_t>(file.GetSize()));
  try {
    ReadBlock(file, material.data(), material.size());
  } catch (const StreamException& error) {
    sodium_memzero(material.data(), material.size());
    failureReason_ = "the key file " + path + " cannot be read: " + error.what();
    return false;
  }
  SetKeyMaterial(material);
  sodium_memzero(material.data(), material.size());
  return true;
}

void NeuralVoice::Clear() {
  majorVersion_ = minorVersion_ = cipherKind_ = 0;
  labelKind_ = 0;
  vocoder_.Clear();
  voice_.Clear();
  hmmVoiceSets_.Clear();
  labelAnalyzer_.Clear();
}

StatusCode NeuralVoice::ReadHeader(IInputStream& stream) {
  try {
    const Header header = ReadContainerHeader(stream);
    // A newer container may lay its body out otherwise: it is refused rather
    // than read as the newest form known here.
    if (header.major > kNewestMajorVersion) {
      failureReason_ = "its format version " + std::to_string(header.major) + " is newer than this program reads";
      return kRefused;
    }
    int32_t kind = 0;
    const char* labelTemplate = nullptr;
    switch (header.content) {
      case 0: kind = 1; labelTemplate = kHtsSingingLabelTemplate; break;
      case 5: kind = 2; labelTemplate = kHtsSingingLabelTemplate; break;
      case 1: kind = 3; labelTemplate = kHtsEnglishLabelTemplate; break;
      case 2: kind = 4; labelTemplate = kLoquenJapaneseLabelTemplate; break;
      default:
        failureReason_ = "its header names no voice (content " + std::to_string(header.content) + ")";
        return kRefused;
    }
    majorVersion_ = header.major;
    minorVersion_ = header.minor;
    cipherKind_ = header.cipher;
    labelKind_ = kind;
    labelAnalyzer_.SetTemplate(labelTemplate);
    return StatusCode::SUCCESS;
  } catch (const StreamException& error) {
    failureReason_ = std::string("its header cannot be read: ") + error.what();
    return kRefused;
  }
}

StatusCode NeuralVoice::Load(const std::string& voicePath, const std::vector<std::string>& libraryDirectories) {
  return LoadFiles(voicePath, nullptr, libraryDirectories);
}

StatusCode NeuralVoice::Load(const std::string& voicePath, const std::string& vocoderPath,
                             const std::vector<std::string>& libraryDirectories) {
  return LoadFiles(voicePath, &vocoderPath, libraryDirectories);
}

StatusCode NeuralVoice::LoadFiles(const std::string& voicePath, const std::string* vocoderPath,
                                  const std::vector<std::string>& libraryDirectories) {
  Clear();
  failureReason_.clear();
  const auto refuse = [this](std::string why) {
    Clear();
    failureReason_ = std::move(why);
    return kRefused;
  };
  const std::string voiceName = "the voice " + voicePath;
  const std::string acousticModelRefused =
      voiceName + ": its acoustic model cannot be read (a damaged file or another key)";
  // Set while the networks' sessions are still being made (they are made
  // while the duration models are read).
  bool networksPending = false;
  try {
    if (voicePath.empty()) return refuse("no voice file was named");
    Container voiceFile;
    if (!voiceFile.file.Open(voicePath)) return refuse(voiceName + " cannot be opened: " + std::strerror(errno));
    if (const StatusCode header = ReadHeader(voiceFile.file); !header.IsSuccess()) {
      failureReason_ = voiceName + ": " + failureReason_;
      return header;
    }
    if (keyMaterial_.size() < kVoiceDataKeyMaterialMinSize)
      return refuse("no key: name a key file of " + std::to_string(kVoiceDataKeyMaterialMinSize) + " to " +
                    std::to_string(kVoiceDataKeyMaterialMaxSize) + " bytes");
    InitializeSodium();
    ScopedVoiceDataKey key(keyMaterial_);
    if (!CreateBodyReader(voiceFile, cipherKind_, key.Get()))
      return refuse(voiceName + ": its cipher " + std::to_string(cipherKind_) + " is not one this program reads");
    Container vocoderFile;
    if (vocoderPath) {
      if (vocoderPath->empty()) return refuse("no vocoder file was named");
      if (!vocoderFile.file.Open(*vocoderPath))
        return refuse("the vocoder " + *vocoderPath + " cannot be opened: " + std::strerror(errno));
      const Header header = ReadContainerHeader(vocoderFile.file);
      if (header.content != kVocoderContent) return refuse("the vocoder " + *vocoderPath + " holds no vocoder");
      if (!CreateBodyReader(vocoderFile, header.cipher, key.Get()))
        return refuse("the vocoder " + *vocoderPath + ": its cipher " + std::to_string(header.cipher) +
                      " is not one this program reads");
    }
    // The key reaches the back ends only for the native libraries' replies.
    std::array<unsigned char, kVoiceDataKeySize> libraryKey{};
    std::copy(key.Get().begin(), key.Get().end(), libraryKey.begin());
    struct Wipe {
      std::array<unsigned char, kVoiceDataKeySize>& bytes;
      ~Wipe() { sodium_memzero(bytes.data(), bytes.size()); }
    } wipe{libraryKey};
    const StatusCode voiceStatus = voice_.Load(*voiceFile.body, libraryDirectories, libraryKey, false);
    if (!voiceStatus.IsSuccess()) return refuse(acousticModelRefused);
    networksPending = true;
    // A later failure gives way to a network's: the networks come first in
    // the file, so reading in order met theirs first.
    const auto refuseLater = [&](std::string why) {
      networksPending = false;
      return refuse(voice_.FinishNetworks().IsSuccess() ? std::move(why) : acousticModelRefused);
    };
    std::vector<Language> languages = voice_.languages;
    if (languages.empty()) languages.push_back(static_cast<Language>(0));
    for (const Language language : languages) {
      const auto& rows = voice_.GetLanguageSettings(language).hmmDurationCodes;
      if (!hmmVoiceSets_.AddLanguageModule(language, labelAnalyzer_, rows, *voiceFile.body))
        return refuseLater(voiceName + ": its duration models cannot be read (a damaged file)");
    }
    // The vocoder is read once the networks are ready: its back end reports
    // its own failures, which must not come before theirs.
    networksPending = false;
    if (!voice_.FinishNetworks().IsSuccess()) return refuse(acousticModelRefused);
    StatusCode vocoderStatus;
    std::string vocoderName = voiceName + ": its vocoder";
    if (vocoderPath) {
      if (!IsAtEnd(voiceFile)) return refuse(voiceName + ": bytes follow its last part (a damaged file)");
      vocoderName = "the vocoder " + *vocoderPath;
      vocoderStatus = vocoder_.Load(*vocoderFile.body, libraryDirectories, libraryKey);
      if (vocoderStatus.IsSuccess() && !IsAtEnd(vocoderFile))
        return refuse(vocoderName + ": bytes follow its last part (a damaged file)");
    } else {
      unsigned char first = 0;
      if (voiceFile.body->Read(&first, 1) == 1) {
        MemoryStream head(&first, 1);
        InputStreamConnector joined{&head, voiceFile.body.get()};
        vocoderStatus = vocoder_.Load(joined, libraryDirectories, libraryKey);
      } else {
        MemoryStream empty;
        Configuration().ToStream(empty);
        empty.Rewind();
        vocoderStatus = vocoder_.Load(empty, libraryDirectories, libraryKey);
      }
      // Bytes after the last section mean a damaged file.
      if (vocoderStatus.IsSuccess() && !IsAtEnd(voiceFile))
        return refuse(voiceName + ": bytes follow its last part (a damaged file)");
    }
    if (!vocoderStatus.IsSuccess()) return refuse(vocoderName + " cannot be read (a damaged file or another key)");
    if (!IsVocoderCompatible()) return refuse(vocoderName + " does not fit the acoustic model");
    return StatusCode::SUCCESS;
  } catch (...) {
    const auto describe = [](StatusCode& status, std::string& what) {
      status = StatusOfCurrentException();
      what = "an unexpected failure";
      try {
        throw;
      } catch (const std::exception& error) {
        what = error.what();
      } catch (...) {
      }
    };
    StatusCode status;
    std::string what;
    describe(status, what);
    if (networksPending) {
      // As above: a network's failure came first.
      try {
        if (!voice_.FinishNetworks().IsSuccess()) return refuse(acousticModelRefused);
      } catch (...) {
        describe(status, what);
      }
    }
    Clear();
    failureReason_ = voiceName + ": " + what;
    return status;
  }
}

bool NeuralVoice::IsVocoderCompatible() const {
  if (vocoder_.GetType() == 0) return true;
  if (vocoder_.GetGamma() != voice_.gamma) return false;
  double lower = kNoLimit;
  double upper = kNoLimit;
  std::vector<Language> languages = voice_.languages;
  if (languages.empty()) languages.push_back(static_cast<Language>(0));
  for (const Language language : languages) {
    const DnnVoice::Settings& settings = voice_.GetLanguageSettings(language);
    for (double value : settings.minAlpha) {
      if (lower == kNoLimit || value < lower) lower = value;
    }
    for (double value : settings.maxAlpha) {
      if (upper == kNoLimit || value > upper) upper = value;
    }
  }
  if (lower > vocoder_.GetMinAlpha() || vocoder_.GetMaxAlpha() > upper) return false;
  const auto& names = vocoder_.GetAcousticFeatures();
  const auto& dimensions = vocoder_.GetAcousticFeatureDimensions();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const uint64_t wanted = i < dimensions.size() ? dimensions[i] : 0;
    uint64_t total = TotalFeatureDimension(voice_.acousticFeatures, voice_.acousticFeatureDimensions, name);
    if (total == 0 && name == "MGC") {
      total = TotalFeatureDimension(voice_.acousticFeatures, voice_.acousticFeatureDimensions, "PMGC");
      if (total != 0) --total;
    }
    if (total != wanted) return false;
  }
  return true;
}

ISynthesizer* NeuralVoice::CreateSynthesizer(const Configuration& settings) {
  SynthesisConfiguration configuration;
  if (!configuration.Read(settings, labelAnalyzer_, labelKind_)) return nullptr;
  std::lock_guard lock(synthesizerMutex_);
  StatusCode status;
  ISynthesizer* synthesizer = BuildDnnSynthesizer(*this, configuration, status);
  if (!status.IsSuccess()) {
    delete synthesizer;
    return nullptr;
  }
  return synthesizer;
}

}  // namespace plloquen2
