#pragma once

// The per-sentence export worker. For every target row it writes, into one
// export folder, up to three files named after the row: the sentence's
// synthesised audio as a mono WAV file (".wav", type bit 1), its text
// (".txt", bit 2) and its phoneme labels (".lab", bit 4, "begin end phoneme"
// in 100 ns units). It runs on its own thread so that the message thread
// never waits for synthesis or disk: for a WAV file it waits, in steps of
// 20 ms, until the row's cached audio is complete. It posts nothing: the
// export dialog and the editor poll its row states, kept under its own
// lock. A stop lets the row being written finish; the rest end canceled.
//
// Usage: make it with the rows, start it, poll getRowState / the counts;
// stopExport asks it to end. Its destructor stops it and joins the thread.

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

#include "data/utterance.h"
#include "editor/quick_export.h"
#include "panels/export/sentence_audio_source.h"

namespace loquen {

class UtteranceFileExporter : public juce::Thread, public LoquenProcessorEditorImpl::SentenceExportJob {
 public:
  // The states of a row; LoquenProcessorEditorImpl::ExportRowState holds
  // the same numbers for the editor.
  enum RowState { waiting = 0, synthesizing = 1, done = 2, failed = 3, canceled = 4, notTarget = 5 };

  // The file-type bits.
  enum FileType { wavFile = 1, textFile = 2, labelFile = 4 };

  // `names` is cut or padded with empty names to the rows; a row beyond the
  // end of `targets`, or whose bit is false, is not exported. `lineEnding`
  // is "\r\n" or "\n". The thread is not started.
  UtteranceFileExporter(std::shared_ptr<SentenceAudioSource> audio, std::vector<Utterance> items,
                        std::vector<juce::String> names, const std::vector<bool>& targets, juce::File folder,
                        int fileTypes, bool overwrite, int bitsPerSample, juce::String lineEnding);
  ~UtteranceFileExporter() override;

  // Starts the thread unless it is running.
  void start();
  // Asks the thread to end and wakes its wait; does not wait for it.
  void stopExport();
  // Waits up to 1000 ms for the thread to end; true when it has.
  bool waitUntilFinished();

  int getRowState(int row) const;
  int countDoneRows() const;
  bool hasFailedRows() const;
  bool hasCanceledRows() const;
  bool hasWrittenFiles() const;
  // The file-type bits written for a row.
  int getRowResult(int row) const;

  // Fixed at construction; other threads read them without the lock.
  const std::vector<Utterance>& getItems() const noexcept { return items; }
  const std::vector<juce::String>& getNames() const noexcept { return names; }
  const juce::File& getFolder() const noexcept { return folder; }
  int getFileTypes() const noexcept { return fileTypes; }
  bool isOverwrite() const noexcept { return overwrite; }
  int getBitsPerSample() const noexcept { return bitsPerSample; }
  const juce::String& getLineEnding() const noexcept { return lineEnding; }

  // The editor's view of the export.
  void startExport() override { start(); }
  bool waitForExportEnd(int milliseconds) override { return waitForThreadToExit(milliseconds); }
  std::vector<int> getRowStates() const override;

  // The row loop.
  void run() override;

 private:
  int writeSentenceFiles(int row, const ClipAudioBuffer* audio);
  juce::String makeUniqueFileName(int row);
  bool isNameFree(const juce::String& name) const;
  bool anyTargetFileExists(const juce::String& name) const;
  void setRowState(int row, int state);
  void cancelUnfinishedRows();

  const std::shared_ptr<SentenceAudioSource> audio;
  const std::vector<Utterance> items;
  std::vector<juce::String> names;
  const juce::File folder;
  const int fileTypes;
  const bool overwrite;
  const int bitsPerSample;
  const juce::String lineEnding;

  juce::CriticalSection lock;
  std::vector<int> rowStates;
  std::vector<int> rowResults;

  // The names given out in this run, as exportNameKey; worker thread only.
  juce::StringArray usedNames;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UtteranceFileExporter)
};

// The translated display text of a row state; empty for notTarget and for
// any other value.
juce::String rowStateToText(int state);

// The export name of a row in its legal path form, "\\" turned into "/",
// or, when that is empty, the sentence's own export name in that form.
juce::String legalRowFileName(const juce::String& name, const Utterance& sentence);

// Whether the files of `name` stay inside `folder`: no absolute name, drive
// prefix or leading "~", and no ".." that leaves the folder.
bool staysInsideFolder(const juce::File& folder, const juce::String& name);

// The next free name after a taken one: "x(3)" continues at x(4), "x()" at
// x(1), anything else (including "(5)") at name(2). `isFree` says whether a
// candidate may be taken.
juce::String numberTakenName(const juce::String& name, const std::function<bool(const juce::String&)>& isFree);

}  // namespace loquen
