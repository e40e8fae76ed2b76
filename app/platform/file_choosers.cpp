/*
 * Picks the replacement if one is set, else a system chooser built on first use, which runs JUCE's
 * dialog asynchronously.
 */
#include "app/platform/file_choosers.h"

namespace loquen {

namespace {

FileChoosers* replacementChoosers = nullptr;

}  // namespace

FileChoosers& FileChoosers::get() {
  static SystemFileChoosers system;
  return replacementChoosers != nullptr ? *replacementChoosers : system;
}

void FileChoosers::setInstance(FileChoosers* replacement) { replacementChoosers = replacement; }

void SystemFileChoosers::browse(const FileChooserRequest& request, juce::Component* parent,
                                std::function<void(const juce::File&)> chosen) {
  // launchAsync returns while the dialog is open, so the member must keep the chooser alive;
  // assigning it destroys the previous one.
  chooser = std::make_unique<juce::FileChooser>(request.title, request.initialFileOrFolder, request.filters, true,
                                                false, parent);
  juce::FileChooser* shown = chooser.get();
  shown->launchAsync(request.flags, [chosen = std::move(chosen)](const juce::FileChooser& done) {
    if (chosen) chosen(done.getResult());
  });
}

}  // namespace loquen
