#pragma once

// Paths below the base address of the maker's web site and web service (the
// base is a setting, "web_service_base_url").

#include <juce_core/juce_core.h>

namespace loquen::WebPaths {

inline const juce::String webServiceApi{"/api/v1"};
inline const juce::String termsOfUseEn{"/static/pdf/en/terms.pdf"};
inline const juce::String termsOfUseJa{"/static/pdf/ja/terms.pdf"};
inline const juce::String privacyPolicyEn{"/static/pdf/en/privacy_policy.pdf"};
inline const juce::String privacyPolicyJa{"/static/pdf/ja/privacy_policy.pdf"};
inline const juce::String manual{"/loqua/manual/"};
inline const juce::String inquiry{"/inquiry/"};
inline const juce::String downloadPage{"/loqua/download/"};

// The page of the local REST API's reference.
inline const juce::String apiReferencePage{"/docs/loqua_api.html"};

// The tracking query appended to the manual and inquiry addresses.
inline const juce::String trackingQueryStart{"?os=1"};
inline const juce::String trackingSource{"&utm_source=kavenor_loqua_editor&utm_medium=app&utm_campaign="};
inline const juce::String trackingContent{"&utm_content="};
inline const juce::String trackingPlatform{"linux"};
inline const juce::String clientKindStandalone{"standalone"};
inline const juce::String clientKindPlugin{"plugin"};

}  // namespace loquen::WebPaths
