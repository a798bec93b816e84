#pragma once

#include <QPushButton>

#include <memory>

namespace smsbot {

class n_cst_buttonsrv_newstyle;

enum class button_style { plain = 1, xp = 3 };
enum class image_position { left, top, right, bottom, no_split };
enum class tooltip_style { none, standard, balloon };

// A push button that hands its painting and its input to a drawing service, once it has one.
class u_newstyle_button : public QPushButton {
    Q_OBJECT

public:
    explicit u_newstyle_button(const QString& text, QWidget* parent = nullptr);
    ~u_newstyle_button() override;

    // The service copies these when it is attached: a change takes effect with the next of_setstyle.
    QString Tag;                // the tooltip's text
    QString is_image;           // an .ico or .bmp file, or a stock name such as "Save!"
    QString is_hotimage;        // shown while the button is hot or pressed
    quint16 iui_imagesize = 16; // pixels
    image_position ii_imageposition = image_position::left;
    bool ib_focusrect = true;
    tooltip_style ii_tooltipstyle = tooltip_style::none;

    // Any style but xp leaves a plain push button.
    void of_setstyle(button_style style);
    void of_unsetstyle();

    // Emits clicked() after the current event, unless the button is disabled or destroyed before then.
    void post_clicked();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // True when the service has dealt with the event and the standard button must not see it.
    bool getfocus();
    bool losefocus();
    bool ue_paint();
    bool ue_lbuttondown();
    bool ue_lbuttonup();
    bool ue_mousemove(QPoint position);
    bool ue_keydown(int key);
    bool ue_keyup(int key);
    bool ue_size();
    bool ue_enable();
    bool ue_lbuttondblclk();

    std::unique_ptr<n_cst_buttonsrv_newstyle> inv_buttonsrv;
    bool click_posted_ = false;
};

} // namespace smsbot
