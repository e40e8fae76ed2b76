/*
 * Lays the sentence's morae out as labels at high, low or middle height, with pauses and split or
 * join handles between them, and edits the markup behind them. rebuild derives `items` from markup
 * and phoneme durations, then matches them with the analyser's default levels by mora order;
 * resized and paint work from `items` alone. Edits compute a new markup and pass through
 * storeMarkup, which refuses empty or unchanged text. An eraser stroke works on pendingMarkup,
 * shown by rebuild in place of the stored data, and is stored once in mouseUp.
 */
#include "panels/accent_editors/rows/ja_accent_editor.h"

#include <cmath>
#include <functional>
#include <optional>

#include "data/locked_data_node.h"
#include "data/text_analyzer.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/markup/mora_split.h"
#include "panels/accent_editors/markup/pause_edits.h"
#include "panels/utterance_editor/duration_editor.h"
#include "panels/utterance_editor/play_range_owner.h"
#include "panels/utterance_editor/segment_hits.h"
#include "plml/plml_utilities.h"
#include "settings/loquen_config.h"

namespace loquen::UtteranceEditorImpl {

namespace {

constexpr int defaultLineColourId = 1065;
constexpr int defaultTextColourId = 1066;
constexpr int defaultBoundaryColourId = 1042;
constexpr int lineColourId = 1039;
constexpr int editedLineColourId = 1040;
constexpr int boundaryColourId = 1041;
constexpr int disabledLineColourId = 1043;
constexpr int disabledBoundaryColourId = 1044;
constexpr int eraserTool = 5;

bool hasTarget(const Utterance& utterance) { return utterance.getTree().isValid(); }

// Both cases are accepted, and any other letter counts as no level, which centreYOf puts at middle
// height.
AccentLevel levelOfLetter(juce::juce_wchar letter) {
  if (letter == 'H' || letter == 'h') return AccentLevels::high;
  if (letter == 'L' || letter == 'l') return AccentLevels::low;
  return AccentLevels::none;
}

// Takes from the back, which costs no shifting, and returns null for an empty pool so that the
// caller makes a new component.
template <class T>
std::unique_ptr<T> takeFrom(std::vector<std::unique_ptr<T>>& pool) {
  if (pool.empty()) return nullptr;
  auto component = std::move(pool.back());
  pool.pop_back();
  return component;
}

// y grows downwards, so low has the larger value: in a row 40 high, high is centred at 10, no
// level at 20 and low at 30.
int centreYOf(AccentLevel level, int height) {
  if (level == AccentLevels::low) return static_cast<int>(height * 0.75);
  if (level == AccentLevels::high) return static_cast<int>(height * 0.25);
  return height / 2;
}

}  // namespace

JaAccentEditor::JaAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : HLAccentEditor(editor, timeOwner) {
  // The row and its children both take clicks; hitTest then narrows the row's own share.
  setInterceptsMouseClicks(true, true);
}

JaAccentEditor::~JaAccentEditor() { items.clear(); }

// Leaves pendingMarkup out on purpose of its callers: the pause, boundary and reset edits start
// from what the utterance holds.
juce::String JaAccentEditor::storedMarkup() const {
  const Utterance utterance = getTargetUtterance();
  return hasTarget(utterance) ? utterance.getAnalysedData() : juce::String();
}

// Returns true only when the utterance was written. Empty text, which stands for a failed or
// needless edit, and text equal to the stored one leave no undo step behind.
bool JaAccentEditor::storeMarkup(const juce::String& markup, const juce::String& undoName) {
  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance) || markup.isEmpty() || markup == utterance.getAnalysedData()) return false;
  if (editor != nullptr) {
    // `step` lives to the end of this block, so the write happens while the named edit is open.
    // Without an editor the markup is written with no undo manager.
    auto step = editor->beginEdit(undoName);
    utterance.setAnalysedData(markup, &editor->getUndoManager());
  } else {
    utterance.setAnalysedData(markup, nullptr);
  }
  return true;
}

