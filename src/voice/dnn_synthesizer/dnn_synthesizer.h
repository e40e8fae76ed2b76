#pragma once
// The synthesizer of one DNN voice: the pull-model stage pipeline that turns
// the label of an utterance into output frames.
//
// This header holds the pipeline's building blocks: the stage registry with
// its release levels and teardown, the single-stage factories the builders
// share, the engines of the voice's networks, the default weights and the
// parameter access through the registries (global and vocoder parameters,
// frame curves, generated streams).
//
// The class is defined across the files of this folder, in pipeline order:
//   dnn_synthesizer_construct.cpp   the top-level build: timing, networks with
//                                   their caches, named streams, vocoder
//   dnn_timing_voice.cpp/.h         the timing branch (duration network)
//   dnn_network_builders.cpp        context networks and the FFNN chain
//   dnn_pitch_streams.cpp           "LF0", "VIB" and their relatives
//   dnn_scalar_streams.cpp          "C0", "HUSKY", "ALPHA", "BAP"
//   dnn_spectrum_streams.cpp        "MGC" and "LAT"
//   dnn_vocoder_chain.cpp           filter or neural vocoder and the output tail
//   dnn_synthesizer_factories.cpp   single-stage factories the builders share
//   dnn_synthesizer.cpp             construction, teardown, release levels
//   dnn_synthesizer_operations.cpp  label, open/close, reads, seeks, speed,
//                                   timing and duration-model parameters
//   dnn_synthesizer_parameters.cpp  global, vocoder and acoustic parameters
//   dnn_stage_registry.cpp/.h       ownership and name maps of the stages
//   dnn_engine_manager.cpp/.h       the engines of the voice's networks
//   release_levels.h, stream_names.h  the cache levels and stream names
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/status/status_code.h"
#include "foundation/task/background_release.h"
#include "foundation/task/task_manager.h"
#include "label/analyzed_label.h"
#include "label/label.h"
#include "label/label_analyzer.h"
#include "synthesis/modifiers/interpolation_ratio.h"
#include "synthesis/stages/cache_interfaces.h"
#include "synthesis/stages/exclusive_full_parameter_cache.h"
#include "synthesis/stages/exclusive_partial_parameter_cache.h"
#include "synthesis/stages/generation_skipper.h"
#include "synthesis/stages/parameter_cache_reader.h"
#include "synthesis/stages/parameter_overwriter.h"
#include "synthesis/stages/parameter_prefetcher.h"
#include "synthesis/stages/parameter_shifter.h"
#include "synthesis/timing/dnn_timing_generator.h"
#include "synthesis/timing/dual_timing_generator.h"
#include "synthesis/timing/pdf_sequence_info_generator.h"
#include "synthesis/timing/timing_generator.h"
#include "label/label_context_extractor.h"
#include "voice/dnn_synthesizer/dnn_engine_manager.h"
#include "voice/dnn_synthesizer/dnn_stage_registry.h"
#include "voice/dnn_synthesizer/release_levels.h"
#include "voice/dnn_synthesizer/stream_names.h"
#include "voice/dnn/dnn_voice.h"
#include "voice/hmm/hmm_voice_set.h"
#include "voice/synthesizer/synthesis_configuration.h"
#include "voice/synthesizer/synthesizer.h"
#include "synthesis/vocoder/excitation_generator.h"
#include "synthesis/vocoder/neural_vocoder.h"
#include "synthesis/vocoder/vocoder.h"
#include "synthesis/vocoder/vocoder_filter.h"

namespace plloquen2 {

class DnnSynthesizer : public IAsyncGenerator, public IParameterCacheReleaser, public ISynthesizer {
 public:
  using Stage = IRandomAccessParameter<double>;
  using EngineManager = DnnEngineManager;

  // The label being synthesized, as the stages see it.
  class LabelHolder : public ILabelHolder {
   public:
    const ILabel* GetLabel() override { return label_; }
    void SetLabel(const ILabel* label) { label_ = label; }
    void SetLastStateIndex(uint64_t index) { lastStateIndex_ = index; }
    uint64_t GetLastStateIndex() const { return lastStateIndex_; }

   private:
    const ILabel* label_ = nullptr;
    uint64_t lastStateIndex_ = 0;
  };

