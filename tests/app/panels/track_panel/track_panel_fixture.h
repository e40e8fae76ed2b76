#pragma once

// The track panel of a real editor (installed through the panel makers),
// taken out of the editor's layout into a plain 900 x 300 parent, over a
// project of one speech track with two sentences and one audio track with
// one clip.

#include "app/editor/editor_fixture.h"
#include "app/support/gui_drivers.h"
#include "editor/panel_factories.h"
#include "panels/track_panel/track_list.h"
#include "panels/track_panel/track_panel.h"
#include "ui/status_bar.h"

namespace loquen::test {

constexpr double kTicks = 27'000'000.0;

// An analyser that gives every non-empty text a small markup, so typed and
// pasted texts stay in their sentences.
class MarkupAnalyzer : public TextAnalyzer {
 public:
  explicit MarkupAnalyzer(juce::String locale) : language(std::move(locale)) {}
  juce::String getLanguage() const override { return language; }
  bool isLoaded() const override { return true; }
  std::unique_ptr<plloquen2::PLAnalyzedText> createAnalyzedText(const juce::String&) override { return nullptr; }
  juce::String analyzeMarkup(const juce::String& text, const juce::String&) override {
    return text.trim().isEmpty() ? juce::String() : "<plml/>";
  }

 private:
  juce::String language;
};

class PanelTestProcessor : public EditorTestProcessor {
 public:
  using EditorTestProcessor::EditorTestProcessor;

 protected:
  std::unique_ptr<TextAnalyzer> makeTextAnalyzer(const juce::String& locale, bool) override {
    return std::make_unique<MarkupAnalyzer>(locale);
  }
};

// The panel's parent: records the notices that reach it.
struct PanelHost : juce::Component, StatusBar::Container {
  void showMessage(int kind, const juce::String& text) override { messages.add(juce::String(kind) + " " + text); }
  juce::int64 beginTemporaryMessage(const juce::String&) override { return 0; }
  void endTemporaryMessage(juce::int64) override {}
  juce::StringArray messages;
};

inline juce::int64 seconds(double s) { return static_cast<juce::int64>(std::llround(s * kTicks)); }

class TrackPanelTest : public EditorFixture {
 protected:
  void SetUp() override {
    getPanelFactories().trackPanel = [](LoquenProcessorEditor& e) { return std::make_unique<TrackPanel>(e); };
    processor = std::make_unique<PanelTestProcessor>(&config, &commands);
    editor = std::make_unique<LoquenProcessorEditor>(*processor);
    pumpFor(20);
    getPanelFactories().trackPanel = nullptr;
    ASSERT_TRUE(processor->setPlaybackSampleRate(48000.0));
    // A new project holds default tracks when voices are installed.
    for (int i = root().getNumTracks(); --i >= 0;) root().removeTrack(i, nullptr);
    undo().clearUndoHistory();
    addSpeechTrack(2);
    addAudioTrackWithClip();
    pumpFor(20);
    // Out of the editor's own layout, in a plain parent of our size.
    panel().removeComponentListener(editor.get());
    editor->removeChildComponent(&panel());
    host.setSize(900, 300);
    host.addAndMakeVisible(panel());
    panel().setBounds(0, 0, 900, 300);
    panel().updateTrackList();
  }
  void TearDown() override {
    host.removeChildComponent(&panel());
    EditorFixture::TearDown();
  }
  bool panelCommandActive(juce::CommandID id) {
    juce::ApplicationCommandInfo info(id);
    panel().getCommandInfo(id, info);
    return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
  }
  TrackPanel& panel() { return *dynamic_cast<TrackPanel*>(editor->getTrackPanel()); }
  void setPixelsPerSecond(double pps) { panel().getZoomSlider().setValue(pps / kTicks, juce::sendNotificationSync); }
  void settle() { pumpFor(30); }
  PanelHost host;
};


}  // namespace loquen::test
