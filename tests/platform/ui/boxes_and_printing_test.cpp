#include "platform/ui/box_window.h"
#include "platform/ui/printing.h"
#include "rig/child_process.h"
#include "rig/scratch_home.h"
#include "support/operator.h"

#include <QPrinter>

namespace smsbot {
namespace {

TEST(box_window, enter_and_escape_both_answer_a_question_with_no)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        QTimer::singleShot(0, [key] { QTest::keyClick(QApplication::activeModalWidget(), key); });
        EXPECT_EQ(show_box_window({"标题", "退出？", box_icon::question, box_buttons::yes_no}),
                  box_answer::no);
    }
}

TEST(printing, every_line_reaches_the_paper_however_long_the_job)
{
#ifdef _WIN32
    // Under Wine the host's pdftotext can read the PDF, but off screen Qt for Windows finds no font, and
    // every character reaches the PDF as a box without text.
    GTEST_SKIP() << "off screen, Qt for Windows prints boxes, which no reader takes for text";
#endif
    const rig::scratch_home home;
    print_job job{"System Error",
                  {"Error Message : " + QString("word ").repeated(3000) + "end", "last line"}};
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home.path("report.pdf"));
    print_on(printer, job);

    rig::child_process reader;
    reader.launch("pdftotext", {home.path("report.pdf"), "-"});
    ASSERT_TRUE(reader.waitForFinished());
    EXPECT_EQ(QString(reader.readAllStandardOutput()).simplified(), job.lines.join(u' '));
}

} // namespace
} // namespace smsbot
