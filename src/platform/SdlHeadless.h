#pragma once

namespace platform {

// Points SDL at its dummy video and audio drivers, unless the environment already names others,
// so that headless runs (tests, the scripted driver) need neither a display nor a sound card.
// Call before SDL initialises anything.
void UseHeadlessSdlDrivers();

}  // namespace platform