  // Where GetFrameParameters puts W values of every frame it reads.
  class ParameterContainer {
   public:
    virtual ~ParameterContainer() = default;
    // Copies width values of each of frames frames (of dimension values
    // each, from first on) to the destination; frames past the capacity
    // throw std::out_of_range.
    void SetParameters(const double* source, uint64_t dimension, uint64_t frames);

    std::vector<double>* destination = nullptr;
    uint64_t first = 0;
    uint64_t width = 1;
    uint64_t capacity = 0;
  };

  // The stream name and value index of a global, vocoder or curve parameter
  // type; false for a type that has none.
  static bool GetParameterStream(int type, std::string& name, uint64_t& index);

  // Both must outlive the synthesizer.
  DnnSynthesizer(DnnVoice& voice, const LabelAnalyzer& labelAnalyzer);
  // A voice with its HMM voice sets (the timing of a voice without a
  // duration network) and its neural vocoder record; either may be null (no
  // HMM timing, no neural vocoder). Everything must outlive the synthesizer.
  DnnSynthesizer(DnnVoice& voice, const LabelAnalyzer& labelAnalyzer, const HmmVoiceSetManager* hmmVoiceSets,
                 NeuralVocoder* neuralVocoder);
  ~DnnSynthesizer() override;
  DnnSynthesizer(const DnnSynthesizer&) = delete;
  DnnSynthesizer& operator=(const DnnSynthesizer&) = delete;

  // The first steps of every build: tears any previous pipeline down, takes
  // the settings the factories read, checks the voice (version, networks,
  // segment lengths) and starts the task pool. 5 for a refused version, a
  // missing network or a pool that does not start; 2 for a CNN whose
  // segment length leaves no step for the crossfader (200 frames or fewer).
  StatusCode PrepareBuild(const SynthesisConfiguration& configuration);
  // Builds the whole pipeline for the voice; 0 on success. A failed build
  // leaves the synthesizer to be discarded.
  StatusCode Construct(const SynthesisConfiguration& configuration);
  // The default weights, the style ratios and the timing generator: the
  // duration network's timing, or for a voice without one the timing of its
  // HMM voice sets. 5 on every failure (no duration network and no HMM
  // voice, a generator that does not construct or refuses a setting).
  StatusCode BuildTiming(const SynthesisConfiguration& configuration);
  // The CNN1 part of the CNN2 input of voices with edited input: the edited
  // streams in place of the raw CNN1 values.
  Stage* CreateEditedNetworkInput(Stage* upstream);
  // Returns the synthesizer to its constructed state.
  void Destruct();

  // IAsyncGenerator: stops every background object, downstream first.
  void Stop() override;
  // IAsyncGenerator and ISynthesizer: cancels their queued work, downstream
  // first, without waiting for running work.
  void Cancel() override;
  void CancelBackgroundWork() override { Cancel(); }
  // IParameterCacheReleaser and ISynthesizer: Stop, then release from level 1.
  void ReleaseCache() override;

  // ISynthesizer.
  const ILabel* GetLabel() override { return &label_; }
  bool Open() override;
  // Drops the label and everything generated from it. Network runs still in
  // flight for it end early (their frames would be dropped) rather than
  // being waited for.
  void Close() override;
  bool IsGivenExcitationUsed() override { return givenExcitation_; }
  uint64_t Read(uint64_t frameIndex, uint64_t offset, uint64_t count, double* buffer) override;
  bool SetVocoderPrefetchMode(bool mode) override;
  uint64_t GetFramePeriod() override;
  uint64_t GetSamplingFrequency() override;
  void SetSpeedRatio(double ratio) override;
  double GetSpeedRatio() override;
  void SetTimingTune(double tune) override;
  double GetTimingTune() override;
  bool GetDurationModelParameters(int type, std::vector<double>& values) override;
  bool SetDurationModelParameters(int type, const std::vector<double>* values) override;
  bool ResetDurationModelParameters(int type) override { return SetDurationModelParameters(type, nullptr); }
  bool GetTimingParameters(int type, std::vector<double>& values) override;
  bool SetTimingParameters(int type, const std::vector<double>* values) override;
  bool ResetTimingParameters(int type) override { return SetTimingParameters(type, nullptr); }
  bool GetAcousticParameters(int type, std::vector<double>& values, double beginTime, double endTime,
                             bool full) override;
  bool IsRealtimeSpeedControlEnabled() override { return realtimeSpeedControl_; }
  // Converts the label to frames; a label equal to the held one changes
  // nothing, any other closes the pipeline and is taken.
  bool SetLabel(const ILabelWithTime& label, bool* changed) override;
  // The same, taking the label's entries (the label is left empty when they
  // are taken).
  bool TakeLabel(AnalyzedLabel& label, bool* changed) override;
  bool IsEnd() override;

