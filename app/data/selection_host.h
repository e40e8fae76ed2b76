#pragma once

// What an undo step needs of the editor: its project handle and its
// selection (one track, or a list of clips). The editor implements it; the
// undo history refers to it only weakly, so steps outlive the editor.

#include <juce_core/juce_core.h>

#include <vector>

#include "data/clip.h"
#include "data/plugin_data.h"
#include "data/track.h"

namespace loquen {

class SelectionHost {
 public:
  virtual ~SelectionHost() = default;

  virtual PluginData getPluginData() const = 0;
  virtual std::vector<Clip> getSelectedClips() const = 0;
  virtual Track getSelectedTrack() const = 0;
  virtual void setSelectedTrack(const Track& track) = 0;
  virtual void setSelectedClips(const std::vector<Clip>& clips) = 0;

 private:
  JUCE_DECLARE_WEAK_REFERENCEABLE(SelectionHost)
};

}  // namespace loquen
