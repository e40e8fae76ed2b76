// The export file name of a sentence: its "export_name" pattern (or the
// default pattern of the settings) with the placeholders %T track name, %s
// text, %d duration, %e end, %t start (milliseconds) and %u position,
// optionally with a zero flag and a width ("%05u").

#include <cstdlib>
#include <optional>

#include "data/processor_services.h"
#include "data/project_tree.h"
#include "data/speech_track.h"
#include "data/utterance.h"

namespace loquen::LoquenDataImpl {

namespace {

// The characters a file name may not hold, each replaced by "_".
juce::String madeSafe(const juce::String& text) {
  juce::String safe;
  for (auto p = text.getCharPointer(); !p.isEmpty(); ++p) {
    const juce::juce_wchar c = *p;
    const bool unsafe = c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '>' ||
                        c == '<' || c == '|';
    safe << juce::String::charToString(unsafe ? juce::juce_wchar('_') : c);
  }
  return safe;
}

// A signed 64-bit decimal integer read as the C library reads it: leading
// blanks and a sign, then digits up to the first other character.
int64_t leadingInteger(const juce::String& text) {
  return static_cast<int64_t>(std::strtoll(text.toRawUTF8(), nullptr, 10));
}

// The start in milliseconds from the stored start text: whole seconds, and
// exactly three digits after the point (padded, further digits dropped).
int64_t startMilliseconds(const juce::String& text) {
  if (text.isEmpty()) return 0;
  const int point = text.indexOfChar('.');
  if (point < 0) return leadingInteger(text) * 1000;
  const juce::String digits = (text.substring(point + 1) + "000").substring(0, 3);
  return leadingInteger(text.substring(0, point) + digits);
}

juce::String formatNumber(int64_t value, std::optional<int> width, bool zeroFlag) {
  if (width && *width == 0 && value == 0) return {};
  if (!width || !zeroFlag || *width <= 0) return juce::String(value);
  const bool negative = value < 0;
  juce::String digits = negative ? juce::String(value).substring(1) : juce::String(value);
  while (digits.length() < *width) digits = "0" + digits;
  return negative ? "-" + digits : digits;
}

juce::String cut(const juce::String& text, std::optional<int> width) {
  return width ? text.substring(0, *width) : text;
}

}  // namespace

juce::String UtteranceImplBase::makeExportFileName() const {
  const DataNode& node = accessedNode();
  const DataNode::ScopedLock held(node);
  juce::String pattern = node.getTree()[ids::export_name].toString();
  if (pattern.isEmpty()) {
    pattern = node.getProcessor() != nullptr ? node.getProcessor()->getDefaultExportName() : juce::String("%T_%u");
  }
  const int64_t duration = (getDuration() + 26'999) / 27'000;
  const int64_t start = startMilliseconds(node.getTree()[ids::start].toString());
  const SpeechTrack track(node.getTrack());

  juce::String result;
  int at = 0;
  const int length = pattern.length();
  while (at < length) {
    const int percent = pattern.indexOfChar(at, '%');
    if (percent < 0 || percent == length - 1) {
      result << pattern.substring(at);
      break;
    }
    result << pattern.substring(at, percent);
    int cursor = percent + 1;
    const bool zeroFlag = pattern[cursor] == '0';
    if (zeroFlag) ++cursor;
    std::optional<int> width;
    while (cursor < length && juce::CharacterFunctions::isDigit(pattern[cursor])) {
      width = width.value_or(0) * 10 + (pattern[cursor] - '0');
      ++cursor;
    }
    if (cursor >= length) {
      result << pattern.substring(percent);
      break;
    }
    const juce::juce_wchar placeholder = pattern[cursor];
    switch (placeholder) {
      case '%': result << pattern.substring(percent, cursor + 1); break;
      case 'T': result << cut(madeSafe(track.getName()), width); break;
      case 's': result << cut(madeSafe(getText()), width); break;
      case 'd': result << formatNumber(duration, width, zeroFlag); break;
      case 'e': result << formatNumber(duration + start, width, zeroFlag); break;
      case 't': result << formatNumber(start, width, zeroFlag); break;
      case 'u': result << formatNumber(track.indexOfClip(node) + 1, width, zeroFlag); break;
      default:
        // Not a placeholder: the directive is copied and the character is
        // read again as plain text.
        result << pattern.substring(percent, cursor);
        at = cursor;
        continue;
    }
    at = cursor + 1;
  }
  return juce::File::createLegalPathName(result);
}

}  // namespace loquen::LoquenDataImpl