  // Frame reader face: frames of output samples.
  uint64_t Seek(int32_t offset, SeekBase base) override;
  uint64_t GetPosition() override;
  uint64_t Read(uint64_t count, IParameters<double>& out) override;

  // Per utterance: releases every cache and forgets the label and the user
  // weight rows.
  void ReleaseForUtterance();
  // Releases every cache of levels level..7 (callers stop first).
  void ReleaseLevel(int level);
  void ReleaseLevel1() { ReleaseLevel(1); }
  void ReleaseLevel2() { ReleaseLevel(2); }
  void ReleaseLevel3() { ReleaseLevel(3); }
  void ReleaseLevel4() { ReleaseLevel(4); }
  void ReleaseLevel5() { ReleaseLevel(5); }
  void ReleaseLevel6() { ReleaseLevel(6); }
  void ReleaseLevel7() { ReleaseLevel(7); }

  // Registrations.
  bool AddStream(const std::string& name, Stage* stage) { return registry_.AddStream(name, stage); }
  Stage* FindStream(const std::string& name) const { return registry_.FindStream(name); }
  IParameterCache<double>* FindParameterCache(const std::string& name) const {
    return registry_.FindParameterCache(name);
  }
  bool AddGlobalParameterChanger(const std::string& name, IParameterChanger<double>* changer) {
    return registry_.AddGlobalParameterChanger(name, changer);
  }
  bool AddVocoderParameterChanger(const std::string& name, IParameterChanger<double>* changer) {
    return registry_.AddVocoderParameterChanger(name, changer);
  }

  // Single-stage factories: a null upstream gives null and creates nothing;
  // a created stage joins the stage list.
  ParameterCacheReader<double>* CreateCacheReader(IParameterCache<double>* cache, ILabelHolder* labelSource,
                                                  IParameterOpener* openTarget);
  Stage* CreateSlicer(Stage* upstream, uint64_t vectorLength, uint64_t first, uint64_t count);
  Stage* CreateConcatenator(const std::vector<Stage*>& upstreams, const std::vector<uint64_t>& dimensions);
  Stage* CreateAccessController(Stage* upstream, uint64_t first);
  Stage* CreatePdfAligner(Stage* upstream, ITimingInfoGetter* timing, uint64_t states);
  Stage* CreatePositionController(ITimingInfoGetter* timing);
  Stage* CreateInverseInterpolator(Stage* upstream, uint64_t count);
  Stage* CreateStyleShifter(Stage* upstream, IInterpolationRatio* ratio, const std::vector<std::vector<double>>& rows,
                            uint64_t first);
  // keepBehind: the frames kept behind the newest request (all by default).
  ExclusivePartialParameterCache<double>* CreatePartialCache(Stage* upstream, uint64_t vectorLength, int level,
                                                             const std::string& name,
                                                             uint64_t keepBehind = kUnlimitedFrames);
  // The window the network output caches keep behind their newest request:
  // a minute of frames.
  uint64_t NetworkKeptFrames() const;
  // The FFNN output rows kept behind the newest request (a row is a state):
  // about a minute of states at the usual 3 to 5 frames a state.
  uint64_t NetworkKeptStates() const;
  // The FFNN rows made ahead when a label opens: a state for each frame of
  // two CNN1 segments, more than the first two CNN1 blocks read at the
  // usual 3 to 5 frames a state.
  uint64_t FfnnStatesMadeAhead() const;
  // The frames behind the newest request are kept for NetworkKeptFrames():
  // a frame read again after that is generated again, the same.
  ExclusiveFullParameterCache<double>* CreateFullCache(Stage* upstream, uint64_t vectorLength, int level,
                                                       const std::string& name);
  Stage* CreatePrefetcher(Stage* upstream, uint64_t vectorLength, uint64_t frames, int level,
                          const std::string& name = {});
  Stage* CreateVocoderParameterChanger(Stage* upstream, const std::string& name);
  Stage* CreateGlobalParameterChanger(Stage* upstream, const std::string& name);
  Stage* CreateNamedOverwriter(Stage* upstream, const std::string& name);
  Stage* CreateOverwriter(Stage* upstream, const std::string& name, const std::vector<double>& lower,
                          const std::vector<double>& upper);
  Stage* CreateGenerationSkipper(Stage* upstream, ITimingInfoGetter* timing, double fillValue);
  ParameterShifter<double>* CreateAlphaShifter();
  ParameterShifter<double>* CreateHuskyShifter();
  Stage* CreateMlsaCheck(Stage* upstream);
  Stage* CreateFirstHarmonicSuppressor(Stage* multiplier, Stage* readerA, Stage* readerB);