void JaAccentEditor::computeDefaults(const Utterance& utterance, const juce::String& markup) {
  if (markup == markupOfDefaults) return;
  // Recorded before the steps that can fail. After a failure the levels stay empty and the same
  // markup is not analysed again until the key changes or is cleared.
  markupOfDefaults = markup;
  defaultLevels.clear();
  auto* analyzer = utterance.getTrackTextAnalyzer();
  if (analyzer == nullptr) return;
  auto copy = PlmlUtilities::parseMarkup(markup);
  if (copy == nullptr) return;
  // The accent letters are removed from a parsed copy, so the analyser is not given the levels the
  // user has set. The caller's markup stays as it is.
  for (auto* phrase : copy->getChildWithTagNameIterator("acoustic_phrase"))
    for (auto* word : phrase->getChildWithTagNameIterator("word")) word->removeAttribute("hl");
  const auto analysed = analyzer->analyzeInner(PlmlUtilities::getInnerMarkup(*copy));
  if (auto root = PlmlUtilities::parseMarkup(analysed)) defaultLevels = defaultLevelsFromMarkup(*root);
}

void JaAccentEditor::rebuild() {
  // Recycle: the pools are stacks, so the next build reuses the components
  // of the old first items first.
  std::vector<std::unique_ptr<JaAccentEditorBase::MoraLabel>> moraPool;
  std::vector<std::unique_ptr<PauseLabel>> pausePool;
  std::vector<std::unique_ptr<Splitter>> splitterPool;
  std::vector<std::unique_ptr<Joiner>> joinerPool;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // The label is held through a base pointer, so its type is found by a cast. Releasing it
    // before the pool takes it keeps items.clear() from deleting it as well.
    if (auto* mora = dynamic_cast<JaAccentEditorBase::MoraLabel*>(it->label.get())) {
      it->label.release();
      moraPool.emplace_back(mora);
    } else if (auto* pause = dynamic_cast<PauseLabel*>(it->label.get())) {
      it->label.release();
      pausePool.emplace_back(pause);
    }
    if (auto* splitter = dynamic_cast<Splitter*>(it->boundary.get())) {
      it->boundary.release();
      splitterPool.emplace_back(splitter);
    } else if (auto* joiner = dynamic_cast<Joiner*>(it->boundary.get())) {
      it->boundary.release();
      joinerPool.emplace_back(joiner);
    }
  }
  items.clear();

  // Used on the early returns too, where the pools still hold the whole old row and dropping them
  // empties it.
  const auto finish = [&] {
    for (auto& label : moraPool) label->removeMouseListener(this);
    moraPool.clear();
    pausePool.clear();
    splitterPool.clear();
    joinerPool.clear();
  };

  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance)) return finish();
  LockedDataNode<Utterance> locked(utterance);
  const auto track = utterance.getTrack();
  if (!track.getVoiceInformation().has_value() || track.getLanguage() != "ja_JP") return finish();
  // While a stroke is under way its unsaved result is what the row shows.
  const auto markup = pendingMarkup.isNotEmpty() ? pendingMarkup : utterance.getAnalysedData();
  const auto root = markup.isNotEmpty() ? PlmlUtilities::parseMarkup(markup) : nullptr;
  if (root == nullptr) return finish();
  computeDefaults(utterance, markup);
  const auto timing = utterance.getPhonemeTiming(CurveKind::kPhonemeDurations);
  if (timing.empty()) return finish();

  juce::String typeface;
  if (editor != nullptr)
    if (auto* settings = editor->getSettings()) typeface = settings->getJaJpTypeface();
  const juce::Font moraFont(typeface, 15.0f, juce::Font::plain);

  // The first duration lies before the first mora. With timing {100, 50, 80, 60, 90} and phoneme
  // groups "k,a|i", the morae start at 100 and 230; then 290 is reached with one duration left,
  // which gives the end item.
  juce::int64 running = timing[0];
  size_t phoneme = 1;
  // Past the end of the timing no time is added, but the count goes on, so the test for the end
  // item further down still tells whether durations are left.
  const auto advance = [&] {
    if (phoneme < timing.size()) running += timing[phoneme];
    ++phoneme;
  };
  const auto lastLabelIsMora = [&] {
    return !items.empty() && dynamic_cast<JaAccentEditorBase::MoraLabel*>(items.back().label.get()) != nullptr;
  };

  std::vector<const juce::XmlElement*> phrases;
  for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase")) phrases.push_back(phrase);
  for (size_t p = 0; p < phrases.size(); ++p) {
    std::vector<const juce::XmlElement*> words;
    for (auto* word : phrases[p]->getChildWithTagNameIterator("word")) words.push_back(word);
    for (size_t w = 0; w < words.size(); ++w) {
      const auto& word = *words[w];
      std::unique_ptr<AccentEditorBase::BoundaryComponent> boundary;
      bool splitter = false;
      // A handle stands only between two morae: there is none before the first mora, nor right
      // after a pause.
      if (lastLabelIsMora()) {
        const auto chain = word.getStringAttribute("chain");
        // A non-empty "chain" other than "0" ties the word to the one before it, so the handle
        // offers to split; otherwise it offers to join.
        splitter = chain.isNotEmpty() && chain != "0";
        if (splitter) {
          auto handle = takeFrom(splitterPool);
          if (handle == nullptr) {
            handle = std::make_unique<Splitter>();
            addAndMakeVisible(*handle);
            handle->addMouseListener(this, false);
          }
          // A recycled splitter carries the flag of its former place; the real value is set once
          // the default levels are known.
          handle->edited = false;
          boundary = std::move(handle);
        } else {
          auto handle = takeFrom(joinerPool);
          if (handle == nullptr) {
            handle = std::make_unique<Joiner>();
            addAndMakeVisible(*handle);
            handle->addMouseListener(this, false);
          }
          boundary = std::move(handle);
        }
      }
      const auto morae =
          PronunciationParsers::splitIntoMorae(word.getStringAttribute("pronunciation").toStdString()).morae;
      // A word without morae or without phonemes adds no item and no time. The last label is then
      // still the earlier mora, so the next word makes a handle of its own from its own "chain".
      if (!morae.empty() && word.hasAttribute("phoneme")) {
        const auto groups = juce::StringArray::fromTokens(word.getStringAttribute("phoneme"), "|", "");
        const auto hl = word.getStringAttribute("hl");
        for (size_t i = 0; i < morae.size(); ++i) {
          auto& item = items.emplace_back();
          item.time = running;
          // Morae inside a word are linked to the one before; the first mora of a word is linked
          // only if it follows a splitter.
          item.chained = i > 0 || splitter;
          // "hl" may be shorter than the word: with "HL" and three morae the third gets no level.
          item.level = static_cast<int>(i) < hl.length() ? levelOfLetter(hl[static_cast<int>(i)]) : AccentLevels::none;
          if (i == 0) item.boundary = std::move(boundary);
          // The item's start time is already stored, so this moves on to the next mora. A mora
          // without a phoneme group takes no time.
          if (static_cast<int>(i) < groups.size())
            for (int n = juce::StringArray::fromTokens(groups[static_cast<int>(i)], ",", "").size(); n > 0; --n) advance();
          auto label = takeFrom(moraPool);
          if (label == nullptr) {
            label = std::make_unique<JaAccentEditorBase::MoraLabel>();
            addAndMakeVisible(*label);
            // Registered on creation only; a recycled label keeps its listener.
            label->addMouseListener(this, false);
          }
          label->edited = false;
          label->setFont(moraFont);
          label->setText(juce::String::fromUTF8(morae[i].c_str()).removeCharacters(juce::String::fromUTF8("\u2019")),
                         juce::dontSendNotification);
          item.label = std::move(label);
        }
      }
      // Set between phrases, not after the last one, and it uses up one duration. If the phrase
      // added no mora after a previous pause, the last label is not a mora, so no second pause
      // follows.
      if (w + 1 == words.size() && p + 1 < phrases.size() && lastLabelIsMora()) {
        auto& pause = items.emplace_back();
        pause.time = running;
        pause.level = AccentLevels::low;
        auto label = takeFrom(pausePool);
        if (label == nullptr) {
          label = std::make_unique<PauseLabel>();
          addAndMakeVisible(*label);
        }
        pause.label = std::move(label);
        advance();
      }
      // A boundary no mora took is dropped with `boundary`.
    }
  }
  // Gives the last mora or pause its right edge. It has no label, and resized and paint use its
  // time only.
  if (phoneme < timing.size()) {
    auto& end = items.emplace_back();
    end.time = running;
  }
  for (auto& label : moraPool) label->removeMouseListener(this);
  moraPool.clear();

  // Counts morae, not items, because defaultLevels has no entries for pauses: in mora, mora,
  // pause, mora the last one is item 3 but takes default 2. Morae beyond the list get no default.
  size_t moraIndex = 0;
  for (auto& item : items) {
    auto* label = dynamic_cast<JaAccentEditorBase::MoraLabel*>(item.label.get());
    if (label == nullptr) continue;
    item.defaultLevel = moraIndex < defaultLevels.size() ? defaultLevels[moraIndex] : AccentLevels::none;
    label->edited = item.isEdited();
    ++moraIndex;
  }
  // A handle belongs to the item on its right, so its neighbours are k - 1 and k. It must run
  // after the loop above, which fills in the default levels that isEdited needs.
  for (size_t k = 1; k < items.size(); ++k)
    if (auto* splitter = dynamic_cast<Splitter*>(items[k].boundary.get()))
      splitter->edited = items[k - 1].isEdited() || items[k].isEdited();
  // Gives new labels the cursor of the current tool; the positions follow, as JUCE does not call
  // resized for replaced children.
  setTool(tool);
  resized();
  finish();
}

