#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace platform {

// The game's sound effects, synthesised at start-up (nothing is shipped):
//   merge             a rising two-note chime with a bell on top        ~0.38 s
//   move              a soft low tock sliding down                      ~0.09 s
//   chest_drop        a wooden thud                                     ~0.32 s
//   chest_open        a short rising sweep and a sparkling arpeggio     ~0.58 s
//   destroy           a falling puff of noise                           ~0.36 s
//   click             a short bright tick                               ~0.06 s
//   dialog_appear     a soft upward glide                               ~0.26 s
//   dialog_disappear  the same glide downward                           ~0.23 s
//   purchase          a two-bell coin chime                             ~0.46 s
//   level_up          a rising arpeggio into a held chord               ~0.60 s
// All are mono 16-bit PCM at the rate asked for.
std::span<const std::string_view> SoundNames();

// The clip of that name; null for a name not listed above.
std::shared_ptr<const engine::AudioClip> SynthesizeSound(std::string_view name,
                                                         int sampleRate = 44100);
// Every listed clip, in the order above.
std::vector<std::shared_ptr<const engine::AudioClip>> SynthesizeAllSounds(int sampleRate = 44100);

}  // namespace platform
