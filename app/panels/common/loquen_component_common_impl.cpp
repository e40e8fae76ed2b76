/*
 * Reads an editor's clip selection for the panel mixin, in place or narrowed to copies of the
 * clips that convert to sentences.
 */
#include "panels/common/loquen_component_common_impl.h"

#include "editor/loquen_processor_editor.h"

namespace loquen {

const std::vector<Clip>& LoquenComponentCommonImplBase::selectedClipsOf(const LoquenProcessorEditor* editor) noexcept {
  // Static, because the returned reference must outlive the call.
  static const std::vector<Clip> none;
  return editor != nullptr ? editor->getSelectedClipList() : none;
}

std::vector<Utterance> LoquenComponentCommonImplBase::selectedUtterancesOf(const LoquenProcessorEditor* editor) {
  std::vector<Utterance> utterances;
  for (const Clip& clip : selectedClipsOf(editor)) {
    const DataNode::ScopedLock held(clip);
    // Checked under the same hold of the clip's lock as the conversion.
    if (!clip.getTree().isValid()) continue;
    if (auto utterance = clip.asUtterance()) utterances.push_back(*utterance);
  }
  return utterances;
}

}  // namespace loquen
