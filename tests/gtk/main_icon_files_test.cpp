// The icon generator's files: the compiled-in picture is the Windows icon's,
// every desktop size is a picture of its own size, and the scalable drawing
// is the same picture at any size.
#include "forms/main_icon.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The generator beside this file's folder: tests/gtk/ -> cmake/.
std::string GeneratorPath() {
    const std::string self = __FILE__;
    return self.substr(0, self.rfind("/tests/gtk/")) + "/cmake/make_main_icon.py";
}

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Pixbuf = std::unique_ptr<GdkPixbuf, ObjectUnref>;

// A scratch folder, removed with what it holds.
class ScratchFolder {
  public:
    ScratchFolder() : path_(g_dir_make_tmp("main-icon-XXXXXX", nullptr)) {}
    ~ScratchFolder() {
        const std::string command = "rm -rf '" + path_ + "'";
        g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, nullptr, nullptr);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Runs the generator with arguments; true when it exits with 0.
bool Generate(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"python3", GeneratorPath()});
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    gint status = -1;
    const gboolean ran = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                                      nullptr, nullptr, nullptr, &status, nullptr);
    return ran && g_spawn_check_wait_status(status, nullptr);
}

Pixbuf Load(const std::string& path) {
    return Pixbuf(gdk_pixbuf_new_from_file(path.c_str(), nullptr));
}

// RGBA of a pixel of a pixbuf with an alpha channel.
struct Rgba {
    guint8 r, g, b, a;
};
Rgba At(GdkPixbuf* pixbuf, int x, int y) {
    const guint8* p = gdk_pixbuf_read_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(MainIconFiles, TheCompiledInPictureIsTheWindowsIconPixelForPixel) {
    ScratchFolder scratch;
    ASSERT_TRUE(Generate({scratch / "main_icon.ico"}));
    Pixbuf windows = Load(scratch / "main_icon.ico");
    ASSERT_TRUE(windows);
    ASSERT_TRUE(gdk_pixbuf_get_has_alpha(windows.get()));
    forms::MainIcon icon;
    ASSERT_EQ(gdk_pixbuf_get_width(windows.get()), gdk_pixbuf_get_width(icon.handle()));
    ASSERT_EQ(gdk_pixbuf_get_height(windows.get()), gdk_pixbuf_get_height(icon.handle()));

    int differing = 0, opaque = 0;
    for (int y = 0; y < forms::kMainIconSize; ++y) {
        for (int x = 0; x < forms::kMainIconSize; ++x) {
            const Rgba a = At(windows.get(), x, y), b = At(icon.handle(), x, y);
            opaque += b.a == 255;
            // The .ico's mask is all or nothing; colours count where it shows them.
            if (a.a != b.a || (a.a != 0 && (a.r != b.r || a.g != b.g || a.b != b.b)))
                ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(opaque, forms::kMainIconSize * forms::kMainIconSize / 2);
}

// A picture of the icon at size x size: transparent corners; the blue and
// the orange bubble's fill, unblended, in their own quarters (top left,
// bottom right).
void ExpectTheIcon(GdkPixbuf* pixbuf, int size) {
    ASSERT_TRUE(pixbuf);
    ASSERT_EQ(gdk_pixbuf_get_width(pixbuf), size);
    ASSERT_EQ(gdk_pixbuf_get_height(pixbuf), size);
    ASSERT_TRUE(gdk_pixbuf_get_has_alpha(pixbuf));
    EXPECT_EQ(At(pixbuf, 0, 0).a, 0);
    EXPECT_EQ(At(pixbuf, size - 1, 0).a, 0);
    EXPECT_EQ(At(pixbuf, 0, size - 1).a, 0);
    int blue = 0, orange = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Rgba p = At(pixbuf, x, y);
            blue +=
                x < size / 2 && y < size / 2 && p.a == 255 && p.r == 59 && p.g == 125 && p.b == 216;
            orange += x >= size / 2 && y >= size / 2 && p.a == 255 && p.r == 244 && p.g == 164 &&
                      p.b == 52;
        }
    }
    EXPECT_GT(blue, size * size / 40);
    EXPECT_GT(orange, size * size / 40);
}

TEST(MainIconFiles, EachDesktopSizeIsAPictureOfItsSize) {
    ScratchFolder scratch;
    ASSERT_TRUE(Generate({"--hicolor", scratch / "hicolor", "app"}));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        Pixbuf pixbuf = Load(scratch / ("hicolor/" + name + "/apps/app.png"));
        ExpectTheIcon(pixbuf.get(), size);
    }
}

TEST(MainIconFiles, TheScalableDrawingIsTheSamePictureAtAnySize) {
    ScratchFolder scratch;
    ASSERT_TRUE(Generate({"--hicolor", scratch / "hicolor", "app"}));
    const std::string drawing = scratch / "hicolor/scalable/apps/app.svg";
    ASSERT_TRUE(g_file_test(drawing.c_str(), G_FILE_TEST_IS_REGULAR));
    for (const int size : {20, 40, 96, 512}) {
        SCOPED_TRACE(size);
        Pixbuf pixbuf(gdk_pixbuf_new_from_file_at_size(drawing.c_str(), size, size, nullptr));
        ExpectTheIcon(pixbuf.get(), size);
    }
    // The drawing on its own, as --svg writes it, is the same file.
    ASSERT_TRUE(Generate({"--svg", scratch / "alone.svg"}));
    gchar* a = nullptr;
    gchar* b = nullptr;
    ASSERT_TRUE(g_file_get_contents(drawing.c_str(), &a, nullptr, nullptr));
    ASSERT_TRUE(g_file_get_contents((scratch / "alone.svg").c_str(), &b, nullptr, nullptr));
    const std::string inTheme = a, alone = b;
    g_free(a);
    g_free(b);
    EXPECT_EQ(inTheme, alone);
}

TEST(MainIconFiles, AWrongCommandLineWritesNothing) {
    ScratchFolder scratch;
    const std::string out = scratch / "out.png";
    const std::vector<std::vector<std::string>> wrong = {
        {},           {"--png", "40"},    {"--png", "4", out}, {"--png", "forty", out},
        {"--header"}, {"--unknown", out}, {"--svg"},
    };
    for (const auto& arguments : wrong) {
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments[0] + " ...");
        EXPECT_FALSE(Generate(arguments));
        EXPECT_FALSE(g_file_test(out.c_str(), G_FILE_TEST_EXISTS));
    }
}

} // namespace
