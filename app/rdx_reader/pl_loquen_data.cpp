/*
 * Holds the data of one speech unit in a separate implementation object, with accessors that copy
 * values in and out. Most accessors accept whatever they are given; the pair for per-phoneme
 * values checks its kind and answers with a status code. Nothing compares the lengths of the
 * lists, so keeping style names in step with weights, and phonemes with their values, is up to the
 * caller.
 */
#include "rdx_reader/pl_loquen_data.h"

#include <array>

#include "foundation/status/status_code.h"

namespace plsynthesisdata {

class PLLoquenDataImpl {
 public:
  std::string text;
  std::string editedMarkup;
  std::string baseMarkup;
  std::vector<std::string> phonemes;
  std::vector<std::string> styleNames;
  std::vector<double> styleWeights;
  // A number nobody has set reads back as kUnsetValue, so a reader has to test for that before
  // using it as a setting.
  double speed = kUnsetValue;
  double alpha = kUnsetValue;
  double volume = kUnsetValue;
  double pitch = kUnsetValue;
  double intonation = kUnsetValue;
  double huskiness = kUnsetValue;
  // Indexed directly by the kind, so the range from PHONEME_VOLUME to PHONEME_PITCH must lie
  // within 0 to 2; a further kind needs a larger array.
  std::array<std::vector<double>, 3> phonemeValues;
};

PLLoquenData::PLLoquenData() : impl_(std::make_unique<PLLoquenDataImpl>()) {}
// Defined after the implementation class because destroying a unique_ptr needs the complete type.
PLLoquenData::~PLLoquenData() = default;

// The getters return copies, so a changed result has no effect on the object until it is set
// again.
std::string PLLoquenData::GetText() const { return impl_->text; }
void PLLoquenData::SetText(const std::string& text) { impl_->text = text; }
std::string PLLoquenData::GetEditedData() const { return impl_->editedMarkup; }
void PLLoquenData::SetEditedData(const std::string& markup) { impl_->editedMarkup = markup; }
std::string PLLoquenData::GetBaseData() const { return impl_->baseMarkup; }
void PLLoquenData::SetBaseData(const std::string& markup) { impl_->baseMarkup = markup; }
std::vector<std::string> PLLoquenData::GetPhonemes() const { return impl_->phonemes; }
void PLLoquenData::SetPhonemes(const std::vector<std::string>& phonemes) { impl_->phonemes = phonemes; }
std::vector<std::string> PLLoquenData::GetStyleNames() const { return impl_->styleNames; }
void PLLoquenData::SetStyleNames(const std::vector<std::string>& names) { impl_->styleNames = names; }
std::vector<double> PLLoquenData::GetStyleWeights() const { return impl_->styleWeights; }
void PLLoquenData::SetStyleWeights(const std::vector<double>& weights) { impl_->styleWeights = weights; }

double PLLoquenData::GetSpeed() const { return impl_->speed; }
void PLLoquenData::SetSpeed(double value) { impl_->speed = value; }
double PLLoquenData::GetAlpha() const { return impl_->alpha; }
void PLLoquenData::SetAlpha(double value) { impl_->alpha = value; }
double PLLoquenData::GetVolume() const { return impl_->volume; }
void PLLoquenData::SetVolume(double value) { impl_->volume = value; }
double PLLoquenData::GetPitch() const { return impl_->pitch; }
void PLLoquenData::SetPitch(double value) { impl_->pitch = value; }
double PLLoquenData::GetIntonation() const { return impl_->intonation; }
void PLLoquenData::SetIntonation(double value) { impl_->intonation = value; }
double PLLoquenData::GetHuskiness() const { return impl_->huskiness; }

int PLLoquenData::GetPhonemeValues(int kind, std::vector<double>& values) const {
  // Tested before the cast, since a negative kind would turn into a huge index. A refused kind
  // leaves `values` unchanged.
  if (kind < PHONEME_VOLUME || kind > PHONEME_PITCH) return plloquen2::StatusCode::INVALID_INPUT_ERROR;
  values = impl_->phonemeValues[static_cast<size_t>(kind)];
  return plloquen2::StatusCode::SUCCESS;
}

int PLLoquenData::SetPhonemeValues(int kind, const std::vector<double>& values) {
  // A refused kind changes nothing; an accepted one replaces the whole list, and an empty vector
  // clears it.
  if (kind < PHONEME_VOLUME || kind > PHONEME_PITCH) return plloquen2::StatusCode::INVALID_INPUT_ERROR;
  impl_->phonemeValues[static_cast<size_t>(kind)] = values;
  return plloquen2::StatusCode::SUCCESS;
}

}  // namespace plsynthesisdata
