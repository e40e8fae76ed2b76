#pragma once

// Accessors shared by both track kinds: name, mixer properties and the clip
// list. Each enters the node's lock for its own call.

#include "data/node_accessor.h"

namespace loquen {

class Clip;
class PluginData;

namespace LoquenDataImpl {

class TrackImplBase : public virtual NodeAccessor {
 public:
  juce::String getName() const;   // "name", empty when absent
  bool isMuted() const;           // "mute", false when absent
  bool isSoloed() const;          // "solo", false when absent
  double getVolume() const;       // "volume" in dB, 0 when absent
  double getPan() const;          // "pan" from -1 to 1, 0 when absent
  int getNumClips() const;        // children of "Clips", 0 when absent
  // Position of the clip's node among the children of "Clips"; -1 for an
  // empty clip handle, a track without "Clips" or a clip not there.
  int indexOfClip(const DataNode& clip) const;
  // The child at `index` of "Clips" as a Clip with the track's processor and
  // lock; empty out of range or without a processor.
  Clip getClipNode(int index) const;
  // The project root that holds the track.
  PluginData getPluginData() const;

  // Mixer edits through `um`. Volume is stored with one decimal, pan with
  // two; a value that reads back as 0 removes the property. Mute and solo
  // store true or remove the property.
  void setName(const juce::String& name, juce::UndoManager* um) const;
  void setMute(bool flag, juce::UndoManager* um) const;
  void setSolo(bool flag, juce::UndoManager* um) const;
  void setVolume(double decibels, juce::UndoManager* um) const;
  void setPan(double pan, juce::UndoManager* um) const;

 protected:
  TrackImplBase() = default;
  TrackImplBase(const TrackImplBase&) = default;
  TrackImplBase& operator=(const TrackImplBase&) = default;
  ~TrackImplBase() = default;
};

}  // namespace LoquenDataImpl
}  // namespace loquen
