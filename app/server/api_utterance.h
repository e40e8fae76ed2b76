#pragma once

// The sentence of a speech-synthesis request on the API project's speech
// tracks: the track and voice chosen, the request's parameters, text and
// phoneme durations applied, and the results copied back into the record.

#include "data/plugin_data.h"
#include "data/utterance.h"
#include "server/api_requests.h"

#include <vector>

namespace loquen::LoquenProcessorImpl {

// Builds the request's sentence on one of the API project's tracks (the one
// used moves to the front, so the tracks keep the voices used last) and
// marks the request running, or failed when no sentence can be made. The
// caller holds the request mutex and the record's mutex. Empty when no
// sentence was made. Message thread; nothing enters an undo history.
Utterance buildApiUtterance(const PluginData& apiProject, HttpServerImplBase::UtteranceRequest& record,
                            const std::vector<SpeakerInformation_V2>& installedSpeakers);

// Whether a cache entry holds every sample of the sentence.
bool isCompleteAudio(const ClipAudioBuffer* audio);

}  // namespace loquen::LoquenProcessorImpl
