/*
 * Opens, upgrades, saves and resets the project, and tracks whether it has unsaved changes.
 * Opening reads the file, starts a new project, checks the format version, then loads an upgraded
 * copy of the tree. Saving writes a copy in file form, with relative audio paths and frame styles
 * packed into text, which the upgrade reverses on loading. The saved state is remembered as a
 * count of undo steps, and noteProjectEdit catches the edits that this count alone would miss.
 */
#include "processor/project_impl.h"

#include "app/platform/file_choosers.h"

#include "constants/application_info.h"
#include "data/project_tree.h"
#include "plml/plml_utilities.h"
#include "processor/project_stream.h"

namespace loquen::LoquenProcessorImpl {

namespace {

constexpr const char* kProjectTag = "plqprj";

juce::ValueTree clipsOf(const juce::ValueTree& track) { return track.getChildWithName(ids::Clips); }

bool isTrackNode(const juce::ValueTree& node) { return node.hasType(ids::Track) || node.hasType(ids::AudioTrack); }

// Version 6: "Contents" becomes "Clips" at its position, "plml" becomes a
// "SynthesisData" child without byte indexes, the pan is divided by 100.
void upgradeVersion6Track(juce::ValueTree track) {
  const juce::String pan = track[ids::pan].toString();
  // A pan of "50" becomes "0.500"; a missing or empty one is left alone.
  if (pan.isNotEmpty()) track.setProperty(ids::pan, juce::String(pan.getDoubleValue() / 100.0, 3), nullptr);

  juce::ValueTree clips(ids::Clips);
  juce::ValueTree contents = track.getChildWithName(ids::Contents);
  if (!contents.isValid()) {
    track.appendChild(clips, nullptr);
    return;
  }
  const int index = track.indexOf(contents);
  track.removeChild(contents, nullptr);
  track.addChild(clips, index, nullptr);
  // A node can have only one parent, so each child is detached before it is appended; taking child
  // 0 each time keeps the order and ends the loop.
  while (contents.getNumChildren() > 0) {
    juce::ValueTree child = contents.getChild(0);
    contents.removeChild(0, nullptr);
    if (child.hasType(ids::Utterance)) {
      if (child.getChildWithName(ids::SynthesisData).isValid()) {
        child.removeProperty(ids::plml, nullptr);
      } else {
        const juce::String markup = child[ids::plml].toString();
        child.removeProperty(ids::plml, nullptr);
        // Markup that does not parse leaves the sentence without synthesis data, but the sentence
        // itself is still moved.
        if (auto parsed = PlmlUtilities::parseContent(markup)) {
          PlmlUtilities::removeByteIndexes(*parsed);
          juce::ValueTree data(ids::SynthesisData);
          data.setProperty(ids::data, PlmlUtilities::toMarkupString(*parsed), nullptr);
          child.addChild(data, 0, nullptr);
        }
      }
    }
    clips.appendChild(child, nullptr);
  }
}

void clampHuskyShift(juce::ValueTree utterance) {
  juce::ValueTree husky = utterance.getChildWithName(ids::HuskyShift);
  if (!husky.isValid() || !husky.hasProperty(ids::value)) return;
  // Text that is not a number reads as 0 and so stays as it is; 12.5 becomes "10.00", and values
  // from -10 to 10 keep their written form.
  const double value = husky[ids::value].toString().getDoubleValue();
  if (value < -10.0) husky.setProperty(ids::value, "-10.00", nullptr);
  if (value > 10.0) husky.setProperty(ids::value, "10.00", nullptr);
}

// Turns the packed text into one Value child per comma-separated entry: "12:1:0.5:0.7,20" gives
// pos "12" with value "0.5,0.7", then pos "20" without a value. The field between the first two
// colons is not kept; createProjectTreeForSaving writes it as 1.
void expandFrameStyle(juce::ValueTree utterance) {
  juce::ValueTree style = utterance.getChildWithName(ids::FrameStyle);
  if (!style.isValid()) return;
  const juce::String text = style[ids::values].toString();
  if (text.isEmpty()) return;
  style.removeProperty(ids::values, nullptr);
  int start = 0;
  const int length = text.length();
  while (start < length) {
    int end = text.indexOfChar(start, ',');
    if (end < 0) end = length;
    int firstColon = text.indexOfChar(start, ':');
    const int posEnd = (firstColon < 0 || firstColon > end) ? end : firstColon;
    juce::ValueTree value(ids::Value);
    value.setProperty(ids::pos, text.substring(start, posEnd), nullptr);
    if (firstColon >= 0 && firstColon < end) {
      const int secondColon = text.indexOfChar(firstColon + 1, ':');
      if (secondColon >= 0 && secondColon < end)
        value.setProperty(ids::value, text.substring(secondColon + 1, end).replaceCharacter(':', ','), nullptr);
    }
    style.appendChild(value, nullptr);
    start = end + 1;
  }
}

// The order of the stages matters: foreign clips are removed and incomplete sentences lose their
// start first, so that the sorting below works only from starts that count.
void tidyClips(const juce::ValueTree& track) {
  juce::ValueTree clips = clipsOf(track);
  if (!clips.isValid()) return;
  const juce::Identifier wanted = track.hasType(ids::Track) ? ids::Utterance : ids::AudioClip;
  // The index moves on only when a clip is kept, since a removal shifts the next clip into place
  // i.
  for (int i = 0; i < clips.getNumChildren();) {
    juce::ValueTree clip = clips.getChild(i);
    if (!clip.hasType(wanted)) {
      clips.removeChild(i, nullptr);
      continue;
    }
    if (clip.hasType(ids::Utterance)) {
      // A sentence lacking either its start or its text loses both, along with its synthesis data;
      // the missing text later marks a borrowed start as temporary.
      if (!clip.hasProperty(ids::start) || clip[ids::text].toString().isEmpty()) {
        for (int c = clip.getNumChildren(); --c >= 0;)
          if (clip.getChild(c).hasType(ids::SynthesisData)) clip.removeChild(c, nullptr);
        clip.removeProperty(ids::start, nullptr);
        clip.removeProperty(ids::text, nullptr);
      }
      clampHuskyShift(clip);
    }
    ++i;
  }

  int last = 0;  // position (from 1) of the last clip with a start
  for (int i = 0; i < clips.getNumChildren(); ++i)
    if (clips.getChild(i).hasProperty(ids::start)) last = i + 1;
  if (last >= 2) {
    juce::var next;
    // Clips without a start borrow that of the next placed clip, so the sort carries them along in
    // front of it. Starts of none, 5, none, 3 become 5, 5, 3, 3.
    for (int i = last - 1; i >= 0; --i) {
      juce::ValueTree clip = clips.getChild(i);
      if (clip.hasProperty(ids::start))
        next = clip[ids::start];
      else
        clip.setProperty(ids::start, next, nullptr);
    }
    const auto startOf = [&clips](int i) { return clips.getChild(i)[ids::start].toString().getDoubleValue(); };
    // This insertion sort is stable: a clip moves only past strictly later starts, so a borrower
    // stays ahead of its lender. The example ends up as third, fourth, first, second. Clips from
    // index `last` on have no start and stay at the tail.
    for (int i = 1; i < last; ++i) {
      const double key = startOf(i);
      int j = i;
      while (j > 0 && startOf(j - 1) > key) --j;
      if (j != i) clips.moveChild(i, j, nullptr);
    }
    for (int i = 0; i < clips.getNumChildren(); ++i) {
      juce::ValueTree clip = clips.getChild(i);
      if ((clip.hasType(ids::Utterance) && !clip.hasProperty(ids::text)) ||
          (clip.hasType(ids::AudioClip) && !clip.hasProperty(ids::path)))
        clip.removeProperty(ids::start, nullptr);
    }
  }

  for (int i = 0; i < clips.getNumChildren(); ++i)
    if (clips.getChild(i).hasType(ids::Utterance)) expandFrameStyle(clips.getChild(i));
}

}  // namespace

std::pair<bool, juce::String> checkProjectCompatibility(const juce::ValueTree& tree) {
  const juce::var stored = tree[ids::format_version];
  // A missing version, or one of another type, counts as 0 and is refused; the text "7" converts
  // to 7 and is accepted.
  const int version = (stored.isInt() || stored.isInt64() || stored.isDouble() || stored.isString())
                          ? static_cast<int>(stored)
                          : 0;
  if (version == 6 || version == 7) return {true, {}};
  const juce::String editorVersion = tree[ids::editor_version].toString();
  if (editorVersion.isNotEmpty())
    // clang-format off
    return {false, TRANS("The project was saved using Kavenor Loqua @EDITOR_VERSION@.\nPlease use the latest version of Kavenor Loqua downloaded from our website.").replace("@EDITOR_VERSION@", editorVersion)};
    // clang-format on
  return {false, TRANS("The project is incompatible with this Kavenor Loqua.")};
}

juce::ValueTree upgradeProjectTree(const juce::ValueTree& source, const juce::File& file) {
  juce::ValueTree tree = source.createCopy();
  // A tree without a version is taken as version 7, so it skips the version 6 step but is still
  // tidied.
  const int version = tree.hasProperty(ids::format_version) ? static_cast<int>(tree[ids::format_version]) : 7;
  if (version != 7) tree.setProperty(ids::format_version, ids::kFormatVersion, nullptr);
  tree.setProperty(ids::editor_version, ApplicationInfo::version, nullptr);

  juce::ValueTree tracks = tree.getChildWithName(ids::Tracks);
  // Has to run before tidyClips, which looks for the Clips node created here.
  if (version <= 6)
    for (int i = 0; i < tracks.getNumChildren(); ++i)
      if (tracks.getChild(i).hasType(ids::Track)) upgradeVersion6Track(tracks.getChild(i));

  for (int i = 0; i < tracks.getNumChildren(); ++i)
    if (isTrackNode(tracks.getChild(i))) tidyClips(tracks.getChild(i));

  // Without a file there is no folder to resolve against, and relative audio paths stay as they
  // are. For a project in /music, "takes/a.wav" becomes "/music/takes/a.wav".
  if (file.getFullPathName().isNotEmpty()) {
    const juce::File base = file.isDirectory() ? file : file.getParentDirectory();
    for (int i = 0; i < tracks.getNumChildren(); ++i) {
      juce::ValueTree track = tracks.getChild(i);
      if (!track.hasType(ids::AudioTrack)) continue;
      juce::ValueTree clips = clipsOf(track);
      for (int c = 0; c < clips.getNumChildren(); ++c) {
        juce::ValueTree clip = clips.getChild(c);
        if (!clip.hasType(ids::AudioClip)) continue;
        const juce::String path = clip[ids::path].toString();
        if (path.isNotEmpty() && !juce::File::isAbsolutePath(path))
          clip.setProperty(ids::path, base.getChildFile(path).getFullPathName(), nullptr);
      }
    }
  }
  return tree;
}

// Works on a copy, so the live project keeps its absolute paths and its Value nodes.
juce::ValueTree createProjectTreeForSaving(const juce::ValueTree& root, const juce::File& targetFile) {
  juce::ValueTree tree = root.createCopy();
  const juce::File folder = targetFile.getParentDirectory();
  juce::ValueTree tracks = tree.getChildWithName(ids::Tracks);
  for (int i = 0; i < tracks.getNumChildren(); ++i) {
    juce::ValueTree track = tracks.getChild(i);
    juce::ValueTree clips = clipsOf(track);
    for (int c = 0; c < clips.getNumChildren(); ++c) {
      juce::ValueTree clip = clips.getChild(c);
      if (track.hasType(ids::AudioTrack) && clip.hasType(ids::AudioClip)) {
        juce::String path = clip[ids::path].toString();
        if (path.isEmpty()) continue;
        if (juce::File::isAbsolutePath(path)) path = juce::File(path).getRelativePathFrom(folder);
        clip.setProperty(ids::path, path.replaceCharacter('\\', '/'), nullptr);
      } else if (track.hasType(ids::Track) && clip.hasType(ids::Utterance)) {
        juce::ValueTree style = clip.getChildWithName(ids::FrameStyle);
        if (!style.isValid()) continue;
        juce::StringArray entries;
        for (int v = 0; v < style.getNumChildren(); ++v) {
          const juce::ValueTree value = style.getChild(v);
          // Pos "12" with value "0.5,0.7" becomes "12:1:0.5:0.7"; commas inside the value turn
          // into colons because a comma separates the entries.
          entries.add(value[ids::pos].toString() + ":1:" + value[ids::value].toString().replaceCharacter(',', ':'));
        }
        style.removeAllChildren(nullptr);
        style.setProperty(ids::values, entries.joinIntoString(","), nullptr);
      }
    }
  }
  return tree;
}

ProjectImpl::~ProjectImpl() = default;

void ProjectImpl::showProjectError(const juce::String& text) {
  juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, TRANS("Error"), text);
}

