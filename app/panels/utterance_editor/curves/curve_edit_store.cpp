/*
 * Reads a sentence's curves by integer kind and stores the edited one. Reads return an empty curve
 * for an unknown kind or a missing sentence, and the other functions build their checks on that.
 * Writers hold a lock around nested reads that lock again, so the lock must allow re-entry on one
 * thread. The undo step is opened only after the checks pass, so a refused store leaves none.
 */
#include "panels/utterance_editor/curves/curve_edit_store.h"

#include "panels/utterance_editor/curves/curve_kind_table.h"

namespace loquen::UtteranceEditorImpl {

namespace {

bool isCurveKind(int kind) { return findCurveKindInfo(kind) != nullptr; }
// The cast checks nothing itself, so callers first make sure the kind is in the table.
CurveKind asKind(int kind) { return static_cast<CurveKind>(kind); }

}  // namespace

bool sentenceExists(const Utterance& sentence) { return sentence.isValid(); }

FrameCurve readEditedCurve(const Utterance& sentence, int kind) {
  if (!isCurveKind(kind)) return {};
  // Taken before the validity check, so the sentence cannot change between the check and the read.
  const LockedDataNode<Utterance> locked(sentence);
  return sentenceExists(locked.get()) ? locked->getParameterValues(asKind(kind)) : FrameCurve();
}

FrameCurve readBaseCurve(const Utterance& sentence, int kind) {
  if (!isCurveKind(kind)) return {};
  const LockedDataNode<Utterance> locked(sentence);
  return sentenceExists(locked.get()) ? locked->getPhonemeTimingSeconds(asKind(kind)) : FrameCurve();
}

FrameCurve readSynthesisedCurve(const Utterance& sentence, int kind) {
  if (!isCurveKind(kind)) return {};
  const LockedDataNode<Utterance> locked(sentence);
  return sentenceExists(locked.get()) ? locked->getPhonemeDurationValues(asKind(kind)) : FrameCurve();
}

bool canFreezeCurve(const Utterance& sentence, int kind) {
  // One lock spans both reads, so the two curves compared belong to the same state.
  const LockedDataNode<Utterance> locked(sentence);
  if (!sentenceExists(locked.get())) return false;
  const FrameCurve base = readBaseCurve(sentence, kind);
  return !base.empty() && !sameCurve(base, readEditedCurve(sentence, kind));
}

bool canResetCurve(const Utterance& sentence, int kind) { return !readEditedCurve(sentence, kind).empty(); }

bool freezeCurve(const Utterance& sentence, int kind, CurveUndoTarget target) {
  const LockedDataNode<Utterance> locked(sentence);
  if (!sentenceExists(locked.get()) || locked->isEmpty()) return false;
  const FrameCurve base = readBaseCurve(sentence, kind);
  // An unknown kind ends here too, since its base curve reads as empty.
  if (base.empty()) return false;
  // Must live until the store is done. Being declared after the lock, it is destroyed first, so
  // the step closes while the sentence is still locked.
  const LoquenProcessorImpl::ScopedUndoTransaction step(target.undoManager, "Freeze " + getCurveKindName(kind),
                                                        target.editor);
  locked->setTimeseriesValues(asKind(kind), base, target.undoManager);
  return true;
}

bool resetCurve(const Utterance& sentence, int kind, CurveUndoTarget target) {
  const LockedDataNode<Utterance> locked(sentence);
  // An unknown kind reads as empty, so it never reaches the cast below.
  if (!sentenceExists(locked.get()) || readEditedCurve(sentence, kind).empty()) return false;
  const LoquenProcessorImpl::ScopedUndoTransaction step(target.undoManager, "Reset " + getCurveKindName(kind),
                                                        target.editor);
  locked->setTimeseriesValues(asKind(kind), {}, target.undoManager);
  return true;
}

void storeChangedCurve(const Utterance& sentence, int kind, const FrameCurve& values, CurveUndoTarget target,
                       const std::function<void()>& withinStep, const std::function<void()>& afterStore) {
  const LockedDataNode<Utterance> locked(sentence);
  // The kind is tested explicitly because no read precedes the store here. On this return neither
  // callback runs.
  if (!sentenceExists(locked.get()) || !isCurveKind(kind)) return;
  const LoquenProcessorImpl::ScopedUndoTransaction step(target.undoManager, "Change " + getCurveKindName(kind),
                                                        target.editor);
  if (withinStep) withinStep();
  locked->setTimeseriesValues(asKind(kind), values, target.undoManager);
  if (afterStore) afterStore();
}

}  // namespace loquen::UtteranceEditorImpl
