#pragma once

// The keys of the settings file "config.json" and the defaults the settings
// object reads them with. Values are read and written only through the
// settings object (settings/loquen_config.h).

#include <juce_core/juce_core.h>

namespace loquen {

namespace ConfigKeys {
inline const juce::Identifier mail{"mail"};
inline const juce::Identifier clipGapDuration{"clip_gap_duration"};
inline const juce::Identifier defaultExportName{"default_export_name"};
inline const juce::Identifier newTrackTemplate{"new_track_template"};
inline const juce::Identifier defaultWavBitDepth{"default_wav_bitdepth"};
inline const juce::Identifier exportTextEol{"export_text_eol"};
inline const juce::Identifier exportFileTypes{"export_file_types"};
inline const juce::Identifier exportFileOverwrite{"export_file_overwrite"};
inline const juce::Identifier exportDir{"export_dir"};
inline const juce::Identifier quickExportFileTypes{"quick_export_file_types"};
inline const juce::Identifier quickExportFileOverwrite{"quick_export_file_overwrite"};
inline const juce::Identifier quickExportDir{"quick_export_dir"};
inline const juce::Identifier displayLanguage{"display_language"};
inline const juce::Identifier sendReport{"send_report"};
inline const juce::Identifier colorMode{"color_mode"};
inline const juce::Identifier alreadyReadNewsList{"already_read_news_list"};
inline const juce::Identifier showParameterPanel{"show_parameter_panel"};
inline const juce::Identifier enterKeySelectsNextRow{"enter_key_selects_next_row"};
inline const juce::Identifier trackListHeight{"track_list_height"};
inline const juce::Identifier utteranceEditorHeight{"utterance_editor_height"};
inline const juce::Identifier utteranceListHeaderState{"utterancelist_header_state"};
inline const juce::Identifier windowState{"window_state"};
inline const juce::Identifier generateLogFile{"generate_log_file"};
inline const juce::Identifier enUsTypeface{"en_us_typeface"};
inline const juce::Identifier jaJpTypeface{"ja_jp_typeface"};
inline const juce::Identifier zhCnTypeface{"zh_cn_typeface"};
inline const juce::Identifier appVersionIgnoringUpdate{"app_version_ignoring_update"};
inline const juce::Identifier verticalWheelOnHorizontalScrollbar{"vertical_wheel_on_horizontal_scrollbar"};
inline const juce::Identifier httpServerEnabled{"http_server_enabled"};
inline const juce::Identifier httpServerListenPort{"http_server_listen_port"};
inline const juce::Identifier httpServerPassword{"http_server_password"};
// The base address of the maker's web site and web service.
inline const juce::Identifier webServiceBaseUrl{"web_service_base_url"};
// The web service's Basic credential ("user:password"); never logged.
inline const juce::Identifier webServiceCredential{"web_service_credential"};
// The five keys the web service signs its replies with (64 hex digits each).
inline const juce::Identifier webServiceReplyKeys{"web_service_reply_keys"};
// CA certificates for the web service (empty: the system store).
inline const juce::Identifier webServiceCaFile{"web_service_ca_file"};
// The crash-report endpoint in the reporting library's address form.
inline const juce::Identifier crashReportEndpoint{"crash_report_endpoint"};
// The folder the REST API writes its files to.
inline const juce::Identifier httpServerOutputDir{"http_server_output_dir"};
}  // namespace ConfigKeys

namespace ConfigDefaults {
inline const juce::String defaultExportName{"%T_%u"};
inline constexpr int defaultWavBitDepth = 16;
inline const juce::String exportTextEol{"lf"};
inline constexpr int exportFileTypes = 1;  // "wav" only
inline constexpr bool exportFileOverwrite = false;
inline constexpr bool sendReport = true;
inline constexpr int colorMode = 0;  // dark
inline constexpr bool showParameterPanel = true;
inline constexpr bool enterKeySelectsNextRow = false;
inline constexpr int trackListHeight = -1;        // not set: the built-in 162
inline constexpr int utteranceEditorHeight = -1;  // not set: the built-in 216
inline constexpr bool generateLogFile = false;
// JUCE's name of the default sans-serif typeface.
inline const juce::String typeface{"<Sans-Serif>"};
inline const juce::String appVersionIgnoringUpdate{};
inline constexpr bool verticalWheelOnHorizontalScrollbar = false;
inline constexpr bool httpServerEnabled = false;
inline constexpr int httpServerListenPort = 32766;
inline const juce::String webServiceBaseUrl{};
inline const juce::String webServiceCredential{};
inline const juce::String crashReportEndpoint{};
}  // namespace ConfigDefaults

}  // namespace loquen
