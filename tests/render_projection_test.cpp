// Road projection: the depth-to-row curve and the fixed tables.
#include <gtest/gtest.h>

#include "render/render.h"

TEST(RenderProjection, depthRowsAtWholeDepths) {
    // The segment boundaries of a frame with the player at a segment start.
    const int expected[] = {336, 186, 151, 136, 127, 121, 117, 114, 112, 111,
                            109, 108, 107, 106, 105, 105, 104, 104, 103};
    for (int z = 0; z <= 18; ++z) {
        EXPECT_EQ(static_cast<int>(depthRow(static_cast<float>(z))), expected[z]) << "depth " << z;
    }
}
