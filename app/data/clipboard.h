#pragma once

// Copy and paste through the clipboard. Plain text (kind 0) goes to the
// system clipboard; the program's own kinds, 1 ("Clips", portable clip
// copies) and 2 ("StyleContainer", a style control point), are XML text kept
// in the owner hook's store inside this process. The writer records the
// system text it put (an empty text when none); kinds 1 and 2 are offered
// only while the system text still equals it, so another program's copy
// makes them disappear, as emptying the clipboard would. Only one instance
// runs, so clips never travel between instances.

#include <juce_data_structures/juce_data_structures.h>

#include <map>
#include <vector>

#include "app/platform/clipboard_backend.h"

namespace loquen {

struct ClipboardKind {
  int kind;
  const juce::Identifier* rootType;
  int format;  // private number of the kind's data
};

// Kinds 1 and 2; kind 0 (plain text) is handled apart.
const std::vector<ClipboardKind>& clipboardKinds();

// One per editor: the store of the program's own kinds. It dies with the
// editor, and with it what the program put on the clipboard.
class ClipboardOwnerHook {
 public:
  explicit ClipboardOwnerHook(ClipboardBackend& backend) : backend(backend) {}
  ClipboardBackend& getBackend() noexcept { return backend; }

 private:
  friend class ClipboardReader;
  friend class ClipboardWriter;
  bool stillOwned();

  ClipboardBackend& backend;
  juce::String writtenText;
  std::map<int, juce::String> blocks;  // format -> XML text
  JUCE_DECLARE_NON_COPYABLE(ClipboardOwnerHook)
};

class ClipboardReader {
 public:
  // `projectLock` (may be null) is held while a read tree is built.
  ClipboardReader(ClipboardOwnerHook& ownerHook, juce::CriticalSection* projectLock);
  // The kinds present, ascending.
  std::vector<int> getAvailableKinds();
  juce::String readText();
  juce::String readFormatText(int kind);
  // The tree of kind 1 or 2; invalid when absent, unparsable or of another root type.
  juce::ValueTree readTree(int kind);

 private:
  ClipboardOwnerHook& hook;
  juce::CriticalSection* lock;
};

class ClipboardWriter {
 public:
  // Empties the clipboard: the system text and the program's own kinds.
  explicit ClipboardWriter(ClipboardOwnerHook& ownerHook);
  // Nothing for an empty text.
  void writeText(const juce::String& text);
  // Under the kind whose root type is the tree's type; nothing when none fits.
  void writeTree(const juce::ValueTree& tree);

 private:
  ClipboardOwnerHook& hook;
};

}  // namespace loquen