void JaAccentEditor::resized() {
  const int height = getHeight();
  const double scale = getScale();
  for (size_t k = 0; k + 1 < items.size(); ++k) {
    const auto a = items[k].time, b = items[k + 1].time;
    const int cx = timeToX(a + (b - a) / 2);
    if (auto* mora = dynamic_cast<JaAccentEditorBase::MoraLabel*>(items[k].label.get())) {
      const int h = std::min(height, 23);
      // Rounds outwards to whole pixels, so a mora from 10.6 to 30.2 spans 31 - 10 = 21. A mora of
      // no or negative length gets width 0, and a long one stops at 30.
      const int span = b <= a ? 0
                              : static_cast<int>(std::ceil(static_cast<double>(b) * scale) -
                                                 std::floor(static_cast<double>(a) * scale));
      const int w = std::min(std::max(0, span), 30);
      const int cy = centreYOf(items[k].level, height);
      mora->setBounds(cx - w / 2, cy - h / 2, w, h);
    } else if (items[k].label != nullptr) {
      items[k].label->setBounds(cx - 6, static_cast<int>(height * 0.75) - 6, 13, 13);
    }
    // Both labels have their new bounds by now, k - 1 from the previous round and k from just
    // above, so the handle has to come last.
    if (k > 0 && items[k].boundary != nullptr && items[k - 1].label != nullptr && items[k].label != nullptr) {
      const auto r1 = items[k - 1].label->getBounds(), r2 = items[k].label->getBounds();
      const int x = (r1.getRight() + r2.getX()) / 2 - 5;
      // Puts the handle halfway between the two centres. In a row 80 high, a high label has its
      // top at 9 and a low one at 49, both 23 high: (9 + 49 + 23) / 2 is 40, and the 11 pixel
      // handle starts at 35.
      const int y = (r1.getY() + r2.getY() + (r1.getY() < r2.getBottom() ? r2.getHeight() : r1.getHeight())) / 2 - 5;
      items[k].boundary->setBounds(x, y, 11, 11);
    }
  }
}

