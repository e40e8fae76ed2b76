/*
 * Keeps a hidden combo box, its two-level menu and the track's voice in step, and paints the
 * visible box itself. updateSpeakerList builds the menu from the speaker list. A user's choice
 * arrives through comboBoxChanged and applyChoice edits the track; a change of the track arrives
 * through speechTrackVoiceChanged, which moves the selection. Code that sets the selection here
 * uses dontSendNotification, because a notification would come back as a user's choice and edit
 * the track. Id 0 stands for "no voice" throughout.
 */
#include "chooser/speaker_selection_box.h"

#include "common/common_utilities.h"
#include "data/plugin_data.h"
#include "data/processor_services.h"
#include "data/scoped_undo_transaction.h"
#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/status_bar.h"
#include "chooser/chooser_pictures.h"
#include "chooser/speaker_item_component.h"
#include "chooser/voice_item_component.h"

namespace loquen {

namespace {

// Own colour id 16 of the base look-and-feel: the popup entries' ground.
constexpr const char* comboBoxName = "speaker combo box";

// Holds the lock over the whole loop, so that the clip count and the sentences are read under one
// lock. applyChoice calls this before and after a voice change and takes the difference as the
// number of sentences cleared.
int countFilledSentences(const SpeechTrack& track) {
  const DataNode::ScopedLock held(track);
  int count = 0;
  for (int i = 0; i < track.getNumClips(); ++i) {
    const Utterance utterance = track.getUtterance(i);
    if (utterance.isValid() && !utterance.isEmpty()) ++count;
  }
  return count;
}

// The picture's file name: the text after the last "/" of the address,
// without any query.
juce::String pictureFileName(const juce::String& address) {
  // The query goes first because it may contain a "/" itself: "a/face.png?size=1/2" gives
  // "face.png", where cutting at the last "/" first would give "2". An address ending in "/" gives
  // an empty name, which loadSpeakerPicture turns into no picture.
  const juce::String withoutQuery = address.upToFirstOccurrenceOf("?", false, false);
  return withoutQuery.containsChar('/') ? withoutQuery.fromLastOccurrenceOf("/", false, false) : withoutQuery;
}

// Calls `visit` for every entry of the menu tree, sub-menus included.
template <class Visit>
void forEachEntry(const juce::PopupMenu& menu, Visit&& visit) {
  for (juce::PopupMenu::MenuItemIterator iterator(menu, true); iterator.next();) visit(iterator.getItem());
}

}  // namespace

// ---- SpeakerComboBox ----

SpeakerSelectionBox::SpeakerComboBox::SpeakerComboBox(SpeakerSelectionBox& box)
    : juce::ComboBox(comboBoxName), owner(box) {}

// Translates again on each call, so the tooltip changes with the language.
void SpeakerSelectionBox::SpeakerComboBox::lookAndFeelChanged() { setTooltip(TRANS("Select Voice")); }

// The menu keeps its entry components between openings, so a highlight from the last time would
// still show. The inUse flag is also brought up to date here, since the voices in use may have
// changed since the menu was built; VoiceItemComponent::paint disables the delete button by it.
void SpeakerSelectionBox::SpeakerComboBox::showPopup() {
  forEachEntry(*getRootMenu(), [this](juce::PopupMenu::Item& item) {
    if (item.customComponent == nullptr) return;
    item.customComponent->setHighlighted(false);
    item.customComponent->repaint();
    if (auto* voiceItem = dynamic_cast<VoiceItemComponent*>(item.customComponent.get()))
      voiceItem->inUse = owner.speakerControl.isVoiceInUse(voiceItem->getVoice());
  });
  juce::ComboBox::showPopup();
}

// ---- SpeakerSelectionBox ----

SpeakerSelectionBox::SpeakerSelectionBox(VoiceChooserEditor& chooserEditor, ISpeakerControl& control,
                                         IVocoderManager& vocoders, const SpeechTrack& track,
                                         const std::vector<SpeakerInformation_V2>& speakers, int voiceId,
                                         const juce::Font& font)
    : editor(chooserEditor),
      speakerControl(control),
      vocoderManager(vocoders),
      comboBox(*this),
      voicesFolder(chooserEditor.getChooserVoicesFolder()),
      nameFont(font) {
  trackMonitor.setNode(track);
  comboBox.setTooltip(TRANS("Select Voice"));
  addAndMakeVisible(comboBox);
  comboBox.setEditableText(false);
  comboBox.setJustificationType(juce::Justification::centredLeft);
  comboBox.setTextWhenNothingSelected(TRANS("Select Voice"));
  comboBox.setTextWhenNoChoicesAvailable(TRANS("(Not available)"));
  comboBox.addListener(this);
  // Invisible but still taking clicks, showing its tooltip and opening the
  // menu: what the user sees is this box's own painting.
  comboBox.setAlpha(0.0f);
  // Fills the menu before the box starts listening to the track, so that no track callback meets
  // an empty menu. The combo box listener is already registered, but updateSpeakerList sends no
  // notifications.
  updateSpeakerList(speakers, voiceId);
  trackMonitor.addListener(this);
}

// Both registrations made in the constructor are undone here, before the members are destroyed.
SpeakerSelectionBox::~SpeakerSelectionBox() {
  trackMonitor.removeListener(this);
  comboBox.removeListener(this);
}

// Looks for the picture in the folder named after the speaker's last voice file without its
// extension. Null means that there is no usable picture yet, and the painting code then falls back
// to the default one.
std::unique_ptr<juce::Drawable> SpeakerSelectionBox::loadSpeakerPicture(const SpeakerInformation_V2& speaker) {
  const juce::String fileName = pictureFileName(speaker.image);
  if (speaker.voices.empty() || fileName.isEmpty()) return nullptr;
  const juce::String folderName = CommonUtilities::removeExtension(speaker.voices.back().fileName);
  if (folderName.isEmpty()) return nullptr;
  // Names from the catalogue become path components only when they are one
  // plain component each.
  const auto isPlain = [](const juce::String& name) {
    // getChildFile resolves ".." and separators, so without this test a name could lead to a file
    // outside the voices folder.
    return name != "." && name != ".." && !name.containsAnyOf("/\\") && !name.containsChar(0);
  };
  if (!isPlain(fileName) || !isPlain(folderName)) return nullptr;
  const juce::File picture = voicesFolder.getChildFile(folderName).getChildFile(fileName);
  if (picture.existsAsFile()) {
    // Checked before loading, so that an oversized file is never read into memory. A file of
    // exactly the maximum size is still accepted.
    if (picture.getSize() > ChooserPictures::maxPictureFileBytes) return nullptr;
    juce::MemoryBlock data;
    if (!picture.loadFileAsData(data)) return nullptr;
    // Gives null for data that is not a picture format JUCE knows, which ends in the default
    // picture as well.
    return juce::Drawable::createFromImageData(data.getData(), data.getSize());
  }
  // The picture is not there yet, so it is requested and this entry goes without. A later
  // updateSpeakerList finds the file if it has arrived by then.
  if (speaker.image.isNotEmpty())
    speakerControl.downloadSpeakerFile(juce::URL(speaker.image), speaker);
  return nullptr;
}

void SpeakerSelectionBox::updateSpeakerList(const std::vector<SpeakerInformation_V2>& speakers, int voiceId) {
  // Removes the old entries, so pointers obtained from getVoiceItems or findSpeakerEntryOf must
  // not be kept across this call. With a notification, the emptied selection would reach
  // applyChoice as id 0 and remove the track's voice.
  comboBox.clear(juce::dontSendNotification);
  LoquenConfig* settings = editor.getChooserSettings();
  const juce::String displayLanguage = settings != nullptr ? settings->getEffectiveDisplayLanguage() : juce::String();
  for (const SpeakerInformation_V2& speaker : speakers) {
    // Speakers of another type get no entry at all, unlike voices that are not installed, which
    // are listed but disabled.
    if (speaker.speakerType != speakerType) continue;
    juce::PopupMenu voiceMenu;
    // Walks backwards, so a list of versions 1.0, 1.1 appears in the menu as 1.1, 1.0.
    for (auto voice = speaker.voices.rbegin(); voice != speaker.voices.rend(); ++voice) {
      juce::PopupMenu::Item entry(voice->version);
      entry.itemID = voice->voiceId;
      // Only a voice that is installed and active for this application version can be selected.
      // The entry is added in any case, because its component carries the buttons for downloading
      // or updating.
      entry.isEnabled = voice->isInstalled(speakerType) && voice->isActive(applicationVersion);
      // The item's customComponent is a reference-counted pointer and takes ownership of the new
      // component.
      entry.customComponent = new VoiceItemComponent(*this, speakerControl, vocoderManager, *voice, speakerType,
                                                     nameFont.getTypefaceName());
      voiceMenu.addItem(std::move(entry));
    }
    juce::PopupMenu::Item root(speaker.speakerName);
    // Id 0 keeps speaker rows from being mistaken for a voice; the voice ids sit in the sub-menu.
    root.itemID = 0;
    root.customComponent = new SpeakerItemComponent(*this, displayLanguage, speaker.language, speaker.localizedInfos,
                                                    pictureWidth, entryHeight);
    root.subMenu = std::make_unique<juce::PopupMenu>(std::move(voiceMenu));
    root.image = loadSpeakerPicture(speaker);
    comboBox.getRootMenu()->addItem(std::move(root));
  }
  // When the voice is missing or not enabled, the selection stays empty and the box shows its
  // "Select Voice" text, while the track keeps its voice.
  if (hasEnabledEntry(voiceId)) comboBox.setSelectedId(voiceId, juce::dontSendNotification);
  repaint();
}

bool SpeakerSelectionBox::hasEnabledEntry(int voiceId) const {
  // Speaker rows have id 0 too and are enabled, so without this test a search for 0 would succeed.
  if (voiceId == 0) return false;
  bool found = false;
  forEachEntry(*comboBox.getRootMenu(), [&](const juce::PopupMenu::Item& item) {
    if (item.itemID == voiceId && item.isEnabled) found = true;
  });
  return found;
}

const juce::PopupMenu::Item* SpeakerSelectionBox::findSpeakerEntryOf(int voiceId) const {
  if (voiceId == 0) return nullptr;
  // The outer loop stays on the top level, so that the speaker is known when the inner loop finds
  // the voice. Disabled voices are found too, and with a repeated id the first speaker wins. The
  // result points into the menu and is valid until the menu is rebuilt.
  for (juce::PopupMenu::MenuItemIterator iterator(*comboBox.getRootMenu(), false); iterator.next();) {
    const juce::PopupMenu::Item& root = iterator.getItem();
    if (root.subMenu == nullptr) continue;
    for (juce::PopupMenu::MenuItemIterator voices(*root.subMenu, true); voices.next();)
      if (voices.getItem().itemID == voiceId) return &root;
  }
  return nullptr;
}

// Speaker rows fail the cast and are left out. The menu still owns the components returned;
// VoiceItemComponent::remove uses them to find voices that share a vocoder.
juce::Array<VoiceItemComponent*> SpeakerSelectionBox::getVoiceItems() const {
  juce::Array<VoiceItemComponent*> items;
  forEachEntry(*comboBox.getRootMenu(), [&](const juce::PopupMenu::Item& item) {
    if (auto* voiceItem = dynamic_cast<VoiceItemComponent*>(item.customComponent.get())) items.add(voiceItem);
  });
  return items;
}

int SpeakerSelectionBox::getTrackVoiceId() const {
  const SpeechTrack& track = trackMonitor.getNode();
  const auto speakerVoice = track.getVoiceInformation();
  return speakerVoice.has_value() ? speakerVoice->voice.voiceId : 0;
}

void SpeakerSelectionBox::comboBoxChanged(juce::ComboBox* changed) {
  if (changed != &comboBox) return;
  applyChoice(comboBox.getSelectedId());
}

void SpeakerSelectionBox::applyChoice(int selectedId) {
  // Choosing the voice the track already has adds no undo step. The same test stops an empty
  // selection on a track without a voice.
  if (selectedId == getTrackVoiceId()) return;
  const SpeechTrack track = trackMonitor.getNode();
  LoquenProcessorServices& processor = editor.getChooserProcessor();
  juce::UndoManager* undoManager = &processor.getUndoManager();
  if (selectedId == 0) {
    const LoquenProcessorImpl::ScopedUndoTransaction transaction(undoManager, "Reset Voice",
                                                                 editor.getChooserSelectionHost());
    track.removeVoice(undoManager);
    return;
  }
  std::optional<SpeakerVoice> chosen;
  // Looks the id up in the processor's present speaker list, not in the menu, which may be older.
  // The whole speaker record is needed along with the voice, because both are stored in the track.
  for (const SpeakerInformation_V2& speaker : processor.getSpeakers()) {
    for (const VoiceInformation_V2& voice : speaker.voices) {
      if (voice.voiceId != selectedId) continue;
      chosen = SpeakerVoice{speaker, voice};
      break;
    }
    if (chosen) break;
  }
  // A voice that vanished between opening the menu and choosing.
  if (!chosen) return;

  // The former language and the sentence count must be read before setVoice, which replaces the
  // voice and may clear sentences.
  const auto current = track.getVoiceInformation();
  const juce::String formerLanguage = current.has_value() ? current->speaker.language : juce::String();
  const int before = countFilledSentences(track);
  {
    // The transaction lives until the end of this block, so setVoice and what it clears belong to
    // one undo step.
    const LoquenProcessorImpl::ScopedUndoTransaction transaction(undoManager, "Change Voice",
                                                                 editor.getChooserSelectionHost());
    track.setVoice(*chosen, undoManager);
    const auto vocoder = track.getVocoderInformation();
    // The choice also becomes the template for new tracks. The vocoder is read after setVoice, so
    // it is the one the track has with the new voice; without one, null is passed.
    if (LoquenConfig* settings = editor.getChooserSettings())
      settings->setNewTrackTemplate(PluginData::makeTrackTemplate(chosen->speaker.language, *chosen,
                                                                  vocoder.has_value() ? &*vocoder : nullptr));
    const int after = countFilledSentences(track);
    // With 5 filled sentences before and 3 after, 2 were cleared. The message appears only if the
    // language changed as well and at least one sentence was lost.
    const int cleared = before - after;
    if (formerLanguage != chosen->speaker.language && cleared > 0) {
      getLookAndFeel().playAlertSound();
      StatusBar::showMessageFrom(this, 
          cleared == 1 ? TRANS("A sentence was cleared by the language change.")
                       : TRANS("@COUNT@ sentences were cleared by the language change.")
                             .replace("@COUNT@", juce::String(cleared)));
    }
  }
}

void SpeakerSelectionBox::speechTrackVoiceChanged(const SpeechTrack&) {
  const int voiceId = getTrackVoiceId();
  // This is the usual case after applyChoice, where the combo box already shows the new voice. A
  // track without a voice goes on and has its selection reset to 0.
  if (voiceId > 0 && voiceId == comboBox.getSelectedId()) return;
  // A voice without an enabled entry is shown as no selection. The track itself is not touched,
  // and no notification is sent, so applyChoice does not run.
  comboBox.setSelectedId(voiceId > 0 && hasEnabledEntry(voiceId) ? voiceId : 0, juce::dontSendNotification);
  repaint();
}

void SpeakerSelectionBox::resized() { comboBox.setBounds(getLocalBounds()); }

void SpeakerSelectionBox::lookAndFeelChanged() {
  comboBox.setTextWhenNothingSelected(TRANS("Select Voice"));
  comboBox.setTextWhenNoChoicesAvailable(TRANS("(Not available)"));
}

void SpeakerSelectionBox::drawChevron(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour arrow,
                                      juce::Colour outline) const {
  // The chevron sits in a square of at most 15 by 15 pixels in the area's lower right corner and
  // shrinks with smaller areas.
  const float stripHeight = juce::jmin(area.getHeight(), 15.0f);
  const float stripWidth = juce::jmin(area.getWidth(), 15.0f);
  const juce::Rectangle<float> chevronArea(area.getRight() - stripWidth, area.getBottom() - stripHeight, stripWidth,
                                           stripHeight);
  juce::Path path;
  path.startNewSubPath(chevronArea.getX() + 3.0f, chevronArea.getCentreY() - 2.0f);
  path.lineTo(chevronArea.getCentreX(), chevronArea.getCentreY() + 3.0f);
  path.lineTo(chevronArea.getRight() - 3.0f, chevronArea.getCentreY() - 2.0f);
  const float opacity = isEnabled() ? 0.9f : 0.2f;
  // Drawn first and wider, 3.5 against 2, so that 0.75 pixels of outline remain visible on either
  // side of the arrow. A transparent outline means none is wanted.
  if (!outline.isTransparent()) {
    g.setColour(outline.withMultipliedAlpha(opacity));
    g.strokePath(path, juce::PathStrokeType(3.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
  }
  g.setColour(arrow.withMultipliedAlpha(opacity));
  g.strokePath(path, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

// Paints one of two states. If the selected voice belongs to a speaker entry, the speaker's
// picture is drawn first, then the chevron and the name on top of it; otherwise there is a plain
// ground with the prompt text. The combo box draws nothing visible, so its colours and texts are
// used from here.
void SpeakerSelectionBox::paint(juce::Graphics& g) {
  const juce::Colour background = comboBox.findColour(juce::ComboBox::backgroundColourId);
  g.setColour(background);
  g.fillRoundedRectangle(getLocalBounds().toFloat(), 2.0f);

  const juce::Rectangle<float> inner(4.0f, 4.0f, static_cast<float>(juce::jmax(0, getWidth() - 8)),
                                     static_cast<float>(juce::jmax(0, getHeight() - 8)));
  const juce::PopupMenu::Item* speakerEntry = findSpeakerEntryOf(comboBox.getSelectedId());
  if (speakerEntry != nullptr) {
    g.setColour(juce::Colours::white);
    g.fillRect(inner);
    {
      const juce::Graphics::ScopedSaveState saved(g);
      // The scale below depends on the height alone, so a wide picture can reach past the sides
      // and must be clipped. The saved state ends the clipping before the chevron and the name are
      // drawn.
      g.reduceClipRegion(inner.toNearestInt());
      const juce::Rectangle<float> placement = inner;
      if (speakerEntry->image != nullptr) {
        const juce::Rectangle<float> bounds = speakerEntry->image->getDrawableBounds();
        const float scale =
            bounds.getHeight() > inner.getHeight() && bounds.getHeight() > 0.0f ? inner.getHeight() / bounds.getHeight() : 1.0f;
        const juce::Rectangle<float> target = juce::Rectangle<float>(bounds.getWidth() * scale, bounds.getHeight() * scale)
                                                  .withCentre(placement.getCentre());
        speakerEntry->image->drawWithin(g, target, juce::RectanglePlacement::centred, 1.0f);
      } else {
        const juce::Image picture = ChooserPictures::getDefaultSpeakerPicture();
        const float pictureHeight = static_cast<float>(picture.getHeight());
        // Pictures are only ever reduced. In a box 64 high the inner height is 56, so the default
        // picture of 200 by 112 is scaled by 0.5 to 100 by 56; in a box higher than 120 it keeps
        // its size.
        const float scale = pictureHeight > inner.getHeight() && pictureHeight > 0.0f ? inner.getHeight() / pictureHeight : 1.0f;
        const juce::Rectangle<float> target =
            juce::Rectangle<float>(static_cast<float>(picture.getWidth()) * scale, pictureHeight * scale)
                .withCentre(placement.getCentre());
        g.setOpacity(1.0f);
        g.drawImage(picture, target, juce::RectanglePlacement::stretchToFit);
      }
    }
    drawChevron(g, inner, juce::Colours::black, juce::Colours::white);

    const float left = 4.0f + juce::jmin(inner.getWidth(), 10.0f);
    const float rest = inner.getRight() - left;
    // Leaves 10 pixels free on the left and 15 on the right for the chevron. In a box 120 wide the
    // inner area ends at 116, so the name runs from 14 to 101.
    const juce::Rectangle<float> nameArea(left, 4.0f, juce::jmax(0.0f, rest - juce::jmin(rest, 15.0f)),
                                          inner.getHeight());
    // Speaker names in Japanese need a face that has their glyphs.
    juce::Font font = nameFont;
    if (auto* application = dynamic_cast<LoquenLookAndFeel*>(&getLookAndFeel()))
      font = application->getFontForText(nameFont, speakerEntry->text);
    juce::GlyphArrangement glyphs;
    // Fits the name on one line, squeezing it to no less than 0.9 of its width. Glyph outlines are
    // used in place of plain text so that they can be stroked.
    glyphs.addFittedText(font, speakerEntry->text, nameArea.getX(), nameArea.getY(), nameArea.getWidth(),
                         nameArea.getHeight(), juce::Justification::bottomLeft, 1, 0.9f);
    juce::Path outlinePath;
    glyphs.createPath(outlinePath);
    g.setColour(juce::Colours::white);
    // The white stroke comes before the black fill; in the other order its inner half would cover
    // the letters. It keeps the name readable on a dark picture.
    g.strokePath(outlinePath, juce::PathStrokeType(3.0f));
    g.setColour(juce::Colours::black);
    g.fillPath(outlinePath);
    return;
  }

  g.setColour(background);
  g.fillRect(inner);
  drawChevron(g, inner, comboBox.findColour(juce::ComboBox::arrowColourId), juce::Colours::transparentBlack);
  // The prompt stands in only while the combo box has no text of its own.
  if (comboBox.getText().isEmpty() && comboBox.getTextWhenNothingSelected().isNotEmpty()) {
    g.setColour(comboBox.findColour(juce::ComboBox::textColourId));
    g.setFont(nameFont);
    g.drawFittedText(comboBox.getTextWhenNothingSelected(), inner.toNearestInt(), juce::Justification::centred, 3);
  }
}

}  // namespace loquen
