#include "controls/buttons/button_window.h"
#include "controls/buttons/n_cst_buttonsrv_newstyle.h"

#include <QTemporaryDir>

namespace smsbot {
namespace {

using test::extent_of;
using service = n_cst_buttonsrv_newstyle;

struct button_pictures : test::button_window {
    QTemporaryDir folder;

    QString saved(const QString& name, const char* format, const QImage& image)
    {
        EXPECT_TRUE(image.save(folder.filePath(name), format));
        return folder.filePath(name);
    }

    // The file keeps its first `bytes`.
    static QString cut(const QString& path, qint64 bytes)
    {
        EXPECT_TRUE(QFile::resize(path, bytes));
        return path;
    }

    static QImage square(QColor colour)
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    }
};

// Collects what Qt and the program would print while it lives.
struct message_catcher {
    static inline QStringList messages;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { messages << text; });

    message_catcher() { messages.clear(); }
    ~message_catcher() { qInstallMessageHandler(previous); }
};

struct layout_probe : service {
    using service::istr_imagerect, service::istr_textrect;
};

TEST_F(button_pictures, the_name_decides_how_a_picture_is_read)
{
    const struct {
        QString name;
        int size;
    } cases[]{
        {saved("logo.ICO", "ico", square(Qt::red)), 24},
        {saved("pic.bmp.ico.old", "ico", square(Qt::red)), 24},
        {saved("new!.BMP", "bmp", square(Qt::red)), 24},
        {"Save!", 16},
        {"Question!", 32},
        {"Unknown!", 0},
        {saved("logo.png", "png", square(Qt::red)), 0},
        {saved("damaged.ico", "png", square(Qt::red)), 0},
        {saved("damaged.bmp", "ico", square(Qt::red)), 0},
        // Each ends a little after its header.
        {cut(saved("short.bmp", "bmp", square(Qt::red)), 60), 0},
        {cut(saved("short.ico", "ico", square(Qt::red)), 70), 0},
        {cut(saved("last_row_short.bmp", "bmp", square(Qt::red)), 54 + 16 * 16 * 3 - 1), 0},
        {folder.filePath("missing.ico"), 0},
        {folder.filePath("missing.bmp"), 0},
    };
    const message_catcher catcher;
    for (const auto& [name, size] : cases)
        EXPECT_EQ(service::of_loadimage(name, 24).size(), QSize(size, size)) << name.toStdString();
    EXPECT_EQ(catcher.messages, QStringList());
}

TEST_F(button_pictures, a_bitmap_is_transparent_in_the_colour_of_its_first_pixel)
{
    QImage bitmap = square(Qt::magenta);
    bitmap.setPixelColor(3, 5, Qt::red);
    button->is_image = saved("dot.bmp", "bmp", bitmap);
    button->of_setstyle(button_style::xp);

    // Without a caption the picture is centred, at (29, 4).
    EXPECT_EQ(extent_of(Qt::red, picture()), QRect(32, 9, 1, 1));
    EXPECT_EQ(extent_of(Qt::magenta, picture()), QRect());
}

TEST_F(button_pictures, the_place_beside_a_caption_depends_on_the_size)
{
    button->setText("-");
    button->resize(75, 40);
    button->is_image = saved("red.ico", "ico", square(Qt::red));
    const std::pair<int, QRect> cases[]{
        {0, {6, 13, 16, 16}}, {19, {3, 11, 19, 19}}, {20, {4, 11, 20, 20}}, {32, {4, 5, 32, 32}}};
    for (const auto& [size, place] : cases) {
        button->iui_imagesize = size;
        button->of_setstyle(button_style::xp);
        EXPECT_EQ(extent_of(Qt::red, picture()), place) << size;
    }
}

TEST_F(button_pictures, the_state_chooses_between_normal_hot_and_greyed)
{
    button->is_image = saved("red.ico", "ico", square(Qt::red));
    button->is_hotimage = saved("blue.ico", "ico", square(Qt::blue));
    button->ib_focusrect = false;
    button->resize(75, 30);
    const QColor bare = picture().pixelColor(35, 15);
    button->of_setstyle(button_style::xp);

    const QRect place = extent_of(Qt::red, picture());
    EXPECT_EQ(place, QRect(29, 8, 16, 16));
    move_to(inside);
    EXPECT_EQ(extent_of(Qt::blue, picture()), place);
    press();
    EXPECT_EQ(extent_of(Qt::blue, picture()), place.translated(1, 1));
    release();

    button->setEnabled(false);
    EXPECT_NE(picture().pixelColor(35, 15), bare);
    EXPECT_LT(picture().pixelColor(35, 15).saturation(), 30);
}

TEST_F(button_pictures, the_layout_gives_the_picture_a_strip_on_its_side)
{
    const QRect whole(0, 0, 75, 23);
    const struct {
        QString image;
        image_position position;
        QRect image_rect, text_rect;
    } cases[]{
        {"Save!", image_position::left, {0, 0, 16, 23}, {17, 0, 58, 23}},
        {"Save!", image_position::top, {0, 0, 75, 16}, {0, 17, 75, 6}},
        {"Save!", image_position::right, {59, 0, 16, 23}, {0, 0, 58, 23}},
        {"Save!", image_position::bottom, {0, 7, 75, 16}, {0, 0, 75, 6}},
        {"Save!", image_position::no_split, whole, whole},
        {"", image_position::left, {}, whole},
        {saved("damaged.bmp", "png", square(Qt::red)), image_position::left, {}, whole},
    };
    for (const auto& [image, position, image_rect, text_rect] : cases) {
        button->is_image = image;
        button->ii_imageposition = position;
        layout_probe probe;
        ASSERT_TRUE(probe.of_register(button));
        EXPECT_EQ(probe.istr_imagerect, image_rect);
        EXPECT_EQ(probe.istr_textrect, text_rect);
    }
    EXPECT_FALSE(service().of_register(nullptr));
}

} // namespace
} // namespace smsbot
