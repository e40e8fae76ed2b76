// The API page against a live REST server on loopback: the password makes
// the switch usable, the switch starts and stops the server (seen by curl),
// a port taken by another program gives one error box, and the port,
// password and link behave as the page promises.

#include "app/ui/preferences/preferences_fixture.h"
#include "ui/preferences/api_content.h"

#include <gtest/gtest.h>

namespace loquen::test {
namespace {

using LoquenPreferencesComponentImpl::ApiContent;

// Holds the host, the dialog and its window for one test. Settings have to be made before open,
// because the page reads them when the dialog is built. The page pointer is not owned: it points
// into the dialog and is valid only between open and the destructor.
struct ApiPage {
  // Standalone mode gives the host the server that the page's switch controls.
  ApiPage() { host.makeStandalone(nullptr); }
  // Opens the dialog on the API tab with the settings as they are now, shown in a window.
  void open() {
    dialog = std::make_unique<PreferencesComponent>(host, PreferencesComponent::apiTab);
    page = dynamic_cast<ApiContent*>(dialog->getTabContentComponent(PreferencesComponent::apiTab));
    frame = std::make_unique<ThemedFrame>(host.config, *dialog);
    window = std::make_unique<WindowHost>(*frame);
    pumpFor(50);
  }
  ~ApiPage() {
    // Taken down in the reverse order of open, since the window shows the frame and the frame
    // holds the dialog. The server goes last, after the page that controls it.
    window.reset();
    frame.reset();
    dialog.reset();
    host.server.reset();
  }
  // Types into the password field's editor and presses Return.
  void enterPassword(const juce::String& text, bool type = true) {
    // With type false the editor is left untouched and only gets Return, which is how the tests
    // tell "nothing typed" from "typed an empty password".
    auto& field = page->getPasswordField();
    field.showEditor();
    auto* editor = field.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    if (type) {
      // The editor reports a change through a posted message, so the pumping below lets it arrive
      // before Return does.
      editor->setText(text, true);
      pumpFor(30);
    }
    // Calls the editor directly, so it does not depend on the window having keyboard focus.
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    pumpFor(30);
  }
  // The page is disabled while the server starts or stops. After triggerClick, which only posts
  // the click, callers pump first; otherwise the page would still be enabled and this would return
  // at once.
  bool waitForEnabledPage() {
    return pumpUntil([&] { return page->isEnabled(); }, 5000);
  }

