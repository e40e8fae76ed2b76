#pragma once

// The checks of the two POST bodies: each reads a JSON body member by member
// in a fixed order into a new record and stops at the first member that
// fails, with the status and the detail text of that failure.

#include "server/api_requests.h"
#include "voices/speaker_information.h"

#include <juce_core/juce_core.h>

#include <string>
#include <string_view>
#include <vector>

namespace loquen::LoquenProcessorImpl {

struct BodyCheck {
  unsigned status = 0;  // 0 when the body was accepted
  std::string detail;   // why, for every refusal
  bool forceEnqueue = false;

  bool accepted() const { return status == 0; }
};

// POST /speech-syntheses. `outputFolder` is the folder that file
// destinations must lie in. Fills `record` (not its id).
BodyCheck readSpeechSynthesisBody(std::string_view body, const std::vector<SpeakerInformation_V2>& speakers,
                                  const juce::File& outputFolder, HttpServerImplBase::UtteranceRequest& record);

// POST /text-analyses. Fills `record` (not its id).
BodyCheck readTextAnalysisBody(std::string_view body, HttpServerImplBase::TextAnalysisRequest& record);

// True when `path`, its folder resolved with links followed, lies inside
// `folder`; a path that is itself a link is outside.
bool isInsideFolder(const std::string& path, const juce::File& folder);
// True when the path is a regular file (not a link) that begins with a
// RIFF/WAVE header.
bool isWavFile(const std::string& path);
// True when the path ends in ".wav", in any case.
bool endsWithWav(const std::string& path);

// Unicode code points of a valid UTF-8 text.
std::size_t codePointCount(std::string_view text);

}  // namespace loquen::LoquenProcessorImpl
