#include "ui/colour_scheme.h"

namespace loquen {

const juce::Array<SchemeColour>& getColourScheme() {
  static const juce::Array<SchemeColour> scheme = [] {
    const std::initializer_list<SchemeColour> entries{
        {1024, 0xff282830, 0xfffafafa},  // status bar message background, message kind 0 (ordinary message)
        {1025, 0xffb60000, 0xffb60000},  // status bar message background, kind 1
        {1026, 0xffb63100, 0xffb63100},  // status bar message background, kind 2
        {1027, 0xff282830, 0xfffafafa},  // status bar message background, kind 3 (timed notice); also the status bar's own label
        {1028, 0xff282830, 0xfffafafa},  // status bar message background, kind 4
        {1029, 0xffffffff, 0xff02020a},  // status bar message text, kind 0
        {1030, 0xffffffff, 0xffffffff},  // status bar message text, kind 1
        {1031, 0xffffffff, 0xffffffff},  // status bar message text, kind 2
        {1032, 0xffffffff, 0xff02020a},  // status bar message text, kind 3; also the status bar's own label
        {1033, 0xffffffff, 0xff02020a},  // status bar message text, kind 4
        {1034, 0xff282830, 0xfffafafa},  // main editor background; idle layout resizer bars; preset tree background; track selector and tool-bar drop-down backgrounds
        {1035, 0xffeb7f00, 0xfff8960a},  // keyboard-focus ring of buttons and toggle buttons
        {1036, 0xff02020a, 0xffc7cdde},  // user-dictionary accent editor background
        {1037, 0xff505050, 0xff5e6a8c},  // user-dictionary accent editor grid lines
        {1038, 0xffeb7f00, 0xfff8960a},  // user-dictionary accent editor accent line
        {1039, 0xffeb7f00, 0xfff8960a},  // sentence accent editors: contour line between moras or syllables (editor enabled)
        {1040, 0xffeb7f00, 0xfff8960a},  // sentence accent editors: contour line at marked links
        {1041, 0xff707070, 0xff808080},  // sentence accent editors: dashed contour line (editor enabled)
        {1042, 0x00000000, 0x00000000},  // sentence accent editor: dashed line of the band layer (transparent)
        {1043, 0xff555555, 0xff9ea2ad},  // sentence accent editors: contour line (editor disabled)
        {1044, 0xff555555, 0xff9ea2ad},  // sentence accent editors: dashed contour line (editor disabled)
        {1045, 0xffeb7f00, 0xfff8960a},  // stress/mora label fill, default state
        {1046, 0xffeb7f00, 0xfff8960a},  // stress/mora label fill, flags 8 and 16
        {1047, 0xffeb7f00, 0xfff8960a},  // stress/mora label fill, flag 8 without 16
        {1048, 0xff02020a, 0xff02020a},  // syllable/mora label text, flag 8 clear
        {1049, 0xff02020a, 0xff02020a},  // syllable/mora label text, flags 8 and 16
        {1050, 0xff02020a, 0xff02020a},  // syllable/mora label text, flag 8 without 16
        {1051, 0xff583006, 0xffd9b88f},  // stress/mora label fill, flag 4
        {1052, 0xffffff00, 0xffffff00},  // stress/mora label fill, flag 2 (highlight)
        {1053, 0xff555555, 0xff9ea2ad},  // stress/mora label fill, flag 1
        {1054, 0xff02020a, 0xff484953},  // syllable/mora label text, flag 1
        {1055, 0xff707070, 0xff808080},  // pause label, active
        {1056, 0xffffff00, 0xffffff00},  // pause label, active and highlighted
        {1057, 0xff555555, 0xff9ea2ad},  // pause label, inactive
        {1058, 0xff707070, 0xff808080},  // pause inserter / joiner dot, active
        {1059, 0xffffff00, 0xffffff00},  // pause inserter / joiner dot, active and highlighted
        {1060, 0xff555555, 0xff9ea2ad},  // pause inserter / joiner dot, inactive
        {1061, 0xffeb7f00, 0xfff8960a},  // accent-phrase splitter, active
        {1062, 0xffeb7f00, 0xfff8960a},  // accent-phrase splitter, active (second state)
        {1063, 0xffffff00, 0xffffff00},  // accent-phrase splitter, highlighted
        {1064, 0xff555555, 0xff9ea2ad},  // accent-phrase splitter, inactive
        {1065, 0xff464649, 0xffb4b9c6},  // sentence accent editors: pitch band behind each mora or syllable
        {1066, 0xff02020a, 0xffc7cdde},  // sentence accent editor: mora text on the pitch band
        {1067, 0xff02020a, 0xffc7cdde},  // duration editor background
        {1068, 0xff282830, 0xffa6a9b4},  // duration editor band
        {1069, 0xffeb7f00, 0xfff8960a},  // duration editor boundary bars
        {1070, 0xff7d0000, 0xfffd0b0b},  // duration editor boundary bar, second kind
        {1071, 0xffffffff, 0xff02020a},  // duration editor text
        {1072, 0xff282830, 0xfffafafa},  // parameter panel background
        {1073, 0xff505050, 0xff5e6a8c},  // parameter panel lines
        {1074, 0xff505050, 0xff818daf},  // parameter panel slider track
        {1075, 0xff775c3c, 0xffc29564},  // global parameter slider value track: speed
        {1076, 0xff6c4e6c, 0xffb07fb0},  // global parameter slider value track: volume
        {1077, 0xff5b4c7c, 0xff947bca},  // global parameter slider value track: pitch
        {1078, 0xff4a527c, 0xff7b84ca},  // global parameter slider value track: intonation
        {1079, 0xff44715b, 0xff71b796},  // global parameter slider value track: alpha details
        {1080, 0xff647546, 0xffa3bc74},  // global parameter slider value track: huskiness
        {1081, 0xffffffff, 0xff02020a},  // message text of an empty preset tree (centred, 8-pixel margin)
        {1082, 0xff02020a, 0xffc7cdde},  // pronunciation editor background; pronunciation and character label background
        {1083, 0xffffffff, 0xff02020a},  // pronunciation and character label text
        {1084, 0xffeb7f00, 0xfff8960a},  // pronunciation label mark
        {1085, 0xff282830, 0xffa6a9b4},  // pronunciation label outline
        {1086, 0xff02020a, 0xffc7cdde},  // pronunciation label background while editing
        {1087, 0xffffffff, 0xff02020a},  // pronunciation label text while editing
        {1088, 0xff282830, 0xffa6a9b4},  // pronunciation label outline while editing
        {1089, 0x80eb7f00, 0x80f8960a},  // layout resizer bar while hovered or dragged
        {1090, 0xff02020a, 0xffa6a9b4},  // time ruler background
        {1091, 0xff505050, 0xff5e6a8c},  // time ruler ticks
        {1092, 0xffffffff, 0xff02020a},  // time ruler labels
        {1093, 0xff515157, 0xffc8c9d0},  // time ruler, selected range background
        {1094, 0xff505050, 0xff5e6a8c},  // time ruler, selected range ticks
        {1095, 0xffffffff, 0xff02020a},  // time ruler, selected range labels
        {1096, 0xffeb7f00, 0xfff8960a},  // time selection bar
        {1097, 0xff515157, 0xff96969c},  // timeline play cursor
        {1098, 0xffb42424, 0xffda2a2a},  // style control bar markers, first state
        {1099, 0xffffff00, 0xffffff00},  // style control bar markers, second state
        {1100, 0xff505050, 0xffa6a3a6},  // utterance editor tab button body (tabs not in front)
        {1101, 0xffffffff, 0xffffffff},  // utterance editor tab text and icons, tabs not in front
        {1102, 0xff000000, 0xff000000},  // utterance editor tab text and icons, front tab
        {1103, 0xffeb7f00, 0xfff8960a},  // utterance editor tab colour 'ACC' (accent)
        {1104, 0xffda2a2a, 0xffda2a2a},  // utterance editor tab colour 'STY' (style)
        {1105, 0xffc048c0, 0xffc048c0},  // utterance editor tab colour 'VOL' (volume)
        {1106, 0xff7a40ff, 0xff7a40ff},  // utterance editor tab colour 'PIT' (pitch)
        {1107, 0xff21d57d, 0xff21d57d},  // utterance editor tab colour 'ALP' (alpha)
        {1108, 0xff9ee228, 0xff9ee228},  // utterance editor tab colour 'HUS' (huskiness)
        {1109, 0xffc048c0, 0xffc048c0},  // curve editor, volume curve: line
        {1110, 0xffc048c0, 0xffc048c0},  // curve editor, volume curve: points and fill
        {1111, 0xffa880ff, 0xff7a40ff},  // curve editor, pitch curve: line
        {1112, 0xff7a40ff, 0xff7a40ff},  // curve editor, pitch curve: points and fill
        {1113, 0xff21d57d, 0xff21d57d},  // curve editor, alpha curve: line
        {1114, 0xff21d57d, 0xff21d57d},  // curve editor, alpha curve: points and fill
        {1115, 0xff9ee228, 0xff80b818},  // curve editor, huskiness curve: line
        {1116, 0xff9ee228, 0xff9ee228},  // curve editor, huskiness curve: points and fill
        {1117, 0xffeb7f00, 0xfff8960a},  // curve editor: other curves; edit and eraser tool marks
        {1118, 0xff282830, 0xfffafafa},  // tool-bar button background
        {1119, 0xffeb7f00, 0xfff8960a},  // tool-bar button background when on
        {1120, 0xffffffff, 0xff606060},  // tool-bar button text and icon
        {1121, 0xff000000, 0xff000000},  // tool-bar button text and icon when on
        {1122, 0xff282830, 0xfffafafa},  // track list row separator lines
        {1123, 0xff02020a, 0xffc7cdde},  // track list row and track panel background
        {1124, 0xff02020a, 0xffc7cdde},  // track list row background, selected track
        {1125, 0xff02020a, 0xffffffff},  // set, not read
        {1126, 0xff505050, 0xffc7cdde},  // track panel drawable-button background
        {1127, 0xff282830, 0xfffafafa},  // track header fill
        {1128, 0xff02020a, 0xffc7cdde},  // track header background
        {1129, 0xffeb7f00, 0xfff8960a},  // track header mark
        {1130, 0xff02020a, 0xffc7cdde},  // track header background, selected track
        {1131, 0xff505050, 0xff5e6a8c},  // clip box outline, state 0
        {1132, 0xffffffff, 0xff02020a},  // clip box text, state 0
        {1133, 0xff02020a, 0xffc7cdde},  // clip box fill, state 0
        {1134, 0xff562c40, 0xff9eaac9},  // clip box waveform, state 0
        {1135, 0xffff761a, 0xffff761a},  // clip box progress bar (bottom 4 pixels), waveform still loading
        {1136, 0xffa14619, 0xfff3a488},  // clip box progress bar, waveform fully loaded
        {1137, 0xffeb7f00, 0xfff8960a},  // clip box outline, state 1
        {1138, 0xffffffff, 0xff02020a},  // clip box text, state 1
        {1139, 0xff7b6259, 0xfffbcb94},  // clip box fill, state 1
        {1140, 0xff562c40, 0xfff8960a},  // clip box waveform, state 1
        {1141, 0xffff761a, 0xffff761a},  // clip box progress bar of a selected clip, waveform still loading
        {1142, 0xffa14619, 0xfff3a488},  // clip box progress bar of a selected clip, waveform fully loaded
        {1143, 0xff515161, 0xff707070},  // clip box outline, state 2
        {1144, 0xffa0a0a0, 0xff606060},  // clip box text, state 2
        {1145, 0xff303038, 0xffb3b8c6},  // clip box fill, state 2
        {1146, 0xff505050, 0xffa0a4b0},  // clip box waveform, state 2
        {1147, 0xffeb7f00, 0xffeb7f00},  // clip box outline, state 3
        {1148, 0xffa0a0a0, 0xff606060},  // clip box text, state 3
        {1149, 0xff453833, 0xffceb599},  // clip box fill, state 3
        {1150, 0xff505050, 0xffb1a495},  // clip box waveform, state 3
        {1151, 0xff212128, 0xffbac0d0},  // track timeline background
        {1152, 0xff212128, 0xffbac0d0},  // clip box fill inside the time selection, state 0
        {1153, 0xff562c40, 0xff9eaac9},  // clip box waveform inside the time selection, state 0
        {1154, 0xff8b756d, 0xffebbe8a},  // clip box fill inside the time selection, state 1
        {1155, 0xff562c40, 0xfff8960a},  // clip box waveform inside the time selection, state 1
        {1156, 0xff494950, 0xffa7acb9},  // clip box fill inside the time selection, state 2
        {1157, 0xff505050, 0xffa0a4b0},  // clip box waveform inside the time selection, state 2
        {1158, 0xff5c504c, 0xffc1a98f},  // clip box fill inside the time selection, state 3
        {1159, 0xff505050, 0xffb1a495},  // clip box waveform inside the time selection, state 3
        {1160, 0xff02020a, 0xffc7cdde},  // user-dictionary list background
        {1161, 0xff505050, 0xff5e6a8c},  // user-dictionary list outline
        {1162, 0xffeb7f00, 0xfff8960a},  // selected row fill (user-dictionary editors, track selector)
        {1163, 0xff02020a, 0xff02020a},  // selected row text (track selector)
        {1164, 0xffffffff, 0xff02020a},  // user-dictionary list text; row text of the track selector
        {1165, 0xff282830, 0xfffafafa},  // user-dictionary panel background
        {1166, 0xff505050, 0xff5e6a8c},  // user-dictionary panel lines
        {1167, 0xff02020a, 0xffc7cdde},  // user-dictionary text editors: background
        {1168, 0xff505050, 0xff5e6a8c},  // user-dictionary text editors: focused outline
        {1169, 0xffffff00, 0xffffff00},  // user-dictionary text editors: selection highlight
        {1170, 0xff02020a, 0xff02020a},  // user-dictionary text editors: highlighted text
        {1171, 0xff505050, 0xff5e6a8c},  // user-dictionary text editors: outline
        {1172, 0xffffffff, 0xff02020a},  // user-dictionary text editors: text
        {1173, 0xff02020a, 0xffc7cdde},  // utterance editor and its panel background
        {1174, 0xff562c40, 0xffd3bfa8},  // sentence waveform view: waveform inside the time selection
        {1175, 0xff212128, 0xffbac0d0},  // sentence waveform view: fill
        {1176, 0xff562c40, 0xffd3bfa8},  // sentence waveform view: waveform
        {1177, 0xff303038, 0xffdee3ef},  // sentence table row background, even rows
        {1178, 0xff19191f, 0xffa6a9b4},  // sentence table row background, odd rows
        {1179, 0xffffffff, 0xff02020a},  // sentence table cell text
        {1180, 0xffb6b6b6, 0xff4a4a50},  // sentence table text cells: second text colour
        {1181, 0xff505050, 0xff5e6a8c},  // sentence table grid lines
        {1182, 0xffffff00, 0xffffff00},  // sentence table cell editor: selection highlight
        {1183, 0xff02020a, 0xff02020a},  // sentence table cell editor: highlighted text
        {1184, 0xffeb7f00, 0xfff8960a},  // sentence table row background, selected rows
        {1185, 0xff02020a, 0xff02020a},  // sentence table cell text, selected row
        {1186, 0xff4a4a50, 0xff4a4a50},  // sentence table text cells: second text colour in a selected row
        {1187, 0xffffffff, 0xff02020a},  // sentence table header text
        {1188, 0xff505050, 0xffc7cdde},  // sentence table header background
        {1189, 0xff505050, 0xff5e6a8c},  // set, not read
        {1190, 0xff282830, 0xfffafafa},  // set, not read
        {1191, 0xff02020a, 0xffc7cdde},  // sentence list panel background
        {juce::ListBox::backgroundColourId, 0xff02020a, 0xffc7cdde},
        {juce::TextButton::buttonColourId, 0xff505050, 0xffa6a3a6},
        {juce::TextButton::buttonOnColourId, 0xffeb7f00, 0xfff8960a},
        {juce::TextButton::textColourOffId, 0xffffffff, 0xff02020a},
        {juce::TextButton::textColourOnId, 0xff000000, 0xff000000},
        {juce::TreeView::backgroundColourId, 0xff02020a, 0xffc7cdde},
        {juce::TreeView::linesColourId, 0xff505050, 0xff5e6a8c},
        {juce::TreeView::dragAndDropIndicatorColourId, 0xffffff00, 0xffffff00},
        {juce::TreeView::selectedItemBackgroundColourId, 0xffeb7f00, 0xfff8960a},
        {juce::TreeView::oddItemsColourId, 0xff303038, 0xffdee3ef},
        {juce::TreeView::evenItemsColourId, 0xff19191f, 0xffa6a9b4},
    };
    juce::Array<SchemeColour> all;
    for (const auto& entry : entries) all.add(entry);
    return all;
  }();
  return scheme;
}

void applyColourScheme(juce::LookAndFeel& lookAndFeel, bool darkTheme) {
  for (const auto& entry : getColourScheme())
    lookAndFeel.setColour(entry.colourId, juce::Colour(darkTheme ? entry.dark : entry.light));
}

}  // namespace loquen
