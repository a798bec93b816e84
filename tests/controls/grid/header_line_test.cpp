#include "controls/grid/uo_logoline_mess.h"
#include "support/printers.h"

#include <QCheckBox>
#include <QHBoxLayout>

namespace smsbot {
namespace {

using testing::ElementsAre;

std::vector<int> line_ends(const QWidget& header)
{
    std::vector<int> ends;
    for (const char* name : {"ln_1", "ln_2"}) {
        const auto* line = header.findChild<QWidget*>(name);
        ends.push_back(line->x() + line->width());
    }
    return ends;
}

TEST(header_line, spans_its_parent_and_keeps_its_lines_short_of_the_edge_in_a_layout)
{
    QWidget window;
    window.resize(600, 400);
    auto* header = new uo_logoline_mess(&window);
    const int height = header->height();
    EXPECT_EQ(header->geometry(), QRect(0, 0, 600, height));
    EXPECT_THAT(line_ends(*header), ElementsAre(591, 591));

    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(100, 0, 0, 0);
    row->addWidget(header);
    window.show();
    EXPECT_EQ(header->size(), QSize(500, height));
    EXPECT_THAT(line_ends(*header), ElementsAre(491, 491));
}

TEST(header_line, shows_the_title_without_a_mark_or_a_tab_stop)
{
    uo_logoline_mess header;
    auto* caption = header.findChild<QCheckBox*>("cbx_1");
    EXPECT_EQ(caption->text(), QString("短信自动发送系统"));
    EXPECT_EQ(caption->x(), -13);
    EXPECT_EQ(caption->focusPolicy(), Qt::NoFocus);

    const QImage unticked = header.grab().toImage();
    caption->setChecked(true);
    EXPECT_EQ(header.grab().toImage(), unticked);
}

} // namespace
} // namespace smsbot
