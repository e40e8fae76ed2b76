/*
 * Builds a row of child components from the utterance's markup and phoneme durations, and turns
 * mouse gestures into new markup. rebuild fills `items` in step with `model`, so one index names a
 * syllable or phrase end in both; resized places the components by time, and paint adds the ghosts
 * and links. A click stores its edit at once, while an eraser stroke collects its edits in
 * pendingMarkup, which rebuild prefers over the stored data, until mouseUp stores them. Default
 * levels are cached by markup, and the cache key must be cleared when the analyser changes.
 */
#include "panels/accent_editors/rows/en_accent_editor.h"

#include "data/text_analyzer.h"
#include "editor/loquen_processor_editor.h"
#include "panels/accent_editors/markup/stress_levels.h"
#include "panels/utterance_editor/duration_editor.h"
#include "panels/utterance_editor/play_range_owner.h"
#include "plml/plml_utilities.h"

namespace loquen::UtteranceEditorImpl {

namespace {

constexpr int kEraserTool = 5;
constexpr int kDefaultGhostColourId = 1065;
constexpr int kChangedLinkColourId = 1039, kChangedLinkDisabledColourId = 1043;
constexpr int kBoundaryLinkColourId = 1041, kBoundaryLinkDisabledColourId = 1044;
constexpr int kLinkColourId = 1040;

// Halves are whole pixels, as in resized, so this finds the very point a label was placed around:
// a width of 23 centred on x 100 starts at 89, and 89 + 11 is 100 again.
juce::Point<float> centreOf(const juce::Rectangle<int>& bounds) {
  return {static_cast<float>(bounds.getX() + bounds.getWidth() / 2),
          static_cast<float>(bounds.getY() + bounds.getHeight() / 2)};
}

// Commas separate phonemes: "k,ae,t" counts 3 and uses up three durations in rebuild, an empty
// syllable none.
int phonemeCount(const juce::String& syllable) {
  if (syllable.isEmpty()) return 0;
  return juce::StringArray::fromTokens(syllable, ",", "").size();
}

// Components of the previous build, handed out again in order, so that a
// rebuild during a gesture keeps the pressed component alive.
template <class T>
struct Pool {
  std::vector<std::unique_ptr<T>> free;
  size_t next = 0;
  // Leaves a null entry behind for a component it hands out, which is why `finish` in rebuild
  // tests for null. Returns null once the pool is used up, and the caller then makes a new
  // component.
  std::unique_ptr<T> take() { return next < free.size() ? std::move(free[next++]) : nullptr; }
};

}  // namespace

EnAccentEditor::EnAccentEditor(LoquenProcessorEditor* editor, TimelineScaleSliderAndScrollBar* timeOwner)
    : StressAccentEditor(editor, timeOwner) {}

EnAccentEditor::~EnAccentEditor() = default;

int EnAccentEditor::sideOfLevel(int level) { return level >= 2 ? 35 : level == 1 ? 23 : 11; }

void EnAccentEditor::updateDefaultLevels(const juce::String& markup, const Utterance& sentence) {
  if (markup == markupOfDefaults) return;
  // The key is set before the analyser is looked up, so without an analyser the levels stay empty
  // and the same markup is not tried again until markupOfDefaults changes.
  markupOfDefaults = markup;
  defaultLevels.clear();
  TextAnalyzer* analyzer = sentence.getTrackTextAnalyzer();
  if (analyzer == nullptr) return;
  defaultLevels = stressDefaultsFromMarkup(analyzer->analyzeInner(stressAnalysisInput(markup)));
}

void EnAccentEditor::rebuild() {
  Pool<StressAccentEditorBase::StressLabel> stressPool;
  Pool<PauseLabel> pausePool;
  Pool<PauseInserter> inserterPool;
  // The base pointer is released and the cast one wrapped, which moves ownership to the pool.
  // Without the release, items.clear() below would delete a component that the pool also owns.
  for (Item& item : items) {
    if (auto* stress = dynamic_cast<StressAccentEditorBase::StressLabel*>(item.label.get())) {
      item.label.release();
      stressPool.free.emplace_back(stress);
    } else if (auto* pause = dynamic_cast<PauseLabel*>(item.label.get())) {
      item.label.release();
      pausePool.free.emplace_back(pause);
    }
    if (item.inserter != nullptr) inserterPool.free.push_back(std::move(item.inserter));
  }
  items.clear();
  model.clear();
  // Leftover components die with the pools when rebuild returns, so the row first stops listening
  // to the leftover labels. All return paths go through here, including those that leave the row
  // empty.
  const auto finish = [&] {
    for (auto& label : stressPool.free)
      if (label != nullptr) label->removeMouseListener(this);
    for (auto& label : pausePool.free)
      if (label != nullptr) label->removeMouseListener(this);
  };

  const Utterance sentence = getTargetUtterance();
  const SpeechTrack track = sentence.getTree().isValid() ? SpeechTrack::fromTrack(sentence.getTrack()) : SpeechTrack();
  if (!sentence.getTree().isValid() || track.isNull() || track.getLanguage() == "ja_JP") return finish();
  const juce::String markup = pendingMarkup.isNotEmpty() ? pendingMarkup : sentence.getAnalysedData();
  const auto root = markup.isNotEmpty() ? PlmlUtilities::parseMarkup(markup) : nullptr;
  if (root == nullptr) return finish();
  const std::vector<int64_t> durations = sentence.getPhonemeTiming(CurveKind::kPhonemeDurations);
  if (durations.empty()) return finish();
  updateDefaultLevels(markup, sentence);

  model = stressItemsOfMarkup(*root, defaultLevels);
  const auto durationAt = [&](size_t index) { return index < durations.size() ? durations[index] : int64_t{0}; };
  // The first duration lies before the first syllable. With durations {10, 4, 6, 5, 3} and
  // syllables "a,b" and "c", the syllables start at 10 and 20, the phrase end item at 25 and the
  // next phrase at 28.
  juce::int64 time = durationAt(0);
  size_t durationIndex = 1;
  for (auto* phrase : root->getChildWithTagNameIterator("acoustic_phrase")) {
    for (auto* word : phrase->getChildWithTagNameIterator("word")) {
      for (const juce::String& syllable : syllablesOf(word->getStringAttribute("pronunciation"))) {
        const size_t k = items.size();
        // This leaves only the loop over the word's syllables; following words meet the same test,
        // and the phrase loop stops at its own one below. So `items` cannot outgrow `model`.
        if (k >= model.size()) break;
        Item item;
        item.time = time;
        item.group = model[k].group;
        item.defaultLevel = model[k].defaultLevel;
        // A negative level gives an item with a time but no circle, so the syllables after it keep
        // their index and position.
        if (model[k].level >= 0) {
          auto label = stressPool.take();
          if (label == nullptr) {
            label = std::make_unique<StressAccentEditorBase::StressLabel>();
            // Done on creation only, since a recycled label still has this row as its listener.
            label->addMouseListener(this, false);
          }
          label->level = model[k].level;
          label->modified = model[k].isChanged();
          label->repaint();
          addAndMakeVisible(*label);
          item.label = std::move(label);
        }
        if (model[k].inserter) {
          item.inserter = inserterPool.take();
          if (item.inserter == nullptr) item.inserter = std::make_unique<PauseInserter>();
          addAndMakeVisible(*item.inserter);
        }
        items.push_back(std::move(item));
        // The item took its start time above; adding its phonemes' durations now gives the start
        // of the next one.
        for (int p = phonemeCount(syllable); --p >= 0;) time += durationAt(durationIndex++);
      }
    }
    const size_t k = items.size();
    if (k >= model.size()) break;
    // A phrase end uses up one model entry and one duration even when it shows no pause label.
    Item end;
    end.time = time;
    end.group = static_cast<juce::int64>(k);
    if (model[k].pauseLabel) {
      auto label = pausePool.take();
      if (label == nullptr) {
        label = std::make_unique<PauseLabel>();
        label->addMouseListener(this, false);
      }
      addAndMakeVisible(*label);
      end.label = std::move(label);
    }
    items.push_back(std::move(end));
    time += durationAt(durationIndex++);
  }
  finish();
  // Labels may be new, so the tool is applied again. resized is called by hand because JUCE runs
  // it when the size changes, not when children are replaced.
  setTool(tool);
  resized();
}

void EnAccentEditor::resized() {
  const int height = getHeight();
  // The last item only supplies the end time of the one before it. Writing `k + 1 < size()` also
  // keeps an empty list from wrapping round, as `size() - 1` would.
  for (size_t k = 0; k + 1 < items.size(); ++k) {
    const juce::int64 a = items[k].time;
    const juce::int64 b = items[k + 1].time;
    const juce::int64 middle = a + (b - a) / 2;
    if (auto* stress = dynamic_cast<StressAccentEditorBase::StressLabel*>(items[k].label.get())) {
      const int side = sideOfLevel(stress->level);
      const int span = b > a ? timeRangeToX(TickRange(a, b)).getLength() : 0;
      // A short syllable narrows its circle so that it does not cover its neighbours: primary
      // stress on a span of 20 pixels becomes 20 wide but, if the row is high enough, still 35
      // high.
      const int width = std::min(side, span);
      const int labelHeight = std::min(side, height);
      stress->setBounds(timeToX(middle) - width / 2, height / 2 - labelHeight / 2, width, labelHeight);
    } else if (items[k].label != nullptr) {
      items[k].label->setBounds(timeToX(middle) - 6, height / 2 - 6, 13, 13);
    }
    if (items[k].inserter != nullptr) items[k].inserter->setBounds(timeToX(a) - 5, height / 2 - 5, 11, 11);
  }
}

void EnAccentEditor::paint(juce::Graphics& g) {
  const bool enabled = isEnabled();
  const auto stressOf = [&](size_t k) { return dynamic_cast<StressAccentEditorBase::StressLabel*>(items[k].label.get()); };
  // A negative default level means that none is known, and such a syllable does not count as
  // changed.
  const auto changed = [&](size_t k) {
    auto* label = stressOf(k);
    return label != nullptr && items[k].defaultLevel >= 0 && items[k].defaultLevel != label->level;
  };
  if (enabled) {
    g.setColour(findColour(kDefaultGhostColourId));
    for (size_t k = 0; k < items.size(); ++k) {
      if (!changed(k)) continue;
      const float side = static_cast<float>(sideOfLevel(items[k].defaultLevel));
      // The ghost keeps its full side even where the label was narrowed. It is painted before the
      // links, and the labels, being children, are painted over both.
      g.fillEllipse(juce::Rectangle<float>(side, side).withCentre(centreOf(items[k].label->getBounds())));
    }
  }
  const juce::Colour changedLink = findColour(enabled ? kChangedLinkColourId : kChangedLinkDisabledColourId);
  const juce::Colour boundaryLink = findColour(enabled ? kBoundaryLinkColourId : kBoundaryLinkDisabledColourId);
  const juce::Colour link = findColour(kLinkColourId);
  // The pair that ends in the last item is left out, since resized does not place that item.
  for (size_t k = 0; k + 2 < items.size(); ++k) {
    auto* first = stressOf(k);
    auto* second = stressOf(k + 1);
    if (first == nullptr || second == nullptr) continue;
    const juce::Line<float> line(centreOf(first->getBounds()), centreOf(second->getBounds()));
    if (items[k].group == items[k + 1].group) {
      // In a disabled row changedLink already holds the disabled colour, so it serves all links
      // inside words.
      g.setColour(!enabled || changed(k) || changed(k + 1) ? changedLink : link);
      g.drawLine(line, 3.0f);
    } else if (items[k + 1].inserter != nullptr && !boundaryLink.isTransparent()) {
      g.setColour(boundaryLink);
      const float dashes[] = {8.0f, 2.0f};
      g.drawDashedLine(line, dashes, 2, 3.0f);
    }
  }
}

// Between its children the row lets the mouse through to what lies beneath. With the eraser tool
// or Ctrl it takes the whole area, so that a stroke can start anywhere.
bool EnAccentEditor::hitTest(int x, int y) {
  if (tool == kEraserTool || juce::ModifierKeys::currentModifiers.isCtrlDown()) return true;
  for (int i = getNumChildComponents(); --i >= 0;) {
    auto* child = getChildComponent(i);
    if (child->isVisible() && child->getBounds().contains(x, y)) return true;
  }
  return false;
}

bool EnAccentEditor::isOnStressLabel(const juce::MouseEvent& event) const {
  return dynamic_cast<StressAccentEditorBase::StressLabel*>(event.eventComponent) != nullptr &&
         indexOfLabel(event.eventComponent) >= 0;
}

void EnAccentEditor::mouseMove(const juce::MouseEvent& event) {
  auto* mainEditor = findParentComponentOfClass<LoquenProcessorEditor>();
  if (mainEditor == nullptr) return;
  // Ctrl erases only from the bare row, because on a label it selects the cycling click. This must
  // stay the same test as in mouseDown, or the cursor would not match what a press does.
  const bool eraser = (isOnStressLabel(event) && tool == kEraserTool) ||
                      (event.eventComponent == this && (tool == kEraserTool || event.mods.isCtrlDown()));
  setMouseCursor(eraser ? mainEditor->getEditingCursors().eraser : juce::MouseCursor());
}

void EnAccentEditor::mouseDown(const juce::MouseEvent& event) {
  // Cleared ahead of the popup test, so a popup press also drops what an earlier stroke left.
  pendingMarkup.clear();
  erasing = false;
  eraseTarget = 0;
  if (auto* duration = DurationEditor::findBesides(*this)) duration->clearSelection();
  if (event.mods.isPopupMenu()) return;
  erasing = (isOnStressLabel(event) && tool == kEraserTool) ||
            (event.eventComponent == this && (tool == kEraserTool || event.mods.isCtrlDown()));
  if (!erasing) return;
  // The event may come from a label and carry that label's coordinates, so it is converted to the
  // row's.
  lastErasePoint = event.getEventRelativeTo(this).getPosition();
  eraseAt(lastErasePoint, false);
}

void EnAccentEditor::mouseDrag(const juce::MouseEvent& event) {
  if (!erasing) return;
  const juce::Point<int> p = event.getEventRelativeTo(this).getPosition();
  // Runs before lastErasePoint moves on, since the step tests the segment from the old point to
  // the new one.
  eraseAt(p, true);
  lastErasePoint = p;
}

void EnAccentEditor::mouseUp(const juce::MouseEvent& event) {
  if (event.mods.isPopupMenu()) return;
  if (erasing) {
    erasing = false;
    const int mode = eraseTarget;
    eraseTarget = 0;
    if (mode == 2) {
      if (auto* duration = DurationEditor::findBesides(*this)) duration->resetSelectedPhonemeDurations();
      pendingMarkup.clear();
      return;
    }
    // Emptied before storing, so that a rebuild caused by the store reads the stored data and not
    // the stroke's copy.
    const juce::String taken = pendingMarkup;
    pendingMarkup.clear();
    // If nothing was stored, the row may still show the stroke's markup; rebuilding returns it to
    // the utterance's own.
    if (!storeMarkup(taken, "Reset Syllable Accent")) {
      rebuild();
      repaint();
    }
    return;
  }
  if (event.eventComponent == this) return;
  clickLabel(event);
}

void EnAccentEditor::clickLabel(const juce::MouseEvent& event) {
  const Utterance sentence = getTargetUtterance();
  if (!sentence.getTree().isValid()) return;
  const juce::String markup = sentence.getAnalysedData();
  const int k = indexOfLabel(event.eventComponent);
  if (markup.isEmpty() || k < 0 || static_cast<size_t>(k) >= model.size()) return;
  storeMarkup(applyStressClick(markup, model, static_cast<size_t>(k), event.mods.isShiftDown(), event.mods.isCtrlDown()),
              "Change Accent");
}

// eraseTarget is 0 while undecided, 1 for stresses and 2 for durations. The first point that hits
// either kind decides, and the choice holds until mouseUp; a stroke that starts on empty ground
// stays undecided and can still be decided by a later drag.
void EnAccentEditor::eraseAt(juce::Point<int> p, bool drag) {
  auto* duration = DurationEditor::findBesides(*this);
  bool decidedNow = false;
  if (eraseTarget == 0) {
    for (size_t k = 0; k < items.size() && eraseTarget == 0; ++k) {
      auto* label = dynamic_cast<StressAccentEditorBase::StressLabel*>(items[k].label.get());
      if (label != nullptr && items[k].defaultLevel >= 0 && label->getBounds().contains(p)) eraseTarget = 1;
    }
    if (eraseTarget == 0) {
      if (duration == nullptr) return;
      if (!duration->selectItemsAt(duration->getLocalPoint(this, p))) return;
      eraseTarget = 2;
      // selectItemsAt has just handled this point, so the branch below must not do it again.
      decidedNow = true;
    }
  }
  if (eraseTarget == 1) {
    // Mouse positions can jump between events. A drag from x 100 to x 160 has no point inside a
    // label at 120 to 143, but the segment crosses it.
    const juce::Line<float> segment(lastErasePoint.toFloat(), p.toFloat());
    if (drag)
      applyDefaultLevelsWhere([&](juce::Rectangle<int> bounds) { return bounds.toFloat().intersects(segment); });
    else
      applyDefaultLevelsWhere([&](juce::Rectangle<int> bounds) { return bounds.contains(p); });
  } else if (eraseTarget == 2 && duration != nullptr && !decidedNow) {
    if (drag)
      duration->selectItemsInArea(juce::Line<float>(duration->getLocalPoint(this, lastErasePoint).toFloat(),
                                                    duration->getLocalPoint(this, p).toFloat()));
    else
      duration->selectItemsAt(duration->getLocalPoint(this, p));
  }
}

void EnAccentEditor::applyDefaultLevelsWhere(const std::function<bool(juce::Rectangle<int>)>& where) {
  const Utterance sentence = getTargetUtterance();
  if (!sentence.getTree().isValid()) return;
  // Later steps build on the stroke's earlier result; starting from the stored data again would
  // lose those resets.
  const juce::String markup = pendingMarkup.isNotEmpty() ? pendingMarkup : sentence.getAnalysedData();
  if (markup.isEmpty()) return;
  const juce::String result = applyDefaultStressLevelsWhere(markup, model, [&](size_t k) {
    if (k >= items.size()) return false;
    auto* label = dynamic_cast<StressAccentEditorBase::StressLabel*>(items[k].label.get());
    return label != nullptr && items[k].defaultLevel >= 0 && where(label->getBounds());
  });
  if (result.isEmpty()) return;
  // Set before rebuild, which reads it to draw the new levels.
  pendingMarkup = result;
  rebuild();
  repaint();
}

void EnAccentEditor::modifierKeysChanged(const juce::ModifierKeys&) {
  // Pressing or releasing Ctrl changes hitTest and the cursor while the mouse stands still; the
  // simulated move makes JUCE evaluate both again.
  juce::Desktop::getInstance().getMainMouseSource().triggerFakeMove();
}

void EnAccentEditor::visibilityChanged() {
  if (!isVisible()) return;
  rebuild();
  repaint();
}

void EnAccentEditor::utteranceAnalysedDataChanged(const Utterance&) {
  rebuild();
  repaint();
}

void EnAccentEditor::utteranceTimeseriesChanged(const Utterance&, CurveKind kind) {
  if (kind != CurveKind::kTiming) return;
  rebuild();
  repaint();
}

void EnAccentEditor::utteranceTextAnalyzerChanged(const Utterance&, const juce::String& language) {
  const Utterance sentence = getTargetUtterance();
  if (!sentence.getTree().isValid()) return;
  const SpeechTrack track = SpeechTrack::fromTrack(sentence.getTrack());
  if (track.isNull() || track.getLanguage() != language) return;
  // The same markup can get other defaults from the new analyser, so the key is dropped. This
  // comes before the visibility test because a hidden row rebuilds later, in visibilityChanged,
  // and must not find the old levels.
  markupOfDefaults.clear();
  if (!isVisible()) return;
  rebuild();
  repaint();
}

int EnAccentEditor::getMouseRouting(juce::Point<int>, const juce::ModifierKeys&) {
  if (!isEnabled()) return notInterested;
  if (auto* owner = findPlayRangeOwner(this); owner != nullptr && owner->isTimeSelectionToolActive()) return notInterested;
  return takeMouse;
}

}  // namespace loquen::UtteranceEditorImpl
