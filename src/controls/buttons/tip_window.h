#pragma once

#include <QIcon>
#include <QPolygon>
#include <QWidget>

namespace smsbot {

enum class tip_icon { none, information, warning, error };

// The small window that shows a tip: a plain box, or a balloon with a stem. Texts are never markup.
class tip_window : public QWidget {
    Q_OBJECT

public:
    explicit tip_window(bool balloon);

    // The icon shows only beside a title.
    void set_title(tip_icon icon, const QString& title);
    // Longer texts wrap. With 0 or less none does.
    void set_max_text_width(int pixels);
    void set_background(QColor colour);

    // Hangs the tip below a point of the screen, or above it where there is no room. An empty text hides it.
    void show_text(const QString& text, QPoint anchor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void arrange();
    QSize arrange_content();
    QFont title_font() const;

    const bool balloon_;
    QString text_;
    QString title_;
    QIcon icon_;
    int max_text_width_ = 0;
    QPoint anchor_;

    QPolygon outline_;
    QPoint content_origin_;
    // Relative to content_origin_.
    QRect icon_rect_;
    QRect title_rect_;
    QRect text_rect_;
};

} // namespace smsbot
