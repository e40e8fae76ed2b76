#include "voice/dnn_synthesizer/dnn_synthesizer.h"
#include "voice/neural_voice.h"

namespace plloquen2 {

// Builds the DNN pipeline of a loaded neural voice; the caller owns the
// synthesizer. A voice the pipeline cannot be built for gives null and the
// build's status.
ISynthesizer* BuildDnnSynthesizer(NeuralVoice& voice, const SynthesisConfiguration& configuration,
                                  StatusCode& status) {
  return MakeDnnSynthesizer(voice.GetVoice(), voice.GetLabelAnalyzer(), &voice.GetHmmVoiceSets(), &voice.GetVocoder(),
                            configuration, status)
      .release();
}

}  // namespace plloquen2
