#pragma once

// The main editor's tool-bar widgets: icon buttons drawn from the
// application look-and-feel's icon set, the toggling variant with an off and
// an on icon, and the narrow drop-down button beside undo and redo that opens
// a history list.

#include <juce_gui_basics/juce_gui_basics.h>

namespace loquen::LoquenProcessorEditorImpl::EditorBase {

// Common base of the two icon buttons: an image on the button background,
// coloured from the tool-bar colour ids.
class ToolButtonBase : public juce::DrawableButton {
 public:
  // Colour ids of the tool-bar buttons: background off and on, icon off and on.
  static constexpr int backgroundColourId = 1118;
  static constexpr int backgroundOnColourId = 1119;
  static constexpr int iconColourId = 1120;
  static constexpr int iconOnColourId = 1121;
  // The icon sits this far inside every edge.
  static constexpr int iconInset = 6;

  explicit ToolButtonBase(const juce::String& componentId);

  // Sets the background and text colours (off, on) from the tool-bar ids.
  void applyColours();

  juce::Rectangle<float> getImageBounds() const override;

 protected:
  // The look-and-feel's icon of `iconNumber`; a temporary application
  // look-and-feel draws it when this component uses another one.
  std::unique_ptr<juce::Drawable> makeIcon(int iconNumber);
};

// A button showing one icon.
class ToolButton : public ToolButtonBase {
 public:
  ToolButton(const juce::String& componentId, int iconNumber);
  void lookAndFeelChanged() override;
  int getIconNumber() const noexcept { return icon; }

 private:
  void refresh();
  const int icon;
};

// A button that toggles on each click and shows the off or the on icon.
class ToggleToolButton : public ToolButtonBase {
 public:
  ToggleToolButton(const juce::String& componentId, int offIconNumber, int onIconNumber);
  void lookAndFeelChanged() override;
  int getOffIconNumber() const noexcept { return offIcon; }
  int getOnIconNumber() const noexcept { return onIcon; }

 private:
  void refresh();
  const int offIcon;
  const int onIcon;
};

// A narrow button with a small downward triangle.
class DropDownButton : public juce::Button {
 public:
  // Background and triangle colour ids.
  static constexpr int backgroundColourId = 1034;
  static constexpr int arrowColourId = 33;

  explicit DropDownButton(const juce::String& componentId);

  // The closed triangle through (2, h/2), (w/2, h/2 + 4), (w - 2, h/2), with
  // h/2 halved in integers.
  static juce::Path makeArrow(int width, int height);

 protected:
  void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

}  // namespace loquen::LoquenProcessorEditorImpl::EditorBase
