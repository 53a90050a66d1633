// The drawing forms: a plain picture, a picture with a look, and part of a frame.
#include <gtest/gtest.h>

#include <array>

#include "engine/draw.h"

namespace {

using engine::DrawCommand;

// The drawing state is first given values unlike the defaults, so a picture that took its colour
// or opacity from the state would show 0x123456 or 0.25 instead of white and 1.
TEST(DrawForms, APictureTakesItsLookNotTheDrawingStatesColourOrOpacity) {
    engine::DrawList list;
    engine::Draw d(list);
    d.setColour(0x123456);
    d.setAlpha(0.25);
    d.setBlend(engine::Blend::Add);
    d.sprite(3, 1, 10, 20);
    // The fields left out here, xscale and tint, must fall back to 1 and white; the checks further
    // down pin those defaults as well as the given values.
    d.sprite(3, 0, 10, 20, {.yscale = -2, .angle = 30, .alpha = 0.5});
    d.spritePart(4, 2, {1, 2, 30, 40}, 5, 6, {.xscale = 3, .tint = 0xFF0000});
    // A wrong count ends the test here, because the references below index commands 0 to 2.
    ASSERT_EQ(list.commands.size(), 3u);

    const DrawCommand& plain = list.commands[0];
    EXPECT_EQ(plain.type, DrawCommand::Type::Sprite);
    EXPECT_EQ(plain.frame, 1);
    EXPECT_EQ(plain.x, 10);
    EXPECT_EQ(plain.y, 20);
    EXPECT_EQ(plain.xscale, 1);
    EXPECT_EQ(plain.yscale, 1);
    EXPECT_EQ(plain.angle, 0);
    EXPECT_EQ(plain.colour, engine::kWhite);
    EXPECT_EQ(plain.alpha, 1);
    EXPECT_EQ(plain.blend, engine::Blend::Add) << "blending stays the drawing state's";

    const DrawCommand& looked = list.commands[1];
    EXPECT_EQ(looked.xscale, 1);
    EXPECT_EQ(looked.yscale, -2);
    EXPECT_EQ(looked.angle, 30);
    EXPECT_EQ(looked.colour, engine::kWhite);
    EXPECT_EQ(looked.alpha, 0.5);

    const DrawCommand& part = list.commands[2];
    EXPECT_EQ(part.type, DrawCommand::Type::SpritePart);
    EXPECT_EQ(part.sprite, 4);
    EXPECT_EQ(part.frame, 2);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{part.partLeft, part.partTop, part.partWidth, part.partHeight}), (std::array{1.0, 2.0, 30.0, 40.0}));
    EXPECT_EQ(part.x, 5);
    EXPECT_EQ(part.y, 6);
    EXPECT_EQ(part.xscale, 3);
    EXPECT_EQ(part.yscale, 1);
    EXPECT_EQ(part.angle, 0);
    EXPECT_EQ(part.colour, 0xFF0000u);
    EXPECT_EQ(part.alpha, 1);
}

}  // namespace
