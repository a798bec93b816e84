#pragma once

#include "controls/buttons/u_newstyle_button_xp.h"
#include "support/printers.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>

namespace smsbot::test {

// An active dialog with a 75 x 23 button and, holding the focus, a line edit. Input goes in through the
// dialog's window, so Qt routes it as it does a person's.
struct button_window : testing::Test {
    static constexpr QPoint inside{30, 10};
    static constexpr QPoint outside{150, 10};

    QDialog dialog;
    QLineEdit* edit = new QLineEdit(&dialog);
    u_newstyle_button_xp* button = new u_newstyle_button_xp("", &dialog);
    int clicks = 0;

    void SetUp() override
    {
        dialog.resize(300, 100);
        edit->move(10, 60);
        button->setGeometry(10, 10, 75, 23);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        move_to(outside);
    }

    QWindow* window() const { return dialog.windowHandle(); }

    // Points count from the button's corner.
    void move_to(QPoint point) { QTest::mouseMove(window(), button->pos() + point); }
    void press(QPoint point = inside)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, button->pos() + point);
    }
    void release(QPoint point = inside)
    {
        QTest::mouseRelease(window(), Qt::LeftButton, {}, button->pos() + point);
    }

    int take_clicks()
    {
        QCoreApplication::processEvents();
        return std::exchange(clicks, 0);
    }

    QImage picture() const { return button->grab().toImage(); }
};

// The smallest rectangle around the pixels of that colour.
inline QRect extent_of(QColor colour, const QImage& image)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

} // namespace smsbot::test