void JaAccentEditor::paint(juce::Graphics& g) {
  auto& lookAndFeel = getLookAndFeel();
  const bool enabled = isEnabled();
  const int height = getHeight();
  const auto isMora = [](const Mora& item) { return dynamic_cast<JaAccentEditorBase::MoraLabel*>(item.label.get()) != nullptr; };
  // Keeps the label's x and width and moves the box to the height of the default level, so an
  // edited mora shows its default directly above or below itself.
  const auto defaultRect = [&](const Mora& item) {
    const auto bounds = item.label->getBounds();
    const int h = std::min(height, 23);
    return juce::Rectangle<int>(bounds.getX(), centreYOf(item.defaultLevel, height) - h / 2, bounds.getWidth(), h);
  };

  // Lets the same link drawing serve the default levels and the current ones. An empty `edited`
  // means that changed morae get no colour of their own.
  struct Pass {
    std::function<bool(const Mora&)> test;
    std::function<juce::Rectangle<int>(const Mora&)> rect;
    juce::Colour line, boundary;
    std::optional<juce::Colour> edited;
  };
  const auto drawPass = [&](const Pass& pass) {
    // Between neighbours k and k + 1, the last item (the end) left out.
    for (size_t k = 0; k + 2 < items.size(); ++k) {
      const auto& first = items[k];
      const auto& second = items[k + 1];
      if (!pass.test(first) || !pass.test(second)) continue;
      const auto r1 = pass.rect(first).toFloat(), r2 = pass.rect(second).toFloat();
      // Starts 7 pixels inside the right edge but not left of the centre: a label at 100 starts
      // its link at 123 if it is 30 wide, and at 105 if it is 10 wide. The end point mirrors this
      // on the second label.
      const float sx = std::max(r1.getRight() - 7.0f, r1.getX() + r1.getWidth() / 2);
      const float ex = std::min(r2.getX() + 7.0f, r2.getX() + r2.getWidth() / 2);
      const float c1 = r1.getY() + r1.getHeight() / 2, c2 = r2.getY() + r2.getHeight() / 2;
      float sy, ey;
      // A falling link leaves near the bottom and arrives near the top; a rising one does the
      // reverse, and a level one joins the centres. From a box at 9 to 32 down to one at 49 to 72,
      // y runs from 25 to 56.
      if (c2 > c1) {
        sy = std::max(r1.getBottom() - 7.0f, c1);
        ey = std::min(r2.getY() + 7.0f, c2);
      } else {
        sy = c2 < c1 && r1.getY() + 7.0f < c1 ? r1.getY() + 7.0f : c1;
        ey = c2 < c1 && r2.getBottom() - 7.0f > c2 ? r2.getBottom() - 7.0f : c2;
      }
      const juce::Line<float> line(sx, sy, ex, ey);
      if (second.chained) {
        g.setColour(pass.edited && (first.isEdited() || second.isEdited()) ? *pass.edited : pass.line);
        g.drawLine(line, 3.0f);
      } else if (!pass.boundary.isTransparent()) {
        g.setColour(pass.boundary);
        const float dashes[] = {8.0f, 2.0f};
        g.drawDashedLine(line, dashes, 2, 3.0f);
      }
    }
  };

  // Drawn first, so that the current links, and then the labels as children, cover the defaults
  // where they agree. A disabled row shows no defaults.
  if (enabled) {
    const auto defaultTest = [&](const Mora& item) { return isMora(item) && item.defaultLevel != AccentLevels::none; };
    drawPass({defaultTest, defaultRect, lookAndFeel.findColour(defaultLineColourId),
              lookAndFeel.findColour(defaultBoundaryColourId), std::nullopt});
    for (const auto& item : items) {
      if (!defaultTest(item)) continue;
      const auto r = defaultRect(item).toFloat();
      g.setColour(lookAndFeel.findColour(defaultLineColourId));
      g.fillRoundedRectangle(r, 7.0f);
      auto* label = static_cast<juce::Label*>(item.label.get());
      g.setColour(lookAndFeel.findColour(defaultTextColourId));
      g.setFont(label->getFont());
      g.drawText(label->getText(), r.toNearestInt(), juce::Justification::centred, true);
    }
  }
  drawPass({isMora, [](const Mora& item) { return item.label->getBounds(); },
            lookAndFeel.findColour(enabled ? lineColourId : disabledLineColourId),
            lookAndFeel.findColour(enabled ? boundaryColourId : disabledBoundaryColourId),
            enabled ? std::optional<juce::Colour>(lookAndFeel.findColour(editedLineColourId)) : std::nullopt});
}

