#include "data/monitors/processor_listeners.h"

namespace loquen {

ClipCacheListener::~ClipCacheListener() = default;
TextAnalyzerListener::~TextAnalyzerListener() = default;
EndTimeListener::~EndTimeListener() = default;

}  // namespace loquen
