#pragma once

// The content of the per-sentence export dialog: a table of the sentences
// the editor chose (target box, track, text, file name, export state),
// below it the export folder with a button to choose it, the three file
// types, the overwrite option, and "Export" and "Stop export". Export
// starts an UtteranceFileExporter through the editor; the dialog then
// polls it every 100 ms, shows each row's state, saves its choices to the
// settings of its mode once files were written, and closes itself when
// every row is done. Mode 0 (the export commands) keeps its choices under
// "export_*", mode 1 (the quick export) under "quick_export_*".
//
// File map: construction, layout and the export in
// utterance_file_export_component.cpp; the table's model and cells in
// utterance_file_export_cells.cpp.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "data/utterance.h"
#include "panels/common/loquen_component_common_impl.h"
#include "panels/export/utterance_file_exporter.h"
#include "panels/table/loquen_table_list_box_model.h"
#include "panels/table/table_cells.h"

namespace loquen {

class UtteranceFileExportComponent : public juce::Component,
                                     public LoquenTableListBoxModel,
                                     public LoquenComponentCommonImpl<UtteranceFileExportComponent>,
                                     public juce::Timer,
                                     private juce::FocusChangeListener {
 public:
  // Column ids.
  enum Column { targetColumn = 1, trackColumn, textColumn, nameColumn, statusColumn };

  class TargetToggleButton : public juce::ToggleButton {
   public:
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
  };
  class TargetCellComponent
      : public LoquenTableListBox::ButtonCellComponentImpl<TargetCellComponent, UtteranceFileExportComponent,
                                                           TargetToggleButton, juce::Component> {
   public:
    explicit TargetCellComponent(UtteranceFileExportComponent* owner);
  };
  class OutputNameCellComponent
      : public LoquenTableListBox::EditableTextCellComponentImpl<OutputNameCellComponent,
                                                                 UtteranceFileExportComponent, juce::TextEditor> {
   public:
    OutputNameCellComponent(UtteranceFileExportComponent* owner, const juce::Font& font);
    void lookAndFeelChanged() override;
    void selectionChanged() override;

   private:
    juce::Colour normalTextColour, selectedTextColour;
    bool applied = false;
    bool lastSelected = false;
  };

  // Over a list of sentences; fileTypesOverride 0 takes the file types of
  // the settings, 1, 2 or 4 ticks only that type.
  UtteranceFileExportComponent(LoquenProcessorEditor* editor, std::vector<Utterance> items, int mode,
                               int fileTypesOverride);
  // Over an export that runs or has ended.
  UtteranceFileExportComponent(LoquenProcessorEditor* editor, std::shared_ptr<UtteranceFileExporter> exporter,
                               int mode);
  ~UtteranceFileExportComponent() override;

  // ---- LoquenTableListBoxModel ----
  int getNumRows() override { return static_cast<int>(items.size()); }
  void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
  juce::Component* createCellComponent(int row, int columnId, bool isRowSelected,
                                       juce::Component* existing) override;
  LoquenTableListBox* getTableListBox() override { return &table; }
  juce::String getCellText(int row, int columnId, bool forEditing);
  void setCellText(int row, int columnId, const juce::String& text);
  bool isCellEnabled(int row, int columnId);
  void cellButtonClicked(int, int) {}

  bool getTarget(int row, int columnId) const;
  void setTarget(int row, int columnId, bool state);

  // ---- juce::Component, juce::Timer ----
  void parentHierarchyChanged() override;
  void lookAndFeelChanged() override;
  void resized() override;
  void timerCallback() override;

  // ---- For the editor and tests ----
  int getMode() const noexcept { return mode; }
  const juce::String& getExportFolder() const noexcept { return folder; }
  const std::vector<juce::String>& getNames() const noexcept { return names; }
  const std::vector<bool>& getTargets() const noexcept { return targets; }
  std::shared_ptr<UtteranceFileExporter> getExporter() const { return exporter; }
  LoquenTableListBox& getTable() noexcept { return table; }
  juce::Label& getPathLabel() noexcept { return pathLabel; }
  juce::Button* getBrowseButton() const noexcept { return browseButton.get(); }
  juce::TextButton& getExportButton() noexcept { return exportButton; }
  juce::TextButton& getStopButton() noexcept { return stopButton; }
  juce::ToggleButton& getOverwriteToggle() noexcept { return overwriteToggle; }
  juce::ToggleButton& getFileTypeToggle(int bit);
  // The file types ticked (wav 1 | text 2 | lab 4).
  int getToggledFileTypes() const;

 private:
  void setExportFolder(const juce::String& path);
  // Gives the keyboard focus to the control a newly shown dialog starts on
  // (Stop while an export runs, the table after one, Browse while the quick
  // export has no folder, Export otherwise).
  void placeInitialFocus();
  void globalFocusChanged(juce::Component* focused) override;
  void chooseExportFolder();
  void exportClicked();
  void startExport();
  void updateControls();
  void updateExportButton();
  bool isFolderUsable() const;
  void saveSettings();
  juce::Font getCellFont(int row) const;

  const int mode;
  int configuredFileTypes = 0;
  bool configuredOverwrite = false;
  juce::String configuredFolder;
  std::vector<Utterance> items;
  std::vector<juce::String> names;
  std::vector<bool> targets;
  juce::String folder;
  std::shared_ptr<UtteranceFileExporter> exporter;

  LoquenTableListBox table{this};
  juce::Label locationLabel, pathLabel;
  std::unique_ptr<juce::Button> browseButton;
  juce::TextButton exportButton, stopButton;
  juce::ToggleButton overwriteToggle;
  juce::Label fileTypesLabel;
  juce::ToggleButton wavToggle, textToggle, labToggle;

  JUCE_DECLARE_WEAK_REFERENCEABLE(UtteranceFileExportComponent)
  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtteranceFileExportComponent)
};

}  // namespace loquen