void JaAccentEditor::visibilityChanged() {
  if (!isVisible()) return;
  rebuild();
  repaint();
}

// Empty parts of the row let the mouse through to what lies behind it. The eraser tool and Ctrl
// claim the whole row, since a stroke may start between the morae.
bool JaAccentEditor::hitTest(int x, int y) {
  if (tool == eraserTool || juce::ModifierKeys::currentModifiers.isCtrlDown()) return true;
  for (auto* child : getChildren())
    if (child->isVisible() && child->getBounds().contains(x, y)) return true;
  return false;
}

void JaAccentEditor::modifierKeysChanged(const juce::ModifierKeys&) {
  // The simulated move makes hitTest and the cursor follow Ctrl without the mouse being moved.
  juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove();
}

void JaAccentEditor::mouseMove(const juce::MouseEvent& event) {
  if (editor == nullptr) return;
  const bool onMora = dynamic_cast<JaAccentEditorBase::MoraLabel*>(event.eventComponent) != nullptr;
  const bool onRow = event.eventComponent == this;
  // The same condition as in isErasePress; keep them alike, so that the eraser cursor appears
  // exactly where a press would erase.
  const bool erase = (onMora && tool == eraserTool) || (onRow && (tool == eraserTool || event.mods.isCtrlDown()));
  setMouseCursor(erase ? editor->getEditingCursors().eraser : juce::MouseCursor(juce::MouseCursor::NormalCursor));
}

