#pragma once

// One speech unit (sentence) of a foreign project file as the reader
// leaves it: the sentence text, the tagged text of its edited and base
// analysis, its global settings already in this program's units, its style
// weights and its per-phoneme values. Written in the engine's manner: a
// thin owner of an implementation object, PascalCase accessors, lists
// passed and returned as copies, results as StatusCode numbers.
//
// The six global values start as kUnsetValue and a missing per-phoneme
// value is kUnsetValue too; consumers treat a value below kUnsetThreshold,
// or one that is not finite, as unset (IsSetValue).

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace plsynthesisdata {

inline constexpr double kUnsetValue = -2e10;
inline constexpr double kUnsetThreshold = -1e10;

inline bool IsSetValue(double value) { return std::isfinite(value) && value >= kUnsetThreshold; }

// The three lists of per-phoneme values.
enum PhonemeValueKind : int {
  PHONEME_VOLUME = 0,
  PHONEME_SPEED = 1,
  PHONEME_PITCH = 2,
};

class PLLoquenDataImpl;

class PLLoquenData {
 public:
  PLLoquenData();
  ~PLLoquenData();
  PLLoquenData(const PLLoquenData&) = delete;
  PLLoquenData& operator=(const PLLoquenData&) = delete;

  std::string GetText() const;
  void SetText(const std::string& text);
  // The tagged text of the edited analysis.
  std::string GetEditedData() const;
  void SetEditedData(const std::string& markup);
  // The tagged text of the unedited analysis.
  std::string GetBaseData() const;
  void SetBaseData(const std::string& markup);
  std::vector<std::string> GetPhonemes() const;
  void SetPhonemes(const std::vector<std::string>& phonemes);
  std::vector<std::string> GetStyleNames() const;
  void SetStyleNames(const std::vector<std::string>& names);
  std::vector<double> GetStyleWeights() const;
  void SetStyleWeights(const std::vector<double>& weights);

  double GetSpeed() const;
  void SetSpeed(double value);
  double GetAlpha() const;
  void SetAlpha(double value);
  // Natural-log amplitude ratio.
  double GetVolume() const;
  void SetVolume(double value);
  // Natural-log frequency ratio.
  double GetPitch() const;
  void SetPitch(double value);
  double GetIntonation() const;
  void SetIntonation(double value);
  // The reader never sets it.
  double GetHuskiness() const;

  // 0, or 5 (invalid input) for a kind other than the three.
  int GetPhonemeValues(int kind, std::vector<double>& values) const;
  int SetPhonemeValues(int kind, const std::vector<double>& values);

 private:
  std::unique_ptr<PLLoquenDataImpl> impl_;
};

}  // namespace plsynthesisdata