void ProjectImpl::reportError(const juce::String& text) {
  lastErrorMessage = text;
  showProjectError(text);
}

bool ProjectImpl::openProject(const juce::File& file) {
  if (file.getFullPathName().isEmpty()) return false;
  juce::MemoryBlock bytes;
  // The whole file is read before the project is touched, so an unreadable file leaves the open
  // project in place. After newProject, a failure leaves the new project instead.
  if (!isRegularFile(file) || !file.loadFileAsData(bytes)) {
    reportError(TRANS("Failed to open project:") + " " + file.getFullPathName());
    return false;
  }
  newProject();
  const auto tree = readTreeStream(bytes.getData(), bytes.getSize());
  if (!tree) {
    reportError(TRANS("Failed to load project:") + " " + file.getFullPathName());
    return false;
  }
  const auto [compatible, reason] = checkProjectCompatibility(*tree);
  if (!compatible) {
    reportError(TRANS("Failed to load project:") + " " + file.getFullPathName() + "\n\n" + reason);
    return false;
  }
  loadProjectTree(upgradeProjectTree(*tree, file));
  // Loading must be neither undoable nor counted as an edit: without a saved mark,
  // hasUnsavedChanges reports true as soon as the undo list has a step.
  projectUndoManager().clearUndoHistory();
  clearSavedMark();
  setProjectFile(file);
  projectChangedForHost();
  return true;
}