juce::Component* JaAccentEditor::findDurationEditor() const { return DurationEditor::findBesides(*this); }

// With Ctrl the bare row erases, but a mora does not, as a Ctrl click there changes its level.
bool JaAccentEditor::isErasePress(const juce::MouseEvent& event) const {
  const bool onMora = dynamic_cast<JaAccentEditorBase::MoraLabel*>(event.eventComponent) != nullptr;
  const bool onRow = event.eventComponent == this;
  return (onMora && tool == eraserTool) || (onRow && (tool == eraserTool || event.mods.isCtrlDown()));
}

void JaAccentEditor::mouseDown(const juce::MouseEvent& event) {
  // Reset for any button, so nothing of an earlier stroke reaches this one.
  pendingMarkup.clear();
  erasing = false;
  eraseTarget = 0;
  if (auto* duration = DurationEditor::findBesides(*this)) duration->clearSelection();
  if (event.mods.isRightButtonDown()) return;
  if (!isErasePress(event)) return;
  erasing = true;
  lastErasePoint = event.getEventRelativeTo(this).getPosition();
  eraserStep(lastErasePoint, true);
}

void JaAccentEditor::mouseDrag(const juce::MouseEvent& event) {
  if (!erasing) return;
  const auto point = event.getEventRelativeTo(this).getPosition();
  // Needs lastErasePoint to be the previous position still, as the step covers the segment between
  // the two.
  eraserStep(point, false);
  lastErasePoint = point;
}

// The first step that hits something fixes the target for the whole stroke: 1 for morae, 2 for the
// edited durations of the neighbouring editor. Until then it is 0, and later drag steps go on
// looking. A press tests a point; a drag tests the segment, so that quick movements do not jump
// over labels.
void JaAccentEditor::eraserStep(juce::Point<int> point, bool press) {
  auto* duration = DurationEditor::findBesides(*this);
  if (eraseTarget == 0) {
    for (const auto& item : items)
      if (dynamic_cast<JaAccentEditorBase::MoraLabel*>(item.label.get()) != nullptr &&
          item.label->getBounds().contains(point)) {
        eraseTarget = 1;
        break;
      }
    if (eraseTarget == 0) {
      if (duration != nullptr && duration->selectItemsAt(duration->getLocalPoint(this, point))) eraseTarget = 2;
      // Returns even after a hit, because selectItemsAt has already dealt with this point.
      return;
    }
  }
  if (eraseTarget == 2) {
    if (duration == nullptr) return;
    if (press)
      duration->selectItemsAt(duration->getLocalPoint(this, point));
    else
      duration->selectItemsInArea({duration->getLocalPoint(this, lastErasePoint).toFloat(),
                                   duration->getLocalPoint(this, point).toFloat()});
    return;
  }
  const auto start = pendingMarkup.isNotEmpty() ? pendingMarkup : storedMarkup();
  auto markup = start;
  int moraIndex = 0;
  const juce::Line<float> segment(lastErasePoint.toFloat(), point.toFloat());
  // Several morae can be hit in one step, and each reset builds on the text of the one before.
  // rebuild has to wait until after the loop, since it replaces the items being walked.
  for (const auto& item : items) {
    if (dynamic_cast<JaAccentEditorBase::MoraLabel*>(item.label.get()) == nullptr) continue;
    const auto bounds = item.label->getBounds();
    const bool hit = press ? bounds.contains(point) : segmentMeetsRectangle(segment, bounds.toFloat());
    if (hit) {
      const auto reset = resetAccentInMarkup(markup, AccentResetScopes::mora, moraIndex, defaultLevels);
      if (reset.isNotEmpty()) markup = reset;
    }
    ++moraIndex;
  }
  // Steps that change nothing skip the rebuild and the new analysis that comes with a changed
  // markup.
  if (markup != start) {
    pendingMarkup = markup;
    rebuild();
    repaint();
  }
}

