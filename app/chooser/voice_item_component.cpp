/*
 * Runs one voice entry of the sub-menu: its state, its buttons and its download display. The state
 * is not stored but asked of the speaker control, the vocoder manager and the voice record at
 * every paint, which then shows the matching button or the progress arc. While a part is
 * downloading a timer runs; paint starts it when needed and stops it when both parts are done. A
 * voice counts as installed only together with its named vocoder, and only an active, installed
 * voice can be chosen by a click.
 */
#include "chooser/voice_item_component.h"

#include "app/platform/url_opener.h"
#include "common/common_utilities.h"
#include "constants/icons.h"
#include "settings/loquen_config.h"
#include "chooser/chooser_pictures.h"
#include "chooser/speaker_selection_box.h"

namespace loquen {

namespace {

// Own colour ids of the base look-and-feel.
constexpr int accentColourId = 0;
constexpr int entryBackgroundColourId = 16;
constexpr int progressSquareSide = 35;

// Returns null for text that is not valid XML; the constructor then leaves the button without an
// image.
std::unique_ptr<juce::Drawable> drawableOf(const juce::String& svg) {
  auto xml = juce::XmlDocument::parse(svg);
  return xml != nullptr ? juce::Drawable::createFromSVG(*xml) : nullptr;
}

}  // namespace

// Returns a reference to one function shared by all entries, so that assigning to it replaces the
// time source for the progress arc.
std::function<juce::int64()>& VoiceItemComponent::clock() {
  static std::function<juce::int64()> now = [] { return juce::Time::currentTimeMillis(); };
  return now;
}

std::optional<VocoderInformation_V2> VoiceItemComponent::chooseVocoder(const VoiceInformation_V2& voice) {
  // A single vocoder is taken whatever its version. Among several, the version must equal the
  // voice's: voice 1.2 with vocoders 1.1 and 1.2 gets the second, and voice 1.3 gets none.
  if (voice.vocoders.size() == 1) return voice.vocoders.front();
  for (const VocoderInformation_V2& candidate : voice.vocoders)
    if (candidate.version == voice.version) return candidate;
  return std::nullopt;
}

VoiceItemComponent::VoiceItemComponent(SpeakerSelectionBox& owner, ISpeakerControl& control,
                                       IVocoderManager& vocoders, const VoiceInformation_V2& record, int type,
                                       const juce::String& typeface)
    : box(owner), speakerType(type), speakerControl(control), vocoderManager(vocoders), voice(record),
      typefaceName(typeface) {
  // An empty activeAfterVersion means that the voice sets no condition on the application's
  // version.
  active = voice.activeAfterVersion.isEmpty() ||
           CommonUtilities::compareVersions(applicationVersion, voice.activeAfterVersion) >= 0;
  vocoder = chooseVocoder(voice);

  downloadButton.setTooltip(TRANS("Download Voice"));
  if (auto icon = drawableOf(Icons::download)) downloadButton.setImages(icon.get());
  downloadButton.onClick = [this] { download(); };
  // The menu may be rebuilt during a download, and the new entry must then go on showing its
  // progress.
  if (isDownloading()) startTimer(timerIntervalMs);
  downloadButton.addMouseListener(&buttonListener, false);
  // All three buttons are added invisible; paint decides which one appears.
  addChildComponent(downloadButton);

  if (auto icon = drawableOf(Icons::remove)) deleteButton.setImages(icon.get());
  deleteButton.onClick = [this] { remove(); };
  deleteButton.addMouseListener(&buttonListener, false);
  addChildComponent(deleteButton);

  juce::DrawableImage webIcon;
  webIcon.setImage(ChooserPictures::getApplicationIconPicture());
  webButton.setImages(&webIcon);
  webButton.onClick = [this] { openDownloadPage(); };
  webButton.addMouseListener(&buttonListener, false);
  addChildComponent(webButton);
}

VoiceItemComponent::~VoiceItemComponent() {
  stopTimer();
  // The listener is a member of the base class and also outlives the buttons, but it is taken off
  // each one here to match the constructor.
  downloadButton.removeMouseListener(&buttonListener);
  deleteButton.removeMouseListener(&buttonListener);
  webButton.removeMouseListener(&buttonListener);
}

bool VoiceItemComponent::isVoicePartDownloading() const { return speakerControl.isVoiceDownloading(voice); }

bool VoiceItemComponent::isVocoderPartDownloading() const {
  return hasNamedVocoder() && vocoderManager.isVocoderDownloading(*vocoder);
}

bool VoiceItemComponent::isDownloading() const { return isVoicePartDownloading() || isVocoderPartDownloading(); }

bool VoiceItemComponent::isInstalled() const {
  // During a download of either part the entry counts as not installed, even if files of the voice
  // are already there.
  if (isDownloading() || !voice.isInstalled(speakerType)) return false;
  return !hasNamedVocoder() || vocoder->isInstalled(speakerType);
}

int VoiceItemComponent::getShownProgress() const {
  // A part that is not downloading counts as 100. With the voice at 40 and the vocoder done the
  // result is (40 + 100) / 2 = 70; with the vocoder at 20 it is 30. Without a named vocoder the
  // voice's own progress is shown.
  int progress = isVoicePartDownloading() ? speakerControl.getVoiceDownloadProgress(voice) : 100;
  if (hasNamedVocoder()) {
    const int vocoderProgress = isVocoderPartDownloading() ? vocoderManager.getVocoderDownloadProgress(*vocoder) : 100;
    progress = (progress + vocoderProgress) / 2;
  }
  return progress;
}

void VoiceItemComponent::download() {
  if (getItem() != nullptr) {
    // The item's id is the voice id that updateSpeakerList gave it.
    speakerControl.downloadVoice(getItem()->itemID);
    if (hasNamedVocoder()) vocoderManager.downloadVocoder(*vocoder);
  }
  startTimer(timerIntervalMs);
  repaint();
}

void VoiceItemComponent::remove() {
  // The vocoder goes with the voice only when no other installed voice uses
  // the same vocoder file and version, which would stop working otherwise.
  const VoiceInformation_V2 removed = voice;
  // Works on copies of the voice and the vocoder, since the deletion may destroy the members they
  // come from.
  const std::optional<VocoderInformation_V2> removedVocoder = chooseVocoder(removed);
  bool vocoderShared = false;
  if (removedVocoder.has_value() && removedVocoder->fileName.isNotEmpty()) {
    for (VoiceItemComponent* other : box.getVoiceItems()) {
      // Entries with the same voice id stand for the voice being deleted, so they do not keep the
      // vocoder.
      if (other == this || other->voice.voiceId == removed.voiceId) continue;
      const auto& otherVocoder = other->vocoder;
      // A voice that is not installed does not count as a user of the vocoder. File name and
      // version must both match.
      if (otherVocoder.has_value() && otherVocoder->fileName == removedVocoder->fileName &&
          otherVocoder->version == removedVocoder->version && other->voice.isInstalled(speakerType)) {
        vocoderShared = true;
        break;
      }
    }
  }
  // The editor's delete refreshes every chooser, which may destroy this
  // entry: nothing of it is used afterwards.
  IVocoderManager& vocoders = vocoderManager;
  // The shared-vocoder search has to be finished by now, because it walks through the menu entries
  // that this call may replace.
  speakerControl.deleteVoice(removed);
  if (removedVocoder.has_value() && removedVocoder->fileName.isNotEmpty() && !vocoderShared)
    vocoders.deleteVocoder(*removedVocoder);
}

void VoiceItemComponent::openDownloadPage() {
  if (LoquenConfig* settings = box.getEditor().getChooserSettings()) UrlOpener::open(settings->getDownloadPageUrl());
}

bool VoiceItemComponent::isMouseOnButtons() const {
  // The buttons' enter and exit events tell which one the mouse is on.
  const juce::Component* hovered = buttonListener.getHoveredButton();
  // A button still held down counts even when the mouse has left it, so that letting go elsewhere
  // on the entry does not choose the voice. A hidden button never counts.
  for (const juce::Button* button : {&downloadButton, &deleteButton, &webButton})
    if (button->isVisible() && (button == hovered || button->isMouseButtonDown())) return true;
  return false;
}

void VoiceItemComponent::mouseUp(const juce::MouseEvent&) {
  // The menu does not trigger this entry by itself, so this test decides alone whether a click
  // chooses the voice.
  if (!active || !isInstalled() || isDownloading() || isMouseOnButtons()) return;
  if (getItem() == nullptr) return;
  if (getParentComponent() == nullptr) return;
  triggerMenuItem();
}

void VoiceItemComponent::paint(juce::Graphics& g) {
  const bool voiceDownloading = isVoicePartDownloading();
  const bool vocoderDownloading = isVocoderPartDownloading();
  const bool downloading = voiceDownloading || vocoderDownloading;
  const bool installed = isInstalled();

  if (const juce::PopupMenu::Item* item = getItem()) {
    g.fillAll(findColour(entryBackgroundColourId));
    if (active && installed) {
      downloadButton.setVisible(false);
      deleteButton.setVisible(true);
      // A voice in use keeps its delete button, but disabled; the tooltip set below gives the
      // reason.
      deleteButton.setEnabled(!inUse);
    } else if (active && downloading) {
      downloadButton.setVisible(false);
      deleteButton.setVisible(false);
    } else if (active) {
      downloadButton.setVisible(true);
      deleteButton.setVisible(false);
    } else {
      downloadButton.setVisible(false);
      deleteButton.setVisible(false);
    }
    // Shown only for inactive voices, for which both other buttons are hidden, so at most one
    // button is visible at a time.
    webButton.setVisible(!active);

    // Passes the installed state as the item's active flag, so a voice that is not installed is
    // drawn as an inactive menu item although its download button works.
    getLookAndFeel().drawPopupMenuItem(g, getLocalBounds(), item->isSeparator, installed,
                                       isDrawnHighlighted(), item->isTicked, false, item->text,
                                       item->shortcutKeyDescription, item->image.get(),
                                       item->colour.isTransparent() ? nullptr : &item->colour);

    deleteButton.setTooltip(inUse ? TRANS("Selected voice cannot be deleted") : TRANS("Delete Voice"));
    webButton.setTooltip(active ? juce::String()
                                : TRANS("To use this voice, click on the button to go to the download page and update your editor to version XXX or higher.")
                                      .replace("XXX", voice.activeAfterVersion));
  } else {
    downloadButton.setVisible(false);
    deleteButton.setVisible(false);
    webButton.setVisible(false);
  }

  if (downloading) {
    const int side = juce::jmin(getWidth(), progressSquareSide);
    // The progress area lies at the right edge: an entry 200 wide gives x = 200 - 35 + 3 = 168 and
    // a width of 29. The jmax calls keep very small entries from giving negative sizes.
    const juce::Rectangle<float> square(static_cast<float>(getWidth() - side + 3), 3.0f,
                                        static_cast<float>(juce::jmax(side - 6, 0)),
                                        static_cast<float>(juce::jmax(getHeight() - 6, 0)));
    const juce::Colour accent = findColour(accentColourId);
    // Turns the arc once a second in ten steps. At 12345 ms the remainder is 345, the step is 3
    // and the arc of 45 degrees starts at 108 degrees.
    const juce::int64 tenth = (clock()() % 1000) / 100;
    const float start = juce::MathConstants<float>::twoPi / 10.0f * static_cast<float>(tenth);
    juce::Path arc;
    arc.addCentredArc(square.getCentreX(), square.getCentreY(), square.getWidth() / 2.0f, square.getHeight() / 2.0f,
                      0.0f, start, start + juce::MathConstants<float>::pi / 4.0f, true);
    g.setColour(accent);
    g.strokePath(arc, juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const float fontHeight = juce::jlimit(0.1f, 10000.0f, getLookAndFeel().getPopupMenuFont().getHeight() - 3.0f);
    g.setFont(juce::Font(typefaceName, fontHeight, juce::Font::bold));
    g.drawText(juce::String(getShownProgress()) + "%", square, juce::Justification::centred, true);
    // Covers a download that began without this entry's own button, which nothing else would
    // animate.
    if (!isTimerRunning()) startTimer(timerIntervalMs);
  } else if (isTimerRunning()) {
    stopTimer();
  }
}

void VoiceItemComponent::resized() {
  // Leaves 5 pixels free on every side and makes the buttons at most 25 wide. An entry 200 wide
  // puts them from 170 to 195. They can share the same bounds because no two are visible together.
  const int c = juce::jmax(getWidth() - 10, 0);
  const int width = juce::jmin(c, 25);
  const juce::Rectangle<int> bounds(c - width + 5, 5, width, juce::jmax(getHeight() - 10, 0));
  downloadButton.setBounds(bounds);
  deleteButton.setBounds(bounds);
  webButton.setBounds(bounds);
}

void VoiceItemComponent::getIdealSize(int& idealWidth, int& idealHeight) {
  const juce::PopupMenu::Item* item = getItem();
  getLookAndFeel().getIdealPopupMenuItemSize(item != nullptr ? item->text : voice.version,
                                             item != nullptr && item->isSeparator, 35, idealWidth, idealHeight);
  // Adds room for the button column beside the text.
  idealWidth += 25;
}

}  // namespace loquen
