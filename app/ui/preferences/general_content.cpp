/*
 * Binds three toggles straight to store keys and handles the language and theme lists through the
 * ComboBox listener. A new language or theme is stored first and then announced to the windows,
 * and lookAndFeelChanged rebuilds the texts and refills both lists from the store. That refill
 * notifies the listener again, asynchronously; languageChosen and themeChosen compare the choice
 * with the stored value and return when they agree, which stops the cycle.
 */
#include "ui/preferences/general_content.h"

#include "settings/loquen_config.h"
#include "ui/loquen_look_and_feel.h"

namespace loquen::LoquenPreferencesComponentImpl {

namespace {
const juce::Identifier displayLanguageKey{"display_language"};
const juce::Identifier colorModeKey{"color_mode"};
const juce::Identifier sendReportKey{"send_report"};
const juce::Identifier verticalWheelKey{"vertical_wheel_on_horizontal_scrollbar"};
const juce::Identifier enterKeyKey{"enter_key_selects_next_row"};

// Stored "display_language" per item id 1..3.
const char* const languageValues[] = {"", "ja", "en"};

// The default applies when the key has no stored value. The callback holds the toggle and the
// store by reference, so the store must outlive the toggle; the key is copied.
void bindToggle(juce::ToggleButton& toggle, ConfigStore& store, const juce::Identifier& key, bool defaultValue) {
  toggle.setClickingTogglesState(true);
  toggle.setToggleState(store.getBool(key, defaultValue), juce::dontSendNotification);
  toggle.onClick = [&toggle, &store, key] { store.setBool(key, toggle.getToggleState()); };
}
}  // namespace

GeneralContent::GeneralContent(LoquenConfig& config) : ContentBase(config) {
  auto& store = config.getStore();
  for (auto* c : std::initializer_list<juce::Component*>{&languageList, &themeList, &sendReportToggle, &rebootNote,
                                                          &verticalWheelToggle, &enterKeyToggle})
    addAndMakeVisible(c);
  attachCaption(languageCaption, languageList);
  attachCaption(themeCaption, themeList);
  attachCaption(sendReportCaption, sendReportToggle);
  attachCaption(verticalWheelCaption, verticalWheelToggle);
  attachCaption(enterKeyCaption, enterKeyToggle);
  rebootNote.setJustificationType(juce::Justification::topLeft);

  // Crash reports are on until the user turns them off; the other two switches start off.
  bindToggle(sendReportToggle, store, sendReportKey, true);
  bindToggle(verticalWheelToggle, store, verticalWheelKey, false);
  bindToggle(enterKeyToggle, store, enterKeyKey, false);

  languageList.addListener(this);
  themeList.addListener(this);
  lookAndFeelChanged();
}

GeneralContent::~GeneralContent() {
  languageList.removeListener(this);
  themeList.removeListener(this);
}

// Refills the lists as well as the captions, because some of their items are translated too.
void GeneralContent::lookAndFeelChanged() {
  const auto captionFont = getThemedFontSize14(this);
  const std::pair<juce::Label*, const char*> captions[] = {
      {&languageCaption, "Display Language"},
      {&themeCaption, "Color Theme"},
      {&sendReportCaption, "Send Crash Reports"},
      {&verticalWheelCaption, "Use Vertical Wheel on Horizontal Scrollbars"},
      {&enterKeyCaption, "Enter Key Selects Next Row"}};
  for (auto& [label, key] : captions) {
    label->setFont(captionFont);
    label->setText(TRANS(key), juce::dontSendNotification);
  }
  rebootNote.setFont(getThemedFontSize13(this));
  rebootNote.setText(TRANS("*This setting is reflected on reboot"), juce::dontSendNotification);

  auto& config = getSettings();
  languageList.clear(juce::sendNotificationAsync);
  languageList.addItem(TRANS("Use System Settings"), 1);
  // The language names bypass TRANS, so users can find their own language whatever the current one
  // is. The bytes need the UTF-8 wrapper because a plain char literal is taken as ASCII.
  languageList.addItem(juce::CharPointer_UTF8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"), 2);
  languageList.addItem("English", 3);
  const auto language = config.getDisplayLanguage();
  // A stored language that matches no entry falls back to the first item, the system setting.
  int languageId = 1;
  for (int id = 1; id <= 3; ++id)
    if (language == languageValues[id - 1]) languageId = id;
  languageList.setSelectedId(languageId, juce::sendNotificationAsync);

  themeList.clear(juce::sendNotificationAsync);
  themeList.addItem(TRANS("Dark Mode"), 1);
  themeList.addItem(TRANS("Light Mode"), 2);
  const int mode = config.getStore().getInt(colorModeKey, 0);
  // The stored mode is the item id minus one. Another value leaves the list without a selection,
  // and themeChosen ignores the resulting id 0.
  if (mode == 0 || mode == 1) themeList.setSelectedId(mode + 1, juce::sendNotificationAsync);
}

void GeneralContent::comboBoxChanged(juce::ComboBox* box) {
  if (box == &languageList) languageChosen(languageList.getSelectedId());
  if (box == &themeList) themeChosen(themeList.getSelectedId());
}

void GeneralContent::languageChosen(int id) {
  // Rejects id 0, which a list without a selection reports, before it could index the table at -1.
  if (id < 1 || id > 3) return;
  auto& store = getSettings().getStore();
  const juce::String value = languageValues[id - 1];
  // Needed to end the cycle: without it, each refill would announce another change, which would
  // refill the list again.
  if (getSettings().getDisplayLanguage() == value) return;
  store.setString(displayLanguageKey, value);
  // Must come after the store is written, since lookAndFeelChanged reads the language back from
  // the settings.
  sendLookAndFeelChangeToAllWindows();
}

void GeneralContent::themeChosen(int id) {
  if (id != 1 && id != 2) return;
  auto& store = getSettings().getStore();
  // Choosing Light Mode gives id 2 and stores 1; the refill then selects 1 + 1 = 2 and this test
  // returns.
  if (store.getInt(colorModeKey, 0) == id - 1) return;
  store.setInt(colorModeKey, id - 1);
  sendLookAndFeelChangeToAllWindows();
}

void GeneralContent::resized() {
  languageList.setBounds(getValueRow(15));
  themeList.setBounds(getValueRow(47));
  sendReportToggle.setBounds(getValueRow(79));
  // The note starts at 79 + 24 = 103, directly under the crash-report toggle without the usual
  // 8-pixel gap. The rows after it continue 32 pixels apart from there.
  rebootNote.setBounds(getValueRow(103));
  verticalWheelToggle.setBounds(getValueRow(135));
  enterKeyToggle.setBounds(getValueRow(167));
}

}  // namespace loquen::LoquenPreferencesComponentImpl