  // Network stages (the builders of the context, FFNN and CNN chains).
  Stage* CreateLabelConverter(Stage* upstream, ITimingInfoGetter* timing, const IDnnLabelCompiler* compiler);
  Stage* CreateParameterConverter(Stage* upstream, ITimingInfoGetter* timing, DnnEngine* engine, uint64_t offset,
                                  uint64_t inputWidth, uint64_t outputWidth, uint64_t batchMultiple,
                                  const std::string& name);
  Stage* CreateContextLabelConverter(Stage* upstream, ITimingInfoGetter* timing, const IDnnLabelCompiler* compiler);
  Stage* CreateContextCombiner(Stage* upstream, ITimingInfoGetter* timing);
  Stage* CreateLabelLogF0Generator(Stage* upstream, ITimingInfoGetter* timing, const LabelContextExtractor& extractor);
  Stage* CreateNoiseGate(Stage* upstream, ITimingInfoGetter* timing, int level);
  Stage* CreateVuvMedianFilter(Stage* upstream, uint64_t vectorLength, uint64_t voicingColumn, uint64_t window,
                               double threshold);
  Stage* CreateLanguageSelector(ITimingInfoGetter* timing, const std::vector<Language>& languages,
                                const std::vector<Stage*>& upstreams);
  // The conditioning columns of a network input, per language.
  Stage* CreateStyleCodeSelector(Stage* upstream, ITimingInfoGetter* timing);
  Stage* CreateEmotionCodeSelector(Stage* upstream, ITimingInfoGetter* timing);
  Stage* CreateSpeakerCodeSelector(Stage* upstream, ITimingInfoGetter* timing);
  Stage* CreateCrossfader(Stage* upstream, ITimingInfoGetter* timing, uint64_t vectorLength, uint64_t step,
                          uint64_t overlap, int level);
  // With "stretch_after_generation", the stream stretched from the
  // effective timing onto the base timing; else the upstream.
  Stage* CreateTimeStretcher(Stage* upstream, uint64_t vectorLength);
  // A factor of exactly 1 creates nothing.
  Stage* CreateScaleConverter(Stage* upstream, double factor, uint64_t first, uint64_t end);
  // Null for no upstreams or a count other than the ratio's weights.
  Stage* CreateInterpolator(IInterpolationRatio* ratio, const std::vector<Stage*>& upstreams);
  // The context networks and FFNN with its output cache: label to FFNN
  // output per PDF position. 5 for a missing network or converter and for an
  // FFNN whose input width is not what its inputs deliver.
  StatusCode BuildFeedForwardNetworks();
  ExclusivePartialParameterCache<double>* GetFfnnOutputCache() const { return ffnnCache_; }
  // The CNN1 input over the FFNN output per PDF: the FFNN rows spread over
  // the frames of each state, the frame context of the label and the
  // conditioning columns, frame by frame along the given timing.
  Stage* BuildNetworkInput(Stage* ffnnOutput, ITimingInfoGetter* timing, const IDnnLabelCompiler* compiler,
                           const SynthesisConfiguration& configuration);
  // "ORIGINAL_HUSKY" and "HUSKY": the user's huskiness shift and curve over
  // 0, or over the negated BAP0 of the CNN1 output. 2 or 5 for a voice whose
  // aperiodicity layout does not fit, 6 when "HUSKY" is taken.
  StatusCode BuildHuskinessStream(IParameterCache<double>* cnn1Output, uint64_t width);
  // "ORIGINAL_ALPHA", "ALPHA" and "SHIFTED_ALPHA": the voice's alpha per
  // emotion code, moved inside its range by the user's alpha.
  StatusCode BuildAlphaStream();
  // "BAP" from a CNN2 output cache (rows of width values, starting at the
  // acoustic feature place cnn2Begin), with the huskiness applied.
  StatusCode BuildAperiodicityStream(IParameterCache<double>* cnn2Output, uint64_t width, uint64_t cnn2Begin,
                                     uint64_t cnn2Segment);
  // Emotion-weighted changers per language (kind 1 adds, 2 multiplies, 0
  // none) over the dimensions [first, end) of a stream; end -1 is the last.
  using ValueListSelector = const std::vector<double>& (*)(const DnnVoice::Settings&);
  Stage* CreateStyleChangers(Stage* upstream, IInterpolationRatio* ratio, uint64_t kind, ValueListSelector select,
                             uint64_t first, uint64_t end);
  // "VIB" (and "ORIGINAL_VIB", "ORIGINAL_VIB_WITH_VUV") from the CNN1 output.
  StatusCode BuildVibratoStream(IParameterCache<double>* cnn1Output, uint64_t width);
  // "LF0" and "LF0_WITH_VIBRATO" (and their relatives) from the CNN1 output.
  StatusCode BuildPitchStream(IParameterCache<double>* cnn1Output, uint64_t width,
                              const SynthesisConfiguration& configuration);
  ParameterShifter<double>* CreatePitchTuneShifter();
  // "MGC" from the CNN2 output (rows of width values, starting at the
  // acoustic feature place cnn2Begin) with "C0" in front; "LAT" likewise.
  StatusCode BuildSpectrumStream(IParameterCache<double>* cnn2Output, IParameterOpener* cnn2Chain, uint64_t width,
                                 uint64_t cnn2Begin, uint64_t cnn2Segment, const SynthesisConfiguration& configuration);
  StatusCode BuildLatentStream(IParameterCache<double>* cnn2Output, uint64_t width, uint64_t cnn2Begin);
  // "ORIGINAL_C0" and "C0" from the power coefficient of a CNN1 output cache
  // whose rows are width values wide.
  StatusCode BuildPowerStream(IParameterCache<double>* cnn1Output, uint64_t width);

