/*
 * Forwards both directions straight to JUCE's system clipboard and keeps no copy of the text
 * itself.
 */
#include "app/platform/clipboard_backend.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen {

juce::String SystemClipboardBackend::getText() { return juce::SystemClipboard::getTextFromClipboard(); }

void SystemClipboardBackend::setText(const juce::String& text) { juce::SystemClipboard::copyTextToClipboard(text); }

}  // namespace loquen
