// The common mixin: the editor's selection read in place, and the selected
// sentences in selection order.

#include "panels/common/loquen_component_common_impl.h"

#include "app/editor/editor_fixture.h"

namespace loquen::test {
namespace {

// Carrier and OtherCarrier are separate instantiations of the mixin template, so a static member
// declared inside the template would exist once for each of them.
struct Carrier : LoquenComponentCommonImpl<Carrier> {
  using LoquenComponentCommonImpl::LoquenComponentCommonImpl;
};
struct OtherCarrier : LoquenComponentCommonImpl<OtherCarrier> {
  using LoquenComponentCommonImpl::LoquenComponentCommonImpl;
};

TEST(CommonMixinWithoutEditor, SeesOneSharedEmptySelection) {
  const Carrier first(nullptr);
  const OtherCarrier second(nullptr);
  EXPECT_EQ(first.getEditor(), nullptr);
  EXPECT_TRUE(first.getSelectedClipsOfEditor().empty());
  // Compares addresses, since two empty lists would be equal by content even if each carrier made
  // its own. One address for both types means the fallback list is shared across instantiations.
  EXPECT_EQ(&first.getSelectedClipsOfEditor(), &second.getSelectedClipsOfEditor());
  EXPECT_TRUE(first.getSelectedUtterances().empty());
}

using CommonMixin = EditorFixture;

TEST_F(CommonMixin, ReadsTheEditorsSelectionInPlace) {
  const Carrier carrier(editor.get());
  const SpeechTrack track = addSpeechTrack(2);
  EXPECT_EQ(&carrier.getSelectedClipsOfEditor(), &editor->getSelectedClipList());
  editor->setSelectedClips({track.getClip(1), track.getClip(0)});
  ASSERT_EQ(carrier.getSelectedClipsOfEditor().size(), 2u);
  EXPECT_EQ(carrier.getSelectedClipsOfEditor()[0], track.getClip(1));
}

TEST_F(CommonMixin, SelectedUtterancesKeepSelectionOrderAndSkipAudioClipsAndEmptyHandles) {
  const Carrier carrier(editor.get());
  const SpeechTrack speech = addSpeechTrack(3);
  const AudioTrack audio = addAudioTrackWithClip();
  // The order 2, audio, empty, 0 runs against the track order, so a result sorted by position
  // would give 0, 2 and fail.
  editor->setSelectedClips({speech.getClip(2), audio.getClip(0), Clip(), speech.getClip(0)});
  // The editor keeps all four handles, so the reduction to two happens in getSelectedUtterances
  // and not when the selection is set.
  ASSERT_EQ(editor->getSelectedClipList().size(), 4u);

  const std::vector<Utterance> utterances = carrier.getSelectedUtterances();
  ASSERT_EQ(utterances.size(), 2u);
  EXPECT_EQ(utterances[0].toClip(), speech.getClip(2));
  EXPECT_EQ(utterances[1].toClip(), speech.getClip(0));

  editor->setSelectedClips({audio.getClip(0)});
  EXPECT_TRUE(carrier.getSelectedUtterances().empty());
}

}  // namespace
}  // namespace loquen::test
