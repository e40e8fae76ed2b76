#pragma once

// The "Defaults" page of the preferences: the export-name pattern, the WAV
// bit depth and text line ends of exports, the quick export's folder, file
// kinds and overwrite rule, and the gap between placed sentences. Every
// change is stored at once; the exports and the placement read the values
// when they run.

#include "ui/preferences/content_base.h"

#include <memory>

namespace loquen::LoquenPreferencesComponentImpl {

class DefaultsContent : public ContentBase, private juce::ComboBox::Listener {
 public:
  explicit DefaultsContent(LoquenConfig& settings);
  ~DefaultsContent() override;

  // The export-name tokens, one per line, as the field's tooltip.
  static juce::String makeExportNameHelp();

  juce::Label& getExportNameField() { return *exportNameField; }
  juce::ComboBox& getBitDepthList() { return bitDepthList; }
  juce::ComboBox& getLineEndList() { return lineEndList; }
  juce::Label& getFolderLabel() { return *folderLabel; }
  juce::Button& getBrowseButton() { return *browseButton; }
  juce::ToggleButton& getWavToggle() { return wavToggle; }
  juce::ToggleButton& getTextToggle() { return textToggle; }
  juce::ToggleButton& getLabToggle() { return labToggle; }
  juce::ToggleButton& getOverwriteToggle() { return overwriteToggle; }
  juce::Label& getGapField() { return *gapField; }

  void lookAndFeelChanged() override;
  void resized() override;

 private:
  class ExportNameField;
  class FolderLabel;

  void comboBoxChanged(juce::ComboBox* box) override;
  void commitExportName();
  void commitGap();
  void refreshFolderLabel();
  void browse();
  void storeFileKinds();
  juce::File getStoredFolder();

  std::unique_ptr<juce::Label> exportNameField;
  juce::ComboBox bitDepthList, lineEndList;
  std::unique_ptr<juce::Label> folderLabel;
  std::unique_ptr<juce::Button> browseButton;
  juce::ToggleButton wavToggle, textToggle, labToggle, overwriteToggle;
  std::unique_ptr<juce::Label> gapField;
  juce::Label exportNameCaption, bitDepthCaption, lineEndCaption, folderCaption, fileKindsCaption, overwriteCaption,
      gapCaption;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DefaultsContent)
};

}  // namespace loquen::LoquenPreferencesComponentImpl
