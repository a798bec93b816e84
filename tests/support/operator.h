#pragma once

// What an operator does to a window, by the names of its controls.

#include "support/printers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace smsbot::test {

template <class Control = QWidget>
Control& control(const QWidget& window, const QString& name)
{
    auto* found = window.findChild<Control*>(name);
    if (!found)
        throw std::logic_error("no control " + name.toStdString());
    return *found;
}

inline QString text_of(const QWidget& window, const QString& name)
{
    return control<QLineEdit>(window, name).text();
}

inline bool is_ticked(const QWidget& window, const QString& name)
{
    return control<QAbstractButton>(window, name).isChecked();
}

inline void click(const QWidget& window, const QString& name)
{
    auto& button = control<QAbstractButton>(window, name);
    QApplication::processEvents();
    ASSERT_TRUE(button.isVisible() && button.isEnabled()) << name.toStdString();
    // Near the left edge, where a check box has its mark.
    QTest::mouseClick(&button, Qt::LeftButton, {}, {8, button.height() / 2});
    QApplication::processEvents();
}

// Replaces the text, as an input method does.
inline void type(const QWidget& window, const QString& name, const QString& text)
{
    QWidget& box = control(window, name);
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Delete);
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(&box, &typed);
}

inline void select(const QWidget& window, const QString& name, const QString& item)
{
    auto& list = control<QComboBox>(window, name);
    list.setCurrentText(item);
    ASSERT_EQ(list.currentText(), item);
}

inline void press_escape(QWidget& window)
{
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape);
    QApplication::processEvents();
}

inline QList<QWidget*> visible_windows(const QString& name)
{
    QList<QWidget*> found = QApplication::topLevelWidgets();
    found.removeIf(
        [&](const QWidget* window) { return window->objectName() != name || !window->isVisible(); });
    return found;
}

// Works in the named window as soon as it opens, and must leave it closed. Set this up before the action that
// opens the window and waits for it.
class when_open {
public:
    when_open(const QString& name, std::function<void(QWidget&)> work)
    {
        timer_.callOnTimeout([this, name, work = std::move(work)] {
            const QPointer<QWidget> window = visible_windows(name).value(0);
            if (!window)
                return;
            timer_.stop();
            work(*window);
            if (window && window->isVisible()) {
                ADD_FAILURE() << name.toStdString() << " is still open";
                QCoreApplication::exit(-1);
            }
        });
        timer_.start(1);
    }

    ~when_open() { EXPECT_FALSE(timer_.isActive()) << "a window did not open"; }

private:
    QTimer timer_;
};

} // namespace smsbot::test
