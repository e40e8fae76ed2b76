#pragma once

// The synthesizer of one voice as the synthesizer stack sees it, and the
// creator through which the stack asks a voice for one.
//
// A synthesizer yields frames of output samples through its frame reader
// face (Seek, GetPosition, Read of whole frames); with a given excitation it
// also fills parts of frames from the caller's excitation (the four-argument
// Read).

#include <cstdint>
#include <vector>

#include "foundation/config/configuration.h"
#include "label/analyzed_label.h"
#include "label/label.h"
#include "label/label_analyzer.h"
#include "synthesis/stages/stage_interfaces.h"

namespace plloquen2 {

class ISynthesizer : public IRandomAccessParameterReader<double> {
 public:
  ~ISynthesizer() override = default;

  virtual const ILabel* GetLabel() = 0;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual void ReleaseCache() = 0;
  virtual bool IsGivenExcitationUsed() = 0;
  // Fills count samples of frame frameIndex from sample offset on, with the
  // excitation found in buffer; returns the samples written.
  virtual uint64_t Read(uint64_t frameIndex, uint64_t offset, uint64_t count, double* buffer) = 0;
  using IRandomAccessParameterReader<double>::Read;
  virtual bool SetVocoderPrefetchMode(bool mode) = 0;
  // Samples per frame and samples per second.
  virtual uint64_t GetFramePeriod() = 0;
  virtual uint64_t GetSamplingFrequency() = 0;
  virtual void SetSpeedRatio(double ratio) = 0;
  virtual double GetSpeedRatio() = 0;
  virtual void SetTimingTune(double tune) = 0;
  virtual double GetTimingTune() = 0;
  virtual bool SetDefaultStyleWeights(const std::vector<double>& weights) = 0;
  virtual bool SetDefaultEmotionWeights(const std::vector<double>& weights) = 0;
  virtual const std::vector<double>& GetDefaultStyleWeights() = 0;
  virtual const std::vector<double>& GetDefaultEmotionWeights() = 0;
  virtual bool SetGlobalParameter(int type, double value) = 0;
  virtual double GetGlobalParameter(int type) = 0;
  virtual bool SetVocoderParameter(int type, double value) = 0;
  virtual double GetVocoderParameter(int type) = 0;
  virtual bool GetDurationModelParameters(int type, std::vector<double>& values) = 0;
  // A null list resets the parameters of that type.
  virtual bool SetDurationModelParameters(int type, const std::vector<double>* values) = 0;
  virtual bool ResetDurationModelParameters(int type) = 0;
  virtual bool GetTimingParameters(int type, std::vector<double>& values) = 0;
  virtual bool SetTimingParameters(int type, const std::vector<double>* values) = 0;
  virtual bool ResetTimingParameters(int type) = 0;
  // Times in seconds; a value not above 0 means the start, respectively the
  // end, of the utterance.
  virtual bool GetAcousticParameters(int type, std::vector<double>& values, double beginTime, double endTime,
                                     bool flag) = 0;
  virtual bool SetAcousticParameters(int type, const std::vector<double>* values) = 0;
  virtual bool ResetAcousticParameters(int type) = 0;
  virtual bool IsRealtimeSpeedControlEnabled() = 0;
  // changed (may be null) tells whether the synthesizer took a different
  // label; false only for an empty label.
  virtual bool SetLabel(const ILabelWithTime& label, bool* changed) = 0;
  // The same for a label the caller gives up: a synthesizer that holds its
  // label as entries may take them instead of copying them (the label is
  // then left in any valid state). By default a copy, as SetLabel.
  virtual bool TakeLabel(AnalyzedLabel& label, bool* changed) { return SetLabel(label, changed); }
  // Lets the work that fills ahead in the background end after its current
  // step, without waiting for it: a caller about to make a new label calls
  // it first, so that the step ends while the label is made instead of
  // holding up the label's change. Reads fill again as they need; nothing
  // by default.
  virtual void CancelBackgroundWork() {}
  virtual bool IsEnd() = 0;
};

class ISynthesizerCreator {
 public:
  virtual ~ISynthesizerCreator() = default;
  // A new synthesizer built with the engine settings, owned by the caller;
  // null when the settings are refused or the build fails.
  virtual ISynthesizer* CreateSynthesizer(const Configuration& settings) = 0;
  virtual const LabelAnalyzer& GetLabelAnalyzer() const = 0;
  // The label layout (1 to 4) the voice's labels are made in; 0 for none.
  virtual int32_t GetLabelKind() const = 0;
};

}  // namespace plloquen2
