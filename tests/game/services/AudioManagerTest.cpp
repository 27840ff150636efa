/*
 * Checks how the audio manager shares a small pool of sources among sound effects, using a
 * recording device in place of real output. PlaySoundFX picks a free source, restarts one if too
 * many copies of that effect are sounding, or adds a source when all are busy. The device lists
 * every voice ever started, including stopped ones, and its clock moves only through Advance. A
 * sound therefore keeps playing until a test advances time, which lets the tests fill the pool at
 * will.
 */
#include "game/services/AudioManager.h"

#include <gtest/gtest.h>

#include <set>

#include "../economy/EventLog.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/EventManager.h"
#include "game/services/AudioLibrary.h"
#include "game/services/SoundFX.h"

using namespace game;

namespace {

// A clip of one second.
std::shared_ptr<const engine::AudioClip> Clip(const char* name) {
  // 100 samples at 100 samples per second on one channel; the content is silence, since only
  // playback state is checked.
  return engine::AudioClip::Make(name, 100, 1, std::vector<int16_t>(100, 0));
}

class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() {
    for (const char* name : {"merge_a", "merge_b", "drop"}) {
      library.Add(Clip(name));
    }
    // Bound before the manager is made and the scene starts, so the device is available when
    // sources are created.
    scene.container().BindInstance<engine::AudioDevice>(device);
    audio = std::make_unique<AudioManager>(bus, scene, &library);
    scene.Start();
    // Set after Start, so the tests begin with sound on whatever the start left in the switch.
    audio->enabled = true;
    merge.variations = {"merge_a"};
    drop.variations = {"drop"};
  }

  // Sources of the pool that are playing fx now.
  int Playing(const SoundFX& fx) const {
    int n = 0;
    for (const engine::AudioSource* s : audio->audioSources()) {
      n += s->isPlaying() && audio->SoundFXOf(s) == &fx ? 1 : 0;
    }
    return n;
  }

  engine::App app;
  // The device and the library outlive the scene, whose sources stop their voices as it goes.
  engine::RecordingAudioDevice device;
  AudioLibrary library;
  engine::Scene scene{app, 1, "test"};
  EventManager bus;
  economy_test::EventLog log{bus, {GameEvent::OPTIONS_AUDIO_TOGGLE}};
  std::unique_ptr<AudioManager> audio;
  SoundFX merge;
  SoundFX drop;
};

TEST_F(AudioManagerTest, StartsWithThreeFreshSourcesOnAnAudioObject) {
  ASSERT_NE(audio->audioManagerRoot(), nullptr);
  EXPECT_EQ(audio->audioManagerRoot()->name(), "Audio");
  EXPECT_EQ(scene.Find("Audio"), audio->audioManagerRoot());
  ASSERT_EQ(audio->audioSources().size(), 3u);
  for (const engine::AudioSource* s : audio->audioSources()) {
    EXPECT_EQ(&s->gameObject(), audio->audioManagerRoot());
    EXPECT_EQ(audio->SoundFXOf(s), nullptr);
  }
}

TEST_F(AudioManagerTest, WithSoundOffNothingPlaysAndThePoolStays) {
  // Ten plays would exceed three sources; with sound off neither a voice nor a new source may
  // result. A null effect is accepted here as well.
  audio->enabled = false;
  for (int i = 0; i < 10; ++i) {
    audio->PlaySoundFX(&merge);
  }
  audio->PlaySoundFX(nullptr);
  EXPECT_TRUE(device.voices().empty());
  EXPECT_EQ(audio->audioSources().size(), 3u);
}

TEST_F(AudioManagerTest, TwoCopiesMaySoundTogetherAndAThirdRestartsTheFirst) {
  const auto& sources = audio->audioSources();
  audio->PlaySoundFX(&merge);
  // The last free source in list order takes it.
  EXPECT_TRUE(sources[2]->isPlaying());
  audio->PlaySoundFX(&merge);
  EXPECT_TRUE(sources[1]->isPlaying());
  EXPECT_EQ(Playing(merge), 2);

  audio->PlaySoundFX(&merge);
  // Voice 0 ran on sources[2] and voice 1 on sources[1]. In list order sources[1] is the first one
  // playing the effect, so its voice is stopped and voice 2 replaces it, although sources[0] is
  // free.
  EXPECT_EQ(device.voices().size(), 3u);
  EXPECT_FALSE(device.voices()[1].playing) << "the first source playing it was restarted";
  EXPECT_EQ(Playing(merge), 2);
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_EQ(sources.size(), 3u);
}

