#include "platform/ui/box_window.h"
#include "platform/ui/printing.h"
#include "rig/child_process.h"
#include "rig/scratch_home.h"
#include "support/operator.h"
#include "support/wine.h"

#include <QFontDatabase>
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

// The text that pdftotext reads from the file. Under Wine the host's runs, which Wine starts but cannot wait
// for: it writes the text to a file that appears whole.
QString text_of_pdf(const QString& pdf)
{
    rig::child_process reader;
    if (!test::under_wine()) {
        reader.launch("pdftotext", {pdf, "-"});
        EXPECT_TRUE(reader.waitForFinished());
        return reader.readAllStandardOutput();
    }
    const QString text = pdf + ".txt";
    reader.launch("/bin/sh", {"-c", R"(pdftotext "$0" "$1.part" && mv "$1.part" "$1")", test::host_path(pdf),
                              test::host_path(text)});
    EXPECT_TRUE(rig::wait_until([&] { return QFile::exists(text); }, std::chrono::seconds(30)));
    QFile file(text);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(printing, every_line_reaches_the_paper_however_long_the_job)
{
#ifdef _WIN32
    if (!test::under_wine())
        GTEST_SKIP() << "Windows has no PDF reader";
    // Off screen, Qt for Windows finds none of Wine's fonts and prints every character as a box without text:
    // the host's CJK font, which the Windows build installs, gives them one.
    QFontDatabase::addApplicationFont(
        test::wine_path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"));
#endif
    const rig::scratch_home home;
    print_job job{"System Error",
                  {"Error Message : " + QString("word ").repeated(3000) + "end", "last line"}};
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(home.path("report.pdf"));
    print_on(printer, job);

    EXPECT_EQ(text_of_pdf(home.path("report.pdf")).simplified(), job.lines.join(u' '));
}

} // namespace
} // namespace smsbot
