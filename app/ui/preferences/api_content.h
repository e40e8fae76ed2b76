#pragma once

// The "API" page of the preferences: switches the local REST server on and
// off, edits its port and the API password, shows the user name the API
// expects and links to the reference page the server serves. A switch
// blocks the dialog until a 200 ms timer sees the server settled; a start
// that fails is reported in a warning box.

#include "ui/preferences/content_base.h"

#include <functional>
#include <optional>

namespace loquen {
class PreferencesHost;
}

namespace loquen::LoquenPreferencesComponentImpl {

class ApiContent : public ContentBase, private juce::Timer {
 public:
  static constexpr int timerIntervalMs = 200;
  static constexpr int storedPasswordMaskLength = 16;

  // Edited with one click; an edit survives the loss of focus.
  class EditableLabel : public juce::Label {
   public:
    EditableLabel();
    void lookAndFeelChanged() override;
  };

  // Shows the user name in a wrapped, selectable editor; nothing is stored.
  class UsernameEditor : public EditableLabel {
   public:
    void lookAndFeelChanged() override;

   protected:
    juce::TextEditor* createEditorComponent() override;
  };

  // The password field: shows asterisks only, and commits through
  // onPasswordChange when Return ends an edit that typed or changed it.
  class PasswordEditor : public EditableLabel {
   public:
    std::function<void()> onPasswordChange;
    std::optional<juce::String> enteredPassword;
    bool typed = false;

    void showMask(int length);

   protected:
    juce::TextEditor* createEditorComponent() override;
    void editorShown(juce::TextEditor* editor) override;
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
  };

  // A link whose right button offers "Copy" of its address.
  class HyperlinkButton : public juce::HyperlinkButton {
   public:
    using juce::HyperlinkButton::HyperlinkButton;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    // The menu's one item: copies the address without parameters.
    void copyAddress();
  };

  explicit ApiContent(PreferencesHost& host);
  ~ApiContent() override;

  juce::ToggleButton& getEnableSwitch() { return enableSwitch; }
  HyperlinkButton& getReferenceLink() { return referenceLink; }
  EditableLabel& getPortField() { return portField; }
  UsernameEditor& getUsernameField() { return usernameField; }
  PasswordEditor& getPasswordField() { return passwordField; }
  juce::Label& getPasswordNote() { return passwordNote; }
  juce::Component& getInputBlocker() { return inputBlocker; }
  // Reads the server state once, as the timer does.
  void pollServer() { timerCallback(); }

  void parentHierarchyChanged() override;
  void lookAndFeelChanged() override;
  void resized() override;

 private:
  void timerCallback() override;
  void switchRequested();
  void commitPort();
  void commitPassword();
  void blockInput();
  void unblockInput();
  PreferencesHost* findDialogHost() const;

  juce::ToggleButton enableSwitch;
  HyperlinkButton referenceLink;
  EditableLabel portField;
  UsernameEditor usernameField;
  PasswordEditor passwordField;
  juce::Label passwordNote;
  juce::Component inputBlocker;
  juce::Label switchCaption, portCaption, usernameCaption, passwordCaption;
  // The host of the dialog the page was last refreshed for.
  PreferencesHost* refreshedFor = nullptr;

  JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ApiContent)
};

}  // namespace loquen::LoquenPreferencesComponentImpl
