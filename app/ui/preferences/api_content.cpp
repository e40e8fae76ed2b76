#include "ui/preferences/api_content.h"

#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"
#include "ui/preferences/preferences_component.h"
#include "ui/preferences/preferences_host.h"

namespace loquen::LoquenPreferencesComponentImpl {

namespace {
const juce::Identifier enabledKey{"http_server_enabled"};
const juce::Identifier portKey{"http_server_listen_port"};
const juce::Identifier mailKey{"mail"};
const juce::Identifier passwordKey{"http_server_password"};
constexpr int defaultPort = 32766;

juce::Component* pageOf(juce::Component& field) { return field.getParentComponent(); }
}  // namespace

// ---- Fields ----

ApiContent::EditableLabel::EditableLabel() { setEditable(true, false, false); }

void ApiContent::EditableLabel::lookAndFeelChanged() {
  juce::Label::lookAndFeelChanged();
  auto* page = pageOf(*this);
  auto& source = page != nullptr ? *page : static_cast<juce::Component&>(*this);
  setColour(backgroundColourId, source.findColour(juce::TextEditor::backgroundColourId));
  setColour(textColourId, source.findColour(juce::TextEditor::textColourId));
  setFont(getThemedFontSize14(this));
}

void ApiContent::UsernameEditor::lookAndFeelChanged() {
  EditableLabel::lookAndFeelChanged();
  auto* page = pageOf(*this);
  auto& source = page != nullptr ? *page : static_cast<juce::Component&>(*this);
  const auto text = source.findColour(juce::TextEditor::textColourId);
  const auto halfAlpha = static_cast<juce::uint8>(juce::jmin(255, juce::roundToInt(text.getAlpha() * 0.5)));
  setColour(backgroundColourId, juce::Colours::transparentBlack);
  setColour(outlineWhenEditingColourId, juce::Colours::transparentBlack);
  setColour(textColourId, text.withAlpha(halfAlpha));
  setColour(textWhenEditingColourId, text.withAlpha(halfAlpha));
  setTooltip(TRANS("Username cannot be changed."));
}

juce::TextEditor* ApiContent::UsernameEditor::createEditorComponent() {
  auto* editor = EditableLabel::createEditorComponent();
  editor->setMultiLine(true, true);
  return editor;
}

void ApiContent::PasswordEditor::showMask(int length) {
  setText(juce::String::repeatedString("*", length), juce::dontSendNotification);
}

juce::TextEditor* ApiContent::PasswordEditor::createEditorComponent() {
  auto* editor = EditableLabel::createEditorComponent();
  editor->setPasswordCharacter('*');
  return editor;
}

void ApiContent::PasswordEditor::editorShown(juce::TextEditor* editor) {
  editor->setText(enteredPassword.value_or(juce::String()), false);
  typed = false;
  EditableLabel::editorShown(editor);
}

void ApiContent::PasswordEditor::textEditorTextChanged(juce::TextEditor& editor) {
  // Also reached when the editor loses the focus: the edit stays open and
  // nothing is committed.
  if (editor.getText().isNotEmpty()) typed = true;
}

void ApiContent::PasswordEditor::textEditorReturnKeyPressed(juce::TextEditor& editor) {
  const auto text = editor.getText();
  if (enteredPassword.has_value() && text == *enteredPassword) {
    textEditorEscapeKeyPressed(editor);
    return;
  }
  if (enteredPassword.has_value() || typed) {
    enteredPassword = text;
    juce::Component::SafePointer<PasswordEditor> safe(this);
    if (onPasswordChange) onPasswordChange();
    if (safe == nullptr) return;
    textEditorEscapeKeyPressed(editor);
    showMask(enteredPassword->length());
    return;
  }
  textEditorEscapeKeyPressed(editor);
  showMask(storedPasswordMaskLength);
}

void ApiContent::HyperlinkButton::mouseDown(const juce::MouseEvent& event) {
  if (event.mods.isRightButtonDown()) return;
  juce::HyperlinkButton::mouseDown(event);
}

void ApiContent::HyperlinkButton::mouseUp(const juce::MouseEvent& event) {
  if (!event.mods.isRightButtonDown()) {
    juce::HyperlinkButton::mouseUp(event);
    return;
  }
  juce::PopupMenu menu;
  menu.addItem(1, TRANS("Copy"));
  juce::Component::SafePointer<HyperlinkButton> safe(this);
  menu.showMenuAsync(juce::PopupMenu::Options().withMousePosition(), [safe](int result) {
    if (result == 1 && safe != nullptr) safe->copyAddress();
  });
}

void ApiContent::HyperlinkButton::copyAddress() {
  juce::SystemClipboard::copyTextToClipboard(getURL().toString(false));
}

// ---- Page ----

ApiContent::ApiContent(PreferencesHost& host) : ContentBase(host.getPreferencesSettings()), referenceLink({}, juce::URL()) {
  auto& config = getSettings();
  for (auto* c : std::initializer_list<juce::Component*>{&enableSwitch, &referenceLink, &portField, &usernameField,
                                                          &passwordField})
    addAndMakeVisible(c);
  referenceLink.setJustificationType(juce::Justification::centredLeft);
  passwordField.showMask(storedPasswordMaskLength);
  attachCaption(switchCaption, enableSwitch);
  attachCaption(portCaption, portField);
  attachCaption(usernameCaption, usernameField);
  attachCaption(passwordCaption, passwordField);

  enableSwitch.setClickingTogglesState(true);
  portField.onTextChange = [this] { commitPort(); };
  enableSwitch.onClick = [this] { switchRequested(); };
  passwordField.onPasswordChange = [this] { commitPassword(); };

  addChildComponent(passwordNote);
  passwordNote.setVisible(!config.hasApiPassword());

  inputBlocker.setMouseCursor(juce::MouseCursor::WaitCursor);
  inputBlocker.setWantsKeyboardFocus(false);

  switchRequested();
  lookAndFeelChanged();
}

ApiContent::~ApiContent() {
  stopTimer();
  unblockInput();
}

void ApiContent::lookAndFeelChanged() {
  const auto font = getThemedFontSize14(this);
  const std::pair<juce::Label*, const char*> captions[] = {{&switchCaption, "Enable REST API"},
                                                           {&portCaption, "Listen Port Number"},
                                                           {&usernameCaption, "Username"},
                                                           {&passwordCaption, "Password"}};
  for (auto& [label, key] : captions) {
    label->setFont(font);
    label->setText(TRANS(key), juce::dontSendNotification);
  }
  referenceLink.setButtonText(TRANS("Loqua API Reference"));
  passwordNote.setFont(getThemedFontSize13(this));
  passwordNote.setText(TRANS("To enable REST API, set a new password for API access."), juce::dontSendNotification);
}

PreferencesHost* ApiContent::findDialogHost() const {
  if (auto* dialog = findParentComponentOfClass<PreferencesComponent>()) return &dialog->getHost();
  return nullptr;
}

void ApiContent::parentHierarchyChanged() {
  auto* host = findDialogHost();
  if (host == nullptr) {
    stopTimer();
    refreshedFor = nullptr;
    return;
  }
  if (host == refreshedFor) return;
  refreshedFor = host;

  auto& config = getSettings();
  auto& store = config.getStore();
  referenceLink.setURL(juce::URL(config.getApiReferenceUrl()));
  portField.setText(juce::String(store.getInt(portKey, defaultPort)), juce::dontSendNotification);
  usernameField.setText(store.getString(mailKey, {}), juce::dontSendNotification);
  if (auto* server = host->getApiServerControl()) {
    enableSwitch.setToggleState(server->getServerState() != ApiServerControl::stopped, juce::sendNotification);
    enableSwitch.setEnabled(config.hasApiPassword());
  } else {
    enableSwitch.setEnabled(false);
  }
  if (config.hasApiPassword()) {
    passwordField.enteredPassword.reset();
    passwordField.showMask(storedPasswordMaskLength);
  } else {
    passwordField.enteredPassword = juce::String();
    passwordField.showMask(0);
  }
  startTimer(timerIntervalMs);
}

void ApiContent::switchRequested() {
  auto& config = getSettings();
  bool on = enableSwitch.getToggleState();
  if (on && !config.hasApiPassword()) {
    enableSwitch.setToggleState(false, juce::dontSendNotification);
    enableSwitch.setEnabled(false);
    on = false;
  }
  const auto address = config.getApiReferenceUrl();
  referenceLink.setURL(juce::URL(address));
  referenceLink.setTooltip(address);
  referenceLink.setEnabled(on);
  portField.setEnabled(!on);
  passwordField.setEnabled(!on);

  auto* host = findDialogHost();
  auto* server = host != nullptr ? host->getApiServerControl() : nullptr;
  if (server == nullptr) return;
  const int state = server->getServerState();
  if (on && state != ApiServerControl::stopped) return;
  config.getStore().setBool(enabledKey, on);
  if (on) {
    server->startServer();
  } else {
    if (state != ApiServerControl::running) return;
    server->stopServer();
  }
  blockInput();
}

void ApiContent::blockInput() {
  setEnabled(false);
  auto* target = juce::Component::getCurrentlyModalComponent(0);
  if (target == nullptr) {
    auto* host = findDialogHost();
    target = host != nullptr ? host->getHostComponent() : nullptr;
  }
  if (target != nullptr && target != &inputBlocker) {
    inputBlocker.setBounds(target->getLocalBounds());
    target->addAndMakeVisible(inputBlocker);
    inputBlocker.enterModalState(false);
  }
  juce::Desktop::getInstance().getMainMouseSource().forceMouseCursorUpdate();
}

void ApiContent::unblockInput() {
  if (inputBlocker.isCurrentlyModal(false)) inputBlocker.exitModalState(0);
  if (auto* parent = inputBlocker.getParentComponent()) parent->removeChildComponent(&inputBlocker);
}

void ApiContent::timerCallback() {
  auto* host = findDialogHost();
  auto* server = host != nullptr ? host->getApiServerControl() : nullptr;
  if (server == nullptr) return;
  const int state = server->getServerState();
  if (state == ApiServerControl::starting) return;
  const bool serverOn = state == ApiServerControl::running;
  if (!isEnabled() && (enableSwitch.getToggleState() || !serverOn)) {
    setEnabled(true);
    unblockInput();
  }
  if (enableSwitch.getToggleState() != serverOn) {
    enableSwitch.setToggleState(serverOn, juce::sendNotification);
    if (!serverOn) {
      getLookAndFeel().playAlertSound();
      PageDialogs::get().showWarning(TRANS("Error"), TRANS("Failed to start REST API server."), this);
    }
  }
}

void ApiContent::commitPort() {
  auto& store = getSettings().getStore();
  const auto value = portField.getText().trimStart().getLargeIntValue();
  if (value >= 1 && value <= 65535)
    store.setInt(portKey, static_cast<int>(value));
  else
    portField.setText(juce::String(store.getInt(portKey, defaultPort)), juce::dontSendNotification);
}

void ApiContent::commitPassword() {
  if (findDialogHost() == nullptr) return;
  auto& config = getSettings();
  const auto password = passwordField.enteredPassword.value_or(juce::String());
  if (password.isNotEmpty()) {
    config.setApiPassword(password);
    enableSwitch.setEnabled(config.hasApiPassword());
    passwordNote.setVisible(!config.hasApiPassword());
  } else {
    config.getStore().setString(passwordKey, {});
    passwordNote.setVisible(true);
  }
}

void ApiContent::resized() {
  const int x = getValueColumnX();
  const int w = getValueColumnWidth();
  const int switchWidth = juce::jmin(40, w);
  enableSwitch.setBounds(x, 15, switchWidth, rowHeight);
  referenceLink.setBounds(x + switchWidth, 15, w - switchWidth, rowHeight);
  portField.setBounds(getValueRow(47));
  usernameField.setBounds(getValueRow(79));
  passwordField.setBounds(getValueRow(111));
  passwordNote.setBounds(getValueRow(137));
}

}  // namespace loquen::LoquenPreferencesComponentImpl
