#pragma once

// The Japanese entry editor: the entry list above, and below it the fields
// of the selected entry: "Representation:", "Pronunciation:" (kana) and
// "Accent:" (a row of mora labels placed high or low by the nucleus). A new
// written form with an empty pronunciation is analysed (T + "だ。") to guess
// pronunciation and accent. Every commit writes into the selected entry
// through the dictionary's undo manager; the panel saves.
//
// Files: ja_user_dict_editor.cpp (frame, layout, list, commits, guess),
// ja_user_dict_fields.cpp (text editors), ja_user_dict_accent_editor.cpp
// (the accent field).

#include <memory>

#include "panels/accent_editors/blocks/syllable_label.h"
#include "panels/user_dictionary/panel/user_dict_editor.h"
#include "panels/user_dictionary/panel/user_dict_field_rows.h"

namespace loquen {

class JaTextAnalyzer;

class JaUserDictEditor : public ValueTreeUserDictEditor {
 public:
  class TextEditor : public juce::TextEditor {
   public:
    virtual juce::String getFieldText() { return getText(); }
    virtual void setFieldText(const juce::String& text, bool sendMessage) { setText(text, sendMessage); }
    void lookAndFeelChanged() override;
  };

  class JaTextEditor : public TextEditor {
   public:
    void lookAndFeelChanged() override;
  };

  class RepresentationEditor : public JaTextEditor {
   public:
    void returnPressed() override;
    juce::String getFieldText() override;
    void setFieldText(const juce::String& text, bool sendMessage) override;
    bool hasUncommittedChange() const { return getText() != committedText; }
    // Without blanks, in the full-width form.
    void normaliseText();

   private:
    juce::String committedText;
  };

  class AccentEditor : public juce::Component, protected LoquenComponentCommonImpl<AccentEditor> {
   public:
    class MoraLabel : public HLAccentEditorBase::SyllableLabel {
     public:
      MoraLabel() { setMouseClickGrabsKeyboardFocus(false); }
    };

    class ViewedComponent : public juce::Component {
     public:
      void paint(juce::Graphics& g) override;
      void resized() override;
    };

    explicit AccentEditor(LoquenProcessorEditor* context);
    ~AccentEditor() override;

    void setPronunciation(const juce::String& text);
    void setNucleus(int value);
    int getPreferredHeight();
    int getNumLabels() const noexcept { return static_cast<int>(moraLabels.size()); }
    MoraLabel& getLabel(int index) { return *moraLabels[static_cast<size_t>(index)]; }
    ViewedComponent& getContent() noexcept { return content; }
    // Whether label i stands high, as placed.
    bool isHigh(int index) const;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onChange;
    int nucleus = 0;
    juce::String pronunciation;

   private:
    friend class ViewedComponent;
    int indexOf(const juce::Component* component) const;

    ViewedComponent content;
    LoquenViewport viewport;
    std::vector<std::unique_ptr<MoraLabel>> moraLabels;
  };

  JaUserDictEditor(ValueTreeUserDictionary& dictionary, LoquenProcessorEditor* context);
  ~JaUserDictEditor() override;

  // The accent number of a high/low pattern whose last letter belongs to the
  // appended copula: LHL 2, LHH 0, HLL 1.
  static int accentOfPattern(const juce::String& highLow);

  int getNumRows() override;
  void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
  void selectedRowsChanged(int lastRowSelected) override;
  juce::var getDragSourceDescription(const juce::SparseSet<int>& rows) override;
  void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
  void componentMovedOrResized(juce::Component& component, bool moved, bool resized) override;
  void lookAndFeelChanged() override;
  void resized() override;

  RepresentationEditor& getRepresentationEditor() noexcept { return representationEditor; }
  JaTextEditor& getPronunciationEditor() noexcept { return pronunciationEditor; }
  AccentEditor& getAccentEditor() noexcept { return accentEditor; }

  // Called on an entry the Japanese analyzer would refuse (the field named in
  // the reason); the entry is left as the user typed it and is not written.
  std::function<void(const juce::String& reason)> onRefusedEntry;

 private:
  std::vector<UserDictFieldRow> fieldRows();
  void layOutFields();
  juce::ValueTree selectedEntry();
  void refreshAccentEditor();
  void commitRepresentation(bool byReturnKey);
  void commitPronunciation(bool byReturnKey);
  void commitAccent();
  void checkCommittedEntry(const juce::ValueTree& entry);
  // Pronunciation and high/low pattern of T + "だ。", or false.
  bool guessPronunciationAndAccent(const juce::String& text, juce::String& pronunciation, juce::String& highLow);

  juce::Label representationLabel;
  RepresentationEditor representationEditor;
  juce::Label pronunciationLabel;
  JaTextEditor pronunciationEditor;
  juce::Label accentLabel;
  AccentEditor accentEditor;
  std::unique_ptr<JaTextAnalyzer> analyzer;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(JaUserDictEditor)
};

}  // namespace loquen