  // Parameter access. Setters stop background work and drop the caches the
  // change makes stale, and only when the value really changes.
  bool SetGlobalParameter(int type, double value) override;
  double GetGlobalParameter(int type) override;
  bool SetVocoderParameter(int type, double value) override;
  double GetVocoderParameter(int type) override;
  bool SetDefaultStyleWeights(const std::vector<double>& weights) override;
  bool SetDefaultEmotionWeights(const std::vector<double>& weights) override;
  const std::vector<double>& GetDefaultStyleWeights() override { return defaultStyleWeights_.GetWeights(); }
  const std::vector<double>& GetDefaultEmotionWeights() override { return defaultEmotionWeights_.GetWeights(); }
  // Frame style rows (type 1) and frame curves of the overwrite types; a null
  // list resets them.
  bool SetAcousticParameters(int type, const std::vector<double>* values) override;
  bool ResetAcousticParameters(int type) override { return SetAcousticParameters(type, nullptr); }
  // Reads count frames of a named cache or stream from frame first on.
  bool GetFrameParameters(const std::string& name, uint64_t first, uint64_t count, uint64_t dimension, bool generate,
                          ParameterContainer& container, uint64_t& frames);

  // Number of values of a named stream of the voice's acoustic features
  // (the feature and its numbered parts; "MGC" falls back to "PMGC" - 1).
  uint64_t GetStreamDimension(const std::string& name) const;
  uint64_t GetAcousticFeatureDimension(const std::string& name) const { return GetStreamDimension(name); }
  // Aperiodicity values the vocoder input carries: the neural vocoder's own
  // "BAP" width (22 when it lists none), the voice's "BAP0" and "BAP" widths
  // for the MLSA-filter-based excitation, else 22. SynthesizerException when
  // the neural vocoder's feature and dimension lists differ in length.
  uint64_t CheckNeuralVocoderFeatures() const;
  uint64_t GetBapDimension() const { return CheckNeuralVocoderFeatures(); }
  // NEURAL_VOCODER_TYPE of the record: 0 without a record.
  uint32_t GetNeuralVocoderType() const;
  // Samples per output frame and output rate: the neural vocoder's when the
  // voice has one, else the voice's.
  uint64_t GetOutputFramePeriod() const;
  uint64_t GetOutputSamplingFrequency() const;
  // Frames per second of the voice, truncated.
  uint64_t GetFrameRate() const;

