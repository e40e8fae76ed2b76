/*
 * Turns text into analysed markup through the engine, carrying over words of an earlier analysis
 * whose characters are unchanged. The input is parsed into a tree, its text is normalised if the
 * language asks for it, the earlier words are merged in, and the result goes to the engine. The
 * merge aligns both texts by code point, gives the earlier words their new positions, then splits
 * the tree's text nodes around copies of them. If the engine fails to load, analysis returns null
 * or empty.
 */
#include "processor/loquen_text_analyzer.h"

#include "constants/folder_constants.h"
#include "facade/pl_analyzed_text.h"
#include "facade/pl_analyzer.h"
#include "plml/plml_utilities.h"

namespace loquen {

namespace LoquenProcessorImpl {

namespace {

std::u32string codePoints(const juce::String& text) {
  std::u32string out;
  for (auto p = text.getCharPointer(); !p.isEmpty();) out.push_back(static_cast<char32_t>(p.getAndAdvance()));
  return out;
}

juce::String fromCodePoints(const std::u32string& text, size_t first, size_t end) {
  juce::String out;
  for (size_t i = first; i < end && i < text.size(); ++i) out += juce::String::charToString(static_cast<juce::juce_wchar>(text[i]));
  return out;
}

// One earlier word. Positions and lengths count code points, not bytes; newPos is its start in the
// new text, unset when the word is not carried over. The pointers borrow from the earlier tree.
struct WordRecord {
  const juce::XmlElement* word = nullptr;
  const juce::XmlElement* phrase = nullptr;
  int start = 0;
  int length = 0;
  std::optional<int> newPos;
};

// Shared by the whole recursion: cursor is the next record to place, pos the code points of new
// text already passed. Both only move forward, which works because aligned positions never
// decrease.
struct SplitState {
  const std::u32string& newText;
  std::vector<WordRecord>& records;
  size_t cursor = 0;
  int pos = 0;
};

// With the text "xabc" and the earlier words "ab" and "c" of one phrase at 1 and 3, a root text
// node becomes "x" followed by a copy of the phrase.
void splitTextAtAnalysedWords(juce::XmlElement& element, SplitState& state, bool isRoot) {
  for (int index = 0; index < element.getNumChildElements();) {
    juce::XmlElement* child = element.getChildElement(index);
    if (!child->isTextElement()) {
      splitTextAtAnalysedWords(*child, state, false);
      ++index;
      continue;
    }
    const std::u32string remainingAtStart = codePoints(child->getText());
    const int end = state.pos + static_cast<int>(remainingAtStart.size());
    std::u32string remaining = remainingAtStart;
    bool removed = false;
    while (state.cursor < state.records.size()) {
      const WordRecord& record = state.records[state.cursor];
      if (!record.newPos) {
        ++state.cursor;
        continue;
      }
      // The word reaches past this node, so it waits at the cursor. If it began inside this node,
      // the check below drops it at the next one.
      if (end < *record.newPos + record.length) break;
      if (*record.newPos < state.pos) {
        ++state.cursor;
        continue;
      }
      if (state.pos < *record.newPos) {
        const size_t count = static_cast<size_t>(*record.newPos - state.pos);
        element.insertChildElement(juce::XmlElement::createTextElement(fromCodePoints(remaining, 0, count)), index++);
        remaining.erase(0, count);
        state.pos = *record.newPos;
      }
      // The whole phrase when its records are contiguous and end where this
      // text node allows.
      size_t runEnd = state.cursor + 1;
      bool wholePhrase = false;
      const bool firstOfPhrase = state.cursor == 0 || state.records[state.cursor - 1].phrase != record.phrase;
      // A phrase is copied whole only directly under the root and from its first record; inside
      // another element, or after a skipped word, words are copied singly.
      if (isRoot && firstOfPhrase) {
        bool contiguous = true;
        while (runEnd < state.records.size() && state.records[runEnd].phrase == record.phrase) {
          const WordRecord& previous = state.records[runEnd - 1];
          const WordRecord& next = state.records[runEnd];
          if (!next.newPos || *next.newPos != *previous.newPos + previous.length) {
            contiguous = false;
            break;
          }
          ++runEnd;
        }
        if (contiguous) {
          const WordRecord& last = state.records[runEnd - 1];
          const int runStop = *last.newPos + last.length;
          // The last phrase of the earlier text must end exactly where the node ends; with text
          // appended after it, its words are copied singly.
          wholePhrase = runEnd < state.records.size() ? runStop <= end : runStop == end;
        }
      }
      if (!wholePhrase) runEnd = state.cursor + 1;
      const WordRecord& last = state.records[runEnd - 1];
      const int runStop = *last.newPos + last.length;
      element.insertChildElement(new juce::XmlElement(wholePhrase ? *record.phrase : *record.word), index++);
      state.cursor = runEnd;
      // child keeps the text after the copy and the loop goes on with it; when nothing is left,
      // child is removed.
      if (runStop < end) {
        remaining.erase(0, static_cast<size_t>(runStop - state.pos));
        child->setText(fromCodePoints(remaining, 0, remaining.size()));
        state.pos = runStop;
      } else {
        element.removeChildElement(child, true);
        state.pos = runStop;
        removed = true;
        break;
      }
    }
    state.pos = end;
    if (!removed) ++index;
  }
}

}  // namespace

// Edit distance computed backwards from the ends of both texts, so the stored moves can be
// followed forwards from the start. For "ab" against "b" the cheapest path drops 'a' and matches
// 'b', giving {-1, 0}.
std::vector<int> alignCharacters(const std::u32string& earlier, const std::u32string& later) {
  const size_t m = earlier.size();
  const size_t n = later.size();
  std::vector<int> aligned(m, -1);
  if (m == 0) return aligned;
  // Moves: 0 none, 1 diagonal, 2 down (earlier dropped), 3 right (new inserted).
  std::vector<uint8_t> moves((m + 1) * (n + 1), 0);
  std::vector<int> below(n + 1), row(n + 1);
  for (size_t c = 0; c <= n; ++c) below[c] = static_cast<int>(n - c);
  for (size_t r = m; r-- > 0;) {
    row[n] = static_cast<int>(m - r);
    for (size_t c = n; c-- > 0;) {
      const int diagonal = below[c + 1] + (earlier[r] == later[c] ? 0 : 1);
      const int down = below[c] + 1;
      const int right = row[c + 1] + 1;
      uint8_t move = 1;
      int best = diagonal;
      // Ties go to the diagonal first, then to inserting; dropping must be strictly cheapest.
      if (down < best && down < right) {
        move = 2;
        best = down;
      } else if (right < best) {
        move = 3;
        best = right;
      }
      row[c] = best;
      moves[r * (n + 1) + c] = move;
    }
    std::swap(row, below);
  }
  size_t r = 0, c = 0;
  while (r < m && c < n) {
    const uint8_t move = moves[r * (n + 1) + c];
    if (move == 3) {
      ++c;
    } else if (move == 1) {
      if (earlier[r] == later[c]) aligned[r] = static_cast<int>(c);
      ++r;
      ++c;
    } else {
      ++r;
    }
  }
  return aligned;
}

void mergeEarlierAnalysis(juce::XmlElement& tree, const juce::XmlElement& earlierRoot) {
  const std::u32string newText = codePoints(tree.getAllSubText());
  const std::u32string earlierText = codePoints(earlierRoot.getAllSubText());
  if (earlierText.empty()) return;
  // The move table takes one byte a cell, so this also bounds memory. Two texts of 4095 characters
  // need 4096 × 4096 cells and still merge; two of 4096 leave the tree unmerged.
  if ((earlierText.size() + 1) * (newText.size() + 1) > kMaxAlignmentCells) return;
  const std::vector<int> aligned = alignCharacters(earlierText, newText);

  std::vector<WordRecord> records;
  int start = 0;
  for (const auto* phrase : earlierRoot.getChildWithTagNameIterator("acoustic_phrase")) {
    for (const auto* word : phrase->getChildWithTagNameIterator("word")) {
      WordRecord record;
      record.word = word;
      record.phrase = phrase;
      record.start = start;
      record.length = static_cast<int>(codePoints(word->getAllSubText()).size());
      // A word without text takes the position of the character after it, and is dropped when that
      // character has no match or does not exist.
      if (record.length == 0) {
        if (static_cast<size_t>(start) < aligned.size() && aligned[static_cast<size_t>(start)] >= 0)
          record.newPos = aligned[static_cast<size_t>(start)];
      } else {
        const int first = aligned[static_cast<size_t>(start)];
        // The characters must land on consecutive positions: aligned to 4, 5, 6 the word gets
        // newPos 4; with 4, 5, 7 something was inserted inside it and it is dropped.
        bool whole = first >= 0;
        for (int k = 1; whole && k < record.length; ++k)
          whole = aligned[static_cast<size_t>(start + k)] == first + k;
        if (whole) record.newPos = first;
      }
      // Advances for dropped words too, as start indexes the earlier text. This relies on that
      // text lying wholly inside the words.
      start += record.length;
      records.push_back(record);
    }
  }
  SplitState state{newText, records};
  splitTextAtAnalysedWords(tree, state, true);
}

}  // namespace LoquenProcessorImpl

LoquenTextAnalyzer::LoquenTextAnalyzer(const juce::String& localeName, bool normalise, bool loadUserDictionary,
                                       const juce::File& dictionaryFolder)
    : locale(localeName), normalising(normalise), analyzer(std::make_unique<plloquen2::PLAnalyzer>()) {
  juce::String userDictionary;
  if (loadUserDictionary) {
    const juce::File file = getUserDictionaryFile(localeName);
    if (file.existsAsFile()) userDictionary = file.getFullPathName();
  }
  const juce::File folder =
      dictionaryFolder.getFullPathName().isNotEmpty() ? dictionaryFolder : getFolders().systemDictionaryFolder;
  // Starts as a failure; only a status of 0 keeps the analyser, and an exception from the engine
  // counts as a failed load.
  int status = -1;
  try {
    status = analyzer->Load(localeName.toStdString(), folder.getFullPathName().toStdString(),
                            userDictionary.toStdString(), "");
  } catch (...) {
    status = -1;
  }
  if (status != 0) analyzer.reset();
}

// Defined here because the header only forward-declares PLAnalyzer, and unique_ptr needs the
// complete type to delete it.
LoquenTextAnalyzer::~LoquenTextAnalyzer() = default;

std::unique_ptr<plloquen2::PLAnalyzedText> LoquenTextAnalyzer::createAnalyzedText(const juce::String& text) {
  if (analyzer == nullptr) return nullptr;
  auto analysed = std::make_unique<plloquen2::PLAnalyzedText>();
  ++engineCalls;
  if (analyzer->Analyze(text.toStdString(), *analysed) != 0) return nullptr;
  return analysed;
}

std::unique_ptr<juce::XmlElement> LoquenTextAnalyzer::analyseTree(const juce::XmlElement& tree) {
  auto analysed = createAnalyzedText(PlmlUtilities::getInnerMarkup(tree));
  if (analysed == nullptr) return nullptr;
  return PlmlUtilities::parseTaggedText(juce::String::fromUTF8(analysed->GetText().c_str()));
}

void LoquenTextAnalyzer::normaliseText(juce::XmlElement& tree) {
  const auto analysed = analyseTree(tree);
  if (analysed == nullptr) return;
  std::vector<const juce::XmlElement*> words;
  for (const auto* phrase : analysed->getChildIterator())
    for (const auto* word : phrase->getChildIterator()) words.push_back(word);
  size_t cursor = 0;
  std::function<void(juce::XmlElement&)> walk = [&](juce::XmlElement& element) {
    for (auto* child : element.getChildIterator()) {
      if (!child->isTextElement()) {
        walk(*child);
        continue;
      }
      const int n = static_cast<int>(child->getText().getNumBytesAsUTF8());
      if (n == 0) continue;
      // A node's range starts at its first unused word and spans its UTF-8 length. With that word
      // at byte 10 and a node of 6 bytes, words beginning at 10 to 15 belong to it and one at 16
      // does not.
      const int b = cursor < words.size() ? words[cursor]->getIntAttribute("begin_byte_index", 0) : 0;
      juce::String text;
      while (cursor < words.size() && words[cursor]->getIntAttribute("begin_byte_index", 0) < b + n)
        text += words[cursor++]->getAllSubText();
      child->setText(text);
    }
  };
  walk(tree);
}

juce::String LoquenTextAnalyzer::analyzeMarkup(const juce::String& text, const juce::String& previousMarkup) {
  if (analyzer == nullptr) return {};
  return analyseContent(PlmlUtilities::parseContent(text), previousMarkup);
}

juce::String LoquenTextAnalyzer::analyzeInnerMarkup(const juce::String& innerMarkup) {
  if (analyzer == nullptr) return {};
  return analyseContent(PlmlUtilities::parseTaggedText(innerMarkup), {});
}

juce::String LoquenTextAnalyzer::analyseContent(std::unique_ptr<juce::XmlElement> tree,
                                                const juce::String& previousMarkup) {
  if (tree == nullptr) return {};
  // Comes before the merge because an earlier result holds normalised text and the two are
  // compared character by character. It costs an extra engine call.
  if (normalising) normaliseText(*tree);
  if (previousMarkup.isNotEmpty()) {
    if (auto earlier = PlmlUtilities::parseMarkup(previousMarkup)) {
      // The indexes refer to the earlier text and would be wrong at the words' new places, so they
      // go before copying.
      PlmlUtilities::removeByteIndexes(*earlier);
      LoquenProcessorImpl::mergeEarlierAnalysis(*tree, *earlier);
    }
  }
  auto result = analyseTree(*tree);
  if (result == nullptr) return {};
  PlmlUtilities::removeByteIndexes(*result);
  return PlmlUtilities::toMarkupString(*result);
}

JaTextAnalyzer::JaTextAnalyzer(bool loadUserDictionary, const juce::File& dictionaryFolder)
    : LoquenTextAnalyzer("ja_JP", true, loadUserDictionary, dictionaryFolder) {}

EnTextAnalyzer::EnTextAnalyzer(bool loadUserDictionary, const juce::File& dictionaryFolder)
    : LoquenTextAnalyzer("en_US", false, loadUserDictionary, dictionaryFolder) {}

}  // namespace loquen
