/*
 * Extracts the first space-separated token, keeping quoted spaces together.
 */
#include "main/command_line.h"

namespace loquen::LoquenApplicationImpl {

juce::String parseProjectPathFromCommandLine(const juce::String& commandLine) {
  if (commandLine.isEmpty()) return {};
  juce::StringArray tokens;
  tokens.addTokens(commandLine, " ", "\"");
  juce::String path = tokens.isEmpty() ? juce::String() : tokens[0];
  // A lone quote both starts and ends the token, so the length check returns an empty path.
  if (path.startsWithChar('"') && path.endsWithChar('"')) path = path.length() >= 2 ? path.substring(1, path.length() - 1) : juce::String();
  return path;
}

}  // namespace loquen::LoquenApplicationImpl