  TestHost host;
  FakeDialogs dialogs;
  std::unique_ptr<PreferencesComponent> dialog;
  ApiContent* page = nullptr;
  std::unique_ptr<ThemedFrame> frame;
  std::unique_ptr<WindowHost> window;
};

// Returns only the HTTP status, since the body is thrown away. The credentials stand in single
// quotes in a shell command, so they must not contain one. The exit code is returned separately
// because without a connection there is no real status.
std::string curlVoices(int port, const juce::String& credentials, int& exitCode) {
  const auto result = runCommand("curl -s -o /dev/null -w '%{http_code}' --max-time 10 -u '" +
                                 credentials.toStdString() + "' http://127.0.0.1:" + std::to_string(port) +
                                 "/api/loqua/v1/voices");
  exitCode = result.exitCode;
  return result.output;
}

// Takes the page through its whole cycle: no password and a locked switch, password set, server
// on, server off. The real answers to curl are checked besides the page's own state.
TEST(ApiContent, PasswordSwitchAndServerSeenByCurl) {
  ASSERT_TRUE(haveProgram("curl")) << "curl is missing: run scripts/setup.sh";
  ApiPage t;
  const int port = freeLoopbackPort();
  auto& config = t.host.config;
  config.setMail("user@example.org");
  config.setApiListenPort(port);
  t.open();
  auto& page = *t.page;
  EXPECT_FALSE(page.getEnableSwitch().isEnabled());
  EXPECT_TRUE(page.getPasswordNote().isVisible());
  EXPECT_EQ(page.getUsernameField().getText(), "user@example.org");
  EXPECT_EQ(page.getPortField().getText(), juce::String(port));
  EXPECT_EQ(page.getPasswordField().getText(), "");
  writeSnapshot(*t.dialog, "preferences-api", "editor");

  t.enterPassword("s3cret");
  EXPECT_TRUE(config.hasApiPassword());
  EXPECT_TRUE(page.getEnableSwitch().isEnabled());
  EXPECT_FALSE(page.getPasswordNote().isVisible());
  // After typing, the field shows one asterisk per character, here six.
  EXPECT_EQ(page.getPasswordField().getText(), "******");

  // Return again on the unchanged password stores nothing new.
  const auto record = config.getApiPasswordRecord();
  t.enterPassword("", false);
  EXPECT_EQ(config.getApiPasswordRecord(), record);

  page.getEnableSwitch().triggerClick();
  pumpFor(20);
  EXPECT_TRUE(t.waitForEnabledPage());
  EXPECT_EQ(t.host.server->getServerState(), ApiServerControl::running);
  EXPECT_TRUE(config.isApiEnabled());
  // The port can be changed only while the server is off.
  EXPECT_FALSE(page.getPortField().isEnabled());
  EXPECT_TRUE(page.getReferenceLink().isEnabled());
  // The component that blocks input during the change has been taken off the page again.
  EXPECT_EQ(page.getInputBlocker().getParentComponent(), nullptr);
  int exitCode = 0;
  EXPECT_EQ(curlVoices(port, "user@example.org:s3cret", exitCode), "200");
  EXPECT_EQ(curlVoices(port, "user@example.org:wrong", exitCode), "401");

  page.getEnableSwitch().triggerClick();
  pumpFor(20);
  EXPECT_TRUE(t.waitForEnabledPage());
  EXPECT_FALSE(config.isApiEnabled());
  // The returned status is ignored; the exit code shows that nobody listens on the port any more.
  curlVoices(port, "user@example.org:s3cret", exitCode);
  EXPECT_EQ(exitCode, 7) << "curl: connection refused";
  EXPECT_TRUE(page.getPortField().isEnabled());
  EXPECT_TRUE(t.dialogs.warnings.isEmpty());
}

TEST(ApiContent, PortTakenByAnotherProgramGivesOneErrorBox) {
  ASSERT_TRUE(haveProgram("python3")) << "python3 is missing: run scripts/setup.sh";
  ApiPage t;
  const int port = freeLoopbackPort();
  auto& config = t.host.config;
  config.setApiListenPort(port);
  ASSERT_TRUE(config.setApiPassword("pw"));
  juce::ChildProcess holder;
  // Listens on the port at both loopback addresses, IPv6 and IPv4, so the server finds neither
  // free. "ready" is printed only after both sockets listen.
  const juce::String script =
      "import socket,sys,time\n"
      "a=socket.socket(socket.AF_INET6);a.bind(('::1'," + juce::String(port) + "));a.listen()\n"
      "b=socket.socket(socket.AF_INET);b.bind(('127.0.0.1'," + juce::String(port) + "));b.listen()\n"
      "print('ready',flush=True)\ntime.sleep(60)\n";
  ASSERT_TRUE(holder.start(juce::StringArray{"python3", "-c", script}));
  char ready[8] = {};
  // Waits for those five characters. Without this the switch could be clicked before the port is
  // taken, and the server would start.
  holder.readProcessOutput(ready, 5);
  ASSERT_EQ(juce::String(ready, 5), "ready");

  t.open();
  t.page->getEnableSwitch().triggerClick();
  pumpFor(20);
  EXPECT_TRUE(t.waitForEnabledPage());
  pumpFor(500);  // more timer ticks: still one box
  EXPECT_EQ(t.dialogs.warnings, juce::StringArray("Error: Failed to start REST API server."));
  EXPECT_FALSE(t.page->getEnableSwitch().getToggleState());
  EXPECT_FALSE(config.isApiEnabled());
  // The failed start is not tried again.
  EXPECT_EQ(t.host.server->starts, 1);
  // Ends the helper now instead of after its 60 seconds of sleep.
  holder.kill();
}

TEST(ApiContent, PortPasswordAndLink) {
  ApiPage t;
  auto& config = t.host.config;
  ASSERT_TRUE(config.setApiPassword("stored"));
  t.open();
  auto& page = *t.page;
  // A stored password is shown as 16 asterisks whatever its length; this one has six characters.
  EXPECT_EQ(page.getPasswordField().getText(), "****************");
  EXPECT_TRUE(page.getEnableSwitch().isEnabled());

  // A stored password: the editor opens empty; Return without typing keeps it.
  const auto record = config.getApiPasswordRecord();
  page.getPasswordField().showEditor();
  EXPECT_EQ(page.getPasswordField().getCurrentTextEditor()->getText(), "");
  // The argument discards what is in the editor, so this close counts as a cancel.
  page.getPasswordField().hideEditor(true);
  t.enterPassword("", false);
  EXPECT_EQ(page.getPasswordField().getText(), "****************");
  EXPECT_EQ(config.getApiPasswordRecord(), record);

  // One above the highest port, zero, no number and a negative one: each is refused and the field
  // goes back to 32766.
  for (const char* text : {"65536", "0", "abc", "-5"}) {
    SCOPED_TRACE(text);
    page.getPortField().setText(text, juce::sendNotificationSync);
    EXPECT_EQ(page.getPortField().getText(), "32766");
    // Reads the raw setting with -1 as fallback, so -1 proves that nothing was written.
    // getApiListenPort could not show the difference if it answers with a default.
    EXPECT_EQ(config.getStore().getInt("http_server_listen_port", -1), -1);
  }
  // A leading space is accepted, and the number is stored at once.
  page.getPortField().setText(" 8080", juce::sendNotificationSync);
  EXPECT_EQ(config.getApiListenPort(), 8080);

  config.setApiListenPort(32766);
  page.getEnableSwitch().setToggleState(false, juce::sendNotification);  // refreshes the link
  page.getReferenceLink().copyAddress();
  EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), "http://localhost:32766/docs/loqua_api.html");
  // A new password, then clearing it: an empty record is stored and the note shows.
  t.enterPassword("typed");
  EXPECT_NE(config.getApiPasswordRecord(), record);
  EXPECT_EQ(page.getPasswordField().getText(), "*****");
  // Unlike Return on an untouched editor, typing an empty text removes the password.
  t.enterPassword("");
  EXPECT_FALSE(config.hasApiPassword());
  EXPECT_TRUE(page.getPasswordNote().isVisible());
  // The switch is set by code here, so the refusal has to come from the page's handler and not
  // just from the disabled control.
  page.getEnableSwitch().setToggleState(true, juce::sendNotification);
  EXPECT_FALSE(page.getEnableSwitch().getToggleState()) << "refused without a password";
  EXPECT_FALSE(page.getEnableSwitch().isEnabled());
}

TEST(ApiContent, OutsideTheStandaloneApplicationTheSwitchStaysOff) {
  TestHost host;  // no server
  ASSERT_TRUE(host.config.setApiPassword("pw"));
  // Port 80 is the default for http, so the link below carries no port number.
  host.config.setApiListenPort(80);
  PreferencesComponent dialog(host, PreferencesComponent::apiTab);
  WindowHost window(dialog);
  pumpFor(50);
  auto* page = dynamic_cast<ApiContent*>(dialog.getTabContentComponent(PreferencesComponent::apiTab));
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->getEnableSwitch().isEnabled());
  // Even when forced on, the switch leaves the stored setting off.
  page->getEnableSwitch().setToggleState(true, juce::sendNotification);
  EXPECT_FALSE(host.config.isApiEnabled());
  EXPECT_EQ(page->getReferenceLink().getURL().toString(false), "http://localhost/docs/loqua_api.html");
}

}  // namespace
}  // namespace loquen::test
