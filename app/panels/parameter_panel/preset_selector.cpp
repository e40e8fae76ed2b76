/*
 * Fills a combo box with the presets that suit the selected sentences, shows which one their
 * current parameters equal, and applies, names or edits presets on the user's choice. A new
 * selection replaces the monitors, then refreshPresets rebuilds the list and updateSelectedPreset
 * picks the entry to show; these two run in that order, since the first clears what the second
 * sets. User input arrives through onChange in handleChange. Item ids tie the box to
 * listedPresets: id i is entry i - 1, 0 is typed text or no match, and one past the last opens the
 * dialog.
 */
#include "panels/parameter_panel/preset_selector.h"

#include <optional>

#include "constants/tree_identifiers.h"
#include "data/scoped_undo_transaction.h"
#include "data/speech_track.h"
#include "editor/loquen_processor_editor.h"
#include "processor/loquen_processor.h"
#include "panels/parameter_panel/preset_editor.h"
#include "settings/loquen_config.h"
#include "voices/preset_file.h"

namespace loquen {

namespace {

const juce::String kEveryVoice = "*";
constexpr int kDialogBackgroundColourId = 1034;

// Empty when the sentence or its track is invalid, or when the track has no voice information.
std::optional<SpeakerVoice> voiceOf(const Utterance& sentence) {
  if (!sentence.isValid()) return std::nullopt;
  const SpeechTrack track = sentence.getTrack();
  return track.isValid() ? track.getVoiceInformation() : std::nullopt;
}

// Gives a deep copy for comparing presets by content, so the original keeps its name.
juce::ValueTree withoutNames(const juce::ValueTree& preset, bool dropAuto) {
  juce::ValueTree copy = preset.createCopy();
  copy.removeProperty(PresetIds::name, nullptr);
  if (dropAuto) copy.removeProperty(PresetIds::autoValue, nullptr);
  return copy;
}

}  // namespace

// The box starts empty and disabled: there are no monitors yet, so the refresh finds no speaker.
PresetSelector::PresetSelector(LoquenProcessorEditor& owner)
    : juce::ComboBox(juce::String()), editor(owner), presets(PresetIds::presets) {
  juce::Component::SafePointer<PresetSelector> self(this);
  // The SafePointer makes a late call do nothing once the selector is gone.
  onChange = [self] {
    if (auto* selector = self.getComponent()) selector->handleChange();
  };
  lookAndFeelChanged();
  editor.addSelectionListener(this);
}

// The dialog is deleted together with the selector. Its closing callback holds a SafePointer, so
// it returns early if it runs after this.
PresetSelector::~PresetSelector() {
  if (auto* open = dialog.getComponent()) delete open;
  detachMonitors();
  editor.removeSelectionListener(this);
}

juce::File PresetSelector::presetFile() const {
  const LoquenConfig* settings = editor.getSettings();
  return settings != nullptr ? settings->getPresetFile() : juce::File();
}

void PresetSelector::lookAndFeelChanged() {
  juce::ComboBox::lookAndFeelChanged();
  if (getTextWhenNothingSelected().isNotEmpty()) setTextWhenNothingSelected(TRANS("Enter new name here"));
  // The "Default" and "Reorder Presets" texts are translated while the list is built, so the list
  // is rebuilt and the selection, which that clears, is set again.
  refreshPresets();
  updateSelectedPreset();
}

// The casts pick the listener base under which this object was added. Clearing the vectors then
// destroys the monitors.
void PresetSelector::detachMonitors() {
  for (auto it = speechTrackMonitors.rbegin(); it != speechTrackMonitors.rend(); ++it)
    (*it)->removeListener(static_cast<SpeechTrackListener*>(this));
  speechTrackMonitors.clear();
  for (auto it = styleWaypointMonitors.rbegin(); it != styleWaypointMonitors.rend(); ++it)
    (*it)->removeListener(static_cast<StyleWaypointListener*>(this));
  styleWaypointMonitors.clear();
  for (auto it = utteranceMonitors.rbegin(); it != utteranceMonitors.rend(); ++it)
    (*it)->removeListener(static_cast<UtteranceListener*>(this));
  utteranceMonitors.clear();
}

// The presets are offered only when every selected clip is a sentence and all their tracks share a
// speaker name and the same emotions in the same order. Otherwise no monitor is made, and
// refreshPresets then finds no speaker and disables the box. An empty selection ends the same way.
void PresetSelector::selectedClipsChanged(const std::vector<Clip>& clips) {
  const juce::ScopedLock held(editor.getProcessor().getProjectLock());
  detachMonitors();
  std::vector<Utterance> sentences;
  std::vector<SpeechTrack> tracks;
  bool usable = true;
  for (const Clip& clip : clips) {
    const auto sentence = clip.asUtterance();
    if (!sentence.has_value()) {
      usable = false;
      break;
    }
    sentences.push_back(*sentence);
    const SpeechTrack track = sentence->getTrack();
    // Each track is kept once, so three sentences on two tracks give two voices to compare and two
    // track monitors.
    if (std::none_of(tracks.begin(), tracks.end(), [&](const SpeechTrack& t) { return t == track; }))
      tracks.push_back(track);
  }
  if (usable && !tracks.empty()) {
    const auto voice = tracks.front().getVoiceInformation();
    usable = voice.has_value();
    for (std::size_t i = 1; usable && i < tracks.size(); ++i) {
      const auto other = tracks[i].getVoiceInformation();
      usable = other.has_value() && other->speaker.speakerName == voice->speaker.speakerName &&
               other->voice.emotions == voice->voice.emotions;
    }
  }
  if (usable) {
    for (const Utterance& sentence : sentences) {
      auto monitor = std::make_unique<UtteranceMonitor>();
      monitor->setNode(sentence);
      monitor->addListener(static_cast<UtteranceListener*>(this));
      utteranceMonitors.push_back(std::move(monitor));
      // Only the first style waypoint is followed, because that is the one presets are compared
      // with and applied to.
      if (sentence.getNumStyleWaypoints() > 0) {
        auto waypoint = std::make_unique<StyleWaypointMonitor>();
        waypoint->setNode(sentence.getStyleWaypoint(0));
        waypoint->addListener(static_cast<StyleWaypointListener*>(this));
        styleWaypointMonitors.push_back(std::move(waypoint));
      }
    }
    for (const SpeechTrack& track : tracks) {
      auto monitor = std::make_unique<SpeechTrackMonitor>();
      monitor->setNode(track);
      monitor->addListener(static_cast<SpeechTrackListener*>(this));
      speechTrackMonitors.push_back(std::move(monitor));
    }
  }
  refreshPresets();
  updateSelectedPreset();
}

// Another track can mean another voice, so the whole check of the selection runs again instead of
// a plain refresh.
void PresetSelector::clipTrackChanged(const Clip&, const Track&) { selectedClipsChanged(editor.getSelectedClips()); }

void PresetSelector::speechTrackVoiceChanged(const SpeechTrack&) { selectedClipsChanged(editor.getSelectedClips()); }

// Stands for the whole selection where only the voice matters, since monitors exist only for
// sentences with matching voices. Gives a default Utterance when there are none.
Utterance PresetSelector::firstMonitoredSentence() const {
  return utteranceMonitors.empty() ? Utterance() : utteranceMonitors.front()->getNode();
}

// Returns the speaker shared by the monitored sentences, or an empty string when there is none or
// they differ. Sentences without a valid track are passed over.
juce::String PresetSelector::getCurrentSpeaker() const {
  const juce::ScopedLock held(editor.getProcessor().getProjectLock());
  std::optional<juce::String> candidate;
  for (const auto& monitor : utteranceMonitors) {
    const SpeechTrack track = monitor->getNode().getTrack();
    if (!track.isValid()) continue;
    const juce::String speaker = track.getSpeaker();
    if (!candidate.has_value())
      candidate = speaker;
    else if (*candidate != speaker)
      return {};
  }
  return candidate.value_or(juce::String());
}

// Rebuilds the preset tree from the file and the box from that tree. Unsaved changes in the tree
// are lost, so callers save first. Without a single speaker, or when the voice's default weights
// do not fit its emotions, the box ends up empty and disabled.
void PresetSelector::refreshPresets() {
  const juce::ScopedLock held(editor.getProcessor().getProjectLock());
  presets.removeAllChildren(nullptr);
  presetFileWritable = false;
  const juce::String speaker = getCurrentSpeaker();
  bool listing = false;
  bool fileHadPresets = false;
  if (speaker.isNotEmpty()) {
    presetFileWritable = loadPresetFile(presetFile(), presets);
    // Read before the automatic group is added, so that "Default" alone does not enable the dialog
    // entry.
    fileHadPresets = presets.getNumChildren() > 0;
    // A group for every voice replaces the built-in default. If there is none, a "Default" preset
    // is made in a group without a speaker; the missing speaker is how the code below recognises
    // it.
    if (!presets.getChildWithProperty(PresetIds::speaker, kEveryVoice).isValid()) {
      juce::ValueTree group(PresetIds::group);
      juce::ValueTree preset(PresetIds::preset);
      preset.setProperty(PresetIds::name, TRANS("Default"), nullptr);
      preset.setProperty(PresetIds::autoValue, 1, nullptr);
      for (const PresetParameter& row : getPresetParameters()) {
        juce::ValueTree parameter(row.nodeType);
        parameter.setProperty(PresetIds::value, row.defaultValue, nullptr);
        preset.appendChild(parameter, nullptr);
      }
      group.appendChild(preset, nullptr);
      presets.appendChild(group, nullptr);
    }
    const Utterance first = firstMonitoredSentence();
    const auto voice = voiceOf(first);
    const std::vector<double> defaults = voice ? first.getTrack().getDefaultStyleWeights() : std::vector<double>();
    // There must be one default weight per emotion, as the loop pairs them by index.
    if (voice.has_value() && defaults.size() == static_cast<std::size_t>(voice->voice.emotions.size())) {
      juce::ValueTree style(PresetIds::style);
      for (int i = 0; i < voice->voice.emotions.size(); ++i) {
        juce::ValueTree weight(PresetIds::weight);
        weight.setProperty(PresetIds::name, voice->voice.emotions[i], nullptr);
        weight.setProperty(PresetIds::value, formatPresetWeight(defaults[static_cast<std::size_t>(i)]), nullptr);
        style.appendChild(weight, nullptr);
      }
      // Presets that are not tied to a speaker get the current voice's default style, because
      // emotion names depend on the voice. A node can have only one parent, so each preset
      // receives its own copy.
      for (juce::ValueTree group : presets) {
        const juce::String groupSpeaker = group[PresetIds::speaker].toString();
        if (groupSpeaker.isNotEmpty() && groupSpeaker != kEveryVoice) continue;
        for (juce::ValueTree preset : group)
          if (preset.getType() == PresetIds::preset) preset.appendChild(style.createCopy(), nullptr);
      }
      listing = true;
    }
  }

  // Silent, since a notification would run handleChange in the middle of the rebuild. The list of
  // presets is emptied along with the items to keep ids and indices in step.
  clear(juce::dontSendNotification);
  listedPresets.clear();
  if (listing) {
    // Ids start at 1 because a ComboBox uses 0 for "nothing selected". An unnamed preset is
    // skipped without using up an id: with names A, "", B, the ids are A 1 and B 2.
    int id = 1;
    for (const juce::ValueTree& group : presets) {
      const juce::String groupSpeaker = group[PresetIds::speaker].toString();
      if (groupSpeaker != kEveryVoice && groupSpeaker != speaker) continue;
      for (const juce::ValueTree& preset : group) {
        if (preset.getType() != PresetIds::preset) continue;
        const juce::String name = preset[PresetIds::name].toString();
        if (name.isEmpty()) continue;
        addItem(name, id++);
        listedPresets.push_back(preset);
      }
    }
    // Automatic presets come last, one per group without a speaker.
    std::vector<juce::ValueTree> automatic;
    for (const juce::ValueTree& group : presets)
      if (group[PresetIds::speaker].toString().isEmpty() && group.getNumChildren() > 0)
        automatic.push_back(group.getChild(0));
    for (const juce::ValueTree& preset : automatic) {
      // An automatic preset is left out when a listed one equals it in everything but the name.
      // The auto mark is dropped from this side only, as it would otherwise prevent any match with
      // a stored preset.
      const juce::ValueTree bare = withoutNames(preset, true);
      const bool shadowed = std::any_of(listedPresets.begin(), listedPresets.end(), [&](const juce::ValueTree& listed) {
        return withoutNames(listed, false).isEquivalentTo(bare);
      });
      if (shadowed) continue;
      addItem(preset[PresetIds::name].toString(), id++);
      listedPresets.push_back(preset);
    }
    addSeparator();
    // This entry takes the id after the last preset, which handleChange recognises as listed + 1.
    // It is not added to listedPresets.
    addItem(TRANS("Reorder Presets") + "...", id);
    setItemEnabled(id, fileHadPresets);
  }
  setEnabled(listing);
  // Puts the box in its neutral state; updateSelectedPreset turns name entry on again where it
  // applies.
  setTextWhenNothingSelected({});
  setEditableText(false);
}

// Gives -1 when no sentence is selected or the sentences differ, 0 when they agree but equal no
// listed preset, and otherwise the preset's item id. Sentences are compared with each other by
// their exact values, whereas presets are compared as formatted text.
int PresetSelector::getSelectionPresetId() const {
  const juce::ScopedLock held(editor.getProcessor().getProjectLock());
  std::vector<Utterance> sentences;
  for (const Clip& clip : editor.getSelectedClips())
    if (const auto sentence = clip.asUtterance()) sentences.push_back(*sentence);
  if (sentences.empty()) return -1;
  const Utterance& reference = sentences.front();
  const bool referenceHasPoint = reference.getNumStyleWaypoints() > 0;
  const std::vector<double> referenceWeights =
      referenceHasPoint ? reference.getStyleWaypoint(0).getValues() : std::vector<double>();
  for (std::size_t i = 1; i < sentences.size(); ++i) {
    for (const PresetParameter& row : getPresetParameters())
      if (sentences[i].getGlobalParameter(row.parameterId) != reference.getGlobalParameter(row.parameterId)) return -1;
    const bool hasPoint = sentences[i].getNumStyleWaypoints() > 0;
    if (hasPoint != referenceHasPoint) return -1;
    if (hasPoint && sentences[i].getStyleWaypoint(0).getValues() != referenceWeights) return -1;
  }
  return findMatchingPreset(reference);
}

// Has two outcomes. A disabled box or a mixed selection shows nothing and takes no text. Otherwise
// the matching preset is shown, or the invitation to type a name if none matches, and the text can
// be edited. The id is set silently, so showing a match does not apply the preset again.
void PresetSelector::updateSelectedPreset() {
  if (!isEnabled() || getSelectionPresetId() == -1) {
    setSelectedId(0, juce::dontSendNotification);
    setTextWhenNothingSelected({});
    setEditableText(false);
    return;
  }
  setSelectedId(getSelectionPresetId(), juce::dontSendNotification);
  setEditableText(true);
  setTextWhenNothingSelected(TRANS("Enter new name here"));
}

// Compares only what the preset holds, as text from the same formatters that write presets, so
// values that differ only below the written precision count as equal.
bool PresetSelector::presetMatches(const juce::ValueTree& preset, const Utterance& sentence) const {
  const juce::ScopedLock held(editor.getProcessor().getProjectLock());
  for (const juce::ValueTree& child : preset) {
    if (const PresetParameter* row = findPresetParameter(child.getType())) {
      if (formatPresetParameter(sentence.getGlobalParameter(row->parameterId)) != child[PresetIds::value].toString())
        return false;
    } else if (child.getType() == PresetIds::style) {
      const auto voice = voiceOf(firstMonitoredSentence());
      if (!voice.has_value() || sentence.getNumStyleWaypoints() <= 0) return false;
      const std::vector<double> weights = sentence.getStyleWaypoint(0).getValues();
      const juce::StringArray& names = voice->voice.emotions;
      // With equal counts, each weight is then looked up by name, so the order in the preset does
      // not matter: for the emotions happy, sad, a "sad" entry is compared with weights[1].
      if (child.getNumChildren() != names.size()) return false;
      for (const juce::ValueTree& weight : child) {
        const int index = names.indexOf(weight[PresetIds::name].toString());
        if (index < 0 || static_cast<std::size_t>(index) >= weights.size()) return false;
        if (formatPresetWeight(weights[static_cast<std::size_t>(index)]) != weight[PresetIds::value].toString())
          return false;
      }
    }
  }
  return true;
}

// Returns the item id, not the index, and 0 for no match. The first match wins, so a stored preset
// goes before an automatic one.
int PresetSelector::findMatchingPreset(const Utterance& sentence) const {
  for (std::size_t i = 0; i < listedPresets.size(); ++i)
    if (presetMatches(listedPresets[i], sentence)) return static_cast<int>(i) + 1;
  return 0;
}

// Gives an invalid tree when the waypoint, its sentence or its track is invalid. The values are
// written with the formatters presetMatches uses, so the new preset is recognised as the
// sentence's own.
juce::ValueTree PresetSelector::createPresetFromSentence(const StyleWaypoint& waypoint, const juce::String& name) const {
  const juce::ScopedLock held(editor.getProcessor().getProjectLock());
  if (!waypoint.isValid()) return {};
  const Utterance sentence = waypoint.getUtterance();
  const SpeechTrack track = sentence.isValid() ? sentence.getTrack() : SpeechTrack();
  if (!track.isValid()) return {};
  juce::ValueTree preset(PresetIds::preset);
  if (name.isNotEmpty()) preset.setProperty(PresetIds::name, name, nullptr);
  if (const juce::String speaker = track.getSpeaker(); speaker.isNotEmpty())
    preset.setProperty(PresetIds::speaker, speaker, nullptr);
  for (const PresetParameter& row : getPresetParameters()) {
    juce::ValueTree parameter(row.nodeType);
    parameter.setProperty(PresetIds::value, formatPresetParameter(sentence.getGlobalParameter(row.parameterId)),
                          nullptr);
    preset.appendChild(parameter, nullptr);
  }
  if (const auto voice = track.getVoiceInformation()) {
    // The voice's own speaker name, when known, replaces the track's.
    preset.setProperty(PresetIds::speaker, voice->speaker.speakerName, nullptr);
    const std::vector<double> weights = waypoint.getValues();
    const juce::StringArray& names = voice->voice.emotions;
    // The style is left out when weights and emotions do not pair up; the preset then holds only
    // the global parameters.
    if (weights.size() == static_cast<std::size_t>(names.size())) {
      juce::ValueTree style(PresetIds::style);
      for (int i = 0; i < names.size(); ++i) {
        juce::ValueTree weight(PresetIds::weight);
        weight.setProperty(PresetIds::name, names[i], nullptr);
        weight.setProperty(PresetIds::value, formatPresetWeight(weights[static_cast<std::size_t>(i)]), nullptr);
        style.appendChild(weight, nullptr);
      }
      preset.appendChild(style, nullptr);
    }
  }
  return preset;
}

bool PresetSelector::parsePresets(const juce::String& text) { return parsePresetsJson(text, presets); }

juce::String PresetSelector::createPresetsJson() const { return loquen::createPresetsJson(presets); }

// The flag is the result of the last load and is false when refreshPresets found no speaker and
// loaded nothing.
bool PresetSelector::savePresets() { return savePresetFile(presetFile(), presets, presetFileWritable); }

void PresetSelector::handleChange() {
  if (utteranceMonitors.empty()) return;
  const juce::ScopedLock held(editor.getProcessor().getProjectLock());
  const int id = getSelectedId();
  const int listed = static_cast<int>(listedPresets.size());
  // An editable ComboBox reports 0 when its text is not that of the selected item, so this branch
  // handles a typed name: it renames the preset the sentence matches, or stores a new one.
  if (id == 0) {
    const juce::String text = getText();
    if (text.isEmpty()) {
      updateSelectedPreset();
      return;
    }
    const Utterance first = firstMonitoredSentence();
    const int match = findMatchingPreset(first);
    // The automatic preset is not renamed; typing a name while it is shown creates a new preset
    // with its values. The id is turned back into an index by subtracting 1.
    if (match != 0 && !static_cast<bool>(listedPresets[static_cast<std::size_t>(match - 1)][PresetIds::autoValue])) {
      // listedPresets shares its nodes with the preset tree, so the rename is part of what is
      // saved next.
      listedPresets[static_cast<std::size_t>(match - 1)].setProperty(PresetIds::name, text, nullptr);
      savePresets();
    } else {
      juce::ValueTree preset = createPresetFromSentence(first.getStyleWaypoint(0), text);
      if (preset.isValid()) {
        const juce::String speaker = first.getTrack().getSpeaker();
        juce::ValueTree group = presets.getChildWithProperty(PresetIds::speaker, speaker);
        // The speaker's group is created with its first preset.
        if (!group.isValid() || group.getType() != PresetIds::group) {
          group = juce::ValueTree(PresetIds::group);
          group.setProperty(PresetIds::speaker, speaker, nullptr);
          presets.appendChild(group, nullptr);
        }
        group.appendChild(preset, nullptr);
        savePresets();
      }
    }
    refreshPresets();
    updateSelectedPreset();
  } else if (id >= 1 && id <= listed) {
    // With no common speaker the choice is not applied, and the box goes back to what the
    // sentences really hold.
    if (getCurrentSpeaker().isEmpty()) {
      updateSelectedPreset();
      return;
    }
    applyPreset(listedPresets[static_cast<std::size_t>(id - 1)]);
  } else if (id == listed + 1) {
    // The box shows the entry's text until the dialog's closing callback selects the matching
    // preset again.
    openPresetDialog();
  } else {
    updateSelectedPreset();
  }
}

// Writes the preset to every monitored sentence as one undo step, which stays open until the
// function returns. Parameters the preset does not hold keep their values.
void PresetSelector::applyPreset(const juce::ValueTree& preset) {
  juce::UndoManager& undoManager = editor.getUndoManager();
  const LoquenProcessorImpl::ScopedUndoTransaction step(&undoManager, "Apply Preset Parameters", &editor);
  for (const auto& monitor : utteranceMonitors) {
    const Utterance& sentence = monitor->getNode();
    for (const PresetParameter& row : getPresetParameters()) {
      const juce::ValueTree parameter = preset.getChildWithName(row.nodeType);
      if (!parameter.isValid()) continue;
      const juce::var value = parameter[PresetIds::value];
      // Only text and numbers are taken, so a missing value does not become 0. Text is converted
      // by juce::var: "0.5" gives 0.5.
      if (value.isString() || value.isDouble() || value.isInt() || value.isInt64())
        sentence.setGlobalParameter(row.parameterId, static_cast<double>(value), &undoManager);
    }
    const juce::ValueTree style = preset.getChildWithName(PresetIds::style);
    const auto voice = voiceOf(sentence);
    if (sentence.getNumStyleWaypoints() <= 0 || !style.isValid() || !voice.has_value()) continue;
    const juce::StringArray& names = voice->voice.emotions;
    // Weights are placed by emotion name; those whose name the voice lacks are set aside as
    // leftovers.
    std::vector<std::optional<juce::String>> slots(static_cast<std::size_t>(names.size()));
    std::vector<juce::String> leftovers;
    for (const juce::ValueTree& weight : style) {
      if (weight.getType() != PresetIds::weight) continue;
      const int index = names.indexOf(weight[PresetIds::name].toString());
      if (index >= 0)
        slots[static_cast<std::size_t>(index)] = weight[PresetIds::value].toString();
      else
        leftovers.push_back(weight[PresetIds::value].toString());
    }
    // A single unknown name is taken to belong to the one emotion left empty. With the emotions
    // happy, sad, calm and the weights happy 0.2, sad 0.3, glad 0.5, calm gets 0.5. Two or more
    // unknown names would be ambiguous, so the style is skipped; the parameters set above stay.
    if (leftovers.size() >= 2) continue;
    bool complete = true;
    for (auto& slot : slots) {
      if (slot.has_value()) continue;
      if (leftovers.empty()) {
        complete = false;
        break;
      }
      slot = leftovers.back();
      leftovers.pop_back();
    }
    // An emotion still without a weight also leaves this sentence's style unchanged.
    if (!complete) continue;
    std::vector<double> weights;
    for (const auto& slot : slots) weights.push_back(slot->getDoubleValue());
    sentence.getStyleWaypoint(0).setValues(weights, &undoManager, true);
  }
  updateSelectedPreset();
}

// The editor works on the same nodes as this selector, as copies of a ValueTree handle share their
// data. A deep copy is taken first, so the callback can tell whether anything changed.
void PresetSelector::openPresetDialog() {
  const juce::ValueTree before = presets.createCopy();
  const Utterance first = firstMonitoredSentence();
  const juce::String speaker = first.isValid() ? first.getTrack().getSpeaker() : juce::String();
  auto content = std::make_unique<PresetEditor>(presets, speaker);
  // The window takes its size from the content, so this comes before the launch.
  content->setSize(400, 300);
  juce::DialogWindow::LaunchOptions options;
  options.dialogTitle = TRANS("Preset Parameters");
  options.dialogBackgroundColour = findColour(kDialogBackgroundColourId);
  options.content.setOwned(content.release());
  options.componentToCentreAround = &editor;
  options.escapeKeyTriggersCloseButton = true;
  options.useNativeTitleBar = false;
  options.resizable = true;
  options.useBottomRightCornerResizer = false;
  juce::DialogWindow* window = options.launchAsync();
  dialog = window;
  juce::Component::SafePointer<PresetSelector> self(this);
  // launchAsync returns at once, so saving waits for this callback. It saves before refreshing,
  // because the refresh empties the tree that holds the edits, and does nothing if the selector
  // was deleted meanwhile.
  juce::ModalComponentManager::getInstance()->attachCallback(
      window, juce::ModalCallbackFunction::create([self, before](int) {
        auto* selector = self.getComponent();
        if (selector == nullptr) return;
        if (!selector->presets.isEquivalentTo(before)) selector->savePresets();
        selector->refreshPresets();
        selector->updateSelectedPreset();
      }));
}

}  // namespace loquen
