/*
 * Turns text into the bytes of an export file and puts them in place through a temporary sibling,
 * so the target is replaced after the whole text has been written.
 */
#include "panels/export/export_text_file.h"

#include "common/temporary_sibling_file.h"

namespace loquen {

namespace {

constexpr size_t kTextBufferBytes = 16'384;

}  // namespace

std::string convertLineEndings(const juce::String& text, const juce::String& lineEnding) {
  const std::string bytes = text.toStdString();
  std::string out;
  // Leaves room for one added CR per 16 bytes: 1600 bytes reserve 1700.
  out.reserve(bytes.size() + bytes.size() / 16);
  const bool crlf = lineEnding == "\r\n";
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (!crlf) {
      if (c != '\r') out.push_back(c);
    } else if (c == '\n') {
      out += "\r\n";
    } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      out += "\r\n";
      // Skips the LF of the pair, which would otherwise add a second break.
      ++i;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

bool replaceFileWithText(const juce::File& target, const juce::String& tag, const juce::String& text,
                         const juce::String& lineEnding) {
  const juce::TemporaryFile temporary(target, LoquenProcessorImpl::createTemporarySiblingFile(target, tag));
  {
    // The inner scope closes the stream before the replace, since an open file cannot be moved on
    // some platforms.
    juce::FileOutputStream out(temporary.getFile(), kTextBufferBytes);
    if (!out.openedOk()) return false;
    const std::string bytes = convertLineEndings(text, lineEnding);
    if (!bytes.empty() && !out.write(bytes.data(), bytes.size())) return false;
    // Flushed before the status check, so that errors of buffered bytes count too.
    out.flush();
    if (out.getStatus().failed()) return false;
  }
  return temporary.overwriteTargetFileWithTemporary();
}

}  // namespace loquen
