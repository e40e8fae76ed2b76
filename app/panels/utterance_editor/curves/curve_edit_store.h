#pragma once

// The curve editors' reads and stores on a sentence. Every operation locks
// the sentence (LockedDataNode) from its first read to the end of its store
// and does nothing when the sentence's tree is gone. A store is one named
// undo step: "Change ", "Freeze " or "Reset " followed by the kind's English
// name ("Change Pitch").

#include <functional>

#include "data/locked_data_node.h"
#include "data/scoped_undo_transaction.h"
#include "data/utterance.h"
#include "panels/utterance_editor/curves/curve_frames.h"

namespace loquen::UtteranceEditorImpl {

// The three curves of a kind (empty without a sentence): the user's edited
// curve, the base curve the synthesizer uses, the synthesised output frames.
FrameCurve readEditedCurve(const Utterance& sentence, int kind);
FrameCurve readBaseCurve(const Utterance& sentence, int kind);
FrameCurve readSynthesisedCurve(const Utterance& sentence, int kind);

// Whether the sentence is there to be read and written.
bool sentenceExists(const Utterance& sentence);

// Where a store records its undo step.
struct CurveUndoTarget {
  juce::UndoManager* undoManager = nullptr;
  SelectionHost* editor = nullptr;
};

// The base curve differs from the edited curve (length, a gap against a
// number, two numbers) and is not empty.
bool canFreezeCurve(const Utterance& sentence, int kind);
// The sentence has an edited curve of the kind.
bool canResetCurve(const Utterance& sentence, int kind);

// "Freeze <name>": the base curve becomes the edited curve, for a sentence
// with text or analysis and a base curve. Returns whether it stored.
bool freezeCurve(const Utterance& sentence, int kind, CurveUndoTarget target);
// "Reset <name>": removes the edited curve; nothing without one.
bool resetCurve(const Utterance& sentence, int kind, CurveUndoTarget target);

// Stores `values` as the edited curve in a "Change <name>" step. `withinStep`
// runs inside the step (under the lock) before the store, `afterStore` after
// it, for actions that must join the same step.
void storeChangedCurve(const Utterance& sentence, int kind, const FrameCurve& values, CurveUndoTarget target,
                       const std::function<void()>& withinStep = {}, const std::function<void()>& afterStore = {});

}  // namespace loquen::UtteranceEditorImpl
