// loquen-project-xml: opens a project file as the editor opens it (a
// processor of its own reads, checks and upgrades the tree) and prints the
// project tree as XML, for reading saved projects back in checks.
//
//   loquen-project-xml IN.plqprj

#include <juce_events/juce_events.h>

#include <iostream>

#include "processor/loquen_processor.h"

namespace {

// Reports what the processor would show in a box on standard error.
class ReadingProcessor : public loquen::LoquenProcessor {
 public:
  ReadingProcessor() : LoquenProcessor(nullptr, nullptr) {}
  void showProjectError(const juce::String& text) override { std::cerr << text << "\n"; }
  juce::String projectXml() {
    const juce::ScopedLock held(getProjectLock());
    return getProjectHolder().getChild(0).toXmlString();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: loquen-project-xml IN.plqprj\n";
    return 2;
  }
  const juce::File in = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
  juce::ScopedJuceInitialiser_GUI juce;
  int status = 1;
  {
    ReadingProcessor processor;
    if (processor.openProject(in)) {
      std::cout << processor.projectXml();
      status = 0;
    }
  }
  return status;
}
