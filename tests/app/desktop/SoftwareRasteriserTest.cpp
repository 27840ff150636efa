#include "app/desktop/SoftwareRasteriser.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

TEST(SoftwareRasteriser, ToldByTheGlRendererText) {
  struct Case {
    const char* text;
    bool onTheCpu;
  };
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
