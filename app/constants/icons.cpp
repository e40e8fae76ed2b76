#include "constants/icons.h"

namespace loquen::Icons {

namespace {

juce::String svg(const char* viewBox, const juce::String& body) {
  return juce::String("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"") + viewBox + "\">" + body + "</svg>";
}

// The letter "S" drawn as a filled outline in a 23 by 19 box.
juce::String soloGlyph(const char* fill) {
  return svg("0 0 23 19",
             juce::String("<path fill=\"") + fill +
                 "\" d=\"M15.6 5.2C14.6 4.3 13.2 3.8 11.6 3.8 9.2 3.8 7.5 5 7.5 6.9c0 1.8 1.3 2.6 3.7 3.1l1.4.3"
                 "c1.5.3 2.1.7 2.1 1.5 0 .9-.9 1.5-2.5 1.5-1.4 0-2.6-.5-3.6-1.4L7 13.5c1.2 1.1 2.9 1.7 4.8 1.7"
                 " 2.7 0 4.5-1.3 4.5-3.4 0-1.8-1.2-2.7-3.8-3.2l-1.4-.3c-1.4-.3-1.9-.6-1.9-1.3 0-.8.8-1.3 2.1-1.3"
                 " 1.1 0 2.1.4 2.9 1.1z\"/>");
}

// The letter "m" drawn as a filled outline in a 23 by 19 box.
juce::String muteGlyph(const char* fill) {
  return svg("0 0 23 19",
             juce::String("<path fill=\"") + fill +
                 "\" d=\"M5 7h2.1v1.1C7.7 7.3 8.5 6.8 9.5 6.8c1.1 0 1.9.5 2.3 1.4.6-.9 1.5-1.4 2.6-1.4"
                 " 1.8 0 2.8 1.1 2.8 3.1V15h-2.2v-4.7c0-1-.4-1.6-1.2-1.6-.9 0-1.6.7-1.6 1.8V15H10v-4.7"
                 "c0-1-.4-1.6-1.2-1.6-.9 0-1.6.7-1.6 1.8V15H5z\"/>");
}

}  // namespace

const juce::String play = svg("0 0 100 100", "<polygon points=\"20 10, 89 50, 20 90\" fill=\"#FFFFFF\"/>");

const juce::String remove =
    svg("0 0 16 21",
        "<path fill=\"#fff\" fill-rule=\"evenodd\" d=\"M6 0h4v1.5h5v2H1v-2h5zM2 5h12l-1 16H3z"
        "M5 7.5v11h1.5v-11zM7.25 7.5v11h1.5v-11zM9.5 7.5v11H11v-11z\"/>");

const juce::String up = svg("0 0 100 100", "<polygon points=\"10 80, 50 11, 90 80\" fill=\"#FFFFFF\"/>");

const juce::String down = svg("0 0 100 100", "<polygon points=\"10 20, 50 89, 90 20\" fill=\"#FFFFFF\"/>");

const juce::String add =
    svg("0 0 12 12", "<path fill=\"#FFFFFF\" fill-rule=\"evenodd\" d=\"M5 0h2v5h5v2H7v5H5V7H0V5h5z\"/>");

const juce::String information =
    svg("0 0 512 512",
        "<g fill=\"none\" stroke=\"#fff\" stroke-width=\"32\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
        "<circle cx=\"256\" cy=\"256\" r=\"208\"/>"
        "<path d=\"M256 160v1M232 232h24v128M216 360h80\"/></g>");

const juce::String menu =
    svg("0 0 32 32",
        "<g fill=\"#fff\"><rect x=\"4\" y=\"7\" width=\"24\" height=\"3\" rx=\"1.5\"/>"
        "<rect x=\"4\" y=\"14.5\" width=\"24\" height=\"3\" rx=\"1.5\"/>"
        "<rect x=\"4\" y=\"22\" width=\"24\" height=\"3\" rx=\"1.5\"/></g>");

const juce::String circleStyle =
    svg("0 0 16 15.9",
        "<path fill=\"#fff\" fill-rule=\"evenodd\" d=\"M8 .45a7.5 7.5 0 1 1 0 15 7.5 7.5 0 1 1 0-15z"
        "M8 2.95a5 5 0 1 0 0 10 5 5 0 1 0 0-10z\"/>");

const juce::String barStyle =
    svg("0 0 18 15.9",
        "<g fill=\"#fff\"><rect x=\"1\" y=\"1\" width=\"2.5\" height=\"13.9\"/>"
        "<rect x=\"5.5\" y=\"1\" width=\"2.5\" height=\"13.9\"/>"
        "<rect x=\"10\" y=\"1\" width=\"2.5\" height=\"13.9\"/>"
        "<rect x=\"14.5\" y=\"1\" width=\"2.5\" height=\"13.9\"/></g>");

const juce::String download =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0, 0, 10, 10\">"
    "<path d=\"M5 1v6M2 4.5l3 3 3-3M1 9h8\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"2\"/></svg>";

const juce::String soloOff = soloGlyph("#a0a0a0");
const juce::String soloOn = soloGlyph("#02020a");
const juce::String muteOff = muteGlyph("#a0a0a0");
const juce::String muteOn = muteGlyph("#faeaea");

}  // namespace loquen::Icons