bool ProjectImpl::saveProject(const juce::File& file) {
  if (file.getFullPathName().isEmpty()) return false;
  const juce::ValueTree form = createProjectTreeForSaving(getProjectRootForSaving(), file);
  juce::String reason;
  const bool saved = writeFileThroughTemporary(
      file, kProjectTag,
      [&form](juce::OutputStream& out) {
        form.writeToStream(out);
        return true;
      },
      &reason);
  if (!saved) {
    // The old file is untouched; the user learns which file and why.
    reportError(TRANS("Failed to save project:") + " " + file.getFullPathName() + "\n\n" + reason);
    return false;
  }
  markSaved();
  setProjectFile(file);
  projectChangedForHost();
  return true;
}

void ProjectImpl::saveProjectAs(juce::Component* parent, std::function<void(bool)> callback, bool useKnownFile) {
  // A failed save to the known file has already shown its error and falls through to the dialog,
  // where another place can be picked.
  if (useKnownFile && projectFile.getFullPathName().isNotEmpty() && saveProject(projectFile)) {
    if (callback) callback(true);
    return;
  }
  const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                    juce::FileBrowserComponent::warnAboutOverwriting;
  FileChoosers::get().browse({TRANS("Save Project"), projectFile, "*.plqprj", flags}, parent,
                             [alive = lifetimeToken(), this, callback](const juce::File& picked) {
                               // The dialog answers later, when this object may be gone, so the
                               // token is tested before a member is used. An empty file means
                               // nothing was picked, and the callback is then not called.
                               if (alive.expired() || picked.getFullPathName().isEmpty()) return;
                               const bool saved = saveProject(withProjectExtension(picked));
                               if (callback) callback(saved);
                             });
}

