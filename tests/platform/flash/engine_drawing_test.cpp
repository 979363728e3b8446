#include "platform/flash/engine_drawing.h"

#include <gtest/gtest.h>

// The names OpenGL gives its renderer on the machines the programs meet: software
// rasterisers draw on the processor, so the engine is better off drawing there itself.
TEST(EngineDrawingTest, SoftwareRasterisersAreToldFromGraphicsCards) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa X11 swrast", true},
      {"Google SwiftShader", true},
      {"GDI Generic", true},
      {"", true},
      {"  ", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Mesa Intel(R) Iris(R) Xe Graphics)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}
