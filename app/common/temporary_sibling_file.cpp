#include "common/temporary_sibling_file.h"

namespace loquen::LoquenProcessorImpl {
namespace {

// One generator per thread: juce::Random is not safe to share.
juce::Random& threadRandom() {
  thread_local juce::Random random = [] {
    juce::Random seeded;
    seeded.setSeedRandomly();
    return seeded;
  }();
  return random;
}

}  // namespace

juce::File createTemporarySiblingFile(const juce::File& target, const juce::String& tag) {
  const juce::File folder = target.getParentDirectory();
  for (;;) {
    const auto value = static_cast<uint32_t>(threadRandom().nextInt());
    const juce::String digits = juce::String::toHexString(static_cast<juce::int64>(value)).paddedLeft('0', 8);
    // Not getChildFile or getSiblingFile: they would read the leading "~" as
    // the home folder.
    const juce::File candidate(folder.getFullPathName() + juce::File::getSeparatorString() + "~plq-" + digits + "-" +
                               tag + ".tmp");
    if (!candidate.exists() && !candidate.isSymbolicLink()) return candidate;
  }
}

}  // namespace loquen::LoquenProcessorImpl
