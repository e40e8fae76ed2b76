#pragma once

// The mixin every panel component carries: the main editor it works for
// (not owned; null in a component made without one) and its clip selection.
//
//   class SentenceList : public juce::Component,
//                        private LoquenComponentCommonImpl<SentenceList> {
//     ...
//     for (const Utterance& u : getSelectedUtterances()) ...
//   };
//
// The template argument only makes each carrier's base a distinct class, so
// one component can inherit the mixin through two of its bases.

#include <vector>

#include "data/clip.h"
#include "data/utterance.h"

namespace loquen {

class LoquenProcessorEditor;

// An empty base with no virtual operations.
class LoquenComponentCommonImplBase {
 protected:
  // The editor's selected clips in selection order, read in place; one
  // shared empty list without an editor.
  static const std::vector<Clip>& selectedClipsOf(const LoquenProcessorEditor* editor) noexcept;
  // Those of them that are sentences, in selection order; clips that are no
  // sentence and handles whose node is gone are left out.
  static std::vector<Utterance> selectedUtterancesOf(const LoquenProcessorEditor* editor);
};

template <class T>
class LoquenComponentCommonImpl : public LoquenComponentCommonImplBase {
 public:
  explicit LoquenComponentCommonImpl(LoquenProcessorEditor* owner) noexcept : editor(owner) {}

  LoquenProcessorEditor* getEditor() const noexcept { return editor; }
  const std::vector<Clip>& getSelectedClipsOfEditor() const noexcept { return selectedClipsOf(editor); }
  std::vector<Utterance> getSelectedUtterances() const { return selectedUtterancesOf(editor); }

 protected:
  LoquenProcessorEditor* const editor;
};

}  // namespace loquen