void JaAccentEditor::mouseUp(const juce::MouseEvent& event) {
  if (event.mods.isRightButtonDown()) return;
  if (erasing) {
    erasing = false;
    const int target = std::exchange(eraseTarget, 0);
    if (target == 2) {
      if (auto* duration = DurationEditor::findBesides(*this)) duration->resetSelectedPhonemeDurations();
      pendingMarkup.clear();
      return;
    }
    // Taken out before storing, so a rebuild during the store cannot pick up the stroke's copy
    // again.
    const auto taken = std::exchange(pendingMarkup, juce::String());
    // Also false for a stroke that hit nothing, whose text is empty. The rebuild brings back the
    // stored state if the row was showing a pending one.
    if (!storeMarkup(taken, "Reset Mora Accent")) {
      rebuild();
      repaint();
    }
    return;
  }
  for (size_t k = 0; k < items.size(); ++k) {
    if (items[k].label.get() != event.eventComponent ||
        dynamic_cast<JaAccentEditorBase::MoraLabel*>(event.eventComponent) == nullptr)
      continue;
    const auto markup = storedMarkup();
    if (markup.isEmpty()) return;
    // Ctrl toggles one mora, where a mora without a level counts like a high one and becomes low;
    // a plain click goes through setNucleusInMarkup instead.
    const auto changed =
        event.mods.isCtrlDown()
            ? setMoraLevelInMarkup(markup, k, items[k].level == AccentLevels::low ? AccentLevels::high : AccentLevels::low)
            : setNucleusInMarkup(markup, k);
    storeMarkup(changed, "Change Accent");
    return;
  }
}

void JaAccentEditor::utteranceTextAnalyzerChanged(const Utterance&, const juce::String& language) {
  const Utterance utterance = getTargetUtterance();
  if (!hasTarget(utterance)) return;
  const auto track = utterance.getTrack();
  const auto voiceLanguage = track.getVoiceInformation().has_value() ? track.getLanguage() : juce::String();
  if (voiceLanguage != language) return;
  // The cached levels came from the former analyser. They are given up even while the row is
  // hidden, because visibilityChanged rebuilds later from the same markup.
  markupOfDefaults.clear();
  if (isVisible()) {
    rebuild();
    repaint();
  }
}

int JaAccentEditor::getMouseRouting(juce::Point<int>, const juce::ModifierKeys&) {
  if (!isEnabled() || (getParentComponent() != nullptr && !getParentComponent()->isEnabled())) return 0;
  if (auto* owner = findPlayRangeOwner(this); owner != nullptr && owner->isTimeSelectionToolActive()) return 0;
  return 2;
}

juce::MouseCursor JaAccentEditor::getRoutedMouseCursor(juce::Point<int>, const juce::ModifierKeys&) { return {}; }

void JaAccentEditor::setTool(int newTool) {
  tool = newTool;
  // The eraser cursor is taken from the editor, so it needs one, and the row must already sit
  // inside the editor's component tree.
  const bool erase = tool == eraserTool && editor != nullptr && findParentComponentOfClass<LoquenProcessorEditor>() != nullptr;
  const juce::MouseCursor cursor = erase ? editor->getEditingCursors().eraser : juce::MouseCursor();
  if (getMouseCursor() != cursor) setMouseCursor(cursor);
  // A label has a cursor of its own, which JUCE shows while the mouse is over it, so setting the
  // row's cursor alone would not be enough.
  for (const auto& item : items)
    if (auto* label = dynamic_cast<JaAccentEditorBase::MoraLabel*>(item.label.get()); label != nullptr && label->getMouseCursor() != cursor)
      label->setMouseCursor(cursor);
}

