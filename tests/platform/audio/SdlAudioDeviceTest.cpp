/*
 * Plays synthesized clips through the SDL audio device, once on SDL's dummy driver and once with a
 * driver name that does not exist. Each test sets the driver variable before it creates the
 * device. Without a device, Play returns voice 0 and the other calls accept that id.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/SdlHeadless.h"
#include "platform/audio/SoundBank.h"

namespace {

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, because the pointer SDL returns may not survive the change that
    // follows.
    if (const char* old = SDL_getenv(name)) {
      old_ = old;
      had_ = true;
    }
    SDL_setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) {
      SDL_setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

bool WaitUntilSilent(const platform::SdlAudioDevice& device, engine::VoiceId voice) {
  // Polls every 10 ms for at most 200 rounds, about two seconds, so a voice that never ends fails
  // the test instead of hanging it.
  for (int i = 0; i < 200 && device.IsPlaying(voice); ++i) {
    SDL_Delay(10);
  }
  return !device.IsPlaying(voice);
}

TEST(SdlAudioDevice, PlaysStopsAndFinishesVoicesOnTheDummyDevice) {
  // Declared before the device, so the device is destroyed first and the variable is restored
  // after that.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  platform::SdlAudioDevice device;
  ASSERT_TRUE(device.available());
  const auto click = platform::SynthesizeSound("click");
  const auto level = platform::SynthesizeSound("level_up");

  const engine::VoiceId looping = device.Play(*level, 0.5f, true);
  const engine::VoiceId once = device.Play(*click, 1.0f, false);
  ASSERT_NE(looping, 0u);
  ASSERT_NE(once, 0u);
  EXPECT_NE(looping, once);
  EXPECT_TRUE(device.IsPlaying(looping));
  device.SetVolume(looping, 0.2f);

  // The short click ends by itself; the loop goes on until stopped.
  EXPECT_TRUE(WaitUntilSilent(device, once));
  EXPECT_TRUE(device.IsPlaying(looping));
  device.Stop(looping);
  EXPECT_FALSE(device.IsPlaying(looping));
  device.Stop(looping);  // stopping again is harmless
  EXPECT_FALSE(device.IsPlaying(0));

  // A clip at another rate is converted for the device.
  const auto low = platform::SynthesizeSound("move", 22050);
  // The clip is made at 22050 Hz, and it must both start and come to an end.
  const engine::VoiceId converted = device.Play(*low, 1.0f, false);
  EXPECT_NE(converted, 0u);
  EXPECT_TRUE(WaitUntilSilent(device, converted));
}

TEST(SdlAudioDevice, WithoutASoundDeviceItStaysSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  platform::SdlAudioDevice device;
  EXPECT_FALSE(device.available());
  const auto click = platform::SynthesizeSound("click");
  const engine::VoiceId voice = device.Play(*click, 1.0f, false);
  EXPECT_EQ(voice, 0u);
  EXPECT_FALSE(device.IsPlaying(voice));
  device.SetVolume(voice, 0.5f);
  device.Stop(voice);
}

}  // namespace
