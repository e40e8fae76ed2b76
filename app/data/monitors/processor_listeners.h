#pragma once

// The listener interfaces of the processor's own broadcasters: its clip
// caches (synthesis dropped, audio stored), its text analysers (one
// rebuilt) and the project end time. Each call reaches its listeners on the
// message thread through an AsyncBroadcaster of the processor.

#include <juce_core/juce_core.h>

#include "data/clip.h"

namespace loquen {

class ClipCacheListener {
 public:
  virtual ~ClipCacheListener() = 0;
  // The clip's cached synthesis (curves, timing and audio) was dropped.
  virtual void clipCacheInvalidated(const Clip&) {}
  // Audio of the clip was stored in the cache or shared from another clip.
  virtual void clipAudioCached(const Clip&) {}
};

class TextAnalyzerListener {
 public:
  virtual ~TextAnalyzerListener() = 0;
  // The analyser of the language was rebuilt.
  virtual void textAnalyzerChanged(const juce::String&) {}
};

class EndTimeListener {
 public:
  virtual ~EndTimeListener() = 0;
  // The project end changed.
  virtual void endTimeChanged() {}
};

}  // namespace loquen
