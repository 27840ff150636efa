/*
 * Checks how a software OpenGL renderer is told from a GPU, once from the renderer's text and once
 * from the device nodes in a folder. Both tests walk a table of cases. The second builds a
 * throwaway folder tree for each row, so the result doesn't depend on the hardware of the machine
 * running it.
 */
#include "app/desktop/SoftwareRasteriser.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace app;

namespace {

TEST(SoftwareRasteriser, ToldByTheGlRendererText) {
  struct Case {
    const char* text;
    bool onTheCpu;
  };
  // Upper-case LLVMPIPE must match as well, so letter case is ignored. The Radeon text contains
  // "LLVM 15.0.6" and still counts as a GPU, so a bare "LLVM" must not be taken as a sign of
  // llvmpipe.
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa DRI swrast", true},
      {"Software Rasterizer", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"virgl (Mesa)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSoftwareRasteriser(c.text), c.onTheCpu) << c.text;
  }
}

}  // namespace

namespace {

// A GPU needs a device node; a machine without one (a server, a container, a virtual display
// alone) has only a CPU rasteriser behind OpenGL, and the window never loads it.
TEST(SoftwareRasteriser, AGpuIsThereOnlyWithADeviceNodeForIt) {
  struct Case {
    const char* name;
    // A trailing slash makes an empty folder; other names become files.
    std::vector<std::string> nodes;  // files under the device folder
    bool gpu;
  };
  const Case cases[] = {
      {"no devices", {}, false},
      {"an empty dri folder", {"dri/"}, false},
      {"a DRM render node", {"dri/renderD128"}, true},
      {"a DRM card", {"dri/card0"}, true},
      {"NVIDIA's own driver", {"nvidiactl", "nvidia0"}, true},
      {"other devices only", {"null", "tty0", "dri/by-path/"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // mkdtemp writes the final name over the X's, so this must be a writable array, and a fresh
    // one for each case.
    char pattern[] = "/tmp/gpu-devices-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path root(pattern);
    for (const std::string& node : c.nodes) {
      if (node.back() == '/') {
        std::filesystem::create_directories(root / node);
      } else {
        std::filesystem::create_directories((root / node).parent_path());
        // An ordinary one-byte file stands in for the device node, since making a real one needs
        // privileges. A check that insisted on a character device would fail these cases.
        std::ofstream(root / node).put('\0');
      }
    }
    EXPECT_EQ(GpuDevicePresent(root.string()), c.gpu);
    std::filesystem::remove_all(root);
  }
  EXPECT_FALSE(GpuDevicePresent("/no/such/folder"));
}

}  // namespace
