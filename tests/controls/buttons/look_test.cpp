#include "controls/buttons/button_window.h"

namespace smsbot {
namespace {

using test::extent_of;

constexpr QColor border(0, 60, 116);

struct button_look : test::button_window {
    struct face {
        QColor left, right, top, bottom;
        // Rows 3, 7, 8, 12, 13 and 19: the ends of the gradient's three stretches.
        std::vector<int> reds;
        QColor middle;
    };

    void expect_face(const char* name, const face& expected)
    {
        SCOPED_TRACE(name);
        const QImage image = picture();
        EXPECT_EQ(extent_of(expected.left, image.copy(0, 3, 3, 17)), QRect(1, 0, 2, 17));
        EXPECT_EQ(extent_of(expected.right, image.copy(72, 3, 3, 17)), QRect(0, 0, 2, 17));
        EXPECT_EQ(extent_of(expected.top, image.copy(3, 0, 69, 3)), QRect(0, 1, 69, 2));
        EXPECT_EQ(extent_of(expected.bottom, image.copy(3, 20, 69, 3)), QRect(0, 0, 69, 2));
        EXPECT_EQ(reds_at({3, 7, 8, 12, 13, 19}), expected.reds);
        EXPECT_EQ(image.pixelColor(30, 10), expected.middle);
        EXPECT_EQ(extent_of(border, image), image.rect());
    }

    std::vector<int> reds_at(const std::vector<int>& rows) const
    {
        const QImage image = picture();
        std::vector<int> reds;
        reds.reserve(rows.size());
        for (const int row : rows)
            reds.push_back(image.pixelColor(30, row).red());
        return reds;
    }

    // Without smoothing, a caption has pixels of exactly its colour.
    void set_hard_caption(const QString& text)
    {
        QFont font = button->font();
        font.setStyleStrategy(QFont::NoAntialias);
        button->setFont(font);
        button->setText(text);
    }
};

TEST_F(button_look, pressed_beats_hot_beats_default_beats_normal)
{
    button->ib_focusrect = false;
    button->of_setstyle(button_style::xp);
    // clang-format off
    expect_face("normal", {{243, 243, 240}, {238, 237, 230}, {252, 252, 252}, {230, 227, 218},
                           {250, 246, 245, 245, 244, 238}, {245, 245, 241}});
    button->setDefault(true);
    expect_face("default", {{155, 185, 231}, {163, 200, 242}, {185, 209, 243}, {105, 130, 238},
                            {251, 247, 246, 246, 245, 239}, {246, 246, 243}});
    move_to(inside);
    expect_face("hot", {{252, 216, 123}, {251, 207, 114}, {253, 226, 147}, {248, 179, 48},
                        {250, 246, 245, 245, 244, 238}, {245, 245, 241}});
    press();
    expect_face("pressed", {{224, 221, 212}, {225, 224, 217}, {223, 219, 210}, {239, 238, 235},
                            {225, 229, 230, 230, 231, 237}, {230, 229, 222}});
    // clang-format on
    release();
}

TEST_F(button_look, the_gradient_fits_any_height)
{
    const struct {
        int height;
        std::vector<int> rows, reds;
    } cases[]{
        {17, {6, 7, 13}, {247, 245, 239}},
        {18, {7, 8, 14}, {246, 244, 238}},
        {60, {8, 49, 50, 56}, {245, 245, 244, 238}},
        {1, {0}, {border.red()}},
    };
    for (const auto& [height, rows, reds] : cases) {
        button->resize(75, height);
        EXPECT_EQ(reds_at(rows), reds) << height;
    }
}

TEST_F(button_look, corners_are_softened_and_cut_off_at_every_size)
{
    const QColor soft(191, 206, 220);
    const std::pair<QPoint, QColor> corner[]{
        {{2, 0}, border},
        {{0, 2}, border},
        {{1, 0}, {101, 134, 159}},
        {{0, 1}, {101, 134, 159}},
        {{1, 1}, {85, 125, 162}},
        {{1, 2}, soft},
        {{2, 1}, soft},
        {{0, 0}, Qt::green},
    };
    QPalette green = dialog.palette();
    green.setColor(QPalette::Window, Qt::green);
    dialog.setPalette(green);
    button->resize(120, 40);

    const QImage image = dialog.grab(button->geometry()).toImage();
    for (const QImage& turned :
         {image, image.mirrored(true, false), image.mirrored(false, true), image.mirrored(true, true)})
        for (const auto& [point, colour] : corner)
            EXPECT_EQ(turned.pixelColor(point), colour) << point.x() << ", " << point.y();

    move_to(inside);
    EXPECT_TRUE(extent_of(soft, picture()).isEmpty());
}

TEST_F(button_look, on_a_button_of_a_few_pixels_the_later_corner_wins)
{
    const QColor ends(101, 134, 159), middle(85, 125, 162), soft(191, 206, 220);
    const struct {
        QSize size;
        QPoint point;
        QColor colour;
    } cases[]{
        // The top-right corner comes after the top-left one, the bottom-left after the top-left.
        {{4, 23}, {1, 1}, soft},
        {{4, 23}, {2, 1}, middle},
        {{75, 2}, {1, 1}, ends},
        {{75, 2}, {1, 0}, middle},
    };
    for (const auto& [size, point, colour] : cases) {
        button->resize(size);
        EXPECT_EQ(picture().pixelColor(point), colour) << size.width() << " x " << size.height();
    }
}

TEST_F(button_look, the_focus_rectangle_lies_two_pixels_inside)
{
    const QImage before = picture();
    button->setFocus();
    const QImage after = picture();
    QRect changed;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    EXPECT_EQ(changed, QRect(2, 2, 71, 19));
}

TEST_F(button_look, the_caption_sinks_when_pressed_and_is_embossed_when_disabled)
{
    set_hard_caption("确定");
    const QRect caption = extent_of(Qt::black, picture());
    EXPECT_NEAR(caption.center().x(), 37, 1);

    press();
    EXPECT_EQ(extent_of(Qt::black, picture()), caption.translated(1, 1));
    release();

    button->setPalette(QPalette({}, {}, Qt::yellow, Qt::blue, {}, {}, {}, {}, {}));
    button->setEnabled(false);
    EXPECT_EQ(extent_of(Qt::blue, picture()), caption);
    EXPECT_EQ(extent_of(Qt::yellow, picture()).bottomRight(), caption.bottomRight() + QPoint(1, 1));
}

TEST_F(button_look, the_size_hint_leaves_room_around_any_caption)
{
    EXPECT_EQ(button->sizeHint().width(), 75);
    EXPECT_GE(button->sizeHint().height(), 23);

    set_hard_caption("发送所有选中的短信");
    button->adjustSize();
    EXPECT_TRUE(button->rect().adjusted(4, 4, -4, -4).contains(extent_of(Qt::black, picture())));
}

TEST_F(button_look, on_a_scaled_display_the_border_is_whole_and_the_caption_is_not_stretched)
{
    button->setText("确定");
    QImage doubled(button->size() * 2, QImage::Format_RGB32);
    doubled.setDevicePixelRatio(2);
    button->render(&doubled);

    EXPECT_EQ(extent_of(border, doubled), doubled.rect());
    EXPECT_EQ(extent_of(border, doubled.copy(2, 2, 146, 42)), QRect());
    // Stretching would leave blocks of two by two equal pixels, which survive halving.
    EXPECT_NE(doubled.scaled(button->size()).scaled(doubled.size()), doubled);
}

} // namespace
} // namespace smsbot
