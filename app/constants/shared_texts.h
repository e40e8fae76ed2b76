#pragma once

// Short texts that several parts of the application share. Those shown to the
// user are English keys, translated when shown.

#include <juce_core/juce_core.h>

namespace loquen::SharedTexts {

inline const juce::String defaultExportName{"%T_%u"};
inline const juce::String lineFeed{"lf"};
inline const juce::String carriageReturnLineFeed{"crlf"};
inline const juce::String emptyVersion{};

// The display languages, in this order.
inline const juce::String japanese{"ja"};
inline const juce::String english{"en"};
inline const juce::StringArray& displayLanguages() {
  static const juce::StringArray languages{"ja", "en"};
  return languages;
}

// The main menu bar's menus, in this order.
inline const juce::String fileMenu{"File"};
inline const juce::String editMenu{"Edit"};
inline const juce::String helpMenu{"Help"};

inline const juce::String downloading{"Downloading..."};

// Colour-theme choice: item ids 1 and 2 for "color_mode" 0 and 1.
inline const juce::String darkMode{"Dark Mode"};
inline const juce::String lightMode{"Light Mode"};

// WAV bit-depth choice: item ids 1 to 3 for 16, 24 and 32.
inline const juce::String bits16{"16 bits"};
inline const juce::String bits24{"24 bits"};
inline const juce::String bits32Float{"32 bits (float)"};

// Parameter values of the built-in "Default" preset.
inline const juce::String presetOne{"1.0000"};
inline const juce::String presetZero{"0.0000"};

inline const juce::String enterNewName{"Enter new name here"};

// Punctuation of the Japanese pronunciation editor.
inline const juce::String japaneseComma{juce::CharPointer_UTF8("\xe3\x80\x81")};   // "、"
inline const juce::String japanesePeriod{juce::CharPointer_UTF8("\xe3\x80\x82")};  // "。"

// The typeface of the speech track header (height 15, plain).
inline const juce::String trackHeaderTypeface{"Arial"};
// The typeface used when the installation's font file cannot be read.
inline const juce::String fallbackUiTypeface{"Noto Sans CJK JP"};

// The standard Base64 alphabet (RFC 4648).
inline const juce::String base64Alphabet{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"};

}  // namespace loquen::SharedTexts
