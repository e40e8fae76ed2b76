/*
 * Turns a selection of sentences into one export request, runs it and reduces the result to the
 * step the editor shows next. Enabled candidates are collected first, then checked for shared
 * names and usable settings, and only then does the factory make a job. The job is started, waited
 * on for a limited time and judged by its row states. Once a job has started, the outcome carries
 * it whichever step is reported.
 */
#include "editor/quick_export.h"

#include <set>

namespace loquen::LoquenProcessorEditorImpl {

// Validity is tested first, so an empty handle is not asked for its data. runQuickExport does not
// repeat this test; it looks only at `disabled`.
bool isExportable(const Utterance& sentence) {
  return sentence.isValid() && sentence.getAnalysedData().isNotEmpty() && sentence.makeExportFileName().isNotEmpty();
}

// The flags combine: 5 gives "WAV/Lab", and 0 gives an empty text.
juce::String fileTypesToDisplayText(int fileTypes) {
  juce::StringArray names;
  if ((fileTypes & 1) != 0) names.add(TRANS("WAV"));
  if ((fileTypes & 2) != 0) names.add(TRANS("Text"));
  if ((fileTypes & 4) != 0) names.add(TRANS("Lab"));
  return names.joinIntoString("/");
}

juce::String exportNameKey(const juce::String& name) {
  // Names are relative paths below the export folder; resolving them under
  // one root folds "a//b", "./a" and "a\\b" together.
  const juce::String legal = juce::File::createLegalPathName(name).replaceCharacter('\\', '/');
  if (legal.isEmpty()) return {};
  return juce::File("/").getChildFile(legal).getFullPathName().toLowerCase();
}

bool hasDuplicateNames(const std::vector<juce::String>& names) {
  std::set<juce::String> seen;
  for (const auto& name : names) {
    const juce::String key = exportNameKey(name);
    // Names without a legal form have no key to compare, so several of them do not count as a
    // collision.
    if (key.isEmpty()) continue;
    if (!seen.insert(key).second) return true;
  }
  return false;
}

QuickExportOutcome runQuickExport(const std::vector<QuickExportCandidate>& candidates,
                                  const QuickExportSettings& settings, const SentenceExporterFactory& exporter,
                                  int waitMs) {
  QuickExportOutcome outcome;
  if (candidates.empty()) return outcome;

  SentenceExportRequest request;
  for (const auto& candidate : candidates) {
    if (candidate.disabled) continue;
    request.targets.push_back(candidate.sentence);
    request.names.add(candidate.exportName);
  }
  // Disabled candidates are already left out, so they cannot collide. This comes before the
  // settings check, so a collision is reported even when no folder is set.
  if (hasDuplicateNames(std::vector<juce::String>(request.names.begin(), request.names.end()))) {
    outcome.step = QuickExportOutcome::Step::nameCollision;
    outcome.message = TRANS("Some sentences share a file name, so nothing was exported.");
    return outcome;
  }
  // A selection whose candidates are all disabled also ends here, not at nothingToExport.
  if (request.targets.empty() || settings.fileTypes == 0 || settings.folder == juce::File() ||
      !settings.folder.isDirectory() || !exporter) {
    outcome.step = QuickExportOutcome::Step::openDialog;
    return outcome;
  }

  request.rowMask.assign(request.targets.size(), true);
  request.folder = settings.folder;
  request.fileTypes = settings.fileTypes;
  request.overwrite = settings.overwrite;
  request.wavBitDepth = settings.wavBitDepth;
  request.lineEnding = settings.textEol == "crlf" ? "\r\n" : "\n";
  outcome.job = exporter(request);
  if (outcome.job == nullptr) {
    outcome.step = QuickExportOutcome::Step::openDialog;
    return outcome;
  }
  outcome.job->startExport();
  // On a timeout the export keeps running; the job in the outcome lets the progress dialog follow
  // it.
  if (!outcome.job->waitForExportEnd(waitMs)) {
    outcome.step = QuickExportOutcome::Step::showProgress;
    return outcome;
  }

  const auto states = outcome.job->getRowStates();
  int doneRows = 0;
  for (int state : states) {
    // One failed row decides the whole outcome, whatever the other rows reached.
    if (state == ExportRowState::failed) {
      outcome.step = QuickExportOutcome::Step::failed;
      return outcome;
    }
    if (state == ExportRowState::done) ++doneRows;
  }
  outcome.step = QuickExportOutcome::Step::done;
  // The folder is filled in last, so a path that happens to contain "@COUNT@" or "@TYPES@" is
  // shown unchanged.
  outcome.message = (doneRows == 1 ? TRANS("Exported @COUNT@ sentence (@TYPES@, @FOLDER@)")
                                   : TRANS("Exported @COUNT@ sentences (@TYPES@, @FOLDER@)"))
                        .replace("@COUNT@", juce::String(doneRows))
                        .replace("@TYPES@", fileTypesToDisplayText(settings.fileTypes))
                        .replace("@FOLDER@", settings.folder.getFullPathName());
  return outcome;
}

}  // namespace loquen::LoquenProcessorEditorImpl
