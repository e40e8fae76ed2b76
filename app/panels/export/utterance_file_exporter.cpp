/*
 * Exports rows one after another on a worker thread, which turns each waiting row into a checked,
 * unused file name and then into files. The worker takes a row under the lock, waits for its audio
 * when a WAV is asked for, writes without the lock, and takes the lock again to record the result.
 * Polling getters share only the state and result vectors with it, so the lock is held briefly.
 * The free functions at the end hold the naming rules. A row leaves the waiting state once and
 * never returns to it.
 */
#include "panels/export/utterance_file_exporter.h"

#include "panels/export/export_text_file.h"
#include "panels/export/export_wav_file.h"

namespace loquen {

namespace {

// The longest pause between two looks at the audio cache; notify from stopExport ends it early.
constexpr int kAudioWaitMs = 20;
constexpr int kFinishWaitMs = 1000;

}  // namespace

UtteranceFileExporter::UtteranceFileExporter(std::shared_ptr<SentenceAudioSource> audioSource,
                                             std::vector<Utterance> rows, std::vector<juce::String> rowNames,
                                             const std::vector<bool>& targets, juce::File exportFolder,
                                             int types, bool overwriteFiles, int bits, juce::String eol)
    : juce::Thread("Kavenor Loqua file export"),
      audio(std::move(audioSource)),
      items(std::move(rows)),
      names(std::move(rowNames)),
      folder(std::move(exportFolder)),
      fileTypes(types),
      overwrite(overwriteFiles),
      bitsPerSample(bits),
      lineEnding(std::move(eol)) {
  // run and the naming code index names by row, so the vector must be as long as items. With 3
  // rows and 1 name, rows 1 and 2 get empty names, which legalRowFileName later replaces.
  names.resize(items.size());
  rowStates.assign(items.size(), waiting);
  rowResults.assign(items.size(), 0);
  for (size_t row = 0; row < items.size(); ++row)
    if (row >= targets.size() || !targets[row]) rowStates[row] = notTarget;
}

// The worker uses the members of this object, so it has to be gone before they are destroyed. A
// timeout of -1 waits without limit, so a write in progress is finished first.
UtteranceFileExporter::~UtteranceFileExporter() {
  stopExport();
  stopThread(-1);
}

// run takes only waiting rows, so a second start after the export has ended writes nothing again.
void UtteranceFileExporter::start() {
  if (!isThreadRunning()) startThread();
}

// The exit flag is set before the wake-up, so that the woken loop in run sees it at its next check
// instead of waiting another step.
void UtteranceFileExporter::stopExport() {
  signalThreadShouldExit();
  notify();
}

bool UtteranceFileExporter::waitUntilFinished() { return waitForThreadToExit(kFinishWaitMs); }

// A row out of range reads as notTarget, for which rowStateToText gives an empty text, so a caller
// need not check its index first.
int UtteranceFileExporter::getRowState(int row) const {
  const juce::ScopedLock held(lock);
  return row >= 0 && row < static_cast<int>(rowStates.size()) ? rowStates[static_cast<size_t>(row)] : notTarget;
}

int UtteranceFileExporter::getRowResult(int row) const {
  const juce::ScopedLock held(lock);
  return row >= 0 && row < static_cast<int>(rowResults.size()) ? rowResults[static_cast<size_t>(row)] : 0;
}

std::vector<int> UtteranceFileExporter::getRowStates() const {
  const juce::ScopedLock held(lock);
  return rowStates;
}

int UtteranceFileExporter::countDoneRows() const {
  const juce::ScopedLock held(lock);
  return static_cast<int>(std::count(rowStates.begin(), rowStates.end(), static_cast<int>(done)));
}

bool UtteranceFileExporter::hasFailedRows() const {
  const juce::ScopedLock held(lock);
  return std::find(rowStates.begin(), rowStates.end(), static_cast<int>(failed)) != rowStates.end();
}

bool UtteranceFileExporter::hasCanceledRows() const {
  const juce::ScopedLock held(lock);
  return std::find(rowStates.begin(), rowStates.end(), static_cast<int>(canceled)) != rowStates.end();
}

// Also true for a failed row that got some of its files onto the disk, since the result keeps the
// bits written before the failure.
bool UtteranceFileExporter::hasWrittenFiles() const {
  const juce::ScopedLock held(lock);
  return std::any_of(rowResults.begin(), rowResults.end(), [](int result) { return result != 0; });
}

void UtteranceFileExporter::setRowState(int row, int state) {
  const juce::ScopedLock held(lock);
  rowStates[static_cast<size_t>(row)] = state;
}

// Rows already done or failed, and those that were no target, keep their state.
void UtteranceFileExporter::cancelUnfinishedRows() {
  const juce::ScopedLock held(lock);
  for (int& state : rowStates)
    if (state == waiting || state == synthesizing) state = canceled;
}

void UtteranceFileExporter::run() {
  for (int row = 0; row < static_cast<int>(items.size()); ++row) {
    {
      // The check and the change to synthesizing share one lock, so a poller sees either the old
      // or the new state. The inner braces release the lock before the wait for audio and the disk
      // work.
      const juce::ScopedLock held(lock);
      if (rowStates[static_cast<size_t>(row)] != waiting) continue;
      rowStates[static_cast<size_t>(row)] = synthesizing;
    }
    const Utterance& sentence = items[static_cast<size_t>(row)];

    // A WAV file needs the complete audio, which the synthesis threads
    // produce on their own schedule. A sentence that can never get it ends
    // at once instead of waiting for a stop.
    std::shared_ptr<const ClipAudioBuffer> entry;
    bool blocked = false;
    if ((fileTypes & wavFile) != 0) {
      while ((entry = audio->findCompleteAudio(sentence)) == nullptr) {
        if (threadShouldExit()) break;
        if (audio->isSynthesisBlocked(sentence)) {
          blocked = true;
          break;
        }
        wait(kAudioWaitMs);
      }
    }
    // Checked before blocked, so a stop makes the current row canceled rather than failed. It is
    // also reached without a WAV type, which ends an export of texts or labels between two rows.
    if (threadShouldExit()) {
      cancelUnfinishedRows();
      return;
    }
    if (blocked) {
      setRowState(row, failed);
      continue;
    }

    const int result = writeSentenceFiles(row, entry.get());
    // Result and state change under one lock, so whoever sees the row done also finds its result
    // set. A row is done only if each requested type was written: with types 7 and result 5 it is
    // failed.
    const juce::ScopedLock held(lock);
    rowResults[static_cast<size_t>(row)] = result;
    rowStates[static_cast<size_t>(row)] = result == fileTypes ? done : failed;
  }
}

// Returns the bits of the files written; entry is null when no WAV was asked for. The files are
// tried in the order WAV, text, labels, and a failed WAV or text skips those after it. With types
// 7, a text that fails after the WAV gives 1.
int UtteranceFileExporter::writeSentenceFiles(int row, const ClipAudioBuffer* entry) {
  const juce::String name = makeUniqueFileName(row);
  // Nothing is created or written outside the export folder.
  if (name.isEmpty() || !staysInsideFolder(folder, name)) return 0;
  const juce::File wav = folder.getChildFile(name + ".wav");
  // The name may contain folders, as in "a/b", so the parent of the file is created and not just
  // the export folder.
  if (wav.getParentDirectory().createDirectory().failed()) return 0;

  const Utterance& sentence = items[static_cast<size_t>(row)];
  int result = 0;
  if (entry != nullptr) {
    if (!replaceFileWithWav(wav, *entry, bitsPerSample)) return 0;
    result = wavFile;
  }
  if ((fileTypes & textFile) != 0) {
    if (!replaceFileWithText(folder.getChildFile(name + ".txt"), "txt", sentence.getText(), lineEnding))
      return result;
    result |= textFile;
  }
  if ((fileTypes & labelFile) != 0 &&
      replaceFileWithText(folder.getChildFile(name + ".lab"), "lab", sentence.makeLabelText(), lineEnding))
    result |= labelFile;
  return result;
}

// All files of a row share the one name found here, so a number added for one type applies to the
// others too. The key is recorded even if writing fails later, so no later row takes that name.
juce::String UtteranceFileExporter::makeUniqueFileName(int row) {
  juce::String name = legalRowFileName(names[static_cast<size_t>(row)], items[static_cast<size_t>(row)]);
  if (!isNameFree(name)) name = numberTakenName(name, [this](const juce::String& c) { return isNameFree(c); });
  usedNames.add(LoquenProcessorEditorImpl::exportNameKey(name));
  return name;
}

// Names given out in this run stay taken even with overwrite on. Two rows named "a" become "a" and
// "a(2)" instead of the second replacing the first.
bool UtteranceFileExporter::isNameFree(const juce::String& name) const {
  return !usedNames.contains(LoquenProcessorEditorImpl::exportNameKey(name)) &&
         (overwrite || !anyTargetFileExists(name));
}

// Only the requested types count: an existing "a.txt" does not block "a" in an export of WAV files
// alone.
bool UtteranceFileExporter::anyTargetFileExists(const juce::String& name) const {
  const struct {
    int type;
    const char* extension;
  } kinds[] = {{wavFile, ".wav"}, {textFile, ".txt"}, {labelFile, ".lab"}};
  for (const auto& kind : kinds)
    if ((fileTypes & kind.type) != 0 && folder.getChildFile(name + kind.extension).exists()) return true;
  return false;
}

juce::String rowStateToText(int state) {
  switch (state) {
    case UtteranceFileExporter::waiting:
      return TRANS("Waiting");
    case UtteranceFileExporter::synthesizing:
      return TRANS("Synthesizing");
    case UtteranceFileExporter::done:
      return TRANS("Done");
    case UtteranceFileExporter::failed:
      return TRANS("Failed");
    case UtteranceFileExporter::canceled:
      return TRANS("Canceled");
    default:
      return {};
  }
}

juce::String legalRowFileName(const juce::String& name, const Utterance& sentence) {
  juce::String legal = juce::File::createLegalPathName(name);
  if (legal.isEmpty()) legal = juce::File::createLegalPathName(sentence.makeExportFileName());
  // A backslash separates folders as "/" does.
  return legal.replaceCharacter('\\', '/');
}

// Expects a name from legalRowFileName, where backslashes are already slashes. The
// second-character test catches a drive prefix such as "C:".
bool staysInsideFolder(const juce::File& folder, const juce::String& name) {
  // juce::File::getChildFile takes "/x" and "~/x" as paths of their own.
  if (name.startsWithChar('/') || name.startsWithChar('~') || (name.length() >= 2 && name[1] == ':')) return false;
  return folder.getChildFile(name + ".wav").isAChildOf(folder);
}

juce::String numberTakenName(const juce::String& name, const std::function<bool(const juce::String&)>& isFree) {
  juce::String base = name;
  juce::int64 n = 1;
  if (name.trim().endsWithChar(')')) {
    // The last pair of brackets counts, so "a(1)(2)" continues at "a(1)(3)". An opening bracket at
    // index 0 is refused because the base would be empty.
    const int open = name.lastIndexOfChar('(');
    const int close = name.lastIndexOfChar(')');
    if (open > 0 && open < close) {
      const juce::String digits = name.substring(open + 1, close);
      bool onlyDigits = true;
      for (auto p = digits.getCharPointer(); !p.isEmpty(); ++p)
        if (*p < '0' || *p > '9') onlyDigits = false;
      if (onlyDigits) {
        base = name.substring(0, open);
        n = digits.isEmpty() ? 0 : digits.getLargeIntValue();
      }
    }
  }
  for (;;) {
    // n is raised before use, so it starts one below the first number tried: 1 for a plain name
    // gives "(2)", and 0 for empty brackets gives "(1)".
    const juce::String candidate = base + "(" + juce::String(++n) + ")";
    if (isFree(candidate)) return candidate;
  }
}

}  // namespace loquen