TEST_F(AudioManagerTest, AHigherLimitKeepsTakingFreeSources) {
  merge.maxSimultaneous = 3;
  for (int i = 0; i < 3; ++i) {
    audio->PlaySoundFX(&merge);
  }
  EXPECT_EQ(Playing(merge), 3);
  // The limit is compared before the new copy starts, so a limit of 3 allows four copies; a
  // restart would come with the fifth.
  audio->PlaySoundFX(&merge);  // three playing is not more than three: a fourth source
  EXPECT_EQ(Playing(merge), 4);
  EXPECT_EQ(audio->audioSources().size(), 4u);
}

TEST_F(AudioManagerTest, WhenEverySourceIsBusyTheNewSourceIsKept) {
  // Two merges and one drop occupy all three sources without pushing either effect over its limit,
  // so the next drop needs a new source.
  audio->PlaySoundFX(&merge);
  audio->PlaySoundFX(&merge);
  audio->PlaySoundFX(&drop);
  ASSERT_EQ(audio->audioSources().size(), 3u);
  audio->PlaySoundFX(&drop);
  EXPECT_EQ(audio->audioSources().size(), 4u);
  EXPECT_EQ(Playing(drop), 2);

  // Once the sounds are over their sources are reused and the pool does not grow.
  device.Advance(2.0);
  for (int i = 0; i < 4; ++i) {
    audio->PlaySoundFX(i % 2 ? &drop : &merge);
  }
  EXPECT_EQ(audio->audioSources().size(), 4u);
}

TEST_F(AudioManagerTest, PlaysAVariationPickedAtRandomAtTheEffectsVolume) {
  SoundFX varied;
  varied.variations = {"merge_a", "merge_b"};
  varied.volume = 0.25f;
  // A fixed seed makes the picks repeatable, so forty plays either always include both variations
  // or never do.
  app.random().Seed(7);
  std::set<std::string> heard;
  for (int i = 0; i < 40; ++i) {
    audio->PlaySoundFX(&varied);
    // Lets each sound end before the next, so neither the copy limit nor the pool size affects the
    // picks.
    device.Advance(2.0);
  }
  for (const auto& voice : device.voices()) {
    heard.insert(voice.clip);
    EXPECT_FLOAT_EQ(voice.volume, 0.25f);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"merge_a", "merge_b"}));
}

TEST_F(AudioManagerTest, AClipMissingFromTheLibraryPlaysNothing) {
  SoundFX unknown;
  unknown.variations = {"no_such_clip"};
  audio->PlaySoundFX(&unknown);
  audio->PlaySoundFX(&unknown);
  EXPECT_TRUE(device.voices().empty());
}

TEST_F(AudioManagerTest, ToggleFlipsTheSwitchAndRaisesItsEvent) {
  audio->ToggleEnabled();
  EXPECT_FALSE(audio->enabled);
  audio->PlaySoundFX(&merge);
  EXPECT_TRUE(device.voices().empty());
  audio->ToggleEnabled();
  EXPECT_TRUE(audio->enabled);
  audio->PlaySoundFX(&merge);
  EXPECT_EQ(device.voices().size(), 1u);
  // One event for each toggle, both when switching off and when switching on.
  EXPECT_EQ(log.Count(GameEvent::OPTIONS_AUDIO_TOGGLE), 2);
}

TEST_F(AudioManagerTest, NothingPlaysOnceTheAudioObjectIsGone) {
  scene.Destroy(*audio->audioManagerRoot());
  // Destroy only marks the object; it is really gone after this flush, and the manager must then
  // notice that its root no longer exists.
  scene.FlushDestroyed();
  audio->PlaySoundFX(&merge);
  EXPECT_EQ(audio->NewAudioSource(), nullptr);
  EXPECT_TRUE(device.voices().empty());
}

}  // namespace
