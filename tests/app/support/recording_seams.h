#pragma once

// Stand-ins for the message boxes, file choosers and the web browser that
// record what was asked and answer as the test says.

#include <functional>
#include <vector>

#include "app/platform/file_choosers.h"
#include "app/platform/message_boxes.h"
#include "app/platform/url_opener.h"

namespace loquen::test {

class RecordingMessageBoxes : public MessageBoxes {
 public:
  void show(const MessageBoxRequest& request, std::function<void(int)> answer) override {
    requests.push_back(request);
    answers.push_back(std::move(answer));
  }
  // Answers the last box with the button at `index`.
  void answerLast(int index) {
    if (answers.empty() || !answers.back()) return;
    auto answer = answers.back();
    answer(index);
  }
  void install() { MessageBoxes::setInstance(this); }
  void uninstall() { MessageBoxes::setInstance(nullptr); }

  std::vector<MessageBoxRequest> requests;
  std::vector<std::function<void(int)>> answers;
};

class RecordingFileChoosers : public FileChoosers {
 public:
  void browse(const FileChooserRequest& request, juce::Component*,
              std::function<void(const juce::File&)> chosen) override {
    requests.push_back(request);
    // The chooser answers asynchronously, as a real one does.
    juce::MessageManager::callAsync([chosen = std::move(chosen), file = nextChoice] {
      if (chosen) chosen(file);
    });
  }
  void install() { FileChoosers::setInstance(this); }
  void uninstall() { FileChoosers::setInstance(nullptr); }

  // What the next chooser answers (an empty file: cancelled).
  juce::File nextChoice;
  std::vector<FileChooserRequest> requests;
};

// Records the addresses handed to the browser.
class RecordingWebBrowser {
 public:
  void install() {
    UrlOpener::setHandler([this](const juce::String& address) {
      opened.add(address);
      return true;
    });
  }
  void uninstall() { UrlOpener::setHandler({}); }

  juce::StringArray opened;
};

}  // namespace loquen::test
