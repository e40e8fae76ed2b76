#pragma once

// The system clipboard's plain text. The program's own data kinds do not
// travel through it: they stay in a store of this process (data/clipboard.h).

#include <juce_core/juce_core.h>

namespace loquen {

class ClipboardBackend {
 public:
  virtual ~ClipboardBackend() = default;
  virtual juce::String getText() = 0;
  // Puts the text on the clipboard; an empty text leaves it without text.
  virtual void setText(const juce::String& text) = 0;
};

// The X CLIPBOARD selection through JUCE (answered from the message loop).
class SystemClipboardBackend : public ClipboardBackend {
 public:
  juce::String getText() override;
  void setText(const juce::String& text) override;
};

// A clipboard of this process only, for runs without a display and tests;
// `setText` also stands for another program copying.
class InMemoryClipboardBackend : public ClipboardBackend {
 public:
  juce::String getText() override { return text; }
  void setText(const juce::String& newText) override { text = newText; }

 private:
  juce::String text;
};

}  // namespace loquen