  // The two timing views the stages read: the effective timing (after which
  // the parameters are generated) and the base timing (the output timing).
  // Set by the timing branch; also builds the frame style ratio over the
  // base timing.
  void SetTimingSources(ITimingInfoGetter* effective, ITimingInfoGetter* base);
  // Takes the constructed timing generator of the timing branch and its two
  // timing views.
  void SetTimingGenerator(std::unique_ptr<IDualTimingGenerator> generator);
  IDualTimingGenerator* GetTimingGenerator() const { return timingGenerator_.get(); }
  ITimingInfoGetter* GetEffectiveTiming() const { return effectiveTiming_; }
  ITimingInfoGetter* GetBaseTiming() const { return baseTiming_; }
  // The stage at the end of the chain being built; after a build, the
  // output stage.
  void SetBuildCursor(Stage* stage) { cursor_ = stage; }
  Stage* GetBuildCursor() const { return cursor_; }

  // The filter-vocoder end of the pipeline over the registered streams:
  // excitation (unless the caller gives it), MLSA filter, vocoder, fade-out,
  // equalizer, volume, prefetcher and generation skippers.
  StatusCode BuildMlsaVocoderChain(const SynthesisConfiguration& configuration);
  // The neural-vocoder end of the pipeline: the vocoder network over the
  // log F0 (and continuous log F0), spectrum, aperiodicity, alpha and latent
  // streams, then the common tail. 5 for the two-band MLSA type.
  StatusCode BuildNeuralVocoderChain(const SynthesisConfiguration& configuration);
  // "CONTINUOUS_LF0" for the neural vocoder: the log F0 before the voicing
  // decision. 6 when the name is taken.
  StatusCode BuildContinuousPitchStream();
  // The excitation network over the excitation at the build cursor (with
  // its input prefetcher); the cursor ends on it.
  StatusCode BuildExcitationNetwork(const SynthesisConfiguration& configuration);
  // The excitation of the filter vocoder from the registered "LF0_WITH_VIBRATO"
  // and "BAP" streams, or a position controller when the caller gives the
  // excitation; the build cursor ends on it. 2 without an aperiodicity input.
  StatusCode BuildExcitation(const SynthesisConfiguration& configuration);
  // MLSA_TIME_INTERPOLATION_TYPE: 0 keeps the upstream, anything but 1 gives
  // null.
  Stage* CreateTimeShifter(Stage* upstream);

  LabelHolder& GetLabelHolder() { return labelHolder_; }
  InterpolationRatio* GetPhonemeStyleRatio() { return phonemeStyleRatio_.get(); }
  InterpolationRatio* GetFrameStyleRatio() { return frameStyleRatio_.get(); }
  EngineManager& GetEngineManager() { return engineManager_; }
  // The stop of the engines' runs (Close sets it while it waits for them).
  const DnnRunStop& GetRunStop() const { return runStop_; }
  const DnnStageRegistry& GetRegistry() const { return registry_; }
  TaskManager& GetTaskManager() { return taskManager_; }
  DnnVoice& GetVoice() { return voice_; }
  uint32_t GetPipelineType() const { return pipelineType_; }
  bool IsForcedFrameParameters() const { return forcedFrameParameters_; }

