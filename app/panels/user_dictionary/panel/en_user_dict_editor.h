#pragma once

// The English entry editor: the entry list above, and below it the fields of
// the selected entry: "Representation:", "Pronunciation:" (phoneme symbols,
// "," between phonemes, "|" between syllables, a stress digit after every
// vowel) and "Accent:" (the syllables with a square per syllable whose size
// shows its stress; clicks rewrite the digits of the pronunciation). A new
// written form with an empty pronunciation is analysed to guess the
// pronunciation. Every commit writes into the selected entry through the
// dictionary's undo manager; the panel saves.
//
// Files: en_user_dict_editor.cpp (frame, fields, commits, guess),
// en_user_dict_stress_editor.cpp (the stress field).

#include <memory>

#include "panels/accent_editors/blocks/stress_label_base.h"
#include "panels/user_dictionary/panel/user_dict_editor.h"
#include "panels/user_dictionary/panel/user_dict_field_rows.h"

namespace loquen {

class EnTextAnalyzer;

class EnUserDictEditor : public ValueTreeUserDictEditor {
 public:
  class AccentEditor : public juce::Component, protected LoquenComponentCommonImpl<AccentEditor> {
   public:
    class SyllableLabel : public juce::Label {
     public:
      SyllableLabel();
    };

    class StressLabel : public StressAccentEditorBase::StressLabelBase {
     public:
      StressLabel();
      void lookAndFeelChanged() override;
      void paint(juce::Graphics& g) override;
    };

    class ViewedComponent : public juce::Component {
     public:
      void paint(juce::Graphics& g) override;
      void resized() override;
    };

    explicit AccentEditor(LoquenProcessorEditor* context);
    ~AccentEditor() override;

    void setPronunciation(const juce::String& text);
    // The syllable texts joined by "|".
    juce::String getPronunciation() const;
    int getPreferredHeight();

    // 2 when the syllable holds "1", else 1 when it holds "2", else 0.
    static int getStressLevel(const juce::String& syllable);
    // The side of a stress square: 35 primary, 23 secondary, 11 weak.
    static int getStressLabelSize(int level);

    int getNumSyllables() const noexcept { return static_cast<int>(syllableLabels.size()); }
    SyllableLabel& getSyllableLabel(int index) { return *syllableLabels[static_cast<size_t>(index)]; }
    StressLabel& getStressLabel(int index) { return *stressLabels[static_cast<size_t>(index)]; }
    ViewedComponent& getContent() noexcept { return content; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onChange;

   private:
    friend class ViewedComponent;
    int indexOf(const juce::Component* component) const;

    ViewedComponent content;
    LoquenViewport viewport;
    std::vector<std::unique_ptr<SyllableLabel>> syllableLabels;
    std::vector<std::unique_ptr<StressLabel>> stressLabels;
  };

  EnUserDictEditor(ValueTreeUserDictionary& dictionary, LoquenProcessorEditor* context);
  ~EnUserDictEditor() override;

  int getNumRows() override;
  void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
  void selectedRowsChanged(int lastRowSelected) override;
  juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;
  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
  void componentMovedOrResized(juce::Component& component, bool moved, bool resized) override;
  void lookAndFeelChanged() override;
  void resized() override;

  juce::TextEditor& getRepresentationEditor() noexcept { return representationEditor; }
  juce::TextEditor& getPronunciationEditor() noexcept { return pronunciationEditor; }
  AccentEditor& getAccentEditor() noexcept { return accentEditor; }

  // The pronunciation field's help: separators, vowels, stress digits and
  // consonants, six lines.
  static juce::String notationHelp();

 private:
  std::vector<UserDictFieldRow> fieldRows();
  void layOutFields();
  juce::ValueTree selectedEntry();
  void refreshStressEditor();
  void commitField(juce::TextEditor& field, const juce::Identifier& property, bool byReturnKey);
  void commitStress();
  // The words' pronunciations of the analysis of T joined by "|"; empty when
  // there is no analysis.
  juce::String guessPronunciation(const juce::String& text);

  juce::Label representationLabel;
  juce::TextEditor representationEditor;
  juce::Label pronunciationLabel;
  juce::TextEditor pronunciationEditor;
  juce::Label accentLabel;
  AccentEditor accentEditor;
  std::unique_ptr<EnTextAnalyzer> analyzer;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EnUserDictEditor)
};

}  // namespace loquen
