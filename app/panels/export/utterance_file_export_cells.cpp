// The export dialog's table: the texts of its cells, the target boxes, the
// read-only text cells and the row background.

#include "editor/loquen_processor_editor.h"
#include "panels/export/utterance_file_export_component.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen {

namespace {

constexpr float kCellFontHeight = 18.0f;

}  // namespace

// Under any other look and feel the box falls back to JUCE's own drawing.
void UtteranceFileExportComponent::TargetToggleButton::paintButton(juce::Graphics& g, bool highlighted, bool down) {
  if (auto* look = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel()))
    look->drawTableToggleButton(g, *this, highlighted, down);
  else
    juce::ToggleButton::paintButton(g, highlighted, down);
}

UtteranceFileExportComponent::TargetCellComponent::TargetCellComponent(UtteranceFileExportComponent* owner)
    : ButtonCellComponentImpl(owner) {
  // Clicking a box leaves the keyboard focus where it was.
  button.setMouseClickGrabsKeyboardFocus(false);
  setMouseClickGrabsKeyboardFocus(false);
  // The box's own click handling: the toggle's new state for the cell's
  // current row (and every selected row with it).
  button.onClick = [this] {
    if (model != nullptr) model->setTarget(row, columnId, button.getToggleState());
  };
}

UtteranceFileExportComponent::OutputNameCellComponent::OutputNameCellComponent(UtteranceFileExportComponent* owner,
                                                                               const juce::Font& font)
    : EditableTextCellComponentImpl(owner, font) {
  lookAndFeelChanged();
  selectionChanged();
}

void UtteranceFileExportComponent::OutputNameCellComponent::lookAndFeelChanged() {
  EditableTextCellComponentImpl::lookAndFeelChanged();
  auto& look = getLookAndFeel();
  normalTextColour = look.findColour(1179);
  selectedTextColour = look.findColour(1185);
  setColour(juce::TextEditor::highlightColourId, look.findColour(1182));
  setColour(juce::TextEditor::highlightedTextColourId, look.findColour(1183));
  // Makes the call below recolour the text even when the selection state is the same; without it
  // the text would keep the colours of the old look.
  applied = false;
  selectionChanged();
}

void UtteranceFileExportComponent::OutputNameCellComponent::selectionChanged() {
  const LoquenTableListBox* box = model != nullptr ? model->getTableListBox() : nullptr;
  // A cell without a model or a table counts as not selected.
  const bool selected = box != nullptr && box->isRowSelected(row);
  // Nothing is redone while neither the selection state nor the colours have changed since the
  // last call.
  if (applied && selected == lastSelected) return;
  const juce::Colour colour = selected ? selectedTextColour : normalTextColour;
  setColour(juce::TextEditor::textColourId, colour);
  applyColourToAllText(colour, true);
  applied = true;
  lastSelected = selected;
}

// A row outside the list gives empty text. The status stays empty until an exporter is set, and
// then comes from that exporter's state for the same row number.
juce::String UtteranceFileExportComponent::getCellText(int row, int columnId, bool) {
  if (row < 0 || row >= static_cast<int>(items.size())) return {};
  const Utterance& sentence = items[static_cast<size_t>(row)];
  switch (columnId) {
    case trackColumn:
      return sentence.getTrack().getName();
    case textColumn:
      return sentence.getText();
    case nameColumn:
      return names[static_cast<size_t>(row)];
    case statusColumn:
      return exporter != nullptr ? rowStateToText(exporter->getRowState(row)) : juce::String();
    default:
      return {};
  }
}

// Changes to other columns are ignored. The stored name is what the duplicate check and the export
// request read later.
void UtteranceFileExportComponent::setCellText(int row, int columnId, const juce::String& text) {
  if (columnId == nameColumn && row >= 0 && row < static_cast<int>(names.size()))
    names[static_cast<size_t>(row)] = text;
}

// The exporter stays set after its run, so the cells do not become enabled again when an export
// ends.
bool UtteranceFileExportComponent::isCellEnabled(int, int) { return exporter == nullptr; }

// The typeface follows the language of the voice on the row's track. Any language but ja_JP and
// zh_CN, and a track without a voice, takes the en_US setting; without settings JUCE's default
// typeface stays.
juce::Font UtteranceFileExportComponent::getCellFont(int row) const {
  juce::String language;
  if (row >= 0 && row < static_cast<int>(items.size()))
    if (const auto voice = items[static_cast<size_t>(row)].getTrack().getVoiceInformation())
      language = voice->speaker.language;
  juce::String typeface;
  if (LoquenConfig* settings = editor != nullptr ? editor->getSettings() : nullptr)
    typeface = language == "ja_JP"   ? settings->getJaJpTypeface()
               : language == "zh_CN" ? settings->getZhCnTypeface()
                                     : settings->getEnUsTypeface();
  juce::Font font(kCellFontHeight);
  if (typeface.isNotEmpty()) font.setTypefaceName(typeface);
  return font;
}

// Ownership of the existing component comes with the call: each path either returns it for reuse
// or deletes it, as JUCE's table model expects.
juce::Component* UtteranceFileExportComponent::createCellComponent(int row, int columnId, bool,
                                                                   juce::Component* existing) {
  if (row < 0 || row >= static_cast<int>(items.size())) {
    delete existing;
    return nullptr;
  }
  if (columnId == targetColumn) {
    // The cast is null for no component as well as for a cell of the other class; deleting is
    // right for both.
    auto* cell = dynamic_cast<TargetCellComponent*>(existing);
    if (cell == nullptr) {
      delete existing;
      cell = new TargetCellComponent(this);
    }
    cell->refresh(row, columnId);
    // No notification, since a click message would run the box's handler and write the state back
    // into the targets.
    cell->getButton().setToggleState(getTarget(row, columnId), juce::dontSendNotification);
    cell->lookAndFeelChanged();
    return cell;
  }
  const juce::Font font = getCellFont(row);
  auto* cell = dynamic_cast<OutputNameCellComponent*>(existing);
  if (cell == nullptr) {
    delete existing;
    cell = new OutputNameCellComponent(this, font);
  } else if (cell->getFont() != font) {
    // A reused cell may come from a row whose voice has another language, so its font is brought
    // up to date.
    cell->applyFontToAllText(font, true);
  }
  // The cell gets its row first, because the recolouring below asks whether that row is selected.
  cell->refresh(row, columnId);
  cell->setReadOnly(true);
  cell->lookAndFeelChanged();
  return cell;
}

void UtteranceFileExportComponent::paintRowBackground(juce::Graphics& g, int row, int width, int height,
                                                      bool selected) {
  auto& look = getLookAndFeel();
  g.fillAll(look.findColour(selected ? 1184 : (row % 2 != 0 ? 1178 : 1177)));
  g.setColour(look.findColour(1181));
  if (auto* header = table.getHeader()) {
    // Running right edge of the visible columns, in their displayed order. Each gets a one-pixel
    // line just inside that edge: widths 40 and 100 give lines at x = 39 and x = 139.
    int right = 0;
    for (int index = 0; index < header->getNumColumns(true); ++index) {
      right += header->getColumnWidth(header->getColumnIdOfIndex(index, true));
      g.fillRect(right - 1, 0, 1, height);
    }
  }
  // A selected row is also underlined, in the colour of the column lines.
  if (selected) g.fillRect(0, height - 1, width, 1);
}

}  // namespace loquen
