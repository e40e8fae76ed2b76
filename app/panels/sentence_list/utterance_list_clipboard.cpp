// The sentence list's rows on the clipboard: copy, cut, paste and insert.

#include "panels/sentence_list/utterance_list_panel.h"

namespace loquen {

bool UtteranceListPanel::copySelectedRows(const std::vector<Clip>&) { return false; }
bool UtteranceListPanel::cutSelectedRows() { return false; }
bool UtteranceListPanel::pasteAtRow(int) { return false; }
bool UtteranceListPanel::insertFromClipboard(bool) { return false; }

std::vector<Clip> UtteranceListPanel::getSelectedClipsInRowOrder() const {
  std::vector<std::pair<int, Clip>> found;
  for (const Clip& clip : getSelectedClipsOfEditor())
    if (const int row = model.findRow(clip); row >= 0) found.emplace_back(row, clip);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Clip> clips;
  int last = -1;
  for (const auto& [row, clip] : found)
    if (row != last) {
      clips.push_back(clip);
      last = row;
    }
  return clips;
}

}  // namespace loquen