juce::File ProjectImpl::withProjectExtension(const juce::File& typed) {
  // A typed name without the project's extension gets it, as the Open
  // dialog lists only such files ("take.v2" becomes "take.v2.plqprj").
  if (typed.hasFileExtension(".plqprj")) return typed;
  return typed.getSiblingFile(typed.getFileName() + ".plqprj");
}

void ProjectImpl::newProject() {
  setProjectFile(juce::File());
  resetProjectTrackCounters();
  buildNewProjectContent();
  // Cleared after the content is built, so that building it cannot be undone and the new project
  // starts without unsaved changes.
  projectUndoManager().clearUndoHistory();
  clearSavedMark();
  sendChangeMessage();
  projectChangedForHost();
}

void ProjectImpl::markSaved() {
  hasSavedPoint = true;
  savedUndoCount = projectUndoManager().getUndoDescriptions().size();
  savedPointLost = false;
}

void ProjectImpl::clearSavedMark() {
  hasSavedPoint = false;
  savedUndoCount = 0;
  savedPointLost = false;
}

void ProjectImpl::noteProjectEdit() {
  juce::UndoManager& undo = projectUndoManager();
  if (!hasSavedPoint || savedPointLost || undo.isPerformingUndoRedo()) return;
  const int position = undo.getUndoDescriptions().size();
  // An edit joins the current transaction when one is open, else starts one
  // after the current position; either way the later ones are dropped.
  const bool joinsCurrent = undo.getNumActionsInCurrentTransaction() > 0;
  // The count alone cannot tell a replaced step from the saved one. Saved at 5, undone to 3 and
  // then edited, the list can grow back to 5 with other content; an edit joining step 5 changes it
  // while the count stays 5.
  if (position < savedUndoCount || (position == savedUndoCount && joinsCurrent && position > 0)) savedPointLost = true;
}

bool ProjectImpl::hasUnsavedChanges() {
  const int undoCount = projectUndoManager().getUndoDescriptions().size();
  if (!hasSavedPoint) return undoCount > 0;
  // Saved at 5, one undo gives 4 and reports changes; a redo back to 5 reports none, unless the
  // saved point was lost.
  return savedPointLost || undoCount != savedUndoCount;
}

juce::String ProjectImpl::getProjectName() const {
  if (projectFile.getFullPathName().isEmpty()) return {};
  // "take.plqprj" gives "take", while a file with another extension keeps its full name.
  if (projectFile.getFileExtension() == ".plqprj") return projectFile.getFileNameWithoutExtension();
  return projectFile.getFileName();
}

void ProjectImpl::setProjectFile(const juce::File& file) {
  // Setting the same path again returns early, so listeners hear only of a change.
  if (projectFile.getFullPathName().equalsIgnoreCase(file.getFullPathName())) return;
  projectFile = file;
  sendChangeMessage();
}

}  // namespace loquen::LoquenProcessorImpl
