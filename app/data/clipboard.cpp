/*
 * Keeps text and XML trees in step through the state in the owner hook: the blocks and the last
 * text written. Constructing a writer clears both, after which text and trees can be written in
 * either order. A reader checks ownership before it hands out a block, and readTree then parses
 * the XML and tests its root type.
 */
#include "data/clipboard.h"

#include "data/data_node.h"
#include "data/project_tree.h"

namespace loquen {

const std::vector<ClipboardKind>& clipboardKinds() {
  static const std::vector<ClipboardKind> kinds = {{1, &ids::Clips, 0x200}, {2, &ids::StyleContainer, 0x201}};
  return kinds;
}

namespace {

// The pointer stays valid because the table is static. Kind 0 has no row and gives null, as an
// unknown kind does.
const ClipboardKind* kindRow(int kind) {
  for (const ClipboardKind& row : clipboardKinds())
    if (row.kind == kind) return &row;
  return nullptr;
}

}  // namespace

// Ownership does not come back once lost: with the blocks cleared, a later match of the system
// text still returns false until a tree is written again.
bool ClipboardOwnerHook::stillOwned() {
  if (blocks.empty()) return false;
  if (backend.getText() == writtenText) return true;
  blocks.clear();  // someone else copied: what we put is gone
  return false;
}

ClipboardReader::ClipboardReader(ClipboardOwnerHook& ownerHook, juce::CriticalSection* projectLock)
    : hook(ownerHook), lock(projectLock) {}

std::vector<int> ClipboardReader::getAvailableKinds() {
  std::vector<int> kinds;
  if (hook.backend.getText().isNotEmpty()) kinds.push_back(0);
  if (hook.stillOwned())
    for (const ClipboardKind& row : clipboardKinds())
      if (hook.blocks.count(row.format) != 0) kinds.push_back(row.kind);
  return kinds;
}

juce::String ClipboardReader::readText() { return hook.backend.getText(); }

juce::String ClipboardReader::readFormatText(int kind) {
  const ClipboardKind* row = kindRow(kind);
  if (row == nullptr || !hook.stillOwned()) return {};
  const auto found = hook.blocks.find(row->format);
  return found != hook.blocks.end() ? found->second : juce::String();
}

juce::ValueTree ClipboardReader::readTree(int kind) {
  const DataNode::ScopedLock held(lock);
  const ClipboardKind* row = kindRow(kind);
  // A null row also yields an empty text, so the test below covers unknown kinds, lost ownership
  // and absent blocks together.
  const juce::String text = readFormatText(kind);
  if (row == nullptr || text.isEmpty()) return {};
  const std::unique_ptr<juce::XmlElement> xml = juce::parseXML(text);
  if (xml == nullptr) return {};
  juce::ValueTree tree = juce::ValueTree::fromXml(*xml);
  return tree.getType() == *row->rootType ? tree : juce::ValueTree();
}

ClipboardWriter::ClipboardWriter(ClipboardOwnerHook& ownerHook) : hook(ownerHook) {
  hook.blocks.clear();
  hook.writtenText = {};
  hook.backend.setText({});
}

void ClipboardWriter::writeText(const juce::String& text) {
  if (text.isEmpty()) return;
  hook.backend.setText(text);
  // Must match what the backend holds, or the next stillOwned() call would discard the blocks.
  hook.writtenText = text;
}

void ClipboardWriter::writeTree(const juce::ValueTree& tree) {
  for (const ClipboardKind& row : clipboardKinds()) {
    if (!tree.isValid() || tree.getType() != *row.rootType) continue;
    if (row.format < 0x200 || row.format > 0x2FF) return;
    // A second tree of the same type replaces the first, as there is one block per format.
    hook.blocks[row.format] = tree.toXmlString();
    return;
  }
}

}  // namespace loquen
