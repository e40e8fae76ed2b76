#pragma once

// The mixin of components that show or edit one sentence, the target: the
// main editor (LoquenComponentCommonImpl), a monitor on the target sentence
// and one on the speech track that holds it.
//
//   class Row : public juce::Component,
//               public UtteranceComponentImpl<Row>,
//               public UtteranceListener {
//     Row(LoquenProcessorEditor* e) : UtteranceComponentImpl(e) { utteranceMonitor.addListener(this); }
//     ~Row() override { utteranceMonitor.removeListener(this); }
//   };
//
// setUtterance re-targets both monitors and notifies nobody: the owner
// rebuilds what the component shows afterwards. The speech-track monitor is
// re-targeted every time (also for the same sentence), so a sentence moved
// to another track is followed on the next setUtterance.

#include "data/monitors/speech_track_monitor.h"
#include "data/monitors/utterance_monitor.h"
#include "data/speech_track.h"
#include "data/utterance.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/utterance_editor/target_clip_listener.h"

namespace loquen {

template <class T>
class UtteranceComponentImpl : public LoquenComponentCommonImpl<T>, public TargetClipListener, public SpeechTrackListener {
 public:
  explicit UtteranceComponentImpl(LoquenProcessorEditor* owner) : LoquenComponentCommonImpl<T>(owner) {
    speechTrackMonitor.addListener(this);
  }
  ~UtteranceComponentImpl() override { speechTrackMonitor.removeListener(this); }

  UtteranceComponentImpl(const UtteranceComponentImpl&) = delete;
  UtteranceComponentImpl& operator=(const UtteranceComponentImpl&) = delete;

  // Makes `utterance` the target (an empty handle for none).
  void setUtterance(const Utterance& utterance) {
    utteranceMonitor.setNode(utterance);
    SpeechTrack track;
    if (utterance.getTree().isValid()) track = utterance.getTrack();
    speechTrackMonitor.assignNode(track);
  }

  // The clip as a sentence, an empty sentence for an audio clip or none.
  void targetClipChanged(const Clip& clip) override { setUtterance(clip.asUtterance().value_or(Utterance())); }

  // The target sentence (empty before the first target).
  Utterance getTargetUtterance() const { return utteranceMonitor.getNode(); }
  const SpeechTrack& getTargetSpeechTrack() const noexcept { return speechTrackMonitor.getNode(); }

 protected:
  UtteranceMonitor utteranceMonitor;
  SpeechTrackMonitor speechTrackMonitor;
};

}  // namespace loquen
