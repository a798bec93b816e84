#include "dialogs/gateway_form.h"

#include "app/services/gnv_function.h"
#include "messaging/gateway_settings.h"
#include "messaging/suppliers.h"
#include "platform/ui/controls.h"
#include "platform/ui/units.h"

#include <QGridLayout>
#include <QWheelEvent>

#include <algorithm>

namespace smsbot {
namespace {

constexpr int box_x = units::x_to_pixels(677);
constexpr int box_width = units::x_to_pixels(1577);
constexpr int narrow_user_width = units::x_to_pixels(600);
constexpr int label_gap = units::x_to_pixels(8);
constexpr int caption_margin = 4;

// A list that a turn of the mouse wheel changes only while the operator works in it: after a click or a Tab
// into it, not after the program put the focus there, as a dialog does when it opens. Otherwise the wheel
// scrolls the page, and a supplier is never chosen by passing over the list.
class supplier_list : public QComboBox {
public:
    explicit supplier_list(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            worked_in_ = true;
            break;
        // Back from another window or from the list's own popup: as it was before.
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            break;
        default:
            worked_in_ = false;
        }
        QComboBox::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            worked_in_ = false;
        QComboBox::focusOutEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        if (hasFocus() && worked_in_)
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }

private:
    bool worked_in_ = false;
};

QLineEdit* text_box(const QString& name, const QString& purpose, QWidget* parent)
{
    auto* box = make_control<QLineEdit>(name, parent);
    box->setAccessibleName(purpose);
    return box;
}

} // namespace

gateway_form::gateway_form(QWidget* parent)
    : QGroupBox("短信网关", parent), ddlb_supplier(make_control<supplier_list>("ddlb_supplier", this)),
      sle_addr(text_box("sle_addr", "连接网址", this)), sle_33e9id(text_box("sle_33e9id", "机构ID", this)),
      sle_user(text_box("sle_user", "登录用户", this)), sle_pass(text_box("sle_pass", "密码", this)),
      sle_mess_name(text_box("sle_mess_name", "短信签名", this))
{
    ddlb_supplier->setAccessibleName("短信供应商");
    ddlb_supplier->setPlaceholderText("请选择");
    for (const supplier& each : suppliers())
        ddlb_supplier->addItem(each.name);
    sle_pass->setEchoMode(QLineEdit::Password);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(0);
    const auto label = [&](int row, const char* name, const char* text) {
        grid->addWidget(make_control<QLabel>(name, text, this), row, 0);
    };
    label(0, "st_18", "短信供应商：");
    grid->addWidget(ddlb_supplier, 0, 1);
    label(1, "st_19", "连接网址：");
    grid->addWidget(sle_addr, 1, 1);
    label(2, "st_20", "登录用户：");
    grid->addLayout(account_row(), 2, 1);
    label(3, "st_21", "密码：");
    grid->addWidget(sle_pass, 3, 1);
    label(4, "st_22", "短信签名：");
    grid->addWidget(sle_mess_name, 4, 1);
    signature_note = make_control<QLabel>("st_23", "签名加方括号附在短信末尾。", this);
    signature_note->setForegroundRole(QPalette::PlaceholderText);
    grid->addWidget(signature_note, 5, 1, 1, 2);

    grid->setColumnMinimumWidth(0, caption_width());
    sle_addr->setFixedWidth(box_width);
    grid->setColumnStretch(2, 1);

    apply_supplier({});
    connect(ddlb_supplier, &QComboBox::currentTextChanged, this, &gateway_form::supplier_chosen);
}

QLayout* gateway_form::account_row()
{
    st_33e9id_ = make_control<QLabel>("st_33e9id", "机构ID", this);
    st_33e9user_ = make_control<QLabel>("st_33e9user", "用户名", this);
    st_33e9user_->setIndent(8);
    // A box stands 8 layout units, about two pixels, after its label. A margin inside the label keeps the
    // caption clear of the box and leaves the box where it is.
    for (QLabel* caption : {st_33e9id_, st_33e9user_})
        caption->setContentsMargins(0, 0, caption_margin, 0);
    // It takes what the others leave, and does not widen the column.
    sle_33e9id->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout;
    row->setSpacing(label_gap);
    row->addWidget(st_33e9id_);
    row->addWidget(sle_33e9id, 1);
    row->addWidget(st_33e9user_);
    row->addWidget(sle_user);
    return row;
}

int gateway_form::caption_width() const
{
    return box_x - contentsMargins().left() - layout()->contentsMargins().left();
}

void gateway_form::apply_supplier(const QString& name)
{
    const supplier& chosen = supplier_named(name);
    // Without a host of its own a supplier has no address to offer, and the one in the box is all there is.
    if (const QString address = chosen.standard_address(); !address.isEmpty() || chosen.name.isEmpty())
        sle_addr->setText(address);
    sle_addr->setPlaceholderText(chosen.name.isEmpty() ? "以 ? 结尾"
                                                       : "http://主机名" + chosen.address_after_host);

    st_33e9id_->setVisible(chosen.needs_organisation);
    st_33e9user_->setVisible(chosen.needs_organisation);
    sle_33e9id->setVisible(chosen.needs_organisation);
    sle_user->setFixedWidth(chosen.needs_organisation ? narrow_user_width : box_width);
}

std::vector<gateway_form::stored_box> gateway_form::stored_boxes() const
{
    return {{gateway_parameter::address, sle_addr},
            {gateway_parameter::organisation, sle_33e9id},
            {gateway_parameter::user, sle_user},
            {gateway_parameter::password, sle_pass},
            {gateway_parameter::signature, sle_mess_name}};
}

QLineEdit* gateway_form::missing_box() const
{
    const gateway_account on_screen{.supplier = ddlb_supplier->currentText(),
                                    .address = sle_addr->text(),
                                    .organisation = sle_33e9id->text(),
                                    .user = sle_user->text(),
                                    .password = sle_pass->text()};
    const std::optional<account_part> missing = on_screen.missing();
    if (!missing)
        return nullptr;
    const auto boxes = stored_boxes();
    const auto found = std::ranges::find(boxes, QString(missing->parameter),
                                         [](const stored_box& each) { return QString(each.parameter); });
    return found != boxes.end() ? found->box : nullptr;
}

void gateway_form::load()
{
    // A name that is not in the list, such as "NONE", is still shown and saved back as it is.
    const QString name = gateway_setting(gateway_parameter::supplier);
    if (!name.isEmpty() && ddlb_supplier->findText(name) < 0)
        ddlb_supplier->addItem(name);
    ddlb_supplier->setCurrentIndex(ddlb_supplier->findText(name));

    for (const auto& [parameter, box] : stored_boxes())
        box->setText(gateway_setting(parameter));
}

QString gateway_form::store() const
{
    if (!gnv_function->of_store_sys_parm(gateway_parameter::supplier, ddlb_supplier->currentText()))
        return ddlb_supplier->accessibleName();
    for (const auto& [parameter, box] : stored_boxes()) {
        if (!gnv_function->of_store_sys_parm(parameter, box->text()))
            return box->accessibleName();
    }
    return {};
}

} // namespace smsbot