// Skips pauses and the end item, so the result fits defaultLevels and resetAccentInMarkup. Returns
// -1 for a component that is not one of the row's morae.
int JaAccentEditor::moraIndexOf(const juce::Component* label) const {
  int index = 0;
  for (const auto& item : items) {
    if (dynamic_cast<JaAccentEditorBase::MoraLabel*>(item.label.get()) == nullptr) continue;
    if (item.label.get() == label) return index;
    ++index;
  }
  return -1;
}

int JaAccentEditor::itemIndexOfBoundary(const juce::Component* boundary) const {
  for (size_t k = 0; k < items.size(); ++k)
    if (boundary != nullptr && items[k].boundary.get() == boundary) return static_cast<int>(k);
  return -1;
}

// The markup function wants the ordinal among pauses, so those before the label are counted. True
// means the pause was found, whether or not the text changed.
bool JaAccentEditor::deletePause(const juce::Component* pauseLabel) {
  const auto markup = storedMarkup();
  if (markup.isEmpty()) return false;
  std::uint64_t pause = 0;
  for (const auto& item : items) {
    // The cast also turns away a null argument, which would otherwise equal the empty label of the
    // end item.
    if (item.label.get() == pauseLabel && dynamic_cast<const PauseLabel*>(pauseLabel) != nullptr) {
      storeMarkup(deletePauseFromMarkup(markup, pause, RowWords::moraic), "Remove Pause");
      return true;
    }
    if (dynamic_cast<PauseLabel*>(item.label.get()) != nullptr) ++pause;
  }
  return false;
}

bool JaAccentEditor::insertPause(const juce::Component* boundary) {
  const auto markup = storedMarkup();
  const int k = itemIndexOfBoundary(boundary);
  if (markup.isEmpty() || k < 0) return false;
  // Turns the item index into an ordinal among handles: if items 2 and 5 carry handles, the one on
  // item 5 has index 1.
  std::uint64_t index = 0;
  for (int j = 0; j < k; ++j)
    if (items[static_cast<size_t>(j)].boundary != nullptr) ++index;
  storeMarkup(insertPauseIntoMarkup(markup, index, RowWords::moraic), "Insert Pause");
  return true;
}

bool JaAccentEditor::setAccentPhraseBoundary(const juce::Component* boundary, bool join) {
  const auto markup = storedMarkup();
  const int k = itemIndexOfBoundary(boundary);
  if (markup.isEmpty() || k < 0) return false;
  // Pause items get no handle in rebuild, so this count agrees with the one in insertPause.
  std::uint64_t index = 0;
  for (int j = 0; j < k; ++j) {
    const auto& item = items[static_cast<size_t>(j)];
    if (item.boundary != nullptr && dynamic_cast<PauseLabel*>(item.label.get()) == nullptr) ++index;
  }
  storeMarkup(setAccentPhraseBoundaryInMarkup(markup, index, join), join ? "Join Accent Phrases" : "Split Accent Phrase");
  return true;
}

juce::String JaAccentEditor::makeResetMarkup(const juce::Component* moraLabel, AccentResetScope scope) {
  const auto markup = storedMarkup();
  if (markup.isEmpty()) return {};
  const int m = moraIndexOf(moraLabel);
  // Only the sentence scope works without a mora; it passes on the -1.
  if (m < 0 && scope != AccentResetScopes::sentence) return {};
  const auto reset = resetAccentInMarkup(markup, scope, m, defaultLevels);
  // An empty result means there is nothing to reset, which storeMarkup then ignores.
  return reset != markup ? reset : juce::String();
}

void JaAccentEditor::resetAccent(const juce::Component* moraLabel, AccentResetScope scope) {
  static const char* const names[] = {"Reset Mora Accent", "Reset Word Accent", "Reset Phrase Accent",
                                      "Reset Sentence Accent"};
  // The scope's number picks the undo name, so the names above must stay in the order of the
  // scopes; a number outside 0 to 3 is dropped here, before it can index the array.
  if (scope < 0 || scope > 3) return;
  storeMarkup(makeResetMarkup(moraLabel, scope), names[scope]);
}

}  // namespace loquen::UtteranceEditorImpl
