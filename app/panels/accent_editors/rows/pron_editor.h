#pragma once

// The pronunciation row of the sentence editor: the words of the target
// sentence on its time axis, each with its characters above and its
// pronunciation below, and the pauses between acoustic phrases. The user
// types a pronunciation, silences a word (an empty text), turns a word into
// a pause (a pause text), splits a word at a character boundary, joins two
// words (Ctrl+click on the boundary handle) or inserts a pause (Shift+click),
// deletes a pause (an empty pause label) and resets a word. Every edit
// changes a parsed copy of the sentence's analysed markup, has the whole
// markup analysed again and stores the result in one named undo step.
//
// The Japanese and English rows differ only in the hooks below.

#include <memory>
#include <utility>
#include <vector>

#include "panels/accent_editors/markup/pronunciation_items.h"
#include "panels/utterance_editor/utterance_timeline_component.h"
#include "ui/editor_cursors.h"

namespace loquen {
namespace UtteranceEditorImpl {

class PronEditor : public UtteranceTimelineComponent, public juce::Label::Listener {
 public:
  // The editable pronunciation of a word, or the text of a pause.
  class PronunciationLabel : public juce::Label, public juce::ApplicationCommandTarget {
   public:
    explicit PronunciationLabel(const juce::String& text);

    // Character ranges [begin, end) painted as edited.
    void setEditedRanges(std::vector<std::pair<int, int>> ranges);
    const std::vector<std::pair<int, int>>& getEditedRanges() const noexcept { return editedRanges; }

    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override { setColours(); }

    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;

   private:
    void setColours();
    void showContextMenu();

    std::vector<std::pair<int, int>> editedRanges;
  };

  // One character of a word (or the whole text of a silent item).
  class CharacterLabel : public juce::Label {
   public:
    explicit CharacterLabel(const juce::String& text);
    void lookAndFeelChanged() override;
    // The colours of the look-and-feel the label is shown with.
    void parentHierarchyChanged() override { setColours(); }

   private:
    void setColours();
  };

  // The hit area between two characters of a word: a click splits the word.
  class Splitter : public juce::Component, public juce::TooltipClient, public juce::ApplicationCommandTarget {
   public:
    explicit Splitter(const EditorCursors* cursors);
    juce::String getTooltip() override;
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>&) override {}
    void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform(const InvocationInfo&) override { return false; }
  };

  // The hit area after a word: Ctrl+click joins, Shift+click inserts a pause.
  class Joiner : public juce::Component, public juce::TooltipClient, public juce::ApplicationCommandTarget {
   public:
    juce::String getTooltip() override;
    void mouseMove(const juce::MouseEvent& event) override;
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>&) override {}
    void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform(const InvocationInfo&) override { return false; }
  };

  struct Item {
    PronItem shape;  // the markup elements, phoneme count and texts
    std::vector<std::pair<std::unique_ptr<CharacterLabel>, std::unique_ptr<Splitter>>> characters;
    std::unique_ptr<PronunciationLabel> pronunciationLabel;
    std::unique_ptr<Joiner> joiner;
    juce::String defaultPronunciation;
  };

  PronEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner);
  ~PronEditor() override;

  // ---- Hooks of the language variants ----
  virtual juce::String normalizePronunciation(const juce::String& typed) { return typed; }
  virtual bool isPauseText(const juce::String& text) const { return text == "," || text == "."; }
  virtual juce::String getPauseText() const { return ","; }
  virtual juce::String getSentenceEndText() const { return "."; }
  virtual int getCharacterMargin() const { return 0; }
  virtual std::vector<std::pair<int, int>> getEditedRanges(const juce::String& pronunciation,
                                                           const juce::String& defaultPronunciation) const;

  void rebuild() override;
  void resized() override;
  void paint(juce::Graphics& g) override;
  void mouseUp(const juce::MouseEvent& event) override;

  void labelTextChanged(juce::Label* label) override;
  void editorHidden(juce::Label* label, juce::TextEditor& textEditor) override;

  void utteranceTextAnalyzerChanged(const Utterance& utterance, const juce::String& language) override;
  void utteranceTimeseriesChanged(const Utterance& utterance, CurveKind kind) override;

  // Builds the row again from the stored data (later, when a label is
  // being edited).
  void refresh();
  void resetWordPronunciation(juce::Component* label);

  const std::vector<Item>& getItems() const noexcept { return items; }
  bool isRefreshPending() const noexcept { return refreshPending; }

 private:
  // Stores the edited copy after a fresh analysis, or restores the row.
  void applyMarkupEdit(const juce::String& undoName);
  std::vector<PronItem> shapes() const;
  juce::StringArray computeDefaultPronunciations() const;
  void clearItems();

  juce::String shownMarkup;
  std::unique_ptr<juce::XmlElement> markup;
  std::vector<Item> items;
  bool refreshPending = false;

  JUCE_DECLARE_WEAK_REFERENCEABLE(PronEditor)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PronEditor)
};

}  // namespace UtteranceEditorImpl
}  // namespace loquen
