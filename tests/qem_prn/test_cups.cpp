// Printing through a real print system: a CUPS scheduler of the test's own,
// configured in a temporary folder and listening on a local socket only, with
// a PDF queue (cups-pdf) as the default printer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "PrnFixture.h"

namespace {

// Bounds of the waits for the scheduler and for the queue's output.
constexpr int kStartBoundMs = 10000;
constexpr int kOutputBoundMs = 30000;

QString findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The scheduler and its queue. skipReason() says why it could not be had.
class CupsServer {
public:
    CupsServer();
    ~CupsServer();

    QString skipReason() const { return m_skip; }
    QString socket() const { return m_dir.path() + "/cups.sock"; }
    QString queue() const { return m_queue; }
    QString outFolder() const { return m_dir.path() + "/out"; }
    QString spoolFolder() const { return m_dir.path() + "/spool"; }

    // The variables of a qem_prn run that prints on this scheduler's default
    // printer: no PDF folder, no printer chosen by the environment.
    QStringList printEnv() const
    {
        return {"CUPS_SERVER=" + socket(), "KALDOR_PRINT_TO_PDF=", "PRINTER=", "LPDEST="};
    }

    // Runs one of the CUPS client programs against this scheduler.
    bool client(const QString& program, const QStringList& arguments, QString* output = nullptr) const;

    // Documents waiting in the scheduler's spool folder.
    QStringList spooledDocuments() const
    {
        return QDir(spoolFolder()).entryList({"d*"}, QDir::Files);
    }
    // The queue's PDF files in the order of their jobs.
    QStringList outputFiles() const;
    // Waits until the queue has written `count` files and holds no document
    // any more; the files.
    QStringList waitForOutput(int count) const;

private:
    QString start();

    QTemporaryDir m_dir;
    QString m_queue;
    QString m_pdfConfig;
    std::unique_ptr<QProcess> m_cupsd;
    QString m_skip;
};

CupsServer::CupsServer()
    : m_queue(QStringLiteral("kaldor_test_%1").arg(::getpid()))
{
    m_skip = start();
}

CupsServer::~CupsServer()
{
    if (m_cupsd) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(5000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished();
        }
    }
    if (!m_pdfConfig.isEmpty())
        QFile::remove(m_pdfConfig);
}

