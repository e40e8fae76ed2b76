// The two kinds of track header: a speech track's with the voice chooser, an
// audio track's with the note icon.

#include "editor/loquen_processor_editor.h"
#include "panels/track_panel/track_list.h"
#include "processor/loquen_processor.h"
#include "settings/loquen_config.h"

namespace loquen::TrackPanelImpl {

namespace {

// Twice iconArea in both directions, so the image keeps its proportions when drawn into 100 x 56.
constexpr int iconWidth = 200;
constexpr int iconHeight = 112;
const juce::Rectangle<float> iconArea{4.0f, 4.0f, 100.0f, 56.0f};

int voiceIdOf(const SpeechTrack& track) {
  const auto voice = track.getVoiceInformation();
  // A track without voice information is passed to the chooser as id 0.
  return voice ? voice->voice.voiceId : 0;
}

}  // namespace

LoquenProcessorServices& EditorVoiceChooserFace::getChooserProcessor() { return editor.getProcessor(); }
LoquenConfig* EditorVoiceChooserFace::getChooserSettings() { return editor.getSettings(); }
SelectionHost* EditorVoiceChooserFace::getChooserSelectionHost() { return &editor; }
juce::File EditorVoiceChooserFace::getChooserVoicesFolder() {
  auto* settings = editor.getSettings();
  return settings != nullptr ? settings->getVoicesFolder() : juce::File();
}

SpeechTrackHeader::SpeechTrackHeader(LoquenProcessorEditor* editor, const SpeechTrack& track)
    : TrackHeader(editor, track), speechTrack(track) {
  // Without an editor, face and chooser stay null, which is why the other methods test chooser
  // first.
  if (editor == nullptr) return;
  // The chooser is built on a reference to the face, so the face has to exist first.
  face = std::make_unique<EditorVoiceChooserFace>(*editor);
  chooser = std::make_unique<SpeakerSelectionBox>(*face, *editor, *editor, track, editor->getProcessor().getSpeakers(),
                                                  voiceIdOf(track), juce::Font("Arial", 15.0f, juce::Font::plain));
  addAndMakeVisible(*chooser);
  // The base constructor registered its children before the chooser existed. Listening here,
  // nested children included, makes a press in the chooser select the track through
  // TrackHeader::mouseDown.
  chooser->addMouseListener(this, true);
}

SpeechTrackHeader::~SpeechTrackHeader() {
  if (chooser != nullptr) chooser->removeMouseListener(this);
  // Deleting the chooser now takes it out of the child list before the base destructor walks that
  // list.
  chooser.reset();
}

void SpeechTrackHeader::resized() {
  // TrackHeader::resized starts its own controls after the same column, so the two layouts must
  // share chooserColumn.
  if (chooser != nullptr) chooser->setBounds(0, 0, std::min(getWidth(), chooserColumn), getHeight());
  TrackHeader::resized();
}

void SpeechTrackHeader::updateSpeakerList(const std::vector<SpeakerInformation_V2>& speakers) {
  if (chooser != nullptr) chooser->updateSpeakerList(speakers, voiceIdOf(speechTrack));
}

AudioTrackHeader::AudioTrackHeader(LoquenProcessorEditor* editor, const AudioTrack& track)
    : TrackHeader(editor, track) {
  // During the base constructor the call reaches only the base version, so the icon has to be made
  // here.
  lookAndFeelChanged();
}

void AudioTrackHeader::paint(juce::Graphics& g) {
  TrackHeader::paint(g);
  if (icon.isValid()) g.drawImage(icon, iconArea, juce::RectanglePlacement::centred);
}

void AudioTrackHeader::lookAndFeelChanged() {
  TrackHeader::lookAndFeelChanged();
  auto* settings = editor != nullptr ? editor->getSettings() : nullptr;
  // Missing settings count as colour mode 0 and give the dark variant.
  icon = makeAudioIcon(settings == nullptr || settings->getColorMode() == 0);
  repaint();
}

juce::Image AudioTrackHeader::makeAudioIcon(bool dark) {
  juce::Image image(juce::Image::ARGB, iconWidth, iconHeight, true);
  juce::Graphics g(image);
  const juce::Colour orange(0xfff08a24);
  const juce::Colour edge = dark ? juce::Colour(0xffffd9a8) : juce::Colour(0xff9a4a00);
  // Two beamed eighth notes over a soft disc.
  g.setColour(orange.withAlpha(dark ? 0.18f : 0.12f));
  g.fillEllipse(52.0f, 4.0f, 104.0f, 104.0f);
  juce::Path note;
  note.addEllipse(70.0f, 70.0f, 26.0f, 19.0f);
  note.addEllipse(116.0f, 60.0f, 26.0f, 19.0f);
  note.addRectangle(90.0f, 22.0f, 6.0f, 58.0f);
  note.addRectangle(136.0f, 12.0f, 6.0f, 58.0f);
  juce::Path beam;
  // The beam runs from the left edge of the first stem (90) to the right edge of the second (136 +
  // 6 = 142), sloping up by 10 as the stem tops do.
  beam.startNewSubPath(90.0f, 22.0f);
  beam.lineTo(142.0f, 12.0f);
  beam.lineTo(142.0f, 24.0f);
  beam.lineTo(90.0f, 34.0f);
  beam.closeSubPath();
  note.addPath(beam);
  g.setColour(orange);
  g.fillPath(note);
  g.setColour(edge);
  g.strokePath(note, juce::PathStrokeType(2.0f));
  return image;
}

}  // namespace loquen::TrackPanelImpl
