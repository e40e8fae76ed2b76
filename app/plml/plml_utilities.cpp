#include "plml/plml_utilities.h"

#include <cwctype>
#include <string>
#include <vector>

#include "constants/tree_identifiers.h"
#include "plml/plml_scanner.h"

namespace loquen::PlmlUtilities {

namespace {

// The word attributes that exist only between the engine and the analysers.
const juce::Identifier kBeginByteIndex{"begin_byte_index"};
const juce::Identifier kEndByteIndex{"end_byte_index"};

constexpr juce::juce_wchar kFirstPlaceholder = 0xE000;
constexpr juce::juce_wchar kLastPlaceholder = 0xF8FF;

void restoreTree(juce::XmlElement& element, const std::map<juce::juce_wchar, juce::juce_wchar>& placeholders) {
  if (element.isTextElement()) {
    element.setText(restoreCharacters(placeholders, element.getText()));
    return;
  }
  for (int i = 0; i < element.getNumAttributes(); ++i) {
    const juce::String value = element.getAttributeValue(i);
    const juce::String restored = restoreCharacters(placeholders, value);
    if (restored != value) element.setAttribute(element.getAttributeName(i), restored);
  }
  for (juce::XmlElement* child : element.getChildIterator()) restoreTree(*child, placeholders);
}

template <class Visit>
void forEachPhraseWord(juce::XmlElement& root, Visit visit) {
  for (juce::XmlElement* phrase : root.getChildWithTagNameIterator(MarkupIds::acousticPhrase)) {
    for (juce::XmlElement* word : phrase->getChildWithTagNameIterator(MarkupIds::word)) visit(*word);
  }
}

// Writes the element: with `stored` in the stored form (escaped, short form
// for an element without children), otherwise in the engine's form.
void write(const juce::XmlElement& element, bool stored, juce::String& out) {
  if (element.isTextElement()) {
    const juce::String& text = element.getText();
    if (stored) {
      out << escapeText(text);
    } else {
      out << text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    }
    return;
  }
  out << "<" << element.getTagName();
  for (int i = 0; i < element.getNumAttributes(); ++i) {
    const juce::String value = element.getAttributeValue(i);
    out << " " << element.getAttributeName(i) << "=\""
        << (stored ? escapeAttributeValue(value)
                   : value.replace("&", "&amp;").replace("<", "&lt;").replace("\"", "&quot;"))
        << "\"";
  }
  if (stored && element.getNumChildElements() == 0) {
    out << "/>";
    return;
  }
  out << ">";
  for (const juce::XmlElement* child : element.getChildIterator()) write(*child, stored, out);
  out << "</" << element.getTagName() << ">";
}

// The engine's references decoded; an "&" that begins none stays as it is.
juce::String decodeReferences(const juce::String& text) {
  if (!text.containsChar('&')) return text;
  juce::String out;
  juce::String::CharPointerType p = text.getCharPointer();
  while (!p.isEmpty()) {
    const juce::juce_wchar c = *p;
    if (c == '&') {
      static const std::pair<const char*, juce::juce_wchar> named[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool decoded = false;
      for (const auto& [reference, character] : named) {
        if (p.compareUpTo(juce::CharPointer_ASCII(reference), static_cast<int>(std::strlen(reference))) == 0) {
          out << juce::String::charToString(character);
          p += static_cast<int>(std::strlen(reference));
          decoded = true;
          break;
        }
      }
      if (!decoded && p[1] == '#') {
        auto q = p + 2;
        const bool hex = *q == 'x';
        if (hex) ++q;
        uint32_t value = 0;
        int digits = 0;
        while (digits < 8 && (hex ? juce::CharacterFunctions::getHexDigitValue(*q) >= 0
                                  : juce::CharacterFunctions::isDigit(*q))) {
          value = value * (hex ? 16u : 10u) +
                  static_cast<uint32_t>(hex ? juce::CharacterFunctions::getHexDigitValue(*q) : *q - '0');
          ++q;
          ++digits;
        }
        if (digits > 0 && *q == ';' && value != 0 && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) {
          out << juce::String::charToString(static_cast<juce::juce_wchar>(value));
          p = q + 1;
          decoded = true;
        }
      }
      if (decoded) continue;
    }
    out << juce::String::charToString(c);
    ++p;
  }
  return out;
}

void decodeTree(juce::XmlElement& element) {
  if (element.isTextElement()) {
    element.setText(decodeReferences(element.getText()));
    return;
  }
  for (int i = 0; i < element.getNumAttributes(); ++i) {
    const juce::String value = element.getAttributeValue(i);
    if (value.containsChar('&')) element.setAttribute(element.getAttributeName(i), decodeReferences(value));
  }
  for (juce::XmlElement* child : element.getChildIterator()) decodeTree(*child);
}

}  // namespace

bool isProtectedWhitespace(juce::juce_wchar character) {
  if (character == '\t' || character == '\n' || character == '\r' || character == ' ') return false;
  // The C library's answer depends on the process locale (in the "C"
  // locale it knows ASCII only), so Unicode's white space counts as well:
  // protecting a character the reader would have kept costs nothing.
  switch (character) {
    case 0x0B: case 0x0C: case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F:
    case 0x205F: case 0x3000:
      return true;
    default:
      break;
  }
  if (character >= 0x2000 && character <= 0x200A) return true;
  return std::iswspace(static_cast<wint_t>(character)) != 0;
}

juce::String restoreCharacters(const std::map<juce::juce_wchar, juce::juce_wchar>& placeholders,
                               const juce::String& text) {
  if (placeholders.empty()) return text;
  juce::String out;
  out.preallocateBytes(text.getNumBytesAsUTF8());
  for (juce::String::CharPointerType p = text.getCharPointer(); !p.isEmpty(); ++p) {
    const auto found = placeholders.find(*p);
    out << juce::String::charToString(found != placeholders.end() ? found->second : *p);
  }
  return out;
}

std::unique_ptr<juce::XmlElement> parseMarkup(const juce::String& markup) {
  // Markup holds elements, attributes and text only. A processing
  // instruction, declaration, comment or CDATA section is refused before
  // the XML reader sees it: JUCE's reader never ends on some of them ("<??>"
  // inside an element), and markup comes from clients, pasted text, project
  // files and imports.
  if (markup.contains("<?") || markup.contains("<!")) return nullptr;
  // The XML reader drops text nodes made only of white space, and counts
  // U+3000 and the like as white space: such characters travel through it
  // as private-use placeholders.
  std::map<juce::juce_wchar, juce::juce_wchar> placeholders;  // placeholder -> character
  std::map<juce::juce_wchar, juce::juce_wchar> assigned;      // character -> placeholder
  juce::String protectedCopy;
  bool protect = false;
  bool exhausted = false;
  for (juce::String::CharPointerType p = markup.getCharPointer(); !p.isEmpty(); ++p) {
    if (isProtectedWhitespace(*p)) {
      protect = true;
      break;
    }
  }
  if (protect) {
    juce::juce_wchar nextPlaceholder = kFirstPlaceholder;
    for (juce::String::CharPointerType p = markup.getCharPointer(); !p.isEmpty(); ++p) {
      juce::juce_wchar c = *p;
      if (isProtectedWhitespace(c)) {
        auto found = assigned.find(c);
        if (found == assigned.end()) {
          if (nextPlaceholder > kLastPlaceholder) {
            exhausted = true;
            break;
          }
          found = assigned.emplace(c, nextPlaceholder).first;
          placeholders.emplace(nextPlaceholder, c);
          ++nextPlaceholder;
        }
        c = found->second;
      }
      protectedCopy << juce::String::charToString(c);
    }
  }
  if (!protect || exhausted) return juce::XmlDocument::parse(markup);
  std::unique_ptr<juce::XmlElement> root = juce::XmlDocument::parse(protectedCopy);
  if (root != nullptr) restoreTree(*root, placeholders);
  return root;
}

void normalizeMarkup(juce::XmlElement& root) { removeByteIndexes(root); }

std::unique_ptr<juce::XmlElement> parseContent(const juce::String& content) {
  auto root = std::make_unique<juce::XmlElement>("plml");
  std::vector<juce::XmlElement*> open{root.get()};
  const char* bytes = content.toRawUTF8();
  PlmlScanner scanner(bytes);
  for (;;) {
    const PlmlToken token = scanner.next();
    const auto span = [bytes](int offset, int length) {
      return juce::String::fromUTF8(bytes + offset, length);
    };
    switch (token.kind) {
      case PlmlToken::kEnd:
        return root;
      case PlmlToken::kText:
        open.back()->addChildElement(juce::XmlElement::createTextElement(span(token.offset, token.length)));
        break;
      case PlmlToken::kStartTag: {
        auto* element = new juce::XmlElement(span(token.offset, token.length));
        open.back()->addChildElement(element);
        open.push_back(element);
        break;
      }
      case PlmlToken::kAttribute:
        open.back()->setAttribute(span(token.offset, token.length), span(token.valueOffset, token.valueLength));
        break;
      case PlmlToken::kEndTag:
        open.pop_back();
        break;
      case PlmlToken::kStartTagClosed:
      case PlmlToken::kLineFeed:
      case PlmlToken::kCarriageReturn:
        break;
      default:
        return nullptr;
    }
  }
}

std::unique_ptr<juce::XmlElement> parseTaggedText(const juce::String& taggedText) {
  std::unique_ptr<juce::XmlElement> root = parseContent(taggedText);
  if (root != nullptr) decodeTree(*root);
  return root;
}

juce::String toMarkupString(const juce::XmlElement& element) {
  juce::String out;
  write(element, true, out);
  return out;
}

juce::String getInnerMarkup(const juce::XmlElement& element) {
  juce::String out;
  for (const juce::XmlElement* child : element.getChildIterator()) write(*child, false, out);
  return out;
}

void removeByteIndexes(juce::XmlElement& root) {
  forEachPhraseWord(root, [](juce::XmlElement& word) {
    word.removeAttribute(kBeginByteIndex);
    word.removeAttribute(kEndByteIndex);
  });
}

void removePronunciations(juce::XmlElement& root) {
  forEachPhraseWord(root, [](juce::XmlElement& word) {
    word.removeAttribute(MarkupIds::pronunciation);
    word.removeAttribute(MarkupIds::phoneme);
  });
}

juce::String escapeText(const juce::String& text) {
  return text.replace("&", "&amp;").replace("'", "&apos;").replace("<", "&lt;").replace("]]>", "]]&gt;");
}

juce::String escapeAttributeValue(const juce::String& value) {
  return value.replace("&", "&amp;").replace("\"", "&quot;").replace("'", "&apos;").replace("<", "&lt;");
}

}  // namespace loquen::PlmlUtilities