QString CupsServer::start()
{
    if (::geteuid() != 0)
        return "cupsd and its PDF back end need root here (the test runs as another user)";
    const QString cupsd = findProgram("cupsd");
    if (cupsd.isEmpty())
        return "cupsd is not installed (Debian package cups-daemon)";
    if (!QFile::exists("/usr/lib/cups/backend/cups-pdf") || !QFile::exists("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"))
        return "the PDF queue's back end is not installed (Debian package printer-driver-cups-pdf)";
    if (findProgram("lpadmin").isEmpty() || findProgram("cupsdisable").isEmpty())
        return "the CUPS client programs are not installed (Debian package cups-client)";
    if (!m_dir.isValid())
        return "no temporary folder";

    const QString root = m_dir.path();
    // Filters run as the user lp and must reach the spool and temporary folders.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    for (const char* sub : {"spool", "cache", "state", "log", "out", "pdfspool", "tmp"})
        QDir(root).mkpath(sub);
    ::chmod(QFile::encodeName(root + "/tmp").constData(), 01777);

    const QByteArray r = QFile::encodeName(root);
    bool ok = writeFile(root + "/cupsd.conf",
                        "Listen " + r + "/cups.sock\n"
                        "Browsing No\n"
                        "WebInterface No\n"
                        "LogLevel warn\n"
                        "MaxLogSize 0\n"
                        "PreserveJobFiles No\n"
                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    ok = ok && writeFile(root + "/cups-files.conf",
                         "ServerRoot " + r + "\n"
                         "RequestRoot " + r + "/spool\n"
                         "CacheDir " + r + "/cache\n"
                         "StateDir " + r + "/state\n"
                         "TempDir " + r + "/tmp\n"
                         "AccessLog " + r + "/log/access_log\n"
                         "ErrorLog " + r + "/log/error_log\n"
                         "PageLog " + r + "/log/page_log\n"
                         "ServerBin /usr/lib/cups\n"
                         "DataDir /usr/share/cups\n");
    if (!ok)
        return "the scheduler's configuration cannot be written";
    // cups-pdf reads its settings from one fixed folder only, by the name in
    // its device address: a file of this queue's own, removed at the end.
    m_pdfConfig = "/etc/cups/cups-pdf-" + m_queue + ".conf";
    if (!writeFile(m_pdfConfig, "Out " + r + "/out\nAnonDirName " + r + "/out\nSpool " + r + "/pdfspool\nLog " + r
                                    + "/log\nLogType 1\n")) {
        m_pdfConfig.clear();
        return "the PDF back end's settings cannot be written into /etc/cups";
    }

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd->start(cupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    if (!m_cupsd->waitForStarted(kStartBoundMs))
        return "cupsd cannot be started";
    QElapsedTimer clock;
    clock.start();
    QString status;
    // Each probe is one client round trip; the loop ends at the bound.
    while (!client("lpstat", {"-r"}, &status) || !status.contains("scheduler is running")) {
        if (m_cupsd->state() != QProcess::Running) {
            m_cupsd->waitForFinished(1000);
            return "cupsd ended at its start: " + QString::fromUtf8(m_cupsd->readAll()).trimmed();
        }
        if (clock.elapsed() > kStartBoundMs)
            return "cupsd does not answer on its socket";
        m_cupsd->waitForReadyRead(50);
    }
    // The PDF queue, the scheduler's default printer. The default renderer of
    // the PDF-to-PostScript step loses the text's character mapping; pdftocairo
    // keeps it, so that the queue's PDF can be read back as text.
    if (!client("lpadmin", {"-p", m_queue, "-E", "-v", "cups-pdf:/" + m_queue, "-P",
                            "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "-o", "pdftops-renderer-default=pdftocairo"})
        || !client("lpadmin", {"-d", m_queue}))
        return "the PDF queue cannot be set up";
    return QString();
}

bool CupsServer::client(const QString& program, const QStringList& arguments, QString* output) const
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", socket());
    process.setProcessEnvironment(environment);
    process.start(findProgram(program), QStringList{"-h", socket()} + arguments);
    if (!process.waitForFinished(kStartBoundMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QStringList CupsServer::outputFiles() const
{
    static const QRegularExpression jobNumber(QStringLiteral("job_(\\d+)"));
    QStringList names = QDir(outFolder()).entryList({"*.pdf"}, QDir::Files);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return jobNumber.match(a).captured(1).toInt() < jobNumber.match(b).captured(1).toInt();
    });
    QStringList files;
    for (const QString& name : names)
        files.append(outFolder() + "/" + name);
    return files;
}

QStringList CupsServer::waitForOutput(int count) const
{
    // Woken by the folders' changes; the timer only guards against a missed one.
    QFileSystemWatcher watcher({outFolder(), spoolFolder()});
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kOutputBoundMs) {
        if (outputFiles().size() >= count && spooledDocuments().isEmpty())
            break;
        QEventLoop loop;
        QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, &QEventLoop::quit);
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return outputFiles();
}

// The page size as it lies on the paper ("W x H" in points), the page's
// turn applied.
QString paperSize(const QString& pdf)
{
    const auto info = pdfInfo(pdf);
    static const QRegularExpression size(QStringLiteral("^([0-9.]+) x ([0-9.]+)"));
    const auto m = size.match(info.value("Page size"));
    if (!m.hasMatch())
        return QString();
    const int turn = info.value("Page rot").toInt();
    const QString w = m.captured(1), h = m.captured(2);
    return (turn == 90 || turn == 270) ? h + " x " + w : w + " x " + h;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class PrnCups : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "qem_prn_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            s_app = new QCoreApplication(argc, argv);
        s_server = new CupsServer;
    }
    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
        delete s_app;
        s_app = nullptr;
    }
    void SetUp() override
    {
        if (!s_server->skipReason().isEmpty())
            GTEST_SKIP() << "no print system of the test's own: " << s_server->skipReason().toStdString();
    }

    static CupsServer* s_server;
    static QCoreApplication* s_app;
};

CupsServer* PrnCups::s_server = nullptr;
QCoreApplication* PrnCups::s_app = nullptr;

} // namespace

