/*
 * Drives an AudioSource against a recording device that lists its voices and whose clock moves
 * only through Advance, so playing, ending, looping and volume can be checked without sound
 * hardware. The source normally gets its device from the scene's container, and the last test
 * hands it one directly. Each scene is started before its source plays.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"

namespace engine {
namespace {

// Half a second of mono sound at 8 kHz.
std::shared_ptr<const AudioClip> Blip(const char* name = "blip") {
  return AudioClip::Make(name, 8000, 1, std::vector<int16_t>(4000, 100));
}

struct AudioScene {
  // Members are destroyed in reverse order, so the app and the device, declared before the scene,
  // are still there while the scene and its source go away.
  App app;
  RecordingAudioDevice device;
  Scene scene{app, 1, "t"};
  GameObject& object = scene.CreateObject("Audio");
  AudioSource& source = object.AddComponent<AudioSource>();

  // The member initialisers have already added the source when this binding is made, so the source
  // can't rely on finding the device at construction.
  AudioScene() { scene.container().BindInstance<AudioDevice>(device); }
};

TEST(AudioClip, DurationComesFromFramesAndRate) {
  auto stereo = AudioClip::Make("pair", 44100, 2, std::vector<int16_t>(44100, 0));
  ASSERT_NE(stereo, nullptr);
  // The 44100 samples are interleaved over two channels, which makes 22050 frames, and 22050 /
  // 44100 gives 0.5 s.
  EXPECT_EQ(stereo->frameCount(), 22050u);
  EXPECT_DOUBLE_EQ(stereo->duration(), 0.5);
  // An empty clip has to report 0, not the NaN of a zero by zero division.
  EXPECT_DOUBLE_EQ(AudioClip{}.duration(), 0.0);

  testing::internal::CaptureStderr();
  // Three samples don't divide into stereo frames, and a rate of 0 gives no duration. Both return
  // null and log the clip's name.
  EXPECT_EQ(AudioClip::Make("odd", 44100, 2, std::vector<int16_t>(3, 0)), nullptr);
  EXPECT_EQ(AudioClip::Make("rate", 0, 1, {}), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("audio: bad clip odd"), std::string::npos);
  EXPECT_NE(log.find("audio: bad clip rate"), std::string::npos);
}

TEST(AudioSource, PlaysItsClipThroughTheInjectedDeviceUntilItEnds) {
  AudioScene s;
  s.source.clip = Blip();
  s.source.SetVolume(0.8f);
  s.scene.Start();

  s.source.Play();
  ASSERT_EQ(s.device.voices().size(), 1u);
  EXPECT_EQ(s.device.voices()[0].clip, "blip");
  EXPECT_FLOAT_EQ(s.device.voices()[0].volume, 0.8f);
  EXPECT_FALSE(s.device.voices()[0].loop);
  EXPECT_TRUE(s.source.isPlaying());

  // The clip lasts 0.5 s: at 0.49 s it still sounds, at 0.51 s it has ended.
  s.device.Advance(0.49);
  EXPECT_TRUE(s.source.isPlaying());
  s.device.Advance(0.02);
  EXPECT_FALSE(s.source.isPlaying());
}

TEST(AudioSource, PlayingAgainRestartsAndStopEnds) {
  AudioScene s;
  s.source.clip = Blip();
  s.scene.Start();

  s.source.Play();
  s.source.clip = Blip("other");
  s.source.Play();
  // The device keeps ended voices in its list, so the restart shows as two entries of which only
  // the second plays.
  ASSERT_EQ(s.device.voices().size(), 2u);
  EXPECT_FALSE(s.device.voices()[0].playing);
  EXPECT_EQ(s.device.voices()[1].clip, "other");
  EXPECT_EQ(s.device.playingCount(), 1);

  s.source.Stop();
  EXPECT_FALSE(s.source.isPlaying());
  EXPECT_EQ(s.device.playingCount(), 0);
}

TEST(AudioSource, MuteAndVolumeApplyToThePlayingSound) {
  AudioScene s;
  s.source.clip = Blip();
  s.source.loop = true;
  s.scene.Start();

  // Muting doesn't prevent the start: the voice runs at volume 0, so unmuting later brings back
  // the same voice.
  s.source.SetMute(true);
  s.source.Play();
  const VoiceId voice = s.device.voices().back().id;
  EXPECT_FLOAT_EQ(s.device.voice(voice)->volume, 0.0f);
  EXPECT_TRUE(s.device.voice(voice)->loop);

  s.device.Advance(10.0);  // looping: still going, silently
  EXPECT_TRUE(s.source.isPlaying());
  s.source.SetMute(false);
  EXPECT_FLOAT_EQ(s.device.voice(voice)->volume, 1.0f);
  // Volumes above 1 are clamped to 1.
  s.source.SetVolume(2.0f);
  EXPECT_FLOAT_EQ(s.source.volume(), 1.0f);
  s.source.SetVolume(0.25f);
  EXPECT_FLOAT_EQ(s.device.voice(voice)->volume, 0.25f);
}

TEST(AudioSource, DisablingOrDestroyingTheSourceStopsIt) {
  AudioScene s;
  s.source.clip = Blip();
  s.source.loop = true;
  s.scene.Start();

  s.source.Play();
  s.object.SetActive(false);
  EXPECT_EQ(s.device.playingCount(), 0);

  s.object.SetActive(true);
  // Sounding again first, so that the zero below is due to the destruction.
  s.source.Play();
  s.scene.Destroy(s.object);
  s.scene.FlushDestroyed();
  EXPECT_EQ(s.device.playingCount(), 0);
}

TEST(AudioSource, WithoutAClipNothingPlaysAndWithoutADeviceItSaysSoOnce) {
  AudioScene s;
  s.scene.Start();
  s.source.Play();
  EXPECT_TRUE(s.device.voices().empty());
  EXPECT_FALSE(s.source.isPlaying());

  App app;
  RecordingAudioDevice late;  // outlives the scene, as the app's device does
  Scene bare(app, 1, "bare");
  AudioSource& lonely = bare.CreateObject("Lonely").AddComponent<AudioSource>();
  lonely.clip = Blip();
  bare.Start();
  testing::internal::CaptureStderr();
  lonely.Play();
  // The exact comparison below fails if this second call logs the message again.
  lonely.Play();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "audio: no device for the audio source on Lonely\n");
  EXPECT_FALSE(lonely.isPlaying());

  // The failed lookup must not be final: a device given later makes the same source play.
  lonely.SetDevice(&late);
  lonely.Play();
  EXPECT_TRUE(lonely.isPlaying());
}

}  // namespace
}  // namespace engine
