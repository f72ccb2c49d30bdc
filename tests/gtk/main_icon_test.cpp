// The main icon on Linux: the Windows icon's 40 x 40 picture, owned by its wrapper.
#include "forms/main_icon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// One expected sample of the icon: its place on the 40 x 40 grid, its RGBA bytes, and a label that
// SCOPED_TRACE prints when a check on it fails.
struct Pixel {
    int x, y;
    std::uint8_t r, g, b, a;
    const char* what;
};

// Samples of the picture the icon generator draws on its 40 x 40 grid.
// clang-format off
const Pixel kSamples[] = {
//    x   y    red  green blue alpha  what
    { 0,  0,    0,    0,   0,    0,  "top left corner: background"},
    {39,  0,    0,    0,   0,    0,  "top right corner: background"},
    { 0, 39,    0,    0,   0,    0,  "bottom left corner: background"},
    {36, 38,    0,    0,   0,    0,  "beside the orange bubble's tail"},
    { 3, 10,   59,  125, 216,  255,  "blue bubble"},
    { 1, 12,   24,   52,  96,  255,  "blue bubble's outline"},
    { 5, 27,   24,   52,  96,  255,  "blue bubble's tail"},
    {10,  7,  255,  255, 255,  255,  "first line of text on blue"},
    {36, 30,  244,  164,  52,  255,  "orange bubble"},
    {12, 26,  128,   72,  16,  255,  "orange bubble's outline"},
    {20, 20,   90,   52,  12,  255,  "first line of text on orange"},
};
// clang-format on

TEST(MainIcon, IsTheFortyPixelPictureWithATransparentBackground) {
    forms::MainIcon icon;
    GdkPixbuf* pixbuf = icon.handle();
    ASSERT_NE(pixbuf, nullptr);
    // These checks pin the layout the reads below depend on: 8-bit RGB with alpha, four bytes a
    // pixel, so pixel (x, y) begins y * stride + x * 4 bytes in.
    ASSERT_EQ(gdk_pixbuf_get_width(pixbuf), forms::kMainIconSize);
    ASSERT_EQ(gdk_pixbuf_get_height(pixbuf), forms::kMainIconSize);
    ASSERT_EQ(gdk_pixbuf_get_colorspace(pixbuf), GDK_COLORSPACE_RGB);
    ASSERT_EQ(gdk_pixbuf_get_bits_per_sample(pixbuf), 8);
    ASSERT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));
    ASSERT_EQ(gdk_pixbuf_get_n_channels(pixbuf), 4);

    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    // Rows are stepped by the rowstride, not width * 4, since a row may be padded; sample (3, 10)
    // reads from pixels + 10 * stride + 12.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    for (const Pixel& sample : kSamples) {
        const guint8* p = pixels + sample.y * stride + sample.x * 4;
        SCOPED_TRACE(sample.what);
        EXPECT_EQ(p[3], sample.a) << "alpha at " << sample.x << "," << sample.y;
        // Where a sample expects full transparency only alpha is compared; the colour bytes under
        // alpha 0 are not checked.
        if (sample.a == 0)
            continue;
        EXPECT_EQ(p[0], sample.r) << "red at " << sample.x << "," << sample.y;
        EXPECT_EQ(p[1], sample.g) << "green at " << sample.x << "," << sample.y;
        EXPECT_EQ(p[2], sample.b) << "blue at " << sample.x << "," << sample.y;
    }
}

TEST(MainIcon, EachIconOwnsOneReferenceAndGivesItUpWhenItGoes) {
    GdkPixbuf* kept = nullptr;
    {
        forms::MainIcon first;
        forms::MainIcon second;
        // Two icons hold two distinct pixbufs, each with a reference count of exactly 1 while its
        // icon lives.
        EXPECT_NE(first.handle(), second.handle());
        EXPECT_EQ(G_OBJECT(first.handle())->ref_count, 1u);
        kept = GDK_PIXBUF(g_object_ref(first.handle()));
    }
    // The icon's own reference is gone; the pixels stay readable through ours.
    ASSERT_EQ(G_OBJECT(kept)->ref_count, 1u);
    EXPECT_EQ(gdk_pixbuf_get_width(kept), forms::kMainIconSize);
    // Byte 3 * 4 of row 10 is the red channel of pixel (3, 10), the blue bubble sample with red
    // 59, so the pixels are still there after the icon has gone.
    EXPECT_EQ(gdk_pixbuf_read_pixels(kept)[(10 * gdk_pixbuf_get_rowstride(kept)) + 3 * 4], 59);
    g_object_unref(kept);
}

} // namespace
