#pragma once

// The six global-parameter sliders of the selected sentences (speed,
// volume, pitch, intonation, alpha, huskiness). They show the first
// selected sentence's values in the user's units (dB, cents) and write a
// moved value, converted back, to every selected sentence as one named undo
// step. A slider tells of a drag only on release, so one drag is one step;
// a double-click or an Alt-click returns it to its neutral value.
//
// Bound to no sentence the sliders are disabled and show the neutral
// values 1, 0, 0, 1, 0, 0.

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

#include "data/monitors/speech_track_monitor.h"
#include "data/monitors/utterance_monitor.h"
#include "panels/common/loquen_component_common_impl.h"

namespace loquen {

class GlobalParameterComponent : public juce::Component,
                                 public UtteranceListener,
                                 public juce::Slider::Listener,
                                 public juce::ComponentListener,
                                 private LoquenComponentCommonImpl<GlobalParameterComponent> {
 public:
  class Label : public juce::Label {
   public:
    Label(const juce::String& name, const juce::String& text);
    void lookAndFeelChanged() override;
  };

  class Slider : public juce::Slider {
   public:
    explicit Slider(const juce::String& name);
    void lookAndFeelChanged() override;
    void paint(juce::Graphics& g) override;
  };

  // One column: the names, the parameter and its conversions.
  struct Column {
    const char* labelName;
    const char* labelText;
    const char* sliderName;
    int parameterId;
    double minimum, maximum, neutral;
    double toStored;  // stored value = shown value x toStored
    const char* undoName;
    const char* tooltip;
    int trackColourId;
  };
  static const std::array<Column, 6>& getColumns();
  static double shownFromStored(const Column& column, double stored) { return stored / column.toStored; }
  static double storedFromShown(const Column& column, double shown) { return shown * column.toStored; }

  explicit GlobalParameterComponent(LoquenProcessorEditor& editor);
  ~GlobalParameterComponent() override;

  // Binds the clip when it is a sentence, else nothing (the same tree again
  // changes nothing).
  void targetClipChanged(const Clip& clip);
  // The bound sentence (empty when none).
  const Utterance& getUtterance() const noexcept { return utteranceMonitor.getNode(); }
  void refreshValues();

  Slider& getSlider(int column) { return *sliders[static_cast<std::size_t>(column)]; }
  Label& getLabel(int column) { return *labels[static_cast<std::size_t>(column)]; }

  void utteranceGlobalParameterChanged(const Utterance&, int) override { refreshValues(); }
  void sliderValueChanged(juce::Slider* slider) override;
  void sliderDragStarted(juce::Slider*) override {}
  void sliderDragEnded(juce::Slider*) override {}
  void componentEnablementChanged(juce::Component& component) override;
  void lookAndFeelChanged() override;
  void resized() override;

 private:
  void setUtterance(const Utterance& sentence);

  std::array<std::unique_ptr<Label>, 6> labels;
  std::array<std::unique_ptr<Slider>, 6> sliders;
  UtteranceMonitor utteranceMonitor;
  SpeechTrackMonitor speechTrackMonitor;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GlobalParameterComponent)
};

}  // namespace loquen
