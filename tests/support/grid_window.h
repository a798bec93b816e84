#pragma once

#include "platform/datawindow/view/datawindow_control.h"

#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace smsbot::test {

// A dialog on the screen with a DataWindow control, which has the focus, between two buttons.
template <class Control>
struct grid_window : QDialog {
    explicit grid_window(const QString& data_object_name) : dw(data_object_name, this)
    {
        auto* column = new QVBoxLayout(this);
        for (QWidget* part : QWidgetList{&before, &dw, &after})
            column->addWidget(part);
        resize(800, 400);
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
        dw.setFocus();
    }

    QTableView& table() const { return *dw.template findChild<QTableView*>(); }

    // Rows count from 1 and the lanes on the screen from 0.
    QRect cell(int row, int lane) const { return table().visualRect(table().model()->index(row - 1, lane)); }
    void click(int row, int lane) const
    {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cell(row, lane).center());
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(focusWidget(), key, modifiers);
    }
    void type(const QString& text) { QTest::keyClicks(focusWidget(), text); }
    void retype(const QString& text)
    {
        press(Qt::Key_A, Qt::ControlModifier);
        type(text);
    }

    QPushButton before{this};
    Control dw;
    QPushButton after{this};
};

} // namespace smsbot::test
