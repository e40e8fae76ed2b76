/*
 * Turns a key mapping set into XML text with CRLF line ends and saves it by writing a sibling file
 * and renaming it over the target.
 */
#include "editor/key_mapping_file.h"

#include "common/temporary_sibling_file.h"

namespace loquen::LoquenProcessorEditorImpl {

namespace {

constexpr int lineWrapLength = 60;
constexpr size_t outputBufferBytes = 16384;

// Every line feed not already preceded by a carriage return becomes CRLF.
juce::String withCrLf(const juce::String& text) {
  juce::String out;
  out.preallocateBytes(text.getNumBytesAsUTF8() + 64);
  juce::juce_wchar previous = 0;
  for (auto p = text.getCharPointer(); !p.isEmpty(); ++p) {
    const juce::juce_wchar c = *p;
    // "a\nb\r\nc" becomes "a\r\nb\r\nc"; an existing CRLF is not doubled.
    if (c == '\n' && previous != '\r') out << "\r";
    out << juce::String::charToString(c);
    previous = c;
  }
  return out;
}

}  // namespace

juce::String makeKeyMappingsText(const juce::KeyPressMappingSet& mappings) {
  const auto xml = mappings.createXml(true);
  if (xml == nullptr) return {};
  auto format = juce::XmlElement::TextFormat();
  format.lineWrapLength = lineWrapLength;
  return withCrLf(xml->toString(format));
}

bool saveKeyMappingsFile(const juce::KeyPressMappingSet& mappings, const juce::File& target) {
  const juce::String text = makeKeyMappingsText(mappings);
  // Without text, neither the folder nor the old file is touched.
  if (text.isEmpty()) return false;
  if (!target.getParentDirectory().createDirectory()) return false;

  const juce::File temporary = LoquenProcessorImpl::createTemporarySiblingFile(target, "keymap");
  bool written = false;
  {
    // The inner scope closes the stream before the rename.
    juce::FileOutputStream out(temporary, outputBufferBytes);
    if (out.openedOk()) {
      // Written as UTF-8; the null argument leaves the line ends as they are.
      written = out.writeText(text, false, false, nullptr);
      // Flushed before the status is read, because a buffered write can fail only here.
      out.flush();
      written = written && out.getStatus().wasOk();
    }
  }
  // A rename over the target: the old file stays whole until the new one
  // replaces it.
  if (written && temporary.replaceFileIn(target)) return true;
  // Also reached when the rename failed, so no temporary file is left behind on purpose.
  temporary.deleteFile();
  return false;
}

}  // namespace loquen::LoquenProcessorEditorImpl
