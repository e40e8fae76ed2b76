/*
 * Finds embedded SVG text by name or icon number and parses it into a drawable; a failed lookup
 * yields empty text, which drawableFromSvg turns into null.
 */
#include "ui/icon_set.h"

#include "IconData.h"

#include <array>

namespace loquen {

juce::String getNamedIconSvg(const juce::String& name) {
  int size = 0;
  // The name "zoom_in" is looked up as the resource "zoom_in_svg".
  const auto resource = (name.replaceCharacter('.', '_') + "_svg").toStdString();
  const char* data = IconData::getNamedResource(resource.c_str(), size);
  return data != nullptr ? juce::String::fromUTF8(data, size) : juce::String();
}

std::unique_ptr<juce::Drawable> drawableFromSvg(const juce::String& svg) {
  if (svg.isEmpty()) return nullptr;
  juce::XmlDocument document(svg);
  auto xml = document.getDocumentElement();
  // The error test also rejects text for which the parser returned an element despite an error.
  if (xml == nullptr || document.getLastParseError().isNotEmpty() || !xml->hasTagName("svg")) return nullptr;
  return juce::Drawable::createFromSVG(*xml);
}

juce::String getIconSvg(int iconId) {
  static const std::array<const char*, 33> names{
      "undo",      "redo",      "play",   "pause",  "rewind", "book",   "book",   "sliders", "sliders",
      "pointer",   "pointer",   "pencil", "pencil", "line",   "line",   "eraser", "eraser",  "ibeam",
      "ibeam",     "accent",    "accent", "style",  "style",  "volume", "volume", "pitch",   "pitch",
      "alpha",     "alpha",     "huskiness", "huskiness", "loop", "loop"};
  if (iconId < 1 || iconId > static_cast<int>(names.size())) return {};
  // Ids start at 1, so id 10 reads index 9; ids 10 and 11 both give "pointer".
  return getNamedIconSvg(names[static_cast<std::size_t>(iconId - 1)]);
}

}  // namespace loquen