TEST_F(PrnCups, ListFigureAndContinuousFormReachTheQueue)
{
    CupsServer& cups = *s_server;
    PrnTree tree;
    tree.putFixture("G20100.PRN");
    tree.putFixture("G60300.PRN");
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::black);
    tree.putImage("G60300.bmp", picture, "BMP");
    // The continuous form on the direct path.
    PrnTree formTree(QStringLiteral("02"), QStringLiteral("0"));
    formTree.putFixture("G50100.PRN");

    const PrnRun list = tree.run({"1", "G20100"}, cups.printEnv());
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    const PrnRun figure = tree.run({"2", "G60300"}, cups.printEnv());
    ASSERT_EQ(figure.exitCode, 0) << figure.err.toStdString();
    const PrnRun form = formTree.run({"1", "G50100"}, cups.printEnv());
    ASSERT_EQ(form.exitCode, 0) << form.err.toStdString();
    EXPECT_TRUE(list.pdfs.isEmpty() && figure.pdfs.isEmpty() && form.pdfs.isEmpty());

    const QStringList out = cups.waitForOutput(3);
    ASSERT_EQ(out.size(), 3) << "the queue did not print the three jobs in time";

    // The list: head and lines on A4.
    EXPECT_EQ(paperSize(out[0]), "595 x 842");
    const QStringList listPages = pdfPages(out[0]);
    ASSERT_FALSE(listPages.isEmpty());
    const QStringList listLines = pageLines(listPages[0]);
    EXPECT_TRUE(listLines.contains("部品リスト HEAD-LINE-1")) << listPages[0].toStdString();
    EXPECT_TRUE(listLines.contains("0001 12345-00001 PART-NAME-1")) << listPages[0].toStdString();

    // The figure: its text lines and the picture below them.
    EXPECT_EQ(paperSize(out[1]), "595 x 842");
    const QString figurePage = pdfPages(out[1]).value(0);
    EXPECT_TRUE(figurePage.contains("FIG-LINE-1")) << figurePage.toStdString();
    EXPECT_TRUE(figurePage.contains("FIG-LINE-4")) << figurePage.toStdString();
    const QImage page = pdfPageImage(out[1], 1, 50);
    const QRect dark = darkBox(page, 60);
    EXPECT_GT(dark.width(), page.width() / 2) << "no picture on the figure's page";

    // The continuous form: 345.44 mm x 76.2 mm, two forms of the result list.
    EXPECT_EQ(paperSize(out[2]), "979 x 216");
    const QStringList formPages = pdfPages(out[2]);
    ASSERT_EQ(formPages.size(), 2);
    EXPECT_TRUE(formPages[0].contains("RESULT LIST"));
    EXPECT_TRUE(simplified(formPages[1]).startsWith("G2 B 9000-0018 9000-0019")) << formPages[1].toStdString();
}

TEST_F(PrnCups, StoppedQueueGives5009AndKeepsTheJobFile)
{
    CupsServer& cups = *s_server;
    PrnTree tree;
    tree.putFixture("G20100.PRN");
    const QByteArray job = fileBytes(tree.temp() + "/G20100.PRN");
    const int printedBefore = cups.outputFiles().size();

    ASSERT_TRUE(cups.client("cupsdisable", {cups.queue()}));
    const PrnRun stopped = tree.run({"1", "G20100"}, cups.printEnv());
    ASSERT_TRUE(cups.client("cupsenable", {cups.queue()}));
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_TRUE(stopped.err.contains("critical id=MBPrint08")) << stopped.err.toStdString();
    EXPECT_TRUE(stopped.err.contains("text=\"" + errorBoxText(5009) + "\"")) << stopped.err.toStdString();
    // Nothing was handed to the queue, and the job file is as it was.
    EXPECT_TRUE(cups.spooledDocuments().isEmpty());
    EXPECT_EQ(fileBytes(tree.temp() + "/G20100.PRN"), job);

    // Once the queue runs again the same job file prints.
    const PrnRun again = tree.run({"1", "G20100"}, cups.printEnv());
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    const QStringList out = cups.waitForOutput(printedBefore + 1);
    ASSERT_EQ(out.size(), printedBefore + 1);
    EXPECT_TRUE(pageLines(pdfPages(out.last()).value(0)).contains("0010 12345-00010 PART-NAME-10"));
}