 private:
  // Hook of the release levels for caches outside the registry (the timing
  // generator's at levels 2 and 3).
  void AfterReleaseLevel(int level);
  Stage* CreateNamedChanger(Stage* upstream, const std::string& name, bool global);
  ParameterShifter<double>* CreateConstantShifter(const std::string& name, double lower, double upper);
  bool SetDefaultWeights(GlobalInterpolationRatio& ratio, size_t codes, const std::vector<double>& weights);
  // The tail both vocoder chains share from s on: fade-out, equalizer,
  // volume, prefetcher of period samples a frame and generation skippers.
  // Without full (the filter vocoder over a given excitation) only the
  // fade-out and the equalizer.
  StatusCode BuildVocoderTail(Stage* s, uint64_t period, bool full, const SynthesisConfiguration& configuration);
  // The HMM timing branch of BuildTiming.
  StatusCode BuildHmmTiming(const SynthesisConfiguration& configuration);
  // The voice's languages, or language 0 alone for a voice without a list.
  std::vector<Language> GetChainLanguages() const;
  bool SetUserRows(InterpolationRatio* ratio, const std::vector<double>* values, int level);
  // The checks every label goes through; false for an empty label, with the
  // frames per second of the voice in rate otherwise.
  bool CheckLabel(const ILabelWithTime& label, bool* changed, double& rate);
  // The label converted with rate equals the held one.
  bool IsHeldLabel(const ILabelWithTime& label, double rate) const;

  TaskManager taskManager_;
  DnnVoice& voice_;
  const LabelAnalyzer& labelAnalyzer_;
  // Ends the network runs of the pipeline's engines early; declared before
  // the engines, which point to it.
  DnnRunStop runStop_;
  EngineManager engineManager_;
  LabelHolder labelHolder_;
  DnnStageRegistry registry_;
  GlobalInterpolationRatio defaultEmotionWeights_;
  GlobalInterpolationRatio defaultStyleWeights_;
  PdfSequenceInfoGenerator pdfSequence_;
  uint32_t pipelineType_ = 0;
  bool givenExcitation_ = false;
  bool realtimeSpeedControl_ = false;
  bool forcedFrameParameters_ = false;
  std::string generationSkippingPatterns_;
  std::vector<double> frameScratch_;
  const HmmVoiceSetManager* hmmVoiceSets_ = nullptr;
  NeuralVocoder* neuralVocoder_ = nullptr;
  // The default emotion weights along the PDF sequence: the HMM durations'
  // weights with USE_STYLE_FOR_DUR. Declared before the timing generator,
  // which reads it.
  std::unique_ptr<InterpolationRatio> durationEmotionRatio_;
  std::unique_ptr<IDnnTimingVoice> timingVoice_;
  std::unique_ptr<IDualTimingGenerator> timingGenerator_;
  ExclusivePartialParameterCache<double>* cnn1Cache_ = nullptr;
  ExclusivePartialParameterCache<double>* cnn2Cache_ = nullptr;
  ExclusivePartialParameterCache<double>* ffnnCache_ = nullptr;
  std::unique_ptr<InterpolationRatio> phonemeStyleRatio_;
  std::unique_ptr<InterpolationRatio> frameStyleRatio_;
  // The frame style weights read on the timing the networks generate on,
  // where it is not the output timing.
  std::vector<std::unique_ptr<IInterpolationRatio>> networkStyleRatios_;
  ITimingInfoGetter* effectiveTiming_ = nullptr;
  ITimingInfoGetter* baseTiming_ = nullptr;
  Stage* cursor_ = nullptr;
  uint32_t excitationType_ = 1;
  std::unique_ptr<IVocoderFilter> mlsaFilter_;
  ExcitationGenerator* excitationGenerator_ = nullptr;
  Vocoder* vocoder_ = nullptr;
  AnalyzedLabel label_;
  // Destroys the entries of a long label the synthesizer gives up.
  BackgroundRelease labelRelease_;
};

// A synthesizer built for the voice, owned by the caller; null with the
// build's status when it fails (the partly built pipeline is discarded).
std::unique_ptr<DnnSynthesizer> MakeDnnSynthesizer(DnnVoice& voice, const LabelAnalyzer& labelAnalyzer,
                                                   const SynthesisConfiguration& configuration, StatusCode& status);
// The same with the voice's HMM voice sets and neural vocoder record (either
// may be null), as a loaded neural voice holds them.
std::unique_ptr<DnnSynthesizer> MakeDnnSynthesizer(DnnVoice& voice, const LabelAnalyzer& labelAnalyzer,
                                                   const HmmVoiceSetManager* hmmVoiceSets,
                                                   NeuralVocoder* neuralVocoder,
                                                   const SynthesisConfiguration& configuration, StatusCode& status);

}  // namespace plloquen2
