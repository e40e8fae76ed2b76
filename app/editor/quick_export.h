#pragma once

// Sentence file export from the editor: which sentences a command exports,
// the running exporter as the editor sees it, and the one-step quick export
// into the folder and file types chosen in the preferences.

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

#include "data/utterance.h"

namespace loquen::LoquenProcessorEditorImpl {

// Row states of an export.
namespace ExportRowState {
inline constexpr int waiting = 0;
inline constexpr int synthesizing = 1;
inline constexpr int done = 2;
inline constexpr int failed = 3;
inline constexpr int canceled = 4;
inline constexpr int notTarget = 5;  // the row is not exported
}  // namespace ExportRowState

// Everything an exporter is started with.
struct SentenceExportRequest {
  std::vector<Utterance> targets;
  juce::StringArray names;
  std::vector<bool> rowMask;
  juce::File folder;
  int fileTypes = 0;  // LoquenConfig::FileTypeFlags
  bool overwrite = false;
  int wavBitDepth = 16;
  juce::String lineEnding;  // "\r\n" or "\n"
};

// A running export: its thread writes each row's files once the row's audio
// is complete.
class SentenceExportJob {
 public:
  virtual ~SentenceExportJob() = default;
  virtual void startExport() = 0;
  // Waits at most `milliseconds`; true when the export has ended.
  virtual bool waitForExportEnd(int milliseconds) = 0;
  virtual std::vector<int> getRowStates() const = 0;
};

using SentenceExporterFactory = std::function<std::shared_ptr<SentenceExportJob>(const SentenceExportRequest&)>;

// A sentence can be exported when it has analysed data and an export name.
bool isExportable(const Utterance& sentence);

// The translated names of the set type flags ("WAV", "Text", "Lab") joined
// with "/".
juce::String fileTypesToDisplayText(int fileTypes);

// What two export names share when they name the same file: the legal path
// form (juce::File::createLegalPathName, as the exporter names its files)
// with "\\" as a folder separator, resolved below one root and lower-cased;
// empty when the legal form is empty.
juce::String exportNameKey(const juce::String& name);

// Whether two names give the same file (equal non-empty exportNameKey).
bool hasDuplicateNames(const std::vector<juce::String>& names);

// One sentence of the selection.
struct QuickExportCandidate {
  Utterance sentence;
  bool disabled = false;
  juce::String exportName;
};

struct QuickExportSettings {
  int fileTypes = 0;
  juce::File folder;  // empty when unset
  bool overwrite = false;
  int wavBitDepth = 16;
  juce::String textEol;  // "crlf" gives CRLF, anything else LF
};

struct QuickExportOutcome {
  enum class Step {
    nothingToExport,  // alert sound
    nameCollision,    // alert sound and `message` with kind 1; nothing written
    openDialog,       // the export dialog for every candidate
    showProgress,     // the progress dialog over `job`, still running
    failed,           // the progress dialog over `job` and the alert sound
    done              // `message` with kind 3
  };
  Step step = Step::nothingToExport;
  std::shared_ptr<SentenceExportJob> job;
  juce::String message;
};

// Runs a quick export of `candidates` (in selection order) and waits up to
// `waitMs` for it; the outcome says what the editor shows.
QuickExportOutcome runQuickExport(const std::vector<QuickExportCandidate>& candidates,
                                  const QuickExportSettings& settings, const SentenceExporterFactory& exporter,
                                  int waitMs = 1000);

}  // namespace loquen::LoquenProcessorEditorImpl
