/*
 * Draws two fixed pictures in code and hands out shared copies of them. Each getter runs its
 * drawing function on the first call and keeps the result in a function-local static. Later calls
 * cost only a handle copy.
 */
#include "chooser/chooser_pictures.h"

namespace loquen::ChooserPictures {

namespace {

// A head-and-shoulders silhouette on a pale ground.
juce::Image drawDefaultSpeakerPicture() {
  juce::Image image(juce::Image::ARGB, 200, 112, true);
  juce::Graphics g(image);
  g.setGradientFill(juce::ColourGradient(juce::Colour(0xffe8eaf0), 0.0f, 0.0f, juce::Colour(0xffc9cdd8), 0.0f,
                                         112.0f, false));
  g.fillAll();
  g.setColour(juce::Colour(0xff9aa0ae));
  g.fillEllipse(78.0f, 14.0f, 44.0f, 48.0f);
  juce::Path shoulders;
  shoulders.startNewSubPath(46.0f, 112.0f);
  shoulders.cubicTo(50.0f, 78.0f, 74.0f, 66.0f, 100.0f, 66.0f);
  shoulders.cubicTo(126.0f, 66.0f, 150.0f, 78.0f, 154.0f, 112.0f);
  shoulders.closeSubPath();
  g.fillPath(shoulders);
  return image;
}

// A rounded square in the accent colour with a white speech bubble.
juce::Image drawApplicationIconPicture() {
  juce::Image image(juce::Image::ARGB, 584, 584, true);
  juce::Graphics g(image);
  g.setColour(juce::Colour(0xffeb7f00));
  g.fillRoundedRectangle(16.0f, 16.0f, 552.0f, 552.0f, 96.0f);
  g.setColour(juce::Colours::white);
  juce::Path bubble;
  bubble.addRoundedRectangle(112.0f, 128.0f, 360.0f, 260.0f, 64.0f);
  // The tail starts at y 380, above the bubble's lower edge at 388 (128 + 260), so that the two
  // shapes overlap and leave no gap.
  bubble.startNewSubPath(190.0f, 380.0f);
  bubble.lineTo(170.0f, 470.0f);
  bubble.lineTo(270.0f, 384.0f);
  bubble.closeSubPath();
  g.fillPath(bubble);
  return image;
}

}  // namespace

juce::Image getDefaultSpeakerPicture() {
  // A juce::Image is a handle to shared pixels, so drawing into the returned image would change
  // the picture everywhere; modify a createCopy() instead.
  static const juce::Image picture = drawDefaultSpeakerPicture();
  return picture;
}

juce::Image getApplicationIconPicture() {
  static const juce::Image picture = drawApplicationIconPicture();
  return picture;
}

}  // namespace loquen::ChooserPictures
